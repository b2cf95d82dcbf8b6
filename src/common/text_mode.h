// Text mode as Windows read files: the CR of every CR LF is dropped and a Ctrl-Z ends the text.
#pragma once
#include <cstddef>

// Filters BUF in place and returns the new length.
std::size_t text_mode_filter(char* buf, std::size_t length);
