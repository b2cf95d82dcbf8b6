// The test seams of paths and time stamps (src/common/paths.h): the backslash form, the letter
// case of a directory, the stamp arithmetic, the probe of an unopenable file and the return of the
// saved time zone. Only paths.cpp and the tests include this.
#pragma once
#include "common/paths.h"

// Every '/' becomes a backslash.
void path_back_slashes(std::string& path);
// path_true_case for a directory path without trailing separator.
void path_true_case_dir(std::string& dir);
// The 32-bit stamp that stored databases compare (unsigned, wrapping arithmetic).
std::uint32_t file_time_stamp(std::uint32_t second, std::uint32_t minute, std::uint32_t hour,
                              std::uint32_t day_of_year, std::uint32_t year);
// -1 when the file cannot be opened (write-only with del, read-only without; errno stays set);
// else closes it and returns 0, or with del the result of deleting it (only a regular file is
// deleted; for anything else the result is 0).
int file_probe_or_delete(const std::string& name, bool del);
// Puts the saved TZ value back; without a saved value GMT0 stays in force.
void tz_restore();
