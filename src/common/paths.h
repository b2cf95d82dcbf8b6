// Paths (separators, splitting, absolute and simplified forms, on-disk letter case), file sizes,
// the 32-bit file time stamp, deletion probes, the working directory and the GMT0 time zone.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Every backslash becomes '/', and from the third character on a '/' that follows another '/' is
// removed; a network name (beginning with two backslashes) is left alone.
void path_forward_slashes(std::string& path);
// Splits into drive ("X:" or empty), directory (up to and including the last separator), file
// name (up to the last '.') and extension (from that '.' on). Any output may be null. Normalises
// the separators of PATH in place ('/' except in a network name, which gets backslashes).
void path_split(std::string& path, std::string* drive, std::string* dir, std::string* name,
                std::string* ext);
// The same on a copy, for callers that keep their text.
void path_split(const std::string& path, std::string* drive, std::string* dir, std::string* name,
                std::string* ext);
// The absolute, simplified form of NAME against the working directory; empty for an empty name.
void path_make_absolute(const std::string& name, std::string& out);
std::string path_make_absolute(const std::string& name);
// Folds "." and ".." components and doubled separators in place.
void path_simplify(std::string& path);
// Gives the directory part the spelling found on disk (and, where a component was found only by
// ignoring letter case, every component). 1 when the file was found (and for network names),
// else 0 with the name unchanged.
int path_true_case(std::string& name);

// The working directory with '/' separators. It is kept between calls and refreshed by every
// successful change of directory (change_directory, chdir, fchdir).
std::string current_directory();
// 0 on success, -1 on failure or for a null path; an empty path succeeds and changes nothing.
int change_directory(const char* path);
int change_directory(const std::string& path);

// File size in bytes; 0 when the file cannot be examined (or for a null stream). Sizes beyond
// 32 bits are held at 0xFFFFFFFF.
std::uint32_t file_size_by_name(const std::string& name);
std::uint32_t file_size_of_stream(FILE* stream);
// Time stamp of the last modification (GMT0 during a run); 0 when it cannot be examined.
std::uint32_t file_time_by_name(const std::string& name);
// After an open of NAME failed with ERR: probes it as file_probe_or_delete does and returns the
// error to report, ERR itself (the probe's own error only when ERR is 0).
int file_probe_failed_open(const std::string& name, bool del, int err);

// Forces TZ=GMT0; with save, first keeps the current TZ value (or that it was unset).
void tz_force_gmt(bool save);
// End of run: puts the time zone back as it was at start, also when TZ was unset then, and
// forgets the saved value.
void tz_restore_original();
