// A program's manual as data: the same page is printed by --help as plain text and
// written at build time as a man page, so the two never disagree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace manual {

// One entry of a section: a paragraph (no term), an item such as an option or an exit
// status (a term and its text), or a line shown as it is (an example).
struct CEntry {
    std::string m_term;
    std::string m_text;
    bool m_verbatim = false;
};

struct CSection {
    std::string m_heading;  // "OPTIONS"
    std::vector<CEntry> m_entries;

    CSection& Paragraph(std::string text);
    CSection& Item(std::string term, std::string text);
    CSection& Verbatim(std::string line);
};

struct CPage {
    std::string m_name;     // "quillmoss"
    std::string m_summary;  // the one line after the name
    // Each way to call the program, words separated by spaces; the first word is the
    // program, the others are wrapped under it.
    std::vector<std::string> m_synopsis;
    std::vector<CSection> m_sections;

    CSection& Section(std::string heading);
};

// The page as --help prints it, within 80 columns.
std::string FormatText(const CPage& page);

// The page as a man(7) source of `section`, naming `source` (e.g. "Quillmoss 1.0.0.1")
// in its title line.
std::string FormatRoff(const CPage& page, std::string_view section, std::string_view source);

// An option as its OPTIONS item names it: "-j, --jobs N" gives "-j" and "--jobs", each
// with the value "N".
struct COptionForm {
    std::string m_name;
    std::string m_value;  // empty: the option takes none
};
std::vector<COptionForm> OptionForms(const CPage& page);

// Writes `text` into the file at `path` for the build; a failure is told on stderr, naming
// `program` and the file, and leaves no file behind. Returns the exit status.
int WriteBuildFile(const char* program, const char* path, const std::string& text);

// The whole of a program that the build runs as `PROGRAM SECTION SOURCE OUTPUT` to write
// the man page that `page` makes into OUTPUT; returns its exit status.
int ManPageMain(int argc, const char* const* argv, CPage (*page)());

// `text` filled into lines of at most 80 columns, each starting with `indent`.
std::string Wrap(std::string_view text, std::string_view indent);

}  // namespace manual
