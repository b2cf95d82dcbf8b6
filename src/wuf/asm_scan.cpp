// WUF's assembler scanner: reads MASM-style and GNU-style sources line by line, records their
// procedures and the calls inside them, follows include lines, and links MASM procedures to C
// names of another letter case once all sources are read.
#include "wuf/asm_scan.h"
#include "wuf/asm_scan_internal.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/cmdline.h"
#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/include.h"
#include "input/scan.h"
#include "wuf/func_table.h"
#include "wuf/wuf_options.h"
#include "wuf/wuf_state.h"

static int asm_next_token();
static int asm_read_token();
static int asm_skip_comment_block();
static FunctionEntry* asm_define_procedure(std::string_view name);
static int asm_scan_procedure(FunctionEntry* entry);

std::uint8_t g_asm_masm_mode = 0;
const char* g_asm_comment_chars = nullptr;
const char* g_asm_public_keyword = nullptr;
std::string g_asm_prev_token;
std::uint32_t g_asm_prev_class = TC_ILLEGAL;
std::string g_asm_last_token;
std::uint32_t g_asm_name_case = 1;

namespace {

const char* const kAsmType = "<assembler procedure>";
const char* const kLineEnd = "\n";

bool same_word(std::string_view token, const char* word)
{
    return word && std::strlen(word) == token.size() && strncasecmp(token.data(), word, token.size()) == 0;
}


std::string_view drop_underscore(std::string_view name)
{
    if (!name.empty() && name.front() == '_')
        name.remove_prefix(1);
    return name;
}

bool is_public_keyword(std::string_view token) { return same_word(token, g_asm_public_keyword); }

bool is_begin_keyword(std::string_view t)
{
    return same_word(t, "PROC") || same_word(t, "CPROC") ||
           strlist_contains_nocase(t, g_asm_begin_keywords);
}

bool is_end_keyword(std::string_view t)
{
    return same_word(t, "ENDP") || same_word(t, "CEND") ||
           strlist_contains_nocase(t, g_asm_end_keywords) || is_public_keyword(t);
}

bool is_call_keyword(std::string_view t)
{
    if (same_word(t, "CALL"))
        return true;
    if (!g_asm_masm_mode && (same_word(t, "CALLJ") || same_word(t, "CALLJX") ||
                             same_word(t, "CALLS") || same_word(t, "CALLX")))
        return true;
    // The -asmc words name no dialect, so they count in both.
    return strlist_contains_nocase(t, g_asm_call_keywords);
}

bool is_include_keyword(std::string_view t)
{
    if (!opt_on(opt_preprocess) && !opt_on(opt_include_scan))
        return false;
    return same_word(t, "include") || (!g_asm_masm_mode && same_word(t, "sinclude"));
}

// Makes the current token a line end (after a line has been read to its end).
void set_line_end()
{
    g_token = kLineEnd;
    g_token_class = TC_OPERATOR;
}

// The next non-blank character, left in the input.
int peek_nonblank()
{
    int c = scan_getc_nonblank();
    scan_ungetc(c);
    return c;
}

// Reads tokens to the line end, calling TAKE for each token before it: 1 after the line end,
// -1 when the input ended first.
template <typename Take>
int read_to_line_end(Take take)
{
    for (;;) {
        if (asm_next_token() < 0)
            return -1;
        if (tok_is_newline())
            return 1;
        take();
    }
}

// The dialect state of one top-level assembler file and its includes.
struct AsmState {
    std::uint8_t masm = 0;
    const char* comment_chars = nullptr;
    const char* public_keyword = nullptr;
    std::string prev_token;
    std::uint32_t prev_class = TC_ILLEGAL;
    StrList public_names;
};

AsmState take_state()
{
    AsmState s;
    s.masm = g_asm_masm_mode;
    s.comment_chars = g_asm_comment_chars;
    s.public_keyword = g_asm_public_keyword;
    s.prev_token = std::move(g_asm_prev_token);
    s.prev_class = g_asm_prev_class;
    s.public_names = std::move(g_asm_public_names);
    return s;
}

void put_state(AsmState&& s)
{
    g_asm_masm_mode = s.masm;
    g_asm_comment_chars = s.comment_chars;
    g_asm_public_keyword = s.public_keyword;
    g_asm_prev_token = std::move(s.prev_token);
    g_asm_prev_class = s.prev_class;
    strlist_free(&g_asm_public_names);
    g_asm_public_names = std::move(s.public_names);
}

// A file that starts its own dialect (a top-level source, or an assembler file included from a
// C file) puts the state it found back on every way out, the per-file stop included.
class DialectScope {
public:
    explicit DialectScope(const char* ext) : saved_(take_state())
    {
        strlist_free(&g_asm_public_names);
        g_asm_prev_class = TC_OPERATOR;
        g_asm_prev_token = kLineEnd;
        g_asm_masm_mode = 0;
        g_asm_comment_chars = nullptr;
        g_asm_public_keyword = nullptr;
        if (ext && strcasecmp(ext, ".S") == 0) {
            g_asm_comment_chars = ";#/";
            g_asm_public_keyword = "GLOBL";
        } else if (ext && strcasecmp(ext, ".ASM") == 0) {
            g_asm_comment_chars = ";";
            g_asm_public_keyword = "PUBLIC";
            g_asm_masm_mode = 1;
        }
    }
    ~DialectScope() { put_state(std::move(saved_)); }
    DialectScope(const DialectScope&) = delete;
    DialectScope& operator=(const DialectScope&) = delete;

private:
    AsmState saved_;
};

// Defines the procedure NAME and reads its body; while a public label begins another procedure
// inside it, that label is defined and read the same way. -1 at the end of input.
int define_and_scan(std::string_view name)
{
    FunctionEntry* entry = asm_define_procedure(name);
    while (entry) {
        int r = asm_scan_procedure(entry);
        if (r != 1)
            return r;
        std::string label = g_asm_prev_token;
        entry = asm_define_procedure(drop_underscore(label));
    }
    return 0;
}

// The public line after its keyword: every identifier up to the line end is a public name.
int read_public_names()
{
    return read_to_line_end([] {
        if (g_token_class == TC_IDENT)
            strlist_append(g_token, &g_asm_public_names);
    });
}

// The call whose keyword is WORD: the operand is the rest of the line.
int record_call(FunctionEntry* entry, const std::string& word)
{
    FileContext* ctx = g_cur_file;
    const std::uint32_t line = ctx ? ctx->line : 0;
    const std::uint32_t phys = ctx ? ctx->phys_lines : 0;
    std::string operand;
    bool prev_ident = false;
    int r = read_to_line_end([&] {
        bool ident = g_token_class == TC_IDENT;
        if (ident && prev_ident)
            operand += ' ';
        operand += g_token;
        prev_ident = ident;
    });
    std::string_view callee = operand;
    std::size_t blank = operand.rfind(' ');
    if (operand.find_first_of("()[]+-") == std::string::npos && blank != std::string::npos)
        callee = callee.substr(blank + 1);
    callee = drop_underscore(callee);
    std::string name(callee);
    if (!g_asm_masm_mode && same_word(word, "CALLS"))
        name = "I80960_system_procedure_call_" + name;
    // The call belongs to the line of its instruction, not to the line the reader has reached.
    std::uint32_t now_line = 0, now_phys = 0;
    if (ctx) {
        now_line = ctx->line;
        now_phys = ctx->phys_lines;
        ctx->line = line;
        ctx->phys_lines = phys;
    }
    func_add_call(name, entry, nullptr);
    if (ctx) {
        ctx->line = now_line;
        ctx->phys_lines = now_phys;
    }
    set_line_end();
    return r;
}

// Reads a COMMENT block's tokens up to the line that ends it. The block ends at the first line,
// the opening one included, that holds the delimiter again, or at a line that begins with
// "end comment" / "enc comment"; the rest of that line is skipped.
int skip_block_body(char delim)
{
    bool line_start = false;
    bool after_end_word = false;
    for (;;) {
        if (asm_read_token() < 0)
            return -1;
        if (tok_is_newline()) {
            line_start = true;
            after_end_word = false;
            continue;
        }
        bool ends = !g_token.empty() && g_token[0] == delim;
        if (after_end_word && same_word(g_token, "comment"))
            ends = true;
        if (line_start && (same_word(g_token, "endcomment") || same_word(g_token, "enccomment")))
            ends = true;
        after_end_word = line_start && (same_word(g_token, "end") || same_word(g_token, "enc"));
        line_start = false;
        if (ends)
            break;
    }
    for (;;) {
        if (asm_read_token() < 0)
            return -1;
        if (tok_is_newline())
            return 1;
    }
}

bool is_list_line_skipped(const std::string& line)
{
    return !line.empty() && static_cast<unsigned char>(line[0]) == 0xFF;
}

void read_keyword_line(FILE* stream, StrList* list)
{
    std::string line;
    if (cmd_read_name_line(stream, line) && !is_list_line_skipped(line))
        strlist_append(line, list);
}

// Every restoring of g_asm_include, also when a per-file stop passes through.
class AsmIncludeFlag {
public:
    AsmIncludeFlag() : saved_(g_asm_include) { g_asm_include = 1; }
    ~AsmIncludeFlag() { g_asm_include = saved_; }
    AsmIncludeFlag(const AsmIncludeFlag&) = delete;
    AsmIncludeFlag& operator=(const AsmIncludeFlag&) = delete;

private:
    std::uint8_t saved_;
};

std::string lower_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void asm_init_state()
{
    g_asm_masm_mode = 0;
    g_asm_include = 0;
    g_asm_prev_class = TC_ILLEGAL;
    g_asm_prev_token.clear();
    g_asm_last_token.clear();
    g_asm_comment_chars = nullptr;
    g_asm_public_keyword = nullptr;
    g_asm_name_case = 1;
}

bool strlist_contains_nocase(std::string_view text, const StrList& list)
{
    for (const std::string& s : list)
        if (s.size() == text.size() && strncasecmp(s.data(), text.data(), s.size()) == 0)
            return true;
    return false;
}

void asm_begin_keywords_read_line(FILE* stream) { read_keyword_line(stream, &g_asm_begin_keywords); }
void asm_end_keywords_read_line(FILE* stream) { read_keyword_line(stream, &g_asm_end_keywords); }
void asm_call_keywords_read_line(FILE* stream) { read_keyword_line(stream, &g_asm_call_keywords); }

// Token readers: 1 with the token in g_token / g_token_class, -1 at the end of input.
static int asm_read_token()
{
    g_token.clear();
    int c = scan_getc_nonblank();
    while (c != SCAN_END && c != 0 && g_asm_comment_chars && std::strchr(g_asm_comment_chars, c)) {
        if (c == '/') {
            if (scan_skip_comment(&c) == 1)
                c = scan_getc_nonblank();
            else if (c == '/')
                break;
            continue;
        }
        // ';' and '#' run to the end of the line; the line end is the token.
        FileContext* ctx = g_cur_file;
        if (ctx)
            ctx->comment_bytes++;
        for (;;) {
            c = scan_getc();
            if (c == SCAN_END)
                break;
            if (ctx)
                ctx->comment_bytes++;
            if (c == '\n')
                break;
        }
    }
    if (c == SCAN_END) {
        g_token.assign(1, static_cast<char>(SCAN_END));
        g_token_class = TC_OPERATOR;
        return -1;
    }
    if (!scan_is_ident_char(c)) {
        g_token.assign(1, static_cast<char>(c));
        g_token_class = TC_OPERATOR;
        return 1;
    }
    while (scan_is_ident_char(c)) {
        scan_put_char(c);
        c = scan_getc();
    }
    scan_ungetc(c);
    g_token_class = TC_IDENT;
    if (g_asm_masm_mode && (g_asm_name_case & 2)) {
        for (char& ch : g_token)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    } else if (g_asm_masm_mode && (g_asm_name_case & 4)) {
        for (char& ch : g_token)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return 1;
}

static int asm_next_token()
{
    int r;
    for (;;) {
        r = asm_read_token();
        if (r > 0 && g_asm_masm_mode && g_token_class == TC_IDENT && g_asm_last_token == kLineEnd &&
            same_word(g_token, "comment")) {
            int b = asm_skip_comment_block();
            if (b == 1)
                continue;
            if (b < 0)
                r = -1;
        }
        break;
    }
    g_asm_last_token = g_token;
    return r;
}

// After a COMMENT word at the start of a line: 1 when a block was skipped, 0 when there is none
// (the token read stays current), -1 at the end of input.
static int asm_skip_comment_block()
{
    if (asm_read_token() < 0)
        return -1;
    // A line end after the word opens no block: MASM takes the delimiter from the same line.
    if (g_token.size() != 1 || tok_is_newline())
        return 0;
    return skip_block_body(g_token[0]);
}

// Records a procedure; null when the name is already defined (a redefinition).
static FunctionEntry* asm_define_procedure(std::string_view name)
{
    FunctionEntry* e = func_lookup(name, nullptr, &g_entity_table[name_hash(name)], FK_DEFINED);
    if (e && fdef(e) && (fdef(e)->kind & FK_DEFINED)) {
        func_note_redefinition(e, "");
        return nullptr;
    }
    return func_record(name, kAsmType, FK_DEFINED | FK_ASM | (g_asm_masm_mode ? FK_MASM : 0));
}

// Follows the include line whose keyword was just read: 1, or -1 at the end of input.
static int asm_include()
{
    std::string name;
    int r = read_to_line_end([&] {
        for (char ch : g_token) {
            if (ch == '\'' || (!g_asm_masm_mode && (ch == '(' || ch == ')')))
                continue;
            name += ch;
        }
    });
    set_line_end();
    if (!name.empty() && inc_find_include_file(name, true)) {
        g_include_level++;
        msg_print_err("include file ");
        inctree_push(filereg_lookup(name));
        {
            AsmIncludeFlag flag;
            scan_file(name);
        }
        inctree_pop();
        g_include_level--;
        set_line_end();
    }
    // The include line is read to its end.
    g_asm_last_token = kLineEnd;
    return r < 0 ? -1 : 1;
}

// Reads one procedure's body: 0 at an end keyword, 1 when a public label begins another
// procedure, -1 at the end of input.
static int asm_scan_procedure(FunctionEntry* entry)
{
    if (g_cur_file && g_cur_file->record)
        g_cur_file->record->CNT++;
    for (;;) {
        if (asm_next_token() < 0)
            return -1;
        const std::string token(g_token);
        if (g_token_class == TC_IDENT) {
            if (is_call_keyword(token)) {
                if (record_call(entry, token) < 0)
                    return -1;
            } else if (g_asm_masm_mode && same_word(token, "INVOKE")) {
                if (asm_next_token() < 0)
                    return -1;
                if (g_token_class == TC_IDENT)
                    func_add_call(g_token, entry, nullptr);
            } else if (is_end_keyword(token)) {
                return 0;
            } else if (is_include_keyword(token)) {
                if (asm_include() < 0)
                    return -1;
            }
        } else if (token == ":" && g_asm_prev_class == TC_IDENT && peek_nonblank() != '[') {
            std::string_view label = drop_underscore(g_asm_prev_token);
            FunctionEntry* found =
                func_lookup(label, nullptr, &g_entity_table[name_hash(label)], FK_DEFINED);
            if (found != entry && strlist_contains(g_asm_prev_token, g_asm_public_names))
                return 1;
        }
        g_asm_prev_token = g_token;
        g_asm_prev_class = g_token_class;
    }
}

void asm_scan_file(const char* ext)
{
    // A file begins at the start of a line, so a COMMENT on its first line opens a block.
    g_asm_last_token = kLineEnd;
    // Files included from an assembler file keep their includer's dialect; every other file
    // (a top-level source, or one reached by a C include) takes it from its extension.
    const bool own_dialect = g_include_level == 0 || !g_asm_include;
    std::unique_ptr<DialectScope> scope;
    if (own_dialect)
        scope = std::make_unique<DialectScope>(ext);

    while (asm_next_token() > 0) {
        if (tok_is_newline()) {
            g_asm_prev_token = g_token;
            g_asm_prev_class = g_token_class;
            continue;
        }
        if (g_token_class == TC_IDENT && is_begin_keyword(g_token) &&
            (g_asm_prev_class == TC_IDENT || g_asm_prev_token == kLineEnd)) {
            std::string name;
            if (g_asm_prev_class == TC_IDENT) {
                name = g_asm_prev_token;
            } else {
                if (asm_next_token() < 0)
                    break;
                if (g_token_class == TC_IDENT)
                    name = g_token;
            }
            if (!name.empty() && define_and_scan(drop_underscore(name)) < 0)
                break;
        } else if (g_asm_masm_mode && g_token_class == TC_IDENT && same_word(g_token, "PROTO") &&
                   g_asm_prev_class == TC_IDENT && !same_word(g_asm_prev_token, "TYPEDEF")) {
            func_record(g_asm_prev_token, "", FK_PROTOTYPE);
        } else if (g_token == ":" && g_token_class == TC_OPERATOR && g_asm_prev_class == TC_IDENT &&
                   strlist_contains(g_asm_prev_token, g_asm_public_names)) {
            if (peek_nonblank() != '[') {
                std::string label = g_asm_prev_token;
                if (define_and_scan(drop_underscore(label)) < 0)
                    break;
            }
        } else if (!g_asm_masm_mode && g_token == "." && g_token_class == TC_OPERATOR) {
            if (asm_next_token() < 0)
                break;
            if (!is_public_keyword(g_token) && !tok_is_newline()) {
                if (read_to_line_end([] {}) < 0)
                    break;
                set_line_end();
            }
        } else if (g_token_class == TC_IDENT && is_include_keyword(g_token)) {
            if (asm_include() < 0)
                break;
        }
        if (g_token_class == TC_IDENT && is_public_keyword(g_token)) {
            if (read_public_names() < 0)
                break;
            set_line_end();
        }
        g_asm_prev_token = g_token;
        g_asm_prev_class = g_token_class;
    }
}

void asm_link_masm_names()
{
    auto is_masm_proc = [](const FunctionDef* d) {
        return d && (d->kind & (FK_DEFINED | FK_ASM | FK_MASM)) == (FK_DEFINED | FK_ASM | FK_MASM);
    };
    // One index by the lower-cased name over the names of MASM procedures, so each procedure
    // meets only the entries that can match it.
    std::unordered_map<std::string, std::vector<FunctionEntry*>> by_name;
    for (std::uint32_t i = 0; i < kNameChains; ++i)
        for (EntityEntry* e = g_entity_table[i]; e; e = e->next)
            if (is_masm_proc(fdef(e)))
                by_name.emplace(lower_ascii(e->name), std::vector<FunctionEntry*>{});
    if (by_name.empty())
        return;
    std::vector<FunctionEntry*> procs;
    for (std::uint32_t i = 0; i < kNameChains; ++i)
        for (EntityEntry* e = g_entity_table[i]; e; e = e->next) {
            auto it = by_name.find(lower_ascii(e->name));
            if (it == by_name.end())
                continue;
            it->second.push_back(fentry(e));
            if (is_masm_proc(fdef(e)))
                procs.push_back(fentry(e));
        }
    for (FunctionEntry* a : procs) {
        if (!is_masm_proc(fdef(a)))
            continue;
        for (FunctionEntry* b : by_name[lower_ascii(a->name)]) {
            FunctionDef* ad = fdef(a);
            FunctionDef* bd = fdef(b);
            if (b == a || !bd || bd == ad || (bd->kind & FK_DEFINED) ||
                strcasecmp(a->name.c_str(), b->name.c_str()) != 0)
                continue;
            if (ad->type_text && std::strcmp(ad->type_text, kAsmType) == 0)
                ad->type_text = func_intern(bd->type_text ? bd->type_text : "");
            // The procedure keeps how the C side saw the name (called, prototyped), so its
            // kind letters show the calls that now reach it.
            if (!bd->uses)
                ad->kind |= bd->kind & (FK_CALLED | FK_PROTOTYPE | FK_ASM_CALLED);
            func_merge_def(b, a);
        }
    }
}
