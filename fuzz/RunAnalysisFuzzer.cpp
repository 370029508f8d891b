// The whole analysis run, text in and the three files out, on a drive C: of this
// process's own and with a PATH on which no renderer can be found.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/Node.h"
#include "fuzz/Invariants.h"
#include "host/Commands.h"
#include "platform/Drives.h"
#include "tests/support/GraphInvariants.h"

namespace fs = std::filesystem;
using fuzz::Require;

namespace {

// One directory per process, so that parallel workers do not share output files.
const fs::path& DriveC() {
    static const fs::path directory =
        fs::temp_directory_path() / ("quillmoss-fuzz-" + std::to_string(::getpid()));
    return directory;
}

void RemoveDriveC() {
    std::error_code error;
    fs::remove_all(DriveC(), error);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Require(in.is_open());
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// PATH is emptied only for the run: the sanitizers find their symbolizer through it.
class CEmptyPath {
public:
    CEmptyPath() {
        const char* path = std::getenv("PATH");
        m_hadPath = path != nullptr;
        m_saved = m_hadPath ? path : "";
        ::setenv("PATH", "", 1);
    }
    ~CEmptyPath() {
        if (m_hadPath) {
            ::setenv("PATH", m_saved.c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }
    CEmptyPath(const CEmptyPath&) = delete;
    CEmptyPath& operator=(const CEmptyPath&) = delete;

private:
    bool m_hadPath = false;
    std::string m_saved;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RemoveDriveC();
    fs::create_directories(DriveC());
    platform::MapDrive('C', DriveC());
    std::atexit(RemoveDriveC);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    const fs::path dotFile = DriveC() / "output.dot";
    const fs::path nodeDump = DriveC() / "nodes.txt";
    const fs::path treeDump = DriveC() / "tree.txt";
    for (const fs::path& file : {dotFile, nodeDump, treeDump}) {
        fs::remove(file);
    }

    std::vector<std::int32_t> shown;
    {
        const CEmptyPath emptyPath;
        RunAnalysis(reinterpret_cast<const char*>(data), static_cast<std::int32_t>(size),
                    [&](std::int32_t value) { shown.push_back(value); });
    }
    Require(GetNodeList()->empty());
    ReleaseNodeList();

    const std::optional<invariants::Graph> graph = invariants::ReadDot(ReadFile(dotFile));
    Require(graph.has_value());
    Require(shown.size() == 1);
    fuzz::RequireNoFault(invariants::FindGraphFault(*graph, shown[0]));
    Require(fuzz::CountDumpLines(ReadFile(nodeDump), "inelse ") == graph->size());
    Require(fuzz::CountDumpLines(ReadFile(treeDump), "node number ") == graph->size());
    return 0;
}
