// The one file that holds the registry, shared by every process of the user.
//
// Readers take the file as it is: a change is written whole to a new file beside it
// ("registry.reg.new") and renamed into place, so a reader sees the old registry or the
// new one, and a writer that dies mid-write leaves the old file whole. Writers take an
// exclusive lock (flock on "registry.reg.lock" beside it) and read the file again under
// it before they apply their change, so two processes that register at once both keep
// their entries. A file that cannot be parsed is reported with its line and never
// written over.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/kernel/Types.h"
#include "platform/registry/RegistryTree.h"

namespace platform {

// $QUILLMOSS_REGISTRY when set and not empty; otherwise
// $XDG_CONFIG_HOME/quillmoss/registry.reg, with ~/.config for a relative or missing
// XDG_CONFIG_HOME. The folder is created when the file is first written.
std::string RegistryPath();

class CRegistryFile {
public:
    explicit CRegistryFile(std::string path) : m_path(std::move(path)) {}
    ~CRegistryFile() = default;
    CRegistryFile(const CRegistryFile&) = delete;
    CRegistryFile& operator=(const CRegistryFile&) = delete;

    const std::string& Path() const { return m_path; }

    // The registry as the file holds it now (a missing file holds an empty one), read
    // whole on every call: it is small, and a cache keyed on the file's inode and time
    // could miss a replacement that reuses both. ERROR_SUCCESS, or the error with
    // `failure` saying what failed in words.
    LONG Read(std::unique_ptr<CRegistryKey>& tree, std::string& failure) const;

    // Applies `change` (which returns ERROR_SUCCESS or the error that stops it) to the
    // registry as the file holds it under the writers' lock, and puts the new file in
    // place when its text differs. On any failure the file is as it was.
    LONG Update(const std::function<LONG(CRegistryKey&)>& change, std::string& failure) const;

private:
    LONG Load(std::unique_ptr<CRegistryKey>& tree, std::string& text, mode_t& mode,
              std::string& failure) const;
    // Writes `text` beside the file and renames it into place, with `mode` (0: a new file).
    LONG Replace(const std::string& text, mode_t mode, std::string& failure) const;

    std::string m_path;
};

}  // namespace platform
