// The test seam of the CTAGS writer (src/wuf/ctags.h): how a tag's search pattern is cut from
// its source. Only ctags.cpp and the tests include this.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The search pattern of the name at byte OFFSET of a source TEXT, escaped for the tags file.
std::string ctags_pattern(std::string_view text, std::size_t offset);
