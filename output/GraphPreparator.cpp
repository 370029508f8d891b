/*
 * Writes two text dumps of the node list, or counts their bytes. DumpNodes and DumpTree hand a
 * writer to Dump, which opens the file, runs the writer and closes the file. The writers and the
 * size methods differ in the Text they pass to NodesTo and TreeTo, so a change of layout belongs
 * in the block templates, where it reaches the sizes too. The list is read anew on each call.
 */
#include "output/GraphPreparator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "output/TextBuffer.h"
#include "output/TextCounter.h"
#include "platform/File.h"

namespace {

// The one label whose node never lists its children.
bool IsFunctionEnd(const Node& node) {
    return node.label == "}";
}

// The indentation of a node's lines in the tree dump: the level in decimal, then that many
// tabs. It is copied onto every line, mostly short, so it is kept padded. The digits are
// written just before a run of tabs as long as the deepest level and the padding: a change
// of level, from nearly every node to the next, rewrites a few digits.
class CIndent {
public:
    // The view points into m_text, so it holds only until the next call, which may rewrite the
    // digits or move the string. For level 12 the digits go to 9 and 10 and the tabs run from 11
    // to 22, so m_start is 9 and m_size 14. A negative level gets its digits and no tabs.
    PaddedText For(std::int32_t level) {
        const auto tabs = static_cast<std::size_t>(std::max(level, 0));
        // m_level starts at 0, so m_size, which is above 0 once a level is written, tells the
        // first call from a level kept.
        if (m_size == 0 || level != m_level) {
            if (kDigitsRoom + tabs + PaddedText::kPadding > m_text.size()) {
                // The string only grows, and only by tabs; the digits stay below kDigitsRoom, so
                // the run of tabs is never broken.
                m_text.resize(kDigitsRoom + tabs + PaddedText::kPadding, '\t');
            }
            std::array<char, kDigitsRoom> digits{};
            char* const digitsEnd =
                std::to_chars(digits.data(), digits.data() + digits.size(), level).ptr;
            const auto count = static_cast<std::size_t>(digitsEnd - digits.data());
            m_start = kDigitsRoom - count;
            std::copy(digits.data(), digitsEnd,
                      m_text.begin() + static_cast<std::ptrdiff_t>(m_start));
            m_size = count + tabs;
            m_level = level;
        }
        return PaddedText{std::string_view(m_text.data() + m_start, m_size)};
    }

private:
    static constexpr std::size_t kDigitsRoom = 11;  // "-2147483648"

    std::string m_text;  // digits before kDigitsRoom, tabs from there on
    std::size_t m_start = 0;
    std::size_t m_size = 0;
    std::int32_t m_level = 0;
};

}  // namespace

CGraphPreparator::CGraphPreparator() : m_nodes(GetNodeList()) {}

std::uint64_t CGraphPreparator::DumpNodes(const std::string& path) {
    // A failed dump still has a size: it is counted by walking the list again, without a file.
    const std::optional<std::uint64_t> written = Dump(path, &CGraphPreparator::WriteNodes);
    return written ? *written : NodesSize();
}

void CGraphPreparator::DumpTree(const std::string& path) {
    Dump(path, &CGraphPreparator::WriteTree);
}

std::optional<std::uint64_t> CGraphPreparator::Dump(const std::string& path, Writer write) const {
    std::unique_ptr<platform::COutputFile> file = platform::OpenOutputFile(path);
    if (!file) {
        return std::nullopt;
    }
    (this->*write)(file->Stream());
    // The writer's CTextBuffer is gone by now, so the file's state is asked after the last write.
    // Both values are read before the next line gives the file away.
    const std::optional<std::uint64_t> written =
        file->Failure().empty() ? std::optional(file->Size()) : std::nullopt;
    platform::CloseOutputFile(std::move(file));
    return written;
}

void CGraphPreparator::WriteNodes(std::ostream& out) const {
    CTextBuffer text(out);
    NodesTo(text);
}

void CGraphPreparator::WriteTree(std::ostream& out) const {
    CTextBuffer text(out);
    TreeTo(text);
}

std::uint64_t CGraphPreparator::NodesSize() const {
    CTextCounter text;
    NodesTo(text);
    return text.Size();
}

std::uint64_t CGraphPreparator::TreeSize() const {
    CTextCounter text;
    TreeTo(text);
    return text.Size();
}

std::uint64_t CGraphPreparator::TreeRoom() const {
    CTextRoom text;
    TreeTo(text);
    return text.Size();
}

template <class Text>
void CGraphPreparator::NodesTo(Text& text) const {
    for (const Node& node : *m_nodes) {
        text.WritePiece([&](auto& piece) { NodeBlockTo(node, piece); });
    }
}

template <class Text>
void CGraphPreparator::TreeTo(Text& text) const {
    CIndent indents;
    for (const Node& node : *m_nodes) {
        const PaddedText indent = indents.For(node.level);
        text.WritePiece([&](auto& piece) { TreeBlockTo(node, indent, piece); });
    }
}

// Five lines, one more for each child, and an empty line that ends the block.
template <class Text>
void CGraphPreparator::NodeBlockTo(const Node& node, Text& text) {
    (text << node.level << ' ' << node.label).EndLine();
    (text << "inelse " << node.inelse).EndLine();
    (text << "iselse " << (node.iselse ? 1 : 0)).EndLine();
    (text << "inif " << node.inif).EndLine();
    (text << "indo " << node.indo).EndLine();
    if (!IsFunctionEnd(node)) {
        for (const Node* child : node.children) {
            WriteIndent(text, node.level);
            (text << "child label " << child->label).EndLine();
        }
    }
    text.EndLine();
}

// Eleven lines, then three for each child, so two children make 17, and an empty line ends the
// block.
template <class Text>
void CGraphPreparator::TreeBlockTo(const Node& node, PaddedText indent, Text& text) {
    const auto line = [&](std::string_view key, const auto& value) {
        (text << indent << key << value).EndLine();
    };
    line("node number ", node.number);
    line("label ", node.label);
    line("level ", node.level);
    line("word ", node.word);
    line("inif ", node.inif);
    line("inelse ", node.inelse);
    line("inwhile ", node.inwhile);
    line("indo ", node.indo);
    line("incase ", node.incase ? 1 : 0);
    line("casenum ", node.casenum);
    line("children: ", "");
    if (!IsFunctionEnd(node)) {
        for (const Node* child : node.children) {
            line("child label ", child->label);
            line("child word ", child->word);
            line("child number ", child->number);
        }
    }
    text.EndLine();
}

template <class Text>
void CGraphPreparator::WriteIndent(Text& text, std::int32_t count) {
    (text << count).Tabs(count);
}
