// The include search for #include operands, line-marker and browse-file names, and the
// line-marker reader.
#include "input/include.h"
#include "input/include_internal.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "input/markers.h"
#include "input/preprocess.h"
#include "input/scan.h"
#include "platform/fs.h"


// ---- existence tests ----

namespace {

// A name that is not there as written is looked for component by component ignoring case. That
// costs directory reads, and the same candidates come up for every source: the answers of the
// case-insensitive pass are kept for the run ("" for a miss).
std::unordered_map<std::string, std::string>& case_cache()
{
    static std::unordered_map<std::string, std::string> cache;
    return cache;
}

bool candidate_exists(const std::string& cand, std::string& found)
{
    if (cand.empty()) return false;
    // A folder is no file to read: the search goes on past it, as the compilers' does. A name
    // the listings show absent needs no stat; the case-insensitive pass below still runs.
    if (FsStat st; !fs_probe_absent(cand) && fs_stat(cand, &st)) {
        if (st.is_dir) return false;
        found = cand;
        return true;
    }
    auto& cache = case_cache();
    auto it = cache.find(cand);
    if (it == cache.end()) {
        std::string spelled;
        if (!fs_resolve_case(cand, spelled) || fs_is_dir(spelled)) spelled.clear();
        it = cache.emplace(cand, spelled).first;
    }
    if (it->second.empty()) return false;
    found = it->second;
    return true;
}

std::string normalised(std::string path)
{
    path_forward_slashes(path);
    path_simplify(path);
    return path;
}

std::string cur_file_dir()
{
    if (g_cur_file && g_cur_file->record) return g_cur_file->record->dir;
    return std::string();
}

bool relative_incdir(const std::string& d)
{
    if (d.empty()) return false;
    if (d.compare(0, 2, "..") == 0) return true;
    return d[0] != '/' && d[0] != '\\';
}

// Cuts the file name to 8 characters and the extension (with its dot) to 4.
std::string dos_8_3(const std::string& name)
{
    std::string drive, dir, fname, ext;
    path_split(name, &drive, &dir, &fname, &ext);
    if (fname.size() > 8) fname.resize(8);
    if (ext.size() > 4) ext.resize(4);
    return drive + dir + fname + ext;
}

// The name as the search takes it: a drive without a rooted directory gets a '/' in front of the
// directory.
std::string prepared_name(const std::string& given, std::string* dir_part, std::string* file_part)
{
    std::string name = given, drive, dir, fname, ext;
    path_split(name, &drive, &dir, &fname, &ext);
    if (!drive.empty() && (dir.empty() || (dir[0] != '/' && dir[0] != '\\'))) {
        dir = "/" + dir;
        name = drive + dir + fname + ext;
    }
    if (dir_part) *dir_part = dir;
    if (file_part) *file_part = fname + ext;
    return name;
}

}  // namespace

namespace {

// Hands the candidate paths of an include, in search order, to TRY until it accepts one; the
// search stops there, so a deep chain of includes found beside their includer stays linear.
template <class Try>
bool each_candidate(const std::string& given, bool quoted, Try&& try_one)
{
    std::string dir;
    std::string name = prepared_name(given, &dir, nullptr);
    bool has_colon = name.find(':') != std::string::npos;
    if (has_colon && try_one(name)) return true;
    if (quoted) {
        if (try_one(normalised(dir.empty() ? cur_file_dir() + name : name))) return true;
        if (!has_colon)
            for (FileContext* c = g_context_stack; c; c = c->next)
                if (c->record && try_one(normalised(c->record->dir + name))) return true;
        if (has_colon) return false;
    }
    for (const std::string& d : g_include_dirs)
        if (try_one(normalised(d + name))) return true;
    if (g_top_file && g_top_file->record)
        for (const std::string& d : g_include_dirs)
            if (try_one(normalised(g_top_file->record->dir + "/" + d + "/" + name))) return true;
    std::string cdir = cur_file_dir();
    for (const std::string& d : g_include_dirs)
        if (relative_incdir(d) && try_one(normalised(cdir + "/" + d + "/" + name))) return true;
    return false;
}

}  // namespace

void inc_candidates(const std::string& given, bool quoted, std::vector<std::string>& out)
{
    out.clear();
    each_candidate(given, quoted, [&out](std::string c) {
        out.push_back(std::move(c));
        return false;
    });
}

namespace {

// The include files read so far for the current top-level source (plain reading only).
std::unordered_set<const FileRecord*> g_read_for_source;

}  // namespace

void inc_begin_source() { g_read_for_source.clear(); }

void inc_note_read(const FileRecord* record) { g_read_for_source.insert(record); }

IncSourceScope::IncSourceScope(bool top)
{
    if (!top) return;
    inc_begin_source();
    probes_ = !opt_on(opt_preprocess) && opt_on(opt_include_scan);
    if (probes_) fs_probe_scope_begin();
}

IncSourceScope::~IncSourceScope()
{
    if (probes_) fs_probe_scope_end();
}

// With -I8.3, a name not found is looked for once more in its 8.3 form: true when that form
// differs, and GIVEN takes it.
static bool retry_as_8_3(std::string& given)
{
    if (!opt_on(opt_include_8_3)) return false;
    std::string shorter = dos_8_3(given);
    if (shorter == given) return false;
    given = std::move(shorter);
    return true;
}

// True (with the level-1 warning) when PATH is the current file or an outer context's file.
static bool inc_is_recursive(const std::string& path)
{
    std::string abs = path_make_absolute(path);
    // Reading the innermost file, the include stack holds exactly the files on the walk below.
    if (g_cur_file && !g_cur_file->next && g_cur_file != &g_marker_context && !src_path_open(abs))
        return false;
    std::string_view whole(abs);
    for (FileContext* c = g_cur_file; c; c = c->prev) {
        if (!c->record) continue;
        const std::string& dir = c->record->dir;
        const std::string& name = c->record->name;
        if (dir.size() + name.size() != whole.size() || whole.substr(0, dir.size()) != dir ||
            whole.substr(dir.size()) != name)
            continue;
        if (warn_level(1)) msg_warning("recursive call of include file %s", abs.c_str());
        return true;
    }
    return false;
}

bool inc_find_include_file(std::string& name, bool quoted)
{
    std::string given = name;
    std::string found;
    for (int pass = 0; pass < 2; ++pass) {
        bool hit = each_candidate(given, quoted,
                                  [&found](const std::string& c) { return candidate_exists(c, found); });
        if (hit) {
            if (inc_is_recursive(found)) return false;
            name = found;
            path_true_case(name);
            FileRecord* r = filereg_lookup(name);
            // Without preprocessing, guards and #pragma once mean nothing: a file read again
            // would be read with all it includes at every inclusion. It is read once per
            // source; a later inclusion is counted and gets its node, without children.
            const bool read_before = !opt_on(opt_preprocess) && g_read_for_source.count(r);
            if (g_include_level >= kIncludeLevelMax && !read_before && !(r->FLAG & FILE_SCANNED)) {
                // Not read, so not booked: as the preprocessors leave such an include out.
                msg_error("include file nesting level too deep: %s skipped (at most %u levels)",
                          name.c_str(), unsigned(kIncludeLevelMax));
                return false;
            }
            inc_note_main_include(r);
            if (r->FLAG & FILE_SCANNED) return false;
            if (read_before) {
                inc_count_unread_include(r);
                return false;
            }
            return true;
        }
        unsigned line = g_cur_file ? g_cur_file->line : 0;
        if (opt_on(opt_include_star))
            msg_warning("can't find include file %s (at or near line %u)", given.c_str(), line);
        else
            msg_error("can't find include file %s (at or near line %u)", given.c_str(), line);
        if (pass == 1 || !retry_as_8_3(given)) break;
    }
    return false;
}

namespace {

// The folder of the file that holds the line marker being read: the file read, or, in the
// preprocessor's output, the file its markers name at that point.
const std::string* marker_holder_dir()
{
    if (opt_on(opt_preprocess) && g_cur_record) return &g_cur_record->dir;
    return g_cur_file && g_cur_file->record ? &g_cur_file->record->dir : nullptr;
}

}  // namespace

bool inc_find_marker_file(std::string& name)
{
    // Markers name the same files over and over: remember each answer for the folders it was
    // resolved against (the marker's file, the file read and the top-level source's), with
    // whether a file was found.
    static std::unordered_map<std::string, std::pair<std::string, bool>> answers;
    // The answers hold for the include folders and the working folder they were found with.
    static std::string searched_with;
    static std::string now;
    now = fs_current_dir();
    for (const std::string& d : g_include_dirs) {
        now += '\0';
        now += d;
    }
    if (now != searched_with) {
        answers.clear();
        searched_with = now;
    }
    const std::string* dir_of_file = marker_holder_dir();
    const std::string* dir_read = g_cur_file && g_cur_file->record ? &g_cur_file->record->dir : nullptr;
    const std::string* dir_top = g_top_file && g_top_file->record ? &g_top_file->record->dir : nullptr;
    std::string key;
    for (const std::string* d : {dir_of_file, dir_read, dir_top}) {
        if (d) key += *d;
        key += '\0';
    }
    key += name;
    if (auto it = answers.find(key); it != answers.end()) {
        name = it->second.first;
        return it->second.second;
    }
    std::string dir;
    std::string prepared = prepared_name(name, &dir, nullptr);
    // The candidates in order, each made only when the ones before it are not there.
    std::string result = name, found;
    auto take = [&](const std::string& cand) {
        if (!candidate_exists(normalised(cand), found)) return false;
        result = found;
        return true;
    };
    const bool hit = [&] {
        // A name without a folder is looked for beside the file read first.
        if (dir.empty() && take(cur_file_dir() + prepared)) return true;
        if (take(prepared)) return true;
        if (prepared.find(':') != std::string::npos) return false;
        // A relative name (a generated parser's "src/lexer.c") is relative to the folder its
        // build ran in: after the current folder, the holder's folder and each one above it.
        if (dir_of_file && !prepared.empty() && prepared[0] != '/' && prepared[0] != '\\') {
            for (std::string up = *dir_of_file; !up.empty();) {
                if (take(up + prepared)) return true;
                up.pop_back();
                const std::size_t slash = up.find_last_of('/');
                if (slash == std::string::npos) break;
                up.resize(slash + 1);
            }
        }
        for (const std::string& d : g_include_dirs)
            if (take(d + prepared)) return true;
        if (g_top_file && g_top_file->record)
            for (const std::string& d : g_include_dirs)
                if (take(g_top_file->record->dir + "/" + d + "/" + prepared)) return true;
        std::string cdir = cur_file_dir();
        for (const std::string& d : g_include_dirs)
            if (relative_incdir(d) && take(cdir + "/" + d + "/" + prepared)) return true;
        return false;
    }();
    answers.emplace(std::move(key), std::make_pair(result, hit));
    name = result;
    return hit;
}

bool inc_find_browse_file(std::string& name)
{
    std::string given = name;
    for (int pass = 0; pass < 2; ++pass) {
        std::string dir, file;
        prepared_name(given, &dir, &file);
        std::string drive;
        path_split(given, &drive, nullptr, nullptr, nullptr);
        bool relative_dir = !dir.empty() && drive.empty() && dir[0] != '/' && dir[0] != '\\';
        std::vector<std::string> cands;
        for (const std::string& d : g_include_dirs) cands.push_back(normalised(d + "/" + file));
        if (relative_dir)
            for (const std::string& d : g_include_dirs)
                cands.push_back(normalised(d + "/" + dir + "/" + file));
        std::string found;
        for (const std::string& c : cands)
            if (candidate_exists(c, found)) {
                name = path_make_absolute(found);
                path_true_case(name);
                return true;
            }
        if (pass == 1 || !retry_as_8_3(given)) break;
    }
    return false;
}

// ---- line markers ----

namespace {

// The marker context takes the top-level context's place: every field is copied, and the
// in-memory text moves over (the two share one text; only the current one reads it).
void enter_marker_context(FileContext* cur)
{
    if (cur == &g_marker_context) return;
    FileContext& m = g_marker_context;
    SourceText text;
    text.swap(cur->mem_buffer);
    m.mem_buffer.clear();
    m.next = cur->next;
    m.prev = cur->prev;
    m.stream = cur->stream;
    m.record = cur->record;
    m.size = cur->size;
    m.read_limit = cur->read_limit;
    m.saved_pos = cur->saved_pos;
    m.comment_bytes = cur->comment_bytes;
    m.line = cur->line;
    m.code_lines = cur->code_lines;
    m.directive_lines = cur->directive_lines;
    m.cond_lines = cur->cond_lines;
    m.code_on_line = cur->code_on_line;
    m.last_line_code = cur->last_line_code;
    m.phys_lines = cur->phys_lines;
    m.pushback = cur->pushback;
    m.has_pushback = cur->has_pushback;
    m.replay = cur->replay;
    m.brace_depth = cur->brace_depth;
    m.cond_braces = cur->cond_braces;
    m.cond_text = cur->cond_text;
    m.in_directive = cur->in_directive;
    m.token_on_line = cur->token_on_line;
    m.extern_c_blocks = cur->extern_c_blocks;
    m.in_memory = cur->in_memory;
    m.mem_buffer.swap(text);
    m.mem_end = cur->mem_end;
    m.mem_pos = cur->mem_pos;
    m.stands_for = cur;
    cur->has_pushback = 0;
    g_cur_file = &m;
}

// The top-level context takes over the line, the read position and the text again.
void leave_marker_context(FileContext* cur, FileContext* top)
{
    if (cur != &g_marker_context) return;
    top->line = cur->line;
    // Without preprocessing the marker context read on in the source's own text (a #line that
    // named another file), so its physical lines are the source's; preprocessed, they were the
    // included files' text.
    if (!opt_on(opt_preprocess)) top->phys_lines = cur->phys_lines;
    if (cur->in_memory || !cur->mem_buffer.empty()) {
        if (top->mem_buffer.empty()) top->mem_buffer.swap(cur->mem_buffer);
        top->mem_end = cur->mem_end;
        top->mem_pos = cur->mem_pos;
    }
    top->pushback = cur->pushback;
    top->has_pushback = cur->has_pushback;
    top->in_directive = cur->in_directive;
    top->token_on_line = cur->token_on_line;
    cur->has_pushback = 0;
    cur->stands_for = nullptr;
    g_cur_file = top;
}

// The number that a marker's number token holds; false when it is above LIMIT.
bool token_number(std::uint32_t limit, std::uint32_t* value)
{
    std::uint32_t v = 0;
    for (char ch : g_token) {
        if (ch < '0' || ch > '9') break;
        const std::uint32_t digit = static_cast<std::uint32_t>(ch - '0');
        if (v > (limit - digit) / 10u) return false;
        v = v * 10u + digit;
    }
    *value = v;
    return true;
}

// A source's own #line takes numbers up to C's limit, 2147483647. The markers of a preprocessor
// carry the lines it counted on past a #line of that number, which it has checked already.
std::uint32_t marker_line_limit() { return opt_on(opt_preprocess) ? 0xFFFFFFFFu : 2147483647u; }

}  // namespace

int inc_line_marker()
{
    if (!g_cur_file) return -1;
    std::uint32_t n = 1;
    bool have_next = false;
    if (g_token_class != TC_NUMBER) {
        if (scan_token() == -1) return -1;
        // "#line" without a number: the token just read is what follows the number's place
        // (reading one more could take the next line's first token).
        if (g_token_class != TC_NUMBER) have_next = true;
    }
    if (!have_next) {
        const bool in_range = token_number(marker_line_limit(), &n);
        if (!in_range && !g_cur_file->replay && warn_level(1))
            msg_warning("line number out of range in #line directive, ignored: %s", std::string(g_token).c_str());
        if (scan_token() == -1) return -1;
        // Refused: neither the line nor the file changes.
        if (!in_range) return 1;
    }
    if (n == 0) n = 1;
    FileContext* cur = g_cur_file;
    if (g_token_class != TC_STRING) {
        cur->line = g_token == "\n" ? n : n - 1;
        return 1;
    }
    std::string name = marker_unquote_name(g_token);
    str_trim_right(name);
    const bool found = inc_find_marker_file(name);
    g_cur_file_name = name;
    // The line counts of the files are their own (booked when their text ends): the lines a
    // marker numbers belong to the file read, not to the one it names.
    FileRecord* rec = filereg_lookup(name);
    if (!found) rec->not_found = 1;
    g_cur_record = rec;
    inc_note_main_include(rec);
    if (cur != &g_marker_context && cur->prev) {
        // A marker in a file read through #include: the marker context serves the top-level
        // source alone, so the file read goes on in its own context, booked to the file named.
    } else if (rec != g_main_record) {
        enter_marker_context(cur);
    } else if (!g_top_file) {
        g_top_file = cur;
        cur->line = n - 1;
        return 1;
    } else {
        leave_marker_context(cur, g_top_file);
    }
    g_cur_file->line = n - 1;
    return 1;
}

void inc_return_to_source(FileContext* ctx)
{
    if (g_context_stack != ctx || ctx->next || g_cur_record == ctx->record) return;
    FileContext* was = g_cur_file;
    if (was && was != ctx && was->record == ctx->record) {
        ctx->stream = was->stream;
        was->stream = nullptr;
        ctx->mem_buffer.swap(was->mem_buffer);
        ctx->in_memory = was->in_memory;
        ctx->mem_end = was->mem_end;
        ctx->mem_pos = was->mem_pos;
        was->in_memory = 0;
        was->mem_end = was->mem_pos = 0;
        was->stands_for = nullptr;
        g_cur_record = ctx->record;
    }
    g_cur_file = ctx;
}
