// Reading the function's text: a file or standard input, as bytes.
#pragma once

#include <string>

namespace cli {

// How messages name the input: "'f.c'", or "standard input" for "-".
std::string DescribeInput(const std::string& name);

// Reads all of `name` ("-": standard input) into `bytes`, unchanged. On failure returns
// false with `error` set to a message line such as "cannot read 'f.c': Is a directory".
// Says first on standard error what it waits for when that would otherwise leave a
// person wondering: standard input that is a terminal (end the text with Ctrl-D), or a
// FIFO, when standard error is a terminal, until a program opens it to write.
bool ReadInput(const std::string& name, std::string& bytes, std::string& error);

}  // namespace cli
