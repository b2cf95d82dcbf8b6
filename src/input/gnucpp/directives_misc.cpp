// The smaller directives of the GNU-derived preprocessor: #error, #warning, #ident, #sccs,
// #pragma, #line, and the assertions #assert and #unassert with their #if test.
#include <cstring>
#include <string>

#include "input/gnucpp/gcpp_internal.h"

// Directive handlers that gcpp_handle_directive calls with the operand already cleaned and
// trimmed, plus the test behind assertions in #if. Answers to #assert are split into word lists
// and chained under a named entry in g_gcpp_assertion_hashtab; #unassert removes them and
// gcpp_check_assertion compares against them word by word. #ident and #line first macro-expand
// their operand into a temporary buffer that they must free. Handlers that need the current file
// read the input stack at g_gcpp_indepth, since the file is not passed to them.
static void gcpp_free_token_list(GcppTokenList* tokens);

namespace {

GcppFileBuffer* current_level() { return &g_gcpp_instack[g_gcpp_indepth]; }

// Walks down from the innermost level to the nearest one that has a file name, because levels
// without one say nothing about which file is being read. With no named level the answer is false.
bool in_system_header()
{
    for (int i = g_gcpp_indepth; i >= 0; --i)
        if (g_gcpp_instack[i].fname) return g_gcpp_instack[i].system_header_p != 0;
    return false;
}

GcppUchar* skip_hor(GcppUchar* p, GcppUchar* limit)
{
    while (p < limit && g_gcpp_is_hor_space[*p]) ++p;
    return p;
}

// Trims blanks at both ends and newlines at the tail. The lower bound is the already advanced
// start, so an operand of blanks alone gives an empty string.
std::string operand_text(GcppUchar* buf, GcppUchar* limit)
{
    buf = skip_hor(buf, limit);
    while (limit > buf && (limit[-1] == '\n' || g_gcpp_is_hor_space[limit[-1]])) --limit;
    return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(limit - buf));
}

// ---- assertion tables ----

GcppHashNode* assertion_lookup(const GcppUchar* name, int len, int hash)
{
    for (GcppHashNode* hp = g_gcpp_assertion_hashtab[hash]; hp; hp = hp->next)
        if (hp->length == len && std::memcmp(hp->name, name, static_cast<std::size_t>(len)) == 0) return hp;
    return nullptr;
}

// Makes no check for an existing entry, so callers look the name up first. The name is stored in
// the same block, right behind the node, and one free releases both.
GcppHashNode* assertion_install(const GcppUchar* name, int len, int hash)
{
    auto* hp = static_cast<GcppHashNode*>(xmem_calloc(1, sizeof(GcppHashNode) + static_cast<std::size_t>(len) + 1));
    // The bucket address is kept in the node so that assertion_delete can fix the chain head
    // without hashing the name again.
    hp->bucket_hdr = &g_gcpp_assertion_hashtab[hash];
    hp->next = g_gcpp_assertion_hashtab[hash];
    if (hp->next) hp->next->prev = hp;
    g_gcpp_assertion_hashtab[hash] = hp;
    hp->length = len;
    hp->name = reinterpret_cast<GcppUchar*>(hp + 1);
    std::memcpy(hp->name, name, static_cast<std::size_t>(len));
    hp->name[len] = 0;
    return hp;
}

// Frees the answers with their words, then unlinks and frees the node. The pointer is dead
// afterwards.
void assertion_delete(GcppHashNode* hp)
{
    for (GcppAssertionValue* v = hp->value.aschain; v;) {
        GcppAssertionValue* next = v->next;
        gcpp_free_token_list(v->tokens);
        xmem_free(v);
        v = next;
    }
    if (hp->prev) hp->prev->next = hp->next;
    if (hp->next) hp->next->prev = hp->prev;
    // The first node of a chain has no prev, so the bucket head has to be moved on separately.
    if (*hp->bucket_hdr == hp) *hp->bucket_hdr = hp->next;
    xmem_free(hp);
}

// Reads the answer after "(" at *pp up to its matching ")". `error` is set when the ")" is
// missing. The words are own copies.
GcppTokenList* read_token_list(GcppUchar** pp, GcppUchar* limit, bool* error)
{
    GcppTokenList* first = nullptr;
    // Points at the link to fill next, which keeps the words in source order without a special
    // case for the first one. The order matters, as lists are compared position by position.
    GcppTokenList** tail = &first;
    GcppUchar* p = *pp + 1;  // past "("
    int depth = 1;
    *error = false;
    // Each word gets its own terminated copy, because the operand text may be a temporary copy
    // that the dispatcher frees after the handler returns.
    auto add = [&](const GcppUchar* w, int n) {
        auto* t = static_cast<GcppTokenList*>(xmem_calloc(1, sizeof(GcppTokenList)));
        t->name = static_cast<GcppUchar*>(xmem_malloc(static_cast<std::size_t>(n) + 1));
        std::memcpy(t->name, w, static_cast<std::size_t>(n));
        t->name[n] = 0;
        t->length = n;
        *tail = t;
        tail = &t->next;
    };
    while (depth > 0) {
        while (p < limit && g_gcpp_is_space[*p]) ++p;
        // The text ran out before the closing parenthesis. The words read so far are still
        // returned, and the caller must free them.
        if (p >= limit) {
            *error = true;
            break;
        }
        const GcppUchar* w = p;
        if (*p == '(') {
            ++depth;
            ++p;
        } else if (*p == ')') {
            // Only the outermost ")" ends the list; inner parentheses are stored as words. "(a
            // (b))" gives the four words a, (, b and ), while "()" gives null without an error,
            // which callers test separately.
            if (--depth == 0) {
                ++p;
                break;
            }
            ++p;
        } else if (*p == '"' || *p == '\'') {
            // A literal is one word, quotes included, so blanks and parentheses inside it do not
            // count. A backslash takes the next byte with it, which keeps an escaped quote from
            // ending the literal.
            GcppUchar q = *p++;
            while (p < limit && *p != q) {
                if (*p == '\\' && p + 1 < limit) ++p;
                ++p;
            }
            if (p < limit) ++p;
        } else if (g_gcpp_is_idchar[*p]) {
            while (p < limit && g_gcpp_is_idchar[*p]) ++p;
        } else {
            ++p;
        }
        add(w, static_cast<int>(p - w));
    }
    *pp = p;
    return first;
}

}  // namespace

static void gcpp_free_token_list(GcppTokenList* tokens)
{
    while (tokens) {
        GcppTokenList* next = tokens->next;
        xmem_free(tokens->name);
        xmem_free(tokens);
        tokens = next;
    }
}

static int gcpp_compare_token_lists(const GcppTokenList* l1, const GcppTokenList* l2)
{
    for (; l1 && l2; l1 = l1->next, l2 = l2->next)
        if (l1->length != l2->length || std::memcmp(l1->name, l2->name, static_cast<std::size_t>(l1->length)) != 0)
            return 0;
    // True only when both lists ended together. Comparing "a b" with "a" leaves one pointer at b
    // and the other null, so they differ.
    return l1 == l2;
}

// Without tokens the existence of the name is enough; with tokens one stored answer must match in
// full. The token list stays the caller's to free.
int gcpp_check_assertion(const GcppUchar* name, int sym_length, int tokens_specified, GcppTokenList* tokens)
{
    int hash = static_cast<int>(gcpp_hashf(name, sym_length, GCPP_ASSERTION_HASHSIZE));
    // The #if parser gives the pedantic warning about testing assertions.
    GcppHashNode* hp = assertion_lookup(name, sym_length, hash);
    if (!hp) return 0;
    if (!tokens_specified) return 1;
    for (GcppAssertionValue* v = hp->value.aschain; v; v = v->next)
        if (gcpp_compare_token_lists(v->tokens, tokens)) return 1;
    return 0;
}

int gcpp_do_assert(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer*, const GcppDirective*)
{
    if (g_gcpp_opt.pedantic && g_gcpp_opt.done_initializing && !in_system_header())
        gcpp_pedwarn("ANSI C does not allow `#assert'");
    GcppUchar* bp = skip_hor(buf, limit);
    GcppUchar* symname = bp;
    // The returned length delimits the name, which is not terminated in the operand; look-up and
    // hashing therefore take the length along.
    int sym_length = gcpp_check_macro_name(bp, "assertion");
    bp = skip_hor(bp + sym_length, limit);
    if (bp >= limit || *bp != '(') {
        gcpp_error("missing token-sequence in `#assert'");
        return 0;
    }
    bool error = false;
    GcppTokenList* tokens = read_token_list(&bp, limit, &error);
    if (error) {
        gcpp_free_token_list(tokens);
        gcpp_error("unterminated token sequence in `#assert' or `#unassert'");
        return 0;
    }
    if (!tokens) {
        gcpp_error("empty token-sequence in `#assert'");
        return 0;
    }
    int hash = static_cast<int>(gcpp_hashf(symname, sym_length, GCPP_ASSERTION_HASHSIZE));
    GcppHashNode* hp = assertion_lookup(symname, sym_length, hash);
    if (!hp) {
        // Refused before anything is installed, so this handler never creates an entry for the
        // operator name `defined`.
        if (sym_length == 7 && std::memcmp(symname, "defined", 7) == 0) {
            gcpp_error("`defined' redefined as assertion");
            gcpp_free_token_list(tokens);
            return 0;
        }
        hp = assertion_install(symname, sym_length, hash);
    }
    auto* v = static_cast<GcppAssertionValue*>(xmem_calloc(1, sizeof(GcppAssertionValue)));
    // The entry takes over the list, so it is not freed here. Answers are put in front without a
    // search for an equal one, so a repeated #assert stores it twice.
    v->tokens = tokens;
    v->next = hp->value.aschain;
    hp->value.aschain = v;
    return 0;
}

int gcpp_do_unassert(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer*, const GcppDirective*)
{
    if (g_gcpp_opt.pedantic && g_gcpp_opt.done_initializing && !in_system_header())
        gcpp_pedwarn("ANSI C does not allow `#unassert'");
    GcppUchar* bp = skip_hor(buf, limit);
    GcppUchar* symname = bp;
    int sym_length = gcpp_check_macro_name(bp, "assertion");
    bp = skip_hor(bp + sym_length, limit);
    int hash = static_cast<int>(gcpp_hashf(symname, sym_length, GCPP_ASSERTION_HASHSIZE));
    if (bp < limit && *bp == '(') {
        bool error = false;
        GcppTokenList* tokens = read_token_list(&bp, limit, &error);
        if (error) {
            gcpp_free_token_list(tokens);
            gcpp_error("unterminated token sequence in `#assert' or `#unassert'");
            return 0;
        }
        if (!tokens) {
            gcpp_error("empty token list in `#unassert'");
            return 0;
        }
        if (GcppHashNode* hp = assertion_lookup(symname, sym_length, hash)) {
            GcppAssertionValue** link = &hp->value.aschain;
            // Goes on after a match, since the same answer may be chained more than once. Working
            // through the link pointer lets the first answer be removed like the others.
            while (*link) {
                GcppAssertionValue* v = *link;
                if (gcpp_compare_token_lists(v->tokens, tokens)) {
                    *link = v->next;
                    gcpp_free_token_list(v->tokens);
                    xmem_free(v);
                } else {
                    link = &v->next;
                }
            }
        }
        gcpp_free_token_list(tokens);
    } else if (GcppHashNode* hp = assertion_lookup(symname, sym_length, hash)) {
        assertion_delete(hp);
    }
    return 0;
}

int gcpp_do_error(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer*, const GcppDirective*)
{
    gcpp_error("#error %s", operand_text(buf, limit).c_str());
    return 0;
}

int gcpp_do_warning(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer*, const GcppDirective*)
{
    gcpp_pedwarn("#warning %s", operand_text(buf, limit).c_str());
    return 0;
}

int gcpp_do_ident(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective*)
{
    if (g_gcpp_opt.pedantic && !in_system_header()) gcpp_pedwarn("ANSI C does not allow `#ident'");
    GcppFileBuffer trybuf = gcpp_expand_to_temp_buffer(buf, limit, 0, 0);
    // Without an output buffer there is nothing to write, but the expansion still has to be freed.
    if (!op) {
        xmem_free(trybuf.buf);
        return 0;
    }
    int len = trybuf.buf ? static_cast<int>(trybuf.bufp - trybuf.buf) : 0;
    // Room for the 7 bytes of "#ident " and the expanded text, with one byte to spare.
    gcpp_grow_outbuf(op, len + 8);
    std::memcpy(op->bufp, "#ident ", 7);
    op->bufp += 7;
    if (len) std::memcpy(op->bufp, trybuf.buf, static_cast<std::size_t>(len));
    op->bufp += len;
    xmem_free(trybuf.buf);
    return 0;
}

int gcpp_do_sccs(GcppUchar*, GcppUchar*, GcppFileBuffer*, const GcppDirective*)
{
    if (g_gcpp_opt.pedantic) gcpp_pedwarn("ANSI C does not allow `#sccs'");
    return 0;
}

// Marks the nearest named level, so the mark lands on the file being read and not on a nameless
// level above it. A level without an include record is left unmarked.
static void gcpp_do_once()
{
    for (int i = g_gcpp_indepth; i >= 0; --i) {
        GcppFileBuffer* ip = &g_gcpp_instack[i];
        if (ip->fname) {
            if (ip->inc) ip->inc->control_macro = reinterpret_cast<const GcppUchar*>("");
            return;
        }
    }
}

int gcpp_do_pragma(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer*, const GcppDirective*)
{
    GcppUchar* bp = skip_hor(buf, limit);
    // The word must end after 4 bytes: "once" alone or before a blank matches, "onceover" does
    // not.
    if (limit - bp >= 4 && std::memcmp(bp, "once", 4) == 0 &&
        (limit - bp == 4 || !g_gcpp_is_idchar[bp[4]])) {
        gcpp_do_once();
    } else if (limit - bp >= 14 && std::memcmp(bp, "implementation", 14) == 0) {
        GcppUchar* p = skip_hor(bp + 14, limit);
        if (p < limit && *p == '"') {
            GcppUchar* q = ++p;
            while (q < limit && *q != '"') ++q;
            std::string name(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));
            const char* base = gcpp_base_name(name.c_str());
            // Searches every chain for a file with the same base name, so "x/a.h" matches an
            // included "y/a.h". The first hit gives the warning and ends the search.
            for (auto* chain : g_gcpp_include_hashtab)
                for (GcppIncludeFile* inc = chain; inc; inc = inc->next)
                    if (std::strcmp(gcpp_base_name(inc->fname), base) == 0) {
                        gcpp_warning("`#pragma implementation' for \"%s\" appears after its #include", name.c_str());
                        return 0;
                    }
        }
    }
    return 0;
}

int gcpp_do_line(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective*)
{
    GcppFileBuffer* ip = current_level();
    // Expanding first lets macros supply the line number and file name.
    GcppFileBuffer tem = gcpp_expand_to_temp_buffer(buf, limit, 0, 0);
    if (!tem.buf) return 0;
    // Makes room for a terminating zero, which gcpp_parse_escape may need as it gets no limit.
    // Both pointers below are taken after this growth, in case it moves the buffer.
    gcpp_grow_outbuf(&tem, 2);
    *tem.bufp = 0;
    const GcppUchar* bp = tem.buf;
    const GcppUchar* end = tem.bufp;
    auto skip = [&]() { while (bp < end && g_gcpp_is_hor_space[*bp]) ++bp; };
    auto done = [&]() { xmem_free(tem.buf); return 0; };
    skip();
    if (bp >= end || *bp < '0' || *bp > '9') {
        gcpp_error("invalid format `#line' directive");
        return done();
    }
    // C allows line numbers up to 2147483647; a larger one is refused and changes nothing.
    constexpr std::uint32_t kMaxLine = 2147483647u;
    std::uint32_t number = 0;
    bool too_large = false;
    while (bp < end && *bp >= '0' && *bp <= '9') {
        const std::uint32_t digit = static_cast<std::uint32_t>(*bp++ - '0');
        // Tests before multiplying, so the 32-bit value cannot wrap. At 214748364 a next digit 7
        // gives the bound 214748364 and passes; a digit 8 gives 214748363 and is too large. The
        // flag sticks while the remaining digits are consumed.
        if (number > (kMaxLine - digit) / 10u) too_large = true;
        else number = number * 10u + digit;
    }
    if (too_large) {
        gcpp_warning("line number out of range in `#line' directive");
        return done();
    }
    const GcppLine new_lineno = number;
    if (g_gcpp_opt.pedantic && new_lineno == 0) gcpp_pedwarn("line number out of range in `#line' directive");
    skip();
    int file_change = 0;
    if (bp < end && *bp == '"') {
        std::string fname;
        ++bp;
        while (bp < end && *bp != '"') {
            if (*bp == '\\') {
                ++bp;
                // Decoding moves bp past the escape, so an escaped quote becomes part of the name
                // instead of ending it. A negative result adds no character.
                int c = gcpp_parse_escape(&bp, 0xff);
                if (c >= 0) fname += static_cast<char>(c);
            } else {
                fname += static_cast<char>(*bp++);
            }
        }
        if (bp >= end) {
            gcpp_error("invalid format `#line' directive");
            return done();
        }
        ++bp;
        skip();
        // Starts from the present state, so a line without flag 3 or 4 leaves it as it is. It is
        // kept in a local until all flags have parsed, so a bad flag changes nothing in the file's
        // record.
        std::uint8_t sys = ip->system_header_p;
        while (bp < end && *bp != '\n') {
            // A flag is a single digit from 1 to 4 that stands alone; "12" is rejected. For `7
            // "a.h" 1 3` the result is file_change 1 and sys 1.
            if (*bp >= '1' && *bp <= '4' && (bp + 1 >= end || !g_gcpp_is_idchar[bp[1]])) {
                if (*bp == '1') file_change = 1;
                else if (*bp == '2') file_change = 2;
                else if (*bp == '3') sys = 1;
                else sys = 2;
                ++bp;
                skip();
            } else {
                gcpp_error("invalid format `#line' directive");
                return done();
            }
        }
        ip->system_header_p = sys;
        int hash = static_cast<int>(gcpp_hashf(reinterpret_cast<const GcppUchar*>(fname.data()),
                                               static_cast<int>(fname.size()), GCPP_FNAME_HASHSIZE));
        // Names are kept once in a table, because nominal_fname points at the characters and must
        // outlive the local string. The nodes are not freed here.
        GcppFileNameNode* node = g_gcpp_fname_hashtab[hash];
        for (; node; node = node->next)
            if (node->length == static_cast<std::int32_t>(fname.size()) &&
                std::memcmp(node->fname, fname.data(), fname.size()) == 0)
                break;
        if (!node) {
            node = static_cast<GcppFileNameNode*>(xmem_calloc(1, sizeof(GcppFileNameNode) + fname.size() + 1));
            node->fname = reinterpret_cast<char*>(node + 1);
            std::memcpy(node->fname, fname.data(), fname.size() + 1);
            node->length = static_cast<std::int32_t>(fname.size());
            node->next = g_gcpp_fname_hashtab[hash];
            g_gcpp_fname_hashtab[hash] = node;
        }
        ip->nominal_fname = node->fname;
    } else if (bp < end && *bp != '\n') {
        if (g_gcpp_opt.pedantic) gcpp_pedwarn("garbage at end of `#line' directive");
        else gcpp_error("invalid format `#line' directive");
        // Anything but a quoted name after the number drops the directive with the line number
        // unchanged, whether it was reported as a pedantic warning or an error.
        return done();
    }
    ip->lineno = new_lineno - 1;
    gcpp_output_line_marker(ip, op, 0, file_change);
    return done();
}
