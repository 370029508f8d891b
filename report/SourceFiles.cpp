/*
 * Turns a list of named paths into a flat list of files with their sizes, noting a path that
 * cannot be read as a problem and going on with the rest. FindSourceFiles hands the paths in turn
 * to one walker, which takes a named file directly and descends depth first into a folder, testing
 * each entry against the exclude globs before looking at its kind or extension. The walker writes
 * straight into the result, and its set of visited folders lasts over all the paths. MatchesGlob
 * compares byte by byte, with two helpers for bracket expressions.
 */
#include "report/SourceFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/Folder.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// The end of the bracket expression opening at `open`, or npos when it is not closed.
std::size_t BracketEnd(std::string_view pattern, std::size_t open) {
    std::size_t at = open + 1;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) {
        ++at;
    }
    // A `]` in first place is a member, not the end: in `[!]a]` the closing one is at index 4, and
    // `[]` alone is not closed.
    if (at < pattern.size() && pattern[at] == ']') {
        ++at;
    }
    const std::size_t close = pattern.find(']', at);
    return close;
}

// `bracket` is the text between the brackets, negation sign included.
bool InBracket(std::string_view bracket, char c) {
    const bool negated = !bracket.empty() && (bracket[0] == '!' || bracket[0] == '^');
    if (negated) {
        bracket.remove_prefix(1);
    }
    bool found = false;
    for (std::size_t at = 0; at < bracket.size(); ++at) {
        // A `-` makes a range only with a byte on both sides. In `a-c-` the first three bytes are
        // a range and the last `-` stands for itself.
        if (at + 2 < bracket.size() && bracket[at + 1] == '-') {
            found = found || (c >= bracket[at] && c <= bracket[at + 2]);
            at += 2;
        } else {
            found = found || c == bracket[at];
        }
    }
    return found != negated;
}

// Holds references to the selection and the result, so both must outlive it.
class CWalker {
public:
    CWalker(const FileSelection& selection, FoundFiles& found)
        : m_selection(selection), m_found(found) {}

    // One look-up for each path given: a whole path's look-up is most of what finding a
    // file costs (154 files of googletest, 1.0 ms with two of them).
    void Path(const std::string& path) {
        platform::PathStatus status;
        std::string problem;
        if (!platform::LookUpPath(path, status, problem)) {
            m_found.problems.push_back("cannot read '" + path + "': " + problem);
            return;
        }
        if (status.kind == platform::EntryKind::kFolder) {
            // The exclude globs are not tried on a named folder itself, only on what is found in
            // it.
            Folder(platform::CFolder(path), path);
        } else if (!Excluded(path)) {
            // `files` and `sizes` are matched by index, so each push to one needs a push to the
            // other.
            m_found.files.push_back(path);
            m_found.sizes.push_back(status.size);
        }
    }

private:
    bool Excluded(const std::string& path) const {
        if (m_selection.excludes.empty()) {
            return false;
        }
        const std::string name = fs::path(path).filename().string();
        return std::any_of(m_selection.excludes.begin(), m_selection.excludes.end(),
                           [&](const std::string& glob) {
                               const bool whole = glob.find('/') != std::string::npos;
                               return MatchesGlob(glob, whole ? std::string_view(path) : name);
                           });
    }

    bool Selected(std::string_view name) const {
        const std::size_t dot = name.rfind('.');
        // A leading dot starts a hidden name, not an extension.
        const std::string_view extension =
            dot == std::string_view::npos || dot == 0 ? "none" : name.substr(dot + 1);
        // The comparison is exact, so `A.H` is not selected by `h`.
        return std::find(m_selection.extensions.begin(), m_selection.extensions.end(), extension) !=
               m_selection.extensions.end();
    }

    // Walks `folder`, which `path` names. Its entries are looked up inside it, and it is
    // known by its identity, so that a link back into the tree does not walk it again.
    void Folder(const platform::CFolder& folder, const std::string& path) {
        if (!folder.IsOpen()) {
            m_found.problems.push_back("cannot read '" + path + "': " + folder.Problem());
            return;
        }
        // Must come before the entries are walked: a link back to this folder is then met while
        // its identity is already in the set.
        if (!m_visited.insert(folder.Identity()).second) {
            return;
        }
        std::string problem;
        const std::vector<platform::FolderEntry> entries = folder.Entries(problem);
        // Not a reason to return: the entries that were read are still walked.
        if (!problem.empty()) {
            m_found.problems.push_back("cannot read '" + path + "': " + problem);
        }
        const std::string prefix = path.ends_with('/') ? path : path + '/';
        for (const platform::FolderEntry& entry : entries) {
            const std::string child = prefix + entry.name;
            // Skipping here drops a folder with everything below it, and an excluded entry that is
            // unreadable leaves no problem either.
            if (Excluded(child)) {
                continue;
            }
            switch (entry.kind) {
                case platform::EntryKind::kFolder:
                    Folder(platform::CFolder(folder, entry.name), child);
                    break;
                case platform::EntryKind::kFile:
                    if (Selected(entry.name)) {
                        m_found.files.push_back(child);
                        m_found.sizes.push_back(folder.SizeOf(entry.name));
                    }
                    break;
                case platform::EntryKind::kUnreadable:
                    m_found.problems.push_back("cannot read '" + child + "': " + entry.problem);
                    break;
                case platform::EntryKind::kOther:
                case platform::EntryKind::kBrokenLink:
                    // No source file.
                    break;
            }
        }
    }

    const FileSelection& m_selection;
    FoundFiles& m_found;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_visited;
};

}  // namespace

// Going back to the last `*` alone is enough, which avoids recursion. With `*.cc` and `a.c.cc`,
// the star first takes `a`, fails at the second dot, then grows to `a.c` and matches.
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
                        // A byte outside the bracket falls through to the retry below, as does a
                        // pattern used up before the text.
                        continue;
                    }
                } else if (text[t] == '[') {
                    // An unclosed `[` stands for itself.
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
    // Stars left over match the empty rest.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

FoundFiles FindSourceFiles(const std::vector<std::string>& paths, const FileSelection& selection) {
    FoundFiles found;
    // One walker for all paths, so a folder named twice, or inside one already walked, is listed
    // once.
    CWalker walker(selection, found);
    for (const std::string& path : paths) {
        walker.Path(path);
    }
    return found;
}

}  // namespace report
