// Directory search with wildcards: our own "*" / "?" matcher over readdir, entries in byte order
// of their names so that every run is reproducible.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct DirEntry {
    std::string name;
    bool is_dir = false;      // a directory (a symbolic link to one counts, but is_link is set)
    bool is_link = false;     // the entry itself is a symbolic link
    bool is_file = false;     // a regular file (or a link to one): no device, pipe or socket
    bool hidden = false;      // the name begins with '.'
};

// True when NAME matches PATTERN: '*' any run of bytes, '?' one byte, compared exactly;
// "*.*" matches every name.
bool dir_wild_match(std::string_view pattern, std::string_view name);
// Every entry of directory DIR (empty: the working directory) except "." and "..", sorted by the
// bytes of their names. False when the directory cannot be read (errno set).
bool dir_list(const std::string& dir, std::vector<DirEntry>& out);
