// The test seams of the preprocessor invocation (src/input/preprocess.h): the .II name, the
// argument list, the check of the output name, the load of the output and the comment bytes of
// its end marker. Only preprocess.cpp and the tests include this.
#pragma once
#include "input/preprocess.h"

// The .II name of a source file: its name without directory and extension + ".II", placed in
// the -v directory when one was given.
std::string cpp_out_name_for(const std::string& source_name);
// The arguments for one run (program name first, input and output last); GNU selects the
// arguments of the GNU-derived preprocessor, else those of the alternative one.
std::vector<std::string> cpp_build_args(bool gnu, const std::string& input, const std::string& output);
// Number of arguments that the C++ alternative operator definitions add.
int cpp_count_alt_tokens();
// Checks that OUT_NAME may be written for SOURCE (directory + name): 0 when it may, else the
// message is printed and the result is -3. Without -K only a file this run wrote is checked (any
// other existing name is left alone and another name taken): it is refused when it reaches a
// source. With -K so is a name that is no regular file, in words that say what it is: a folder,
// a symbolic link, a FIFO, a device, or "no regular file".
int cpp_check_out_name(const std::string& source, const std::string& out_name);
// Loads the open .II stream of CTX into its in-memory copy (nothing for an empty file, which is
// read through the stream); the CR of every CR LF pair is dropped as a text-mode read would.
// False with errno set when the stream cannot be read; nothing is loaded then.
bool cpp_load_output(FileContext* ctx);
// The comment bytes of the main source that the GNU-derived preprocessor gives as the third
// field of the main file's end marker (the last line of TEXT); 0 when the marker has none.
std::uint32_t cpp_main_comment_bytes(const SourceText& text, std::size_t end);
