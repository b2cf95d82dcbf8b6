// Linux file-system services: status and times, current directory, deletion, file identity,
// case-insensitive look-up of path components and the safe open of generated files.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

struct FsStat {
    std::uint64_t size = 0;
    std::time_t mtime = 0;
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    bool is_dir = false;
    bool is_regular = false;
};

// The working directory with '/' separators (any length); empty when it cannot be read.
std::string fs_current_dir();
// PATH as an absolute name: a relative one is put below the working directory as it is written,
// with no "." or ".." folded and no link followed (the name the system would take it for).
std::string fs_absolute(const std::string& path);
// 0 on success, -1 on failure (errno set).
int fs_change_dir(const std::string& path);

// Status of a file, following symbolic links; false when it cannot be examined.
bool fs_stat(const std::string& path, FsStat* out);
bool fs_exists(const std::string& path);
bool fs_is_dir(const std::string& path);
// Removes a file; 0 on success, -1 with errno set.
int fs_remove(const std::string& path);

// True when both names reach one existing file (same device and inode).
bool fs_same_file(const std::string& a, const std::string& b);
// The absolute path that PATH names: relative to the working directory, with its symbolic links
// followed and "." and ".." folded as the system resolves them, as far as its components exist;
// the components after the first missing one are folded as text.
std::string fs_resolved_path(const std::string& path);

// Looks a path up as written, then with a case-insensitive match of each component that is not
// found as written (so sources written on Windows find their headers). On success OUT receives
// the on-disk spelling (the path itself when it exists as written) and the result is true; else
// OUT is left unchanged. Relative paths are resolved against the working directory but stay
// relative in OUT.
bool fs_resolve_case(const std::string& path, std::string& out);

// Include probes: while a probe scope is open, fs_resolve_case and fs_probe_absent answer from
// listings of the folders they look in instead of asking the system for every candidate of every
// folder of a search path. A scope covers the preprocessing of one source. Within it a folder is
// listed at most once; a later scope takes the listing again after one stat shows the folder
// unchanged (and not changed within g_fs_probe_settle_seconds before it was listed). A file this
// run writes or removes through fs_open_output_nofollow or fs_remove drops its folder's listing;
// other writers call fs_probe_forget.
void fs_probe_scope_begin();
void fs_probe_scope_end();
void fs_probe_forget(const std::string& path);
// True only when a probe scope is open and the listings show that PATH (absolute) is not there;
// false means "ask the system".
bool fs_probe_absent(std::string_view path);
extern int g_fs_probe_settle_seconds;
// The checks behind reusing what was read of a file or folder: THEN and NOW show the same
// object with the same size and times; ST's times lie more than g_fs_probe_settle_seconds back.
bool fs_stat_unchanged(const struct stat& then, const struct stat& now);
bool fs_stat_settled(const struct stat& st);

// The system's text for an error number, followed by a newline (as the messages print it).
std::string fs_error_text(int err);

// Opens a file named by the input (a source, an include, a file a line marker names) for
// reading, only when it is a regular file, or a directory with DIRS: a device, a FIFO or a
// socket is refused (ENODEV) before it is opened, so no read blocks or goes on without end.
// Returns the descriptor, or -1 with errno set; *SIZE gets the size the file had when it was
// opened, which is as far as its readers read.
int fs_open_input(const std::string& path, std::uint64_t* size, bool dirs = false);
// The same as a stream opened in binary mode; null with errno set.
FILE* fs_fopen_input(const std::string& path, std::uint64_t* size);
// Reads at most MAX bytes of STREAM onto the end of OUT (an input file, up to the size it had
// when it was opened); false on a read error.
bool fs_read_at_most(FILE* stream, std::uint64_t max, std::string& out);

// Opens a generated file (the preprocessor's temporary output) for writing without following
// symbolic links: only when the name is absent or a regular file. Returns null with errno set
// otherwise. The file is remembered as written by this run.
FILE* fs_open_output_nofollow(const std::string& path, const char* mode);
// True when this run wrote the file through fs_open_output_nofollow (the clean-up deletes
// only such files).
bool fs_created_by_run(const std::string& path);
