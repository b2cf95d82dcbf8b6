// File contexts (the include stack) and the source reader, which reads a context from its stream
// or from its in-memory copy with the same operations.
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/filereg.h"
#include "common/filereg_internal.h"
#include "common/increc.h"

FileContext* g_context_stack = nullptr;
FileContext* g_cur_file = nullptr;
std::string g_cur_file_name;
FileRecord* g_cur_record = nullptr;
FileRecord* g_main_record = nullptr;
FileContext* g_top_file = nullptr;
FileContext g_marker_context;

void src_reset()
{
    g_context_stack = nullptr;
    g_cur_file = nullptr;
    g_cur_file_name.clear();
    g_cur_record = nullptr;
    g_main_record = nullptr;
    g_top_file = nullptr;
}

void ctx_init(FileContext* ctx)
{
    ctx->stream = nullptr;
    ctx->record = nullptr;
    ctx->read_limit = UINT64_MAX;
    ctx->saved_pos = 0;
    ctx->comment_bytes = 0;
    ctx->line = 1;
    ctx->code_lines = 0;
    ctx->directive_lines = 0;
    ctx->cond_lines = 0;
    ctx->code_on_line = 0;
    ctx->last_line_code = 0;
    ctx->phys_lines = 1;
    ctx->pushback = ' ';
    ctx->has_pushback = 0;
    ctx->replay = 0;
    ctx->brace_depth = 0;
    ctx->cond_braces.reset();
    ctx->cond_text = CondText();
    ctx->in_directive = 0;
    ctx->token_on_line = 0;
    ctx->extern_c_blocks = 0;
    ctx->in_memory = 0;
    ctx->mem_buffer.clear();
    ctx->mem_end = 0;
    ctx->mem_pos = 0;
}

// The innermost context, kept by push and pop so that deep include chains cost no walk. It is
// exact whenever the stack is not empty: the stack only grows and shrinks through push and pop.
static FileContext* g_innermost = nullptr;

// The text buffer of the file closed last, kept for the next one that is read whole.
static SourceText g_spare_text;

// How often each file (directory + name) is open on the include stack.
static std::unordered_map<std::string, std::uint32_t> g_open_paths;

static std::string open_key(const FileRecord* r) { return r->dir + r->name; }

static FileContext* innermost()
{
    if (!g_context_stack) return nullptr;
    if (g_innermost && !g_innermost->next) return g_innermost;
    FileContext* c = g_context_stack;
    while (c->next) c = c->next;
    return c;
}

FileContext* src_push_file(const std::string& name)
{
    FileContext* ctx = new FileContext();
    if (!g_context_stack) {
        g_context_stack = ctx;
    } else {
        FileContext* outer = innermost();
        // After a line marker that named another file the marker context reads the outer
        // file's text: it is the one that goes on after the include.
        FileContext* reader =
            g_cur_file == &g_marker_context && g_marker_context.stands_for == outer ? g_cur_file : outer;
        reader->saved_pos = src_tell(reader);
        outer->next = ctx;
        ctx->prev = outer;
        ctx->resume = reader;
        ctx->resume_record = g_cur_record;
        ctx->resume_name = g_cur_file_name;
    }
    g_innermost = ctx;
    ctx_init(ctx);
    ctx->record = filereg_lookup(name);
    ++g_open_paths[open_key(ctx->record)];
    g_cur_record = ctx->record;
    if (!g_main_record) {
        g_main_record = ctx->record;
        g_cur_tree_node = ctx->record->tree;
        g_tree_node_count = 0;
    } else if (ctx->record != g_main_record) {
        inc_note_main_include(ctx->record);
    }
    return ctx;
}

FileContext* src_pop_file()
{
    FileContext* ctx = innermost();
    if (!ctx) return nullptr;
    FileContext* outer = ctx->prev;
    FileContext* reader = ctx->resume ? ctx->resume : outer;
    FileRecord* reader_record = ctx->resume_record;
    std::string reader_name = std::move(ctx->resume_name);
    if (g_marker_context.stands_for == ctx) g_marker_context.stands_for = nullptr;
    // The top-level source's context may be remembered after its text is read (preprocessed
    // sources keep it to the end): it must not outlive the context.
    if (g_top_file == ctx) g_top_file = nullptr;
    if (ctx->record) {
        auto it = g_open_paths.find(open_key(ctx->record));
        if (it != g_open_paths.end() && --it->second == 0) g_open_paths.erase(it);
    }
    delete ctx;  // releases the in-memory copy; the caller has closed the stream
    g_innermost = outer;
    if (!outer) {
        g_context_stack = nullptr;
        g_cur_file_name.clear();
        g_main_record = nullptr;
        g_cur_record = nullptr;
        g_cur_tree_node = nullptr;
        return nullptr;
    }
    outer->next = nullptr;
    // Each stream keeps its own buffer; seeking back to the position taken at the push makes the
    // outer file read on exactly where it stopped.
    src_seek(reader, reader->saved_pos, SEEK_SET);
    // Reading goes on booked to the file that was current at the push: the outer file, or the
    // one a line marker in it named.
    if (!reader_record) reader_record = outer->record;
    if (reader_record) {
        g_cur_record = reader_record;
        g_cur_file_name =
            reader_record == outer->record ? outer->record->dir + outer->record->name : std::move(reader_name);
    }
    return reader;
}

bool src_path_open(const std::string& abs) { return g_open_paths.count(abs) != 0; }

bool src_read_rest(FILE* stream, std::size_t size_hint, SourceText& text, std::uint64_t max)
{
    // The text of the file read last is read over: one buffer serves file after file. It grows
    // only when the stream holds more than the hint, so the usual read fills it once.
    SourceText buf;
    buf.swap(g_spare_text);
    std::size_t got = 0;
    buf.resize(std::max<std::size_t>(size_hint + 1, 1 << 16));
    for (;;) {
        if (got == buf.size()) buf.resize(buf.size() * 2);
        std::size_t want = buf.size() - got;
        if (want > max - got) want = static_cast<std::size_t>(max - got);
        if (want == 0) break;
        std::size_t n = std::fread(buf.data() + got, 1, want, stream);
        got += n;
        if (n < want) break;
    }
    buf.resize(got);
    if (std::ferror(stream)) {
        buf.swap(g_spare_text);
        return false;
    }
    text.swap(buf);
    return true;
}

bool src_load_whole(FileContext* ctx)
{
    if (!ctx->stream || ctx->in_memory) return false;
    // Read the rest of the stream in large blocks; the reader then works on the copy, and a
    // look-ahead that is given back costs an offset instead of a stream seek.
    off_t start = ftello(ctx->stream);
    SourceText text;
    if (!src_read_rest(ctx->stream, std::size_t(ctx->size), text, ctx->read_limit)) {
        std::clearerr(ctx->stream);
        if (start >= 0) fseeko(ctx->stream, start, SEEK_SET);
        return false;
    }
    ctx->mem_end = text.size();
    ctx->mem_pos = 0;
    ctx->mem_buffer.swap(text);
    ctx->in_memory = 1;
    return true;
}

void src_read_whole_unbuffered(FileContext* ctx)
{
    if (ctx->stream) std::setvbuf(ctx->stream, nullptr, _IONBF, 0);
}

void src_drop_spare_text() { SourceText().swap(g_spare_text); }

int src_getc(FileContext* ctx)
{
    if (ctx->in_memory) {
        if (ctx->mem_pos >= ctx->mem_end) return -1;
        return ctx->mem_buffer[ctx->mem_pos++];
    }
    if (!ctx->stream) return -1;
    return getc_unlocked(ctx->stream);
}

int src_ungetc(FileContext* ctx, int c)
{
    if (ctx->in_memory) {
        // Giving back the end of input must not step back over the last byte, or a reader that
        // pushes back what it got would read that byte again for ever.
        if (c == -1 || ctx->mem_pos == 0) return -1;
        --ctx->mem_pos;
        return c;
    }
    if (!ctx->stream) return -1;
    return std::ungetc(c, ctx->stream);
}

std::int64_t src_tell(FileContext* ctx)
{
    if (ctx->in_memory) return static_cast<std::int64_t>(ctx->mem_pos);
    if (!ctx->stream) return 0;
    return static_cast<std::int64_t>(ftello(ctx->stream));
}

int src_seek(FileContext* ctx, std::int64_t offset, int whence)
{
    if (ctx->in_memory) {
        std::int64_t base = whence == SEEK_SET ? 0
                            : whence == SEEK_CUR ? static_cast<std::int64_t>(ctx->mem_pos)
                                                 : static_cast<std::int64_t>(ctx->mem_end);
        std::int64_t target = base + offset;
        if (target < 0 || target > static_cast<std::int64_t>(ctx->mem_end)) return 1;
        ctx->mem_pos = static_cast<std::size_t>(target);
        return 0;
    }
    if (!ctx->stream) return -1;
    return fseeko(ctx->stream, static_cast<off_t>(offset), whence);
}

SrcReadPos src_read_pos(FileContext* ctx)
{
    SrcReadPos at;
    at.pos = src_tell(ctx);
    at.line = ctx->line;
    at.phys_lines = ctx->phys_lines;
    at.code_lines = ctx->code_lines;
    at.comment_bytes = ctx->comment_bytes;
    at.code_on_line = ctx->code_on_line;
    at.last_line_code = ctx->last_line_code;
    at.has_pushback = ctx->has_pushback;
    at.in_directive = ctx->in_directive;
    at.token_on_line = ctx->token_on_line;
    at.extern_c_blocks = ctx->extern_c_blocks;
    at.pushback = ctx->pushback;
    at.brace_depth = ctx->brace_depth;
    at.cond_braces = ctx->cond_braces;
    at.cond_text = ctx->cond_text;
    return at;
}

void src_restore_counters(FileContext* ctx, const SrcReadPos& at)
{
    ctx->line = at.line;
    ctx->phys_lines = at.phys_lines;
    ctx->code_lines = at.code_lines;
    ctx->comment_bytes = at.comment_bytes;
    ctx->code_on_line = at.code_on_line;
    ctx->last_line_code = at.last_line_code;
    ctx->has_pushback = at.has_pushback;
    ctx->in_directive = at.in_directive;
    ctx->token_on_line = at.token_on_line;
    ctx->extern_c_blocks = at.extern_c_blocks;
    ctx->pushback = at.pushback;
    ctx->brace_depth = at.brace_depth;
    ctx->cond_braces = at.cond_braces;
    ctx->cond_text = at.cond_text;
}

SrcMark src_mark()
{
    SrcMark m;
    m.ctx = g_cur_file;
    if (m.ctx) m.at = src_read_pos(m.ctx);
    return m;
}

bool src_rewind(const SrcMark& m)
{
    FileContext* c = g_cur_file;
    if (!c || c != m.ctx || m.at.pos < 0) return false;
    if (src_seek(c, m.at.pos, SEEK_SET) != 0) return false;
    src_restore_counters(c, m.at);
    return true;
}

int src_eof(FileContext* ctx)
{
    if (ctx->in_memory) return ctx->mem_pos >= ctx->mem_end ? 1 : 0;
    if (!ctx->stream) return 1;
    return std::feof(ctx->stream);
}

int src_close(FileContext* ctx)
{
    if (ctx->in_memory || !ctx->mem_buffer.empty()) {
        // The larger text is kept for the next file; the other one goes.
        if (ctx->mem_buffer.capacity() > g_spare_text.capacity()) ctx->mem_buffer.swap(g_spare_text);
        SourceText().swap(ctx->mem_buffer);
        ctx->in_memory = 0;
        ctx->mem_end = 0;
        ctx->mem_pos = 0;
    }
    if (!ctx->stream) return 0;
    FILE* closed = ctx->stream;
    int rc = std::fclose(closed);
    ctx->stream = nullptr;
    // A line marker that names another file lets the marker context read the same stream as the
    // context it stands in for: the stream is closed once, and neither keeps it.
    FileContext* peer = nullptr;
    if (ctx == &g_marker_context)
        peer = ctx->prev ? ctx->prev->next : g_context_stack;
    else
        peer = &g_marker_context;
    if (peer && peer->stream == closed) peer->stream = nullptr;
    return rc;
}
