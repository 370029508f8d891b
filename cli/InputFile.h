// Reading the function's text: a file or standard input, as bytes.
#pragma once

#include <string>

namespace cli {

// How messages name the input: "'f.c'", or "standard input" for "-".
std::string DescribeInput(const std::string& name);

// Reads all of `name` ("-": standard input) into `bytes`, unchanged. On failure returns
// false with `error` set to a message line such as "cannot read 'f.c': Is a directory".
bool ReadInput(const std::string& name, std::string& bytes, std::string& error);

}  // namespace cli
