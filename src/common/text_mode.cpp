// The text-mode filter of every reader of sources, command files and list files.
#include "common/text_mode.h"

#include <cstring>

std::size_t text_mode_filter(char* buf, std::size_t length)
{
    if (length == 0) return 0;
    // The text ends at a Ctrl-Z; up to the first CR nothing moves.
    const void* eof = std::memchr(buf, 0x1A, length);
    std::size_t limit = eof ? static_cast<std::size_t>(static_cast<const char*>(eof) - buf) : length;
    const void* cr = std::memchr(buf, '\r', limit);
    if (!cr) return limit;
    std::size_t i = static_cast<std::size_t>(static_cast<const char*>(cr) - buf);
    char* q = buf + i;
    for (; i < limit; ++i) {
        char c = buf[i];
        if (c == '\r' && i + 1 < limit && buf[i + 1] == '\n') continue;
        *q++ = c;
    }
    return static_cast<std::size_t>(q - buf);
}

std::size_t text_mode_source_filter(char* buf, std::size_t length)
{
    if (length > 0 && buf[length - 1] == 0x1A) --length;
    const void* cr = std::memchr(buf, '\r', length);
    if (!cr) return length;
    std::size_t i = static_cast<std::size_t>(static_cast<const char*>(cr) - buf);
    char* q = buf + i;
    for (; i < length; ++i) {
        char c = buf[i];
        if (c == '\r') {
            if (i + 1 < length && buf[i + 1] == '\n') continue;
            c = '\n';
        }
        *q++ = c;
    }
    return static_cast<std::size_t>(q - buf);
}
