// Registry copies of texts and the file-name helpers of the GNU-derived preprocessor.
#include <cstring>

#include "input/gnucpp/gcpp_internal.h"

char* gcpp_savestring(const char* text)
{
    std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(xmem_malloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

static bool has_drive_prefix(const char* name)
{
    unsigned char c = static_cast<unsigned char>(name[0]);
    return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && name[1] == ':';
}

const char* gcpp_base_name(const char* name)
{
    const char* p = has_drive_prefix(name) ? name + 2 : name;
    if (const char* s = std::strrchr(p, '/')) p = s + 1;
    if (const char* s = std::strrchr(p, '\\')) p = s + 1;
    return p;
}

bool gcpp_absolute_filename(const char* name)
{
    const char* p = has_drive_prefix(name) ? name + 2 : name;
    return *p == '/' || *p == '\\';
}

// In place: runs of '/' become one (a name beginning with exactly two keeps both), "./"
// components go, and a trailing "/." and trailing slashes are removed. Returns the new length.
std::size_t gcpp_simplify_filename(char* name)
{
    std::size_t from = 0, to = 0;
    if (name[from] == '/') {
        name[to++] = '/';
        if (name[++from] == '/') {
            if (name[++from] == '/') {
                while (name[++from] == '/') {}
            } else {
                name[to++] = '/';
            }
        }
    }
    const std::size_t to0 = to;
    for (;;) {
        if (name[from] == '.' && name[from + 1] == '/') {
            from += 2;
        } else {
            for (;;) {
                char c = name[from++];
                name[to++] = c;
                if (c == '/') break;
                if (c == '\0') {
                    if (to >= 3 && name[to - 3] == '/' && name[to - 2] == '.') --to;
                    while (to0 < --to && name[to - 1] == '/') {}
                    name[to] = '\0';
                    return to;
                }
            }
        }
        while (name[from] == '/') ++from;
    }
}
