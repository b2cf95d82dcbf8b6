// The question asked before an existing output file is overwritten.
#pragma once
#include <string>

// True when the output may be written under NAME; false when the caller must use DEFAULT_NAME.
// A missing file, or one whose file part is DEFAULT_NAME (letter case ignored), needs no question;
// an existing file is asked about; a directory falls back to the default; any other entry (a
// device such as /dev/null or /dev/stdout, a pipe) is written directly.
bool out_confirm_file(const std::string& name, const std::string& default_name);
// After out_confirm_file refused a name: true when the list may go to NAME, the file used
// instead. An existing file under the default name that nobody was asked about is asked about
// the same way; N (end of input without a terminal) means that no list file may be written.
bool out_confirm_fallback(const std::string& name, const std::string& default_name);
