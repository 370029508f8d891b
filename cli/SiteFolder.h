// The folder the html report goes into. The site is written into a hidden folder beside
// it and put in its place whole once complete, so the folder holds one whole report at
// every moment: the earlier one, or this one.
#pragma once

#include <filesystem>
#include <string>

namespace cli {

class CSiteFolder {
public:
    explicit CSiteFolder(const std::filesystem::path& target);
    // Removes the hidden folder unless it took the target's place.
    ~CSiteFolder();
    CSiteFolder(const CSiteFolder&) = delete;
    CSiteFolder& operator=(const CSiteFolder&) = delete;

    // Why the target cannot take the report, or empty; then the hidden folder exists. The
    // target must be missing (its parent there), an empty folder or an earlier report: a
    // folder of other files is never replaced. Hidden folders that ended runs left beside
    // it are removed.
    std::string Prepare();
    // The hidden folder to write the site into.
    const std::filesystem::path& Staging() const { return m_staging; }
    // Puts the hidden folder in the target's place, in one step where the file system
    // can swap two names, and has the earlier report removed off the user's path. Why it
    // failed, or empty.
    std::string Commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_staging;
    bool m_created = false;
};

}  // namespace cli
