// Whole-word keyword search on one prepared line.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "analysis/WordSearcher.h"

namespace {

struct SearchRow {
    std::string text;
    const char* word;
    bool found;
};

// One searcher answers every row in turn: nothing may carry over between calls.
TEST(WordSearcherTest, AnswersEveryRowWithOneSearcher) {
    const SearchRow rows[] = {
        // Word at the start, after a delimiter, glued to "(", and as the whole text.
        {"if (x)", "if", true},
        {"else if (y)", "if", true},
        {"if(x)", "if", true},
        {"if", "if", true},
        {"if\t(x)", "if", true},
        {"\tif (x)", "if", true},
        // Only the first occurrence is judged.
        {"notify(); if (x)", "if", false},
        {"iffy(x);", "if", false},
        {"elif (x)", "if", false},
        // Comments mean nothing to the search.
        {"x = 1; // if", "if", true},
        // Quoted: between the first and the last double quote of the whole line.
        {"printf(\"if\"); if (x)", "if", false},
        {"f(\"a\"); if (x) g(\"b\");", "if", false},
        {"s = \"x; if (a)", "if", true},
        {"if (x) puts(\"a\");", "if", true},
        // Braces.
        {"if (x) {", "{", true},
        {"{", "{", true},
        {"} else {", "{", true},
        {"int a[] = {1, 2};", "{", false},
        {"} while (a);", "}", true},
        {"}", "}", true},
        // Braces past the sixteenth byte, which the library's search finds.
        {"call_one_function(); {", "{", true},
        {"abcdefghijklmno {", "{", true},
        {"int table_of_values[] = {1, 2};", "{", false},
        {"s = \"a long string {\"; {", "{", false},
        {"a_rather_long_statement; }", "}", true},
        // The end of the text counts as a delimiter.
        {"} else", "else", true},
        {"else", "else", true},
        {"elsewhere();", "else", false},
        {"do", "do", true},
        {"do {", "do", true},
        {"done = 1;", "do", false},
        {"undo();", "do", false},
        // Marks skip the whole-word test but not the quote test.
        {"x;", ";", true},
        {"a;b", ";", true},
        {"f(\";\")", ";", false},
        {"x; // c", "//", true},
        {"puts(\"//\")", "//", false},
        {"a/*b", "/*", true},
        // Case-sensitive, and an empty text holds nothing.
        {"If (x)", "if", false},
        {"WHILE (x)", "while", false},
        {"", "if", false},
        {"", ";", false},
    };
    CWordSearcher searcher;
    for (const SearchRow& row : rows) {
        EXPECT_EQ(row.found, searcher.Search(row.text, row.word))
            << "text " << ::testing::PrintToString(row.text) << ", word \"" << row.word << "\"";
    }
}

// The marks skip the whole-word test, so without quotes their answer is whether the text
// holds them anywhere: overlapping and partial starts, at either end, on random texts.
TEST(WordSearcherTest, MarksAreFoundWhereverTheTextHoldsThem) {
    const char* const marks[] = {"//", "/*", ";"};
    const char alphabet[] = {'/', '*', ';', 'a'};
    std::mt19937 random(5);
    CWordSearcher searcher;
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 9, ' ');
        for (char& c : text) {
            c = alphabet[random() % sizeof alphabet];
        }
        for (const char* mark : marks) {
            ASSERT_EQ(text.find(mark) != std::string::npos, searcher.Search(text, mark))
                << "text \"" << text << "\", mark \"" << mark << "\"";
        }
    }
}

}  // namespace
