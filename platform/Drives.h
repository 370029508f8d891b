// Windows drive letters for a process that runs on Linux.
//
// The analysis names its files the Windows way ("c:\nodes.txt", "\.\output.dot",
// working directory "C:\"). Each drive letter stands for a host directory, and the
// process has a current drive, C: unless set otherwise. An unmapped C: stands for the
// process's working directory; any other unmapped drive names nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// `letter` is case-insensitive. REQUIRES: 'A' <= letter <= 'Z' (either case).
void MapDrive(char letter, const std::filesystem::path& hostDirectory);
// Forgets every mapping and makes C: current again.
void ResetDrives();

void SetCurrentDrive(char letter);
// Upper case.
char GetCurrentDrive();

// The host directory a drive stands for, or nothing for an unmapped drive.
std::optional<std::filesystem::path> DriveRoot(char letter);

// The host path that a Windows path names:
//   "c:\dir\file"  the drive's directory, then dir/file;
//   "\dir\file"    rooted on `rootDrive` (the current drive when not given);
//   "dir\file"     relative, returned with '/' separators, to be resolved against
//                  the working directory as usual.
// Nothing when the path names an unmapped drive.
std::optional<std::filesystem::path> HostPath(std::string_view windowsPath);
std::optional<std::filesystem::path> HostPath(std::string_view windowsPath, char rootDrive);

}  // namespace platform
