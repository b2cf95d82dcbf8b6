// The test seam of the file-system services (src/platform/fs.h): the look-up of one directory
// entry by name. Only fs.cpp and the tests include this.
#pragma once
#include "platform/fs.h"

// Finds the entry of directory DIR (empty: the working directory) whose name equals NAME,
// exactly first, else ignoring ASCII letter case (the first such entry in byte order of names).
bool fs_find_entry(const std::string& dir, const std::string& name, std::string& found);
