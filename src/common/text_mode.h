// Text mode as Windows read files: the CR of every CR LF is dropped and a Ctrl-Z ends the text;
// and the form of it that the preprocessors read sources in, which the scanner's reading of
// the same bytes without preprocessing agrees with.
#pragma once
#include <cstddef>

// Filters BUF in place and returns the new length.
std::size_t text_mode_filter(char* buf, std::size_t length);

// The preprocessors' reading of a source or include file in place: CR LF and a lone CR (old Mac
// line ends) are each one LF, as the scanner reads them; a Ctrl-Z as the last byte ends the text;
// any other Ctrl-Z stays, so that the scanner that reads the preprocessed text warns of it where
// it stands and reads on, as it does in a source read directly. Returns the new length.
std::size_t text_mode_source_filter(char* buf, std::size_t length);
