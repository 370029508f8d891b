#include "platform/File.h"

#include "platform/Drives.h"

namespace platform {

void OpenOutputFile(std::ofstream& stream, const std::string& windowsPath) {
    const std::optional<std::filesystem::path> hostPath = HostPath(windowsPath);
    if (!hostPath) {
        stream.setstate(std::ios::failbit);
        return;
    }
    stream.open(*hostPath, std::ios::out | std::ios::trunc);
}

}  // namespace platform
