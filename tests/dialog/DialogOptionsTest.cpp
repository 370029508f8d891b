/*
 * Runs argument lists from one table through dialog::ParseRequest and checks the request it fills
 * in. Every row gets a fresh Request: the returned bool is held against the row's good first, and
 * for accepted rows the four fields are then compared. A row names only the fields that differ
 * from the defaults in RequestCase, so the {"--help"} row also states that value stays 0 and png
 * stays empty.
 */
#include "dialog/DialogOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RequestCase {
    std::vector<const char*> arguments = {};
    bool good;
    dialog::Shown shown = dialog::Shown::kValue;
    int value = 0;
    std::string png{};
    bool help = false;
};

TEST(DialogOptions, ReadsWhatToShowAndWhere) {
    using dialog::Shown;
    const RequestCase cases[] = {
        {.arguments = {"8"}, .good = true, .value = 8},
        {.arguments = {"-3"}, .good = true, .value = -3},
        {.arguments = {"--png", "v.png", "14"}, .good = true, .value = 14, .png = "v.png"},
        {.arguments = {"14", "--png", "v.png"}, .good = true, .value = 14, .png = "v.png"},
        {.arguments = {"--select-function"}, .good = true, .shown = Shown::kSelectFunction},
        {.arguments = {"--png", "e.png", "--no-source"},
         .good = true,
         .shown = Shown::kNoSource,
         .png = "e.png"},
        {.arguments = {"--help"}, .good = true, .help = true},
        {.arguments = {"-h"}, .good = true, .help = true},
        {.arguments = {}, .good = false},
        {.arguments = {"8", "9"}, .good = false},
        {.arguments = {"8", "--no-source"}, .good = false},
        {.arguments = {"eight"}, .good = false},
        {.arguments = {"--png"}, .good = false},
        {.arguments = {"--png", "", "8"}, .good = false},
        {.arguments = {"--unknown", "8"}, .good = false},
    };
    for (const RequestCase& test : cases) {
        // Quoting the arguments keeps an empty one visible in a failure message: {"--png", "",
        // "8"} prints as '--png' '' '8'.
        std::string line;
        for (const char* argument : test.arguments) {
            line += std::string(" '") + argument + "'";
        }
        dialog::Request request;
        ASSERT_EQ(dialog::ParseRequest(test.arguments, request), test.good) << line;
        // What a refused list leaves in request is not checked, so the table promises nothing
        // about it.
        if (!test.good) {
            continue;
        }
        EXPECT_EQ(request.shown, test.shown) << line;
        EXPECT_EQ(request.value, test.value) << line;
        EXPECT_EQ(request.png, test.png) << line;
        EXPECT_EQ(request.help, test.help) << line;
    }
}

}  // namespace
