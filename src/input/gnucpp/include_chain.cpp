// Construction of the include search list: new directories from the options and the
// environment, appended as chains; and the dependency text of DEPENDENCIES_OUTPUT.
#include <cerrno>
#include <cstring>

#include "input/gnucpp/gcpp_internal.h"

GcppIncludeDir* gcpp_new_include_prefix(GcppIncludeDir* prev, const char* prefix,
                                        const char* name)
{
    if (!name) gcpp_fatal("Directory name missing after command line option");
    if (!*name) return nullptr;
    if (!prefix) prefix = "";
    std::size_t plen = std::strlen(prefix), nlen = std::strlen(name);
    auto* dir = static_cast<GcppIncludeDir*>(xmem_calloc(1, sizeof(GcppIncludeDir) + plen + nlen + 2));
    dir->fname = reinterpret_cast<char*>(dir + 1);
    std::memcpy(dir->fname, prefix, plen);
    std::memcpy(dir->fname + plen, name, nlen + 1);
    std::size_t len = gcpp_simplify_filename(dir->fname);
    // Directory names are kept as prefixes ending in '/'; "." is the empty prefix.
    if (len && dir->fname[len - 1] != '/') {
        if (len == 1 && dir->fname[0] == '.') len = 0;
        else dir->fname[len++] = '/';
        dir->fname[len] = 0;
    }
    // A directory repeated right after itself is dropped (both names compared as prefixes);
    // `-Idir -I- -Idir' then works as `-I- -Idir'.
    if (prev && std::strcmp(prev->fname, dir->fname) == 0) {
        if (!g_gcpp_first_bracket_include) g_gcpp_first_bracket_include = prev;
        xmem_free(dir);
        return nullptr;
    }
    if (stat(len ? dir->fname : ".", &dir->st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) gcpp_error_from_errno(dir->fname);
        xmem_free(dir);
        return nullptr;
    }
    dir->next = nullptr;
    dir->c_system_include_path = 0;
    dir->got_name_map = 0;
    dir->name_map = nullptr;
    return dir;
}

void gcpp_append_include_chain(GcppIncludeDir* first, GcppIncludeDir* last)
{
    if (!first || !last) return;
    if (!g_gcpp_include) g_gcpp_include = first;
    else g_gcpp_last_include->next = first;
    if (!g_gcpp_first_bracket_include) g_gcpp_first_bracket_include = first;
    for (GcppIncludeDir* dir = first;; dir = dir->next) {
        auto len = static_cast<std::int32_t>(std::strlen(dir->fname));
        if (len > g_gcpp_max_include_len) g_gcpp_max_include_len = len;
        if (dir == last) break;
    }
    last->next = nullptr;
    g_gcpp_last_include = last;
}

void gcpp_deps_output(const char* text, int spacer)
{
    auto size = static_cast<std::int32_t>(std::strlen(text));
    if (size == 0) return;
    // Room for the text, a line break, two spacers and the zero byte, before anything is written.
    if (g_gcpp_deps_size + size + 8 > g_gcpp_deps_allocated_size) {
        std::int32_t grown = (g_gcpp_deps_size + size + 50) * 2;
        auto* p = static_cast<char*>(xmem_realloc(g_gcpp_deps_buffer, static_cast<std::size_t>(grown)));
        if (!p) {
            g_gcpp_deps_buffer = nullptr;
            g_gcpp_deps_allocated_size = g_gcpp_deps_size = 0;
            gcpp_memory_full();
        }
        g_gcpp_deps_buffer = p;
        g_gcpp_deps_allocated_size = grown;
    }
    char* out = g_gcpp_deps_buffer;
    if (69 < g_gcpp_deps_column + size && 1 < g_gcpp_deps_column) {
        std::memcpy(out + g_gcpp_deps_size, " \\\n ", 4);
        g_gcpp_deps_size += 4;
        g_gcpp_deps_column = 1;
        if (spacer == ' ') spacer = 0;
    }
    if (spacer == ' ') {
        out[g_gcpp_deps_size++] = ' ';
        ++g_gcpp_deps_column;
    }
    std::memcpy(out + g_gcpp_deps_size, text, static_cast<std::size_t>(size));
    g_gcpp_deps_size += size;
    g_gcpp_deps_column += size;
    if (spacer == ':') {
        out[g_gcpp_deps_size++] = ':';
        ++g_gcpp_deps_column;
    }
    out[g_gcpp_deps_size] = 0;
}
