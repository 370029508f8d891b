#include "analysis/WordLetters.h"

#include <array>
#include <cstddef>

#include "analysis/ByteBlock.h"

namespace word_letters {
namespace {

using blocks::AnySet;
using blocks::ByteBlock;
using blocks::LoadBlock;
using blocks::Splat;

// Each word by its first two letters.
struct LetterPair {
    char first;
    char second;
    Bit bit;
};
constexpr std::array<LetterPair, 4> kPairs = {
    {{'i', 'f', kIf}, {'w', 'h', kWhile}, {'d', 'o', kDo}, {'s', 'w', kSwitch}}};

struct Mark {
    char mark;
    Bit bit;
};
constexpr std::array<Mark, 3> kMarks = {{{'{', kOpen}, {'}', kClose}, {';', kSemicolon}}};

// For each byte, the words it begins, the words it is the second letter of, and the mark it
// is; 0 for every other byte. Table loads per byte cost less than comparing every word.
struct LetterTables {
    std::array<std::uint8_t, 256> first{};
    std::array<std::uint8_t, 256> second{};
    std::array<std::uint8_t, 256> mark{};
};
constexpr LetterTables kLetters = [] {
    LetterTables tables;
    for (const LetterPair& pair : kPairs) {
        tables.first[static_cast<unsigned char>(pair.first)] |= pair.bit;
        tables.second[static_cast<unsigned char>(pair.second)] |= pair.bit;
    }
    for (const Mark& mark : kMarks) {
        tables.mark[static_cast<unsigned char>(mark.mark)] = mark.bit;
    }
    return tables;
}();

// The pairs of letters and the marks found in blocks of a text, as blocks of which any byte
// set means found; each pair is looked for as a byte and the byte after it, so that one
// straddling two blocks is found too. Lines of code run to dozens of bytes; read a byte at a
// time, they took most of the line index's time.
struct BlockLetters {
    std::array<ByteBlock, kPairs.size()> pairs{};  // as kPairs orders them
    std::array<ByteBlock, kMarks.size()> marks{};  // as kMarks orders them
};

// Adds to `letters` what the block `bytes` holds, `next` being the block one byte further.
void AddBlockLetters(ByteBlock bytes, ByteBlock next, BlockLetters& letters) {
    for (std::size_t pair = 0; pair < kPairs.size(); ++pair) {
        letters.pairs[pair] |=
            (bytes == Splat(kPairs[pair].first)) & (next == Splat(kPairs[pair].second));
    }
    for (std::size_t mark = 0; mark < kMarks.size(); ++mark) {
        letters.marks[mark] |= bytes == Splat(kMarks[mark].mark);
    }
}

// The whole blocks of `text` from its start, then the block that ends with its last byte,
// over bytes already looked at: a byte found twice is found once.
// The text may be a view: nothing past its last byte is read, which the last block takes as
// a byte that is no letter.
BlockLetters LettersOfBlocks(std::string_view text) {
    BlockLetters letters;
    for (std::size_t at = 0; at + sizeof(ByteBlock) < text.size(); at += sizeof(ByteBlock)) {
        AddBlockLetters(LoadBlock(text.data() + at), LoadBlock(text.data() + at + 1), letters);
    }
    const ByteBlock last = LoadBlock(text.data() + text.size() - sizeof(ByteBlock));
    const ByteBlock beyond = __builtin_shufflevector(last, ByteBlock{}, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                     10, 11, 12, 13, 14, 15, 16);
    AddBlockLetters(last, beyond, letters);
    return letters;
}

}  // namespace

// Blocks at once where a text is longer than one, else byte by byte.
unsigned LettersOf(std::string_view text) {
    unsigned found = 0;
    if (text.size() > sizeof(ByteBlock)) {
        const BlockLetters whole = LettersOfBlocks(text);
        for (std::size_t pair = 0; pair < kPairs.size(); ++pair) {
            found |= AnySet(whole.pairs[pair]) ? unsigned{kPairs[pair].bit} : 0U;
        }
        for (std::size_t mark = 0; mark < kMarks.size(); ++mark) {
            found |= AnySet(whole.marks[mark]) ? unsigned{kMarks[mark].bit} : 0U;
        }
        return found;
    }
    unsigned previous = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        found |= (previous & kLetters.second[byte]) | kLetters.mark[byte];
        previous = kLetters.first[byte];
    }
    return found;
}

}  // namespace word_letters
