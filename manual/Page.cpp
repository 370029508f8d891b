/*
 * Builds a manual page from sections and entries and renders it as plain text or as man(7) source.
 * Section opens a section and the chained calls on it append entries, whose kind is told by the
 * verbatim flag and an empty term; both renderers sort them by these, so a new kind has to be
 * handled in each. ManPageMain ties this together for the build: it checks its arguments, has the
 * page made, formats it and passes the result to WriteBuildFile.
 */
#include "manual/Page.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace manual {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::string_view kIndent = "    ";
constexpr std::string_view kTextIndent = "        ";

// An item whose term fits before its text's indent ("0   the value ...") takes one line
// of its own with the text; a longer term ("--out DIR") goes on a line above it.
bool FitsBeforeText(const CEntry& entry) {
    // At most 3 characters fit (8 - 4 = 4, and fewer are asked), which leaves a blank before the
    // text.
    return entry.m_term.size() < kTextIndent.size() - kIndent.size();
}

// Short items and example lines follow each other without a blank line between them.
bool IsCompact(const CEntry& entry) {
    return entry.m_verbatim || (!entry.m_term.empty() && FitsBeforeText(entry));
}

// Lines that grow too long go on under the first bracketed word, or the second word.
std::string FormatSynopsis(const std::string& form) {
    // In "quillmoss [--out DIR] FILE" the blank is at 9, so the command takes 4 + 9 = 13 columns
    // and continued lines start with as many blanks.
    const std::size_t bracket = form.find(" [");
    const std::size_t space = bracket != std::string::npos ? bracket : form.find(' ');
    const std::string command = std::string(kIndent) + form.substr(0, space);
    if (space == std::string::npos) {
        return command + "\n";
    }
    std::string lines = command;
    const std::string continuation(command.size(), ' ');
    std::size_t lineStart = 0;
    std::string_view words = std::string_view(form).substr(space + 1);
    // Bracketed groups stay whole: "[--out DIR]" is never split between lines.
    while (!words.empty()) {
        std::size_t end = 0;
        int depth = 0;
        // A blank ends the word only at depth 0, so nested groups stay whole too; an unclosed
        // bracket takes the rest of the form.
        for (; end < words.size() && (depth > 0 || words[end] != ' '); ++end) {
            depth += words[end] == '[' ? 1 : words[end] == ']' ? -1 : 0;
        }
        const std::string_view word = words.substr(0, end);
        words.remove_prefix(end == words.size() ? end : end + 1);
        // The 1 is the blank before the word: a line of 70 takes a word of 9 (70 + 1 + 9 = 80) but
        // not one of 10.
        if (lines.size() - lineStart + 1 + word.size() > kWidth) {
            lines += "\n";
            lineStart = lines.size();
            lines += continuation;
        }
        lines += " ";
        lines += word;
    }
    return lines + "\n";
}

std::string FormatEntry(const CEntry& entry) {
    if (entry.m_verbatim) {
        return std::string(kIndent) + entry.m_text + "\n";
    }
    if (entry.m_term.empty()) {
        return Wrap(entry.m_text, kIndent);
    }
    if (!FitsBeforeText(entry)) {
        return std::string(kIndent) + entry.m_term + "\n" + Wrap(entry.m_text, kTextIndent);
    }
    // Wrap starts a text with the eight blanks of kTextIndent, and the term padded to the same
    // eight takes their place, so no column moves: "0" ends up between 4 blanks and 3.
    std::string text = Wrap(entry.m_text, kTextIndent);
    std::string term = std::string(kIndent) + entry.m_term;
    term.resize(kTextIndent.size(), ' ');
    return text.replace(0, kTextIndent.size(), term);
}

// Text as roff reads it: backslashes and hyphens escaped (a plain '-' may be set as a
// hyphen, not the minus an option needs), and a leading '.' or '\'' kept as text.
std::string Escape(std::string_view text) {
    std::string escaped;
    bool lineStart = true;
    for (const char character : text) {
        if (lineStart && (character == '.' || character == '\'')) {
            escaped += "\\&";
        }
        if (character == '\\') {
            escaped += "\\e";
        } else if (character == '-') {
            escaped += "\\-";
        } else {
            escaped += character;
        }
        lineStart = character == '\n';
    }
    return escaped;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& character : upper) {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    return upper;
}

}  // namespace

CSection& CSection::Paragraph(std::string text) {
    m_entries.push_back({"", std::move(text)});
    return *this;
}

CSection& CSection::Item(std::string term, std::string text) {
    m_entries.push_back({std::move(term), std::move(text)});
    return *this;
}

CSection& CSection::Verbatim(std::string line) {
    m_entries.push_back({"", std::move(line), true});
    return *this;
}

// The reference points into m_sections and holds only until the next Section call, which may move
// the sections, so finish one before opening the next.
CSection& CPage::Section(std::string heading) {
    m_sections.push_back({std::move(heading), {}});
    return m_sections.back();
}

// Fills greedily and measures in bytes. A lineLength of 0 means a line not yet started, so the
// next word brings the indent with it. A word too long for any line is not split: it stands alone,
// past the width. An empty text gives just a line end.
std::string Wrap(std::string_view text, std::string_view indent) {
    std::string wrapped;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        if (lineLength > 0 && lineLength + 1 + word.size() > kWidth) {
            wrapped += "\n";
            lineLength = 0;
        }
        if (lineLength == 0) {
            wrapped += indent;
            lineLength = indent.size();
        } else {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
    }
    return wrapped + "\n";
}

std::string FormatText(const CPage& page) {
    std::string text =
        "NAME\n" + std::string(kIndent) + page.m_name + " - " + page.m_summary + "\n\nSYNOPSIS\n";
    for (const std::string& form : page.m_synopsis) {
        text += FormatSynopsis(form);
    }
    for (const CSection& section : page.m_sections) {
        text += "\n" + section.m_heading + "\n";
        for (std::size_t index = 0; index < section.m_entries.size(); ++index) {
            const CEntry& entry = section.m_entries[index];
            // Two compact neighbours stay together, as the exit statuses "0" and "1" do; an entry
            // such as "--out DIR" is set apart from its neighbours on both sides.
            if (index > 0 && !(IsCompact(entry) && IsCompact(section.m_entries[index - 1]))) {
                text += "\n";
            }
            text += FormatEntry(entry);
        }
    }
    return text;
}

std::string FormatRoff(const CPage& page, std::string_view section, std::string_view source) {
    std::string roff = ".TH " + Upper(page.m_name) + " " + std::string(section) + " \"\" \"" +
                       std::string(source) + "\" \"User Commands\"\n.SH NAME\n" +
                       Escape(page.m_name) + " \\- " + Escape(page.m_summary) + "\n.SH SYNOPSIS\n";
    for (std::size_t index = 0; index < page.m_synopsis.size(); ++index) {
        const std::string& form = page.m_synopsis[index];
        const std::size_t space = form.find(' ');
        roff += (index > 0 ? ".br\n.B " : ".B ") + Escape(form.substr(0, space)) + "\n";
        if (space != std::string::npos) {
            roff += Escape(form.substr(space + 1)) + "\n";
        }
    }
    for (const CSection& part : page.m_sections) {
        roff += ".SH " + Escape(part.m_heading) + "\n";
        // A run of verbatim entries shares one ".nf" and ".fi" pair. It is closed before the next
        // other entry, or after the loop when the section ends with it; left open, the unfilled,
        // indented setting would run on into what follows.
        bool inExample = false;
        for (const CEntry& entry : part.m_entries) {
            if (inExample && !entry.m_verbatim) {
                roff += ".fi\n.RE\n";
                inExample = false;
            }
            if (entry.m_verbatim) {
                if (!inExample) {
                    roff += ".PP\n.RS\n.nf\n";
                    inExample = true;
                }
                roff += Escape(entry.m_text) + "\n";
            } else if (entry.m_term.empty()) {
                roff += ".PP\n" + Escape(entry.m_text) + "\n";
            } else {
                roff += ".TP\n.B " + Escape(entry.m_term) + "\n" + Escape(entry.m_text) + "\n";
            }
        }
        if (inExample) {
            roff += ".fi\n.RE\n";
        }
    }
    return roff;
}

std::vector<COptionForm> OptionForms(const CPage& page) {
    std::vector<COptionForm> forms;
    for (const CSection& section : page.m_sections) {
        if (section.m_heading != "OPTIONS") {
            continue;
        }
        for (const CEntry& entry : section.m_entries) {
            if (entry.m_term.empty()) {
                continue;
            }
            // Every form but the last is a bare name: "-j, --jobs N".
            const std::string& term = entry.m_term;
            // In "-j, --jobs N" the last blank follows an "s", so "N" is the value. In "-h,
            // --help" it follows a comma and only parts two names, so there is none.
            const std::size_t space = term.rfind(' ');
            const bool hasValue = space != std::string::npos && term[space - 1] != ',';
            const std::string value = hasValue ? term.substr(space + 1) : "";
            std::string_view names =
                std::string_view(term).substr(0, hasValue ? space : term.size());
            while (!names.empty()) {
                const std::size_t comma = names.find(", ");
                forms.push_back({std::string(names.substr(0, comma)), value});
                names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 2);
            }
        }
    }
    return forms;
}

int WriteBuildFile(const char* program, const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so a full disk may show only here and the check
    // comes after. A failed open is caught by it too, since the stream stays in its failed state.
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write '%s': %s\n", program, path, std::strerror(errno));
        std::remove(path);
        return 1;
    }
    return 0;
}

int ManPageMain(int argc, const char* const* argv, CPage (*page)()) {
    // Status 2 tells a wrong call from the 1 of a failed write. With an argc of 0, argv[0] is null
    // and is not printed.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SECTION SOURCE OUTPUT\n", argc > 0 ? argv[0] : "");
        return 2;
    }
    return WriteBuildFile(argv[0], argv[3], FormatRoff(page(), argv[1], argv[2]));
}

}  // namespace manual
