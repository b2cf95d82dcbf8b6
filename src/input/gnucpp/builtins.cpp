// Character classes, built-in macros, the time of __DATE__ and __TIME__, and the definitions,
// undefinitions and assertions given on the command line.
#include <cstring>
#include <string>

#include "input/gnucpp/gcpp_internal.h"

// Sets up the preprocessor's character tables, built-in macros and command-line definitions. The
// tables must be filled first, because gcpp_make_definition and gcpp_make_assertion scan names
// with them. Each command-line function puts its text in a heap buffer, pushes a temporary input
// level over it, runs the matching directive handler, then pops the level and frees the buffer.
// With debug output on, the built-ins are also written out as definitions, using a time stamp that
// is fixed at its first use.
void gcpp_initialize_char_syntax()
{
    std::memset(g_gcpp_is_idchar, 0, sizeof g_gcpp_is_idchar);
    std::memset(g_gcpp_is_idstart, 0, sizeof g_gcpp_is_idstart);
    std::memset(g_gcpp_is_hor_space, 0, sizeof g_gcpp_is_hor_space);
    std::memset(g_gcpp_is_space, 0, sizeof g_gcpp_is_space);
    for (auto& n : g_gcpp_char_name) n = nullptr;
    for (int c = 'a'; c <= 'z'; ++c) {
        g_gcpp_is_idchar[c] = g_gcpp_is_idstart[c] = 1;
        g_gcpp_is_idchar[c - 'a' + 'A'] = g_gcpp_is_idstart[c - 'a' + 'A'] = 1;
    }
    // Digits may continue a name but not start one, so they are left out of g_gcpp_is_idstart.
    for (int c = '0'; c <= '9'; ++c) g_gcpp_is_idchar[c] = 1;
    g_gcpp_is_idchar['_'] = g_gcpp_is_idstart['_'] = 1;
    // The option is read here, so a later change to it has no effect until the tables are filled
    // again.
    g_gcpp_is_idchar['$'] = g_gcpp_is_idstart['$'] = g_gcpp_opt.dollars_in_ident ? 1 : 0;
    for (int c : {' ', '\t', '\v', '\f', '\r'}) g_gcpp_is_hor_space[c] = g_gcpp_is_space[c] = 1;
    // Newline is a space but not a horizontal one, so scans over horizontal space stop at the line
    // end.
    g_gcpp_is_space['\n'] = 1;
    g_gcpp_char_name['\v'] = "vertical tab";
    g_gcpp_char_name['\f'] = "formfeed";
    g_gcpp_char_name['\r'] = "carriage return";
}

// Taken once per process, at the first use, into a copy of our own: later time conversions of
// the programs cannot change it.
const std::tm* gcpp_timestamp()
{
    static bool taken = false;
    static std::tm stamp{};
    if (!taken) {
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &stamp);
        taken = true;
    }
    return &stamp;
}

static const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

static void install_special(const char* name, int type)
{
    gcpp_install(reinterpret_cast<const GcppUchar*>(name), -1, type, GcppHashValue{.cpval = nullptr},
                 -1);
}

// Writes one start-up definition behind a line marker (-g3).
static void pass_definition(GcppFileBuffer* inp, GcppFileBuffer* outp, const std::string& text)
{
    std::string copy = text;
    auto* start = reinterpret_cast<GcppUchar*>(copy.data());
    gcpp_output_line_marker(inp, outp, 0, 0);
    gcpp_pass_thru_directive(start, start + copy.size(), outp, gcpp_find_directive(GCPP_D_DEFINE));
}

void gcpp_initialize_builtins(GcppFileBuffer* inp, GcppFileBuffer* outp)
{
    install_special("__LINE__", GCPP_T_SPECLINE);
    install_special("__DATE__", GCPP_T_DATE);
    install_special("__FILE__", GCPP_T_FILE);
    install_special("__BASE_FILE__", GCPP_T_BASE_FILE);
    install_special("__INCLUDE_LEVEL__", GCPP_T_INCLUDE_LEVEL);
    install_special("__SIZE_TYPE__", GCPP_T_SIZE_TYPE);
    install_special("__PTRDIFF_TYPE__", GCPP_T_PTRDIFF_TYPE);
    install_special("__WCHAR_TYPE__", GCPP_T_WCHAR_TYPE);
    install_special("__USER_LABEL_PREFIX__", GCPP_T_USER_LABEL_PREFIX_TYPE);
    install_special("__REGISTER_PREFIX__", GCPP_T_REGISTER_PREFIX_TYPE);
    install_special("__IMMEDIATE_PREFIX__", GCPP_T_IMMEDIATE_PREFIX_TYPE);
    install_special("__TIME__", GCPP_T_TIME);
    if (g_gcpp_opt.objc)
        gcpp_install(reinterpret_cast<const GcppUchar*>("__OBJC__"), -1, GCPP_T_CONST,
                     GcppHashValue{.cpval = "1"}, -1);
    gcpp_install(reinterpret_cast<const GcppUchar*>("__HAVE_BUILTIN_SETJMP__"), -1, GCPP_T_CONST,
                 GcppHashValue{.cpval = "1"}, -1);

    // Everything below only writes the definitions out; the macros themselves are already
    // installed.
    if (!g_gcpp_opt.debug_output) return;
    const std::tm* t = gcpp_timestamp();
    const char* base = g_gcpp_instack[0].nominal_fname ? g_gcpp_instack[0].nominal_fname : "";
    pass_definition(inp, outp, format(" __BASE_FILE__ \"%s\"\n", base));
    pass_definition(inp, outp, format(" __SIZE_TYPE__ %s\n", "long unsigned int"));
    pass_definition(inp, outp, format(" __PTRDIFF_TYPE__ %s\n", "long int"));
    pass_definition(inp, outp, format(" __WCHAR_TYPE__ %s\n", g_gcpp_wchar_type));
    // tm_mon counts from 0 and tm_year from 1900: month 0, day 5, year 124 gives "Jan  5 2024",
    // the day padded to two places with a blank.
    pass_definition(inp, outp, format(" __DATE__ \"%s %2d %4d\"\n", kMonthNames[t->tm_mon],
                                      t->tm_mday, t->tm_year + 1900));
    pass_definition(inp, outp,
                    format(" __TIME__ \"%02d:%02d:%02d\"\n", t->tm_hour, t->tm_min, t->tm_sec));
    if (g_gcpp_opt.objc) pass_definition(inp, outp, " __OBJC__ 1");
}

// ---- command-line definitions ----

namespace {

// Pushes a temporary level over `buf` for a directive handler and returns it.
GcppFileBuffer* push_init_level(const char* name, GcppUchar* buf)
{
    // Aborts when the stack is full, before the index is raised past the last slot.
    if (g_gcpp_indepth + 1 >= GCPP_INPUT_STACK_MAX) gcpp_fancy_abort();
    GcppFileBuffer* ip = &g_gcpp_instack[++g_gcpp_indepth];
    *ip = GcppFileBuffer{};
    ip->fname = ip->nominal_fname = name;
    ip->buf = ip->bufp = buf;
    // The length is measured up to the NUL, so BUF must end with one. The level only points into
    // BUF: the caller lowers g_gcpp_indepth before freeing it.
    ip->length = static_cast<std::int32_t>(std::strlen(reinterpret_cast<char*>(buf)));
    ip->lineno = 1;
    ip->if_stack = g_gcpp_if_stack;
    return ip;
}

GcppUchar* end_of(GcppUchar* buf) { return buf + std::strlen(reinterpret_cast<char*>(buf)); }

}  // namespace

// Rewrites the option as the text of a define directive: "A" becomes "A 1", "A=b" becomes "A b"
// and "F(x)=x+1" becomes "F(x) x+1".
void gcpp_make_definition(const char* text)
{
    const auto* str = reinterpret_cast<const GcppUchar*>(text);
    const GcppUchar* p = str;
    // An empty text fails here as well, since NUL starts no name.
    if (!g_gcpp_is_idstart[*p]) {
        gcpp_error("malformed option `-D %s'", text);
        return;
    }
    while (g_gcpp_is_idchar[*++p]) {}
    if (*p == '(') {
        while (g_gcpp_is_idchar[*++p] || *p == ',' || g_gcpp_is_hor_space[*p]) {}
        // When the parameter list is not closed, P goes back to the name's first letter. That is
        // neither NUL nor '=', so the text is refused below.
        if (*p++ != ')') p = str;
    }
    std::size_t len = std::strlen(text);
    GcppUchar* buf;
    if (*p == 0) {
        // Room for the text, the two characters of " 1" and the NUL.
        buf = static_cast<GcppUchar*>(xmem_malloc(len + 3));
        std::memcpy(buf, text, len);
        std::memcpy(buf + len, " 1", 3);
    } else if (*p != '=') {
        gcpp_error("malformed option `-D %s'", text);
        return;
    } else {
        // The '=' gives its place to the blank and the value can only shrink, so the text's length
        // and a NUL are enough.
        buf = static_cast<GcppUchar*>(xmem_malloc(len + 1));
        std::size_t name_len = static_cast<std::size_t>(p - str);
        std::memcpy(buf, text, name_len);
        buf[name_len] = ' ';
        GcppUchar* q = buf + name_len + 1;
        ++p;
        while (*p) {
            if (*p == '"' || *p == '\'') {
                // A literal is copied as it stands, escapes included.
                GcppUchar quote = *p;
                *q++ = *p++;
                while (*p && *p != quote) {
                    // The character after a backslash is taken along with it, so an escaped quote
                    // does not end the literal.
                    if (*p == '\\' && p[1]) *q++ = *p++;
                    *q++ = *p++;
                }
                // False for a literal that is never closed: the NUL ended it and must not be
                // stepped over.
                if (*p) *q++ = *p++;
            } else if (*p == '\\' && p[1] == '\n') {
                // Outside literals a backslash and newline are dropped, joining the lines.
                p += 2;
            } else {
                *q++ = *p++;
            }
        }
        *q = 0;
    }
    push_init_level("*Initialization*", buf);
    gcpp_do_define(buf, end_of(buf), nullptr, gcpp_find_directive(GCPP_D_DEFINE));
    --g_gcpp_indepth;
    xmem_free(buf);
}

void gcpp_make_undef(const char* name, GcppFileBuffer* op)
{
    // The name is not checked here; it goes to the handler as given, in a buffer that can be freed
    // afterwards.
    auto* buf = reinterpret_cast<GcppUchar*>(gcpp_savestring(name));
    push_init_level("*undef*", buf);
    gcpp_do_undef(buf, end_of(buf), op, gcpp_find_directive(GCPP_D_UNDEF));
    --g_gcpp_indepth;
    xmem_free(buf);
}

void gcpp_make_assertion(const char* option, const char* text)
{
    auto* buf = reinterpret_cast<GcppUchar*>(gcpp_savestring(text));
    GcppUchar* q = buf;
    // Joins continued lines in place. Q never gets ahead of P, so no unread character is
    // overwritten.
    for (const GcppUchar* p = buf; *p;) {
        if (*p == '\\' && p[1] == '\n') p += 2;
        else *q++ = *p++;
    }
    *q = 0;
    const GcppUchar* p = buf;
    bool ok = g_gcpp_is_idstart[*p];
    if (ok) {
        while (g_gcpp_is_idchar[*++p]) {}
        while (g_gcpp_is_hor_space[*p]) ++p;
        // After the name and any blanks only the end or a '(' may follow: "a (b)" passes, "a b" is
        // refused.
        ok = *p == 0 || *p == '(';
    }
    if (!ok) {
        // Prints TEXT as given, since BUF already has its lines joined.
        gcpp_error("malformed option `%s %s'", option, text);
        xmem_free(buf);
        return;
    }
    push_init_level("*Initialization*", buf);
    gcpp_do_assert(buf, end_of(buf), nullptr, gcpp_find_directive(GCPP_D_ASSERT));
    --g_gcpp_indepth;
    xmem_free(buf);
}
