#include "report/SourceFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace report {
namespace {

namespace fs = std::filesystem;

// The end of the bracket expression opening at `open`, or npos when it is not closed.
std::size_t BracketEnd(std::string_view pattern, std::size_t open) {
    std::size_t at = open + 1;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) {
        ++at;
    }
    if (at < pattern.size() && pattern[at] == ']') {
        ++at;
    }
    const std::size_t close = pattern.find(']', at);
    return close;
}

bool InBracket(std::string_view bracket, char c) {
    const bool negated = !bracket.empty() && (bracket[0] == '!' || bracket[0] == '^');
    if (negated) {
        bracket.remove_prefix(1);
    }
    bool found = false;
    for (std::size_t at = 0; at < bracket.size(); ++at) {
        if (at + 2 < bracket.size() && bracket[at + 1] == '-') {
            found = found || (c >= bracket[at] && c <= bracket[at + 2]);
            at += 2;
        } else {
            found = found || c == bracket[at];
        }
    }
    return found != negated;
}

// The type that reading the folder told of `entry`, without a status call: a link, a
// folder, a plain file, or unknown (anything else, and file systems that tell nothing).
fs::file_type KnownType(const fs::directory_entry& entry) {
    std::error_code error;
    if (entry.is_symlink(error)) {
        return fs::file_type::symlink;
    }
    if (entry.is_directory(error)) {
        return fs::file_type::directory;
    }
    if (entry.is_regular_file(error)) {
        return fs::file_type::regular;
    }
    return fs::file_type::unknown;
}

class CWalker {
public:
    CWalker(const FileSelection& selection, FoundFiles& found)
        : m_selection(selection), m_found(found) {}

    void Path(const std::string& path) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error) {
            m_found.problems.push_back("cannot read '" + path + "': " + error.message());
            return;
        }
        if (fs::is_directory(status)) {
            Folder(path);
        } else if (!Excluded(path)) {
            m_found.files.push_back(path);
        }
    }

private:
    bool Excluded(const std::string& path) const {
        const std::string name = fs::path(path).filename().string();
        return std::any_of(m_selection.excludes.begin(), m_selection.excludes.end(),
                           [&](const std::string& glob) {
                               const bool whole = glob.find('/') != std::string::npos;
                               return MatchesGlob(glob, whole ? std::string_view(path) : name);
                           });
    }

    bool Selected(const fs::path& file) const {
        std::string extension = file.extension().string();
        extension = extension.empty() ? "none" : extension.substr(1);
        return std::find(m_selection.extensions.begin(), m_selection.extensions.end(), extension) !=
               m_selection.extensions.end();
    }

    void Folder(const std::string& path) {
        std::error_code error;
        const fs::path canonical = fs::canonical(path, error);
        if (error || !m_visited.insert(canonical.string()).second) {
            return;
        }
        // The names in order, each with the type its folder gives: only links need a look
        // at what they lead to, which spares a status call per plain file and folder.
        std::vector<std::pair<std::string, fs::file_type>> entries;
        fs::directory_iterator entry(path, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            entries.emplace_back(entry->path().filename().string(), KnownType(*entry));
        }
        if (error) {
            m_found.problems.push_back("cannot read '" + path + "': " + error.message());
        }
        std::sort(entries.begin(), entries.end());
        for (const auto& [name, type] : entries) {
            const std::string child = (fs::path(path) / name).generic_string();
            if (Excluded(child)) {
                continue;
            }
            fs::file_status status(type);
            if (type != fs::file_type::directory && type != fs::file_type::regular) {
                status = fs::status(child, error);
                if (error) {
                    // A dangling link is no source file; other faults are told.
                    if (!fs::is_symlink(fs::symlink_status(child, error))) {
                        m_found.problems.push_back("cannot read '" + child +
                                                   "': " + error.message());
                    }
                    continue;
                }
            }
            if (fs::is_directory(status)) {
                Folder(child);
            } else if (fs::is_regular_file(status) && Selected(child)) {
                m_found.files.push_back(child);
            }
        }
    }

    const FileSelection& m_selection;
    FoundFiles& m_found;
    std::set<std::string> m_visited;
};

}  // namespace

bool MatchesGlob(std::string_view pattern, std::string_view text) {
    // The last `*` and the text position it stands at, to go back to on a mismatch.
    std::size_t star = std::string_view::npos;
    std::size_t starText = 0;
    std::size_t p = 0;
    std::size_t t = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starText = t;
            continue;
        }
        if (p < pattern.size()) {
            if (pattern[p] == '[') {
                const std::size_t close = BracketEnd(pattern, p);
                if (close != std::string_view::npos) {
                    if (InBracket(pattern.substr(p + 1, close - p - 1), text[t])) {
                        p = close + 1;
                        ++t;
                        continue;
                    }
                } else if (text[t] == '[') {
                    ++p;
                    ++t;
                    continue;
                }
            } else if (pattern[p] == '?' || pattern[p] == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (star == std::string_view::npos) {
            return false;
        }
        p = star + 1;
        t = ++starText;
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

FoundFiles FindSourceFiles(const std::vector<std::string>& paths, const FileSelection& selection) {
    FoundFiles found;
    CWalker walker(selection, found);
    for (const std::string& path : paths) {
        walker.Path(path);
    }
    return found;
}

}  // namespace report
