// Escaping of texts that come from sources or file names for the formats they land in: HTML text
// and attributes, URLs, script strings, RTF, graph and model labels, C string literals and comments.
// Layouts and fixed texts are written as they stand; only the variable parts go through here.
#pragma once
#include <string>
#include <string_view>

// HTML text or attribute value: & < > " ' become character references.
std::string html_escape(std::string_view text);
// A URL or URL path: every byte outside the unreserved set and the path characters / : @ ~ is
// written as %HH. An existing '%' is escaped too, so a name is never read as an escape.
std::string url_escape(std::string_view text);
// The inside of a single- or double-quoted script string: backslash, both quotes and every control
// byte or byte from 0x80 are written as \xHH (or \\, \', \"), and "</" as "<\/".
std::string js_string_escape(std::string_view text);
// A file URL handed to the source-view script inside an HTML attribute: URL, then script string,
// then HTML escaping.
std::string html_script_url(std::string_view url);
// RTF text: \ { } get a backslash, bytes from 0x80 and control bytes become \'hh.
std::string rtf_escape(std::string_view text);
// The inside of a double-quoted label of the VCG, DOT and daVinci files: backslash and double
// quote get a backslash, a line end becomes \n, other control bytes a blank.
std::string graph_label_escape(std::string_view text);
// The inside of a Rose Petal string: & and " become &amp; and &quot;, control bytes a blank
// (the format knows no backslash escapes).
std::string model_string_escape(std::string_view text);
// The inside of a GML string, which is 7-bit ASCII: & and " become &amp; and &quot;, control
// bytes a blank, and each UTF-8 character from 0x80 on the character reference of its code point
// (&#NNN;). A byte that is no part of a well-formed UTF-8 character is read as Latin-1: &#NNN;
// with its own value.
std::string gml_string_escape(std::string_view text);
// The inside of a C string literal of generated code: \ " and ? get a backslash (no trigraphs),
// the usual control escapes, and every other non-printable byte three octal digits.
std::string c_string_escape(std::string_view text);
// Text placed inside a C comment of generated code: "*/" and "/*" are broken up, so the comment
// can neither end early nor nest.
std::string c_comment_escape(std::string_view text);
