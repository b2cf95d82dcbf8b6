// Include files of the GNU-derived preprocessor: #include, #include_next and #import with the
// directory search, header.gcc name maps, the include-file table with its guards, the reading
// of an include file with its end marker, temporary rescans and the writing of the output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/paths.h"
#include "input/gnucpp/gcpp_internal.h"
#include "platform/fs.h"

namespace {

const char* const kImportAdvice[] = {
    "The fact that a certain header file need not be processed more than once\n",
    "should be indicated in the header file, not where it is used.\n",
    "The best way to do this is with a conditional of this form:\n\n",
    "  #ifndef _FOO_H_INCLUDED\n",
    "  #define _FOO_H_INCLUDED\n",
    "  ... <real contents of file> ...\n",
    "  #endif /* Not _FOO_H_INCLUDED */\n\n",
    "Then users can use `#include' any number of times.\n",
    "GNU C automatically avoids processing the file more than once\n",
    "when it is equipped with such a conditional.\n",
};

// Entries pushed by gcpp_expand_to_temp_buffer have a null fname, so the walk goes down past them
// to the file that holds the directive. Null comes back when no entry on the stack has a name.
GcppFileBuffer* innermost_file()
{
    for (int i = g_gcpp_indepth; i >= 0; --i)
        if (g_gcpp_instack[i].fname) return &g_gcpp_instack[i];
    return nullptr;
}

// Appends TEXT at bufp and keeps op->lineno in step by counting its newlines. bufp is read after
// the grow call, because growing may move the buffer. A null OP makes the call do nothing.
void put(GcppFileBuffer* op, const std::string& text)
{
    if (!op) return;
    gcpp_grow_outbuf(op, static_cast<int>(text.size()) + 1);
    std::memcpy(op->bufp, text.data(), text.size());
    op->bufp += text.size();
    for (char c : text)
        if (c == '\n') ++op->lineno;
}

// The marker begins and ends with a newline, so it stands on a line of its own wherever the output
// was, and put() raises op->lineno by two.
void write_once_marker(GcppFileBuffer* op, const char* path)
{
    put(op, format(g_gcpp_opt.put_out_comments ? "\n#pragma includefileonce \"%s\" /* PEV-specific! */\n"
                                               : "\n#pragma includefileonce \"%s\"\n",
                   path));
}

// The directory part of a name ("" when it has none), as a search-directory prefix.
std::string directory_of(const char* name)
{
    // The simplification works in place and returns the new length, so the string is cut to it
    // before the base name is looked for. A name such as "sub/a.h" gives "sub/", with the slash
    // kept, so that a file name can be appended directly.
    std::string copy = name;
    copy.resize(gcpp_simplify_filename(copy.data()));
    const char* base = gcpp_base_name(copy.c_str());
    return copy.substr(0, static_cast<std::size_t>(base - copy.c_str()));
}

// Record and name share one allocation, with the name right behind the struct. The zeroed
// got_name_map makes gcpp_remap_include_file read the directory's map at first use. The new record
// points into the existing chain at NEXT, but nothing in that chain points back to it.
GcppIncludeDir* new_dir(const std::string& fname, GcppIncludeDir* next)
{
    auto* dir = static_cast<GcppIncludeDir*>(xmem_calloc(1, sizeof(GcppIncludeDir) + fname.size() + 1));
    dir->fname = reinterpret_cast<char*>(dir + 1);
    std::memcpy(dir->fname, fname.c_str(), fname.size() + 1);
    dir->next = next;
    if (static_cast<std::int32_t>(fname.size()) > g_gcpp_max_include_len)
        g_gcpp_max_include_len = static_cast<std::int32_t>(fname.size());
    return dir;
}

// The written name in the 8.3 form: base name cut to 8 characters, extension to 4 with its dot.
std::string name_8p3(const std::string& name)
{
    // For example, "configuration.html5" becomes "configur.htm": the base is cut to 8 characters
    // and ".html5" to 4, counting the dot.
    std::string base, ext;
    path_split(name, nullptr, nullptr, &base, &ext);
    if (base.size() > 8) base.resize(8);
    if (ext.size() > 4) ext.resize(4);
    return base + ext;
}

std::string true_case_absolute(const std::string& path)
{
    std::string abs = path_make_absolute(path);
    path_true_case(abs);
    return abs;
}

}  // namespace

namespace {

// The texts of the files included by earlier runs, kept for the process: every source of a
// code base includes the same headers. A text is taken again only after a stat shows its file
// unchanged (once per run), and only when the file had not changed just before it was read (a
// change within the same tick of the file system's clock would leave its times as they were).
struct CachedText {
    std::string text;  // after the text-mode conversion
    struct stat st {};
    // False when the file had changed too shortly before it was read; usable_text then drops the
    // entry in the next run without asking for a stat.
    bool settled = false;
    std::uint64_t run = 0;  // the run in which the file was last read or confirmed
};

// 64 * 2^20 = 67108864 bytes. keep_text declines a text that would pass this limit; it does not
// evict older ones.
constexpr std::size_t kTextCacheBytes = std::size_t(64) << 20;

struct TextCache {
    // Keyed by the name as opened, after any header.gcc remapping. Pointers to the entries survive
    // a rehash, which `pending` relies on, but not an erase of the entry.
    std::unordered_map<std::string, CachedText> files;
    // The sum of the text sizes in `files`; each insert, replacement and erase has to adjust it,
    // or the limit in keep_text drifts.
    std::size_t bytes = 0;
    std::uint64_t run = 0;
    // Set by gcpp_open_include_file and taken by gcpp_include_file. The two calls must follow each
    // other with no other open between them, since the next open overwrites it.
    const CachedText* pending = nullptr;  // the text behind the last GCPP_CACHED_TEXT result
};

TextCache& text_cache()
{
    static TextCache cache;
    return cache;
}

// The kept text of FNAME when it may stand for the file; its stat in *ST.
const CachedText* usable_text(const char* fname, struct stat* st)
{
    TextCache& cache = text_cache();
    auto it = cache.files.find(fname);
    if (it == cache.files.end()) return nullptr;
    CachedText& c = it->second;
    // The first use in a run checks the file with a stat; later uses in the same run take the text
    // without one. A file rewritten during a run therefore has to be reported through
    // gcpp_note_written.
    if (c.run != cache.run) {
        struct stat now;
        if (!c.settled || ::stat(fname, &now) != 0 || !S_ISREG(now.st_mode) || !fs_stat_unchanged(c.st, now)) {
            // The size is taken off before the erase, because c refers into the entry that goes
            // away.
            cache.bytes -= c.text.size();
            cache.files.erase(it);
            return nullptr;
        }
        c.run = cache.run;
    }
    *st = c.st;
    return &c;
}

void keep_text(const char* fname, const struct stat& st, const std::string& text)
{
    TextCache& cache = text_cache();
    if (!S_ISREG(st.st_mode) || cache.bytes + text.size() > kTextCacheBytes) return;
    // A new name yields an empty entry, so the subtraction below changes nothing for it; for a
    // name already kept it removes the old text's size before the new one is added.
    CachedText& c = cache.files[fname];
    cache.bytes -= c.text.size();
    c.text = text;
    c.st = st;
    c.settled = fs_stat_settled(st);
    c.run = cache.run;
    cache.bytes += c.text.size();
}

}  // namespace

// Raising the number makes each kept entry differ from the current run, so its next use goes
// through the stat check in usable_text. To be called before a run opens its first include file.
void gcpp_text_cache_new_run() { ++text_cache().run; }

// Drops what is remembered about a file that has just been written. Without this, a text confirmed
// earlier in the same run would still be served in its old state.
void gcpp_note_written(const char* fname)
{
    fs_probe_forget(fname);
    TextCache& cache = text_cache();
    auto it = cache.files.find(fname);
    if (it == cache.files.end()) return;
    cache.bytes -= it->second.text.size();
    cache.files.erase(it);
}

// Puts the record at the head of its bucket, hashed by name, without looking for an equal one; the
// result is 0 in each case. The caller must pass a record only once, as a second insert would link
// the bucket into a ring.
static int gcpp_lookup_ino_include(GcppIncludeFile* inc)
{
    int hash = static_cast<int>(gcpp_hashf(reinterpret_cast<const GcppUchar*>(inc->fname),
                                           static_cast<int>(std::strlen(inc->fname)), GCPP_INCLUDE_HASHSIZE));
    inc->next_ofile = nullptr;
    // Files are told apart by their names; the identity table only files the record.
    GcppIncludeFile** link = &g_gcpp_include_ino_hashtab[hash];
    inc->next_ofile = *link;
    *link = inc;
    return 0;
}

// Returns 0 when no system directory is a prefix of the name, else 1 plus the flag of the first
// one that matches. The comparison is purely textual, so FILENAME has to be spelled as the
// directories in the chain are.
static int gcpp_is_system_include(const char* filename)
{
    for (GcppIncludeDir* dir = g_gcpp_first_system_include; dir; dir = dir->next) {
        std::size_t n = std::strlen(dir->fname);
        if (std::strncmp(dir->fname, filename, n) == 0) return 1 + dir->c_system_include_path;
    }
    return 0;
}

namespace {

// Directory name -> its entry of g_gcpp_map_list: every candidate of every search asks for the
// map of its directory.
std::unordered_map<std::string_view, GcppNameMapList*>& name_map_index()
{
    // The keys are views into map_list_name of the list records, not copies, so the index must be
    // cleared when those records are freed.
    static std::unordered_map<std::string_view, GcppNameMapList*> index;
    return index;
}

}  // namespace

void gcpp_clear_name_map_index() { name_map_index().clear(); }

// Reads the pairs of a directory's header.gcc once and remembers the result. A directory without
// the file gets a record with an empty map too, so later candidates there cost one index lookup
// and no file access.
static GcppNameMap* gcpp_read_name_map(const char* dirname)
{
    auto& index = name_map_index();
    if (auto it = index.find(dirname); it != index.end()) return it->second->map_list_map;
    auto* list = static_cast<GcppNameMapList*>(xmem_calloc(1, sizeof(GcppNameMapList)));
    list->map_list_name = gcpp_savestring(dirname);
    std::string path = std::string(dirname) + "header.gcc";
    if (FILE* f = fs_probe_absent(path) ? nullptr : fs_fopen_input(path, nullptr)) {
        int ch;
        // Reads up to the next white space and leaves that character, or EOF, in ch. The code
        // after each call depends on this to tell whether the line has ended.
        auto read_name = [&](int first) {
            std::string s(1, static_cast<char>(first));
            while ((ch = std::getc(f)) != EOF && !g_gcpp_is_space[static_cast<GcppUchar>(ch)]) s += static_cast<char>(ch);
            return s;
        };
        while ((ch = std::getc(f)) != EOF) {
            if (g_gcpp_is_space[static_cast<GcppUchar>(ch)]) continue;
            std::string from = read_name(ch);
            while (ch != EOF && ch != '\n' && g_gcpp_is_hor_space[static_cast<GcppUchar>(ch)]) ch = std::getc(f);
            // A line with just one name is ignored. When ch is the newline it has already been
            // consumed, so the outer loop goes on with the next line.
            if (ch == EOF || ch == '\n') continue;
            std::string to = read_name(ch);
            while (ch != EOF && ch != '\n') ch = std::getc(f);
            from.resize(gcpp_simplify_filename(from.data()));
            to.resize(gcpp_simplify_filename(to.data()));
            // A relative target is taken from the directory of the map: with dirname "inc/" and
            // target "lhdr.h" the stored name is "inc/lhdr.h". An absolute target stays as it is.
            if (!gcpp_absolute_filename(to.c_str())) to = std::string(dirname) + to;
            auto* m = static_cast<GcppNameMap*>(xmem_calloc(1, sizeof(GcppNameMap)));
            m->map_from = gcpp_savestring(from.c_str());
            m->map_to = gcpp_savestring(to.c_str());
            // Pairs are pushed at the front, so when a name is mapped twice the later line of the
            // file wins.
            m->next = list->map_list_map;
            list->map_list_map = m;
        }
        std::fclose(f);
    }
    list->next = g_gcpp_map_list;
    g_gcpp_map_list = list;
    // The key is the saved copy of the name. DIRNAME may point into a caller's temporary string,
    // as it does in gcpp_remap_include_file, and would dangle.
    index.emplace(list->map_list_name, list);
    return list->map_list_map;
}

// Tries the search directory's map first, then the map of the directory part of the name itself.
// On a match the result is the map's own string, otherwise FILENAME comes back; the caller must
// neither free nor change it.
static char* gcpp_remap_include_file(char* filename, GcppIncludeDir* searchptr)
{
    if (searchptr) {
        if (!searchptr->got_name_map) {
            searchptr->name_map = gcpp_read_name_map(searchptr->fname[0] ? searchptr->fname : ".");
            searchptr->got_name_map = 1;
        }
        std::size_t n = std::strlen(searchptr->fname);
        const char* rest = std::strlen(filename) >= n ? filename + n : filename;
        for (GcppNameMap* m = searchptr->name_map; m; m = m->next)
            if (std::strcmp(m->map_from, rest) == 0) return m->map_to;
    }
    const char* base = gcpp_base_name(filename);
    // A name without a directory part needs this second lookup only when there is no search
    // directory; otherwise the lookup above has dealt with it.
    if (base != filename || !searchptr) {
        std::string dir(filename, static_cast<std::size_t>(base - filename));
        for (GcppNameMap* m = gcpp_read_name_map(dir.empty() ? "" : dir.c_str()); m; m = m->next)
            if (std::strcmp(m->map_from, base) == 0) return m->map_to;
    }
    return filename;
}

// Returns a descriptor or GCPP_CACHED_TEXT when the file can be read, -1 with errno set when it
// cannot, and -2 when its guard says it need not be read again. *PINC is set except on -1. A
// result that can be read must go to gcpp_include_file, which closes the descriptor.
int gcpp_open_include_file(char* filename, GcppIncludeDir* searchptr, const GcppUchar* importing,
                           GcppIncludeFile** pinc)
{
    char* fname = gcpp_remap_include_file(filename, searchptr);
    int hash = static_cast<int>(gcpp_hashf(reinterpret_cast<const GcppUchar*>(fname),
                                           static_cast<int>(std::strlen(fname)), GCPP_INCLUDE_HASHSIZE));
    GcppIncludeFile* inc = g_gcpp_include_hashtab[hash];
    for (; inc; inc = inc->next)
        if (std::strcmp(inc->fname, fname) == 0) break;
    // The file is skipped without being opened if its control macro is defined, or if the recorded
    // macro name has no characters, which means once only. A record with a null control_macro is
    // read again.
    if (inc && inc->control_macro &&
        (inc->control_macro[0] == 0 || gcpp_lookup(inc->control_macro, -1, -1))) {
        *pinc = inc;
        return -2;
    }
    // errno is set as a failed open would set it, because the directory walk in gcpp_do_include
    // goes on only after ENOENT or ENOTDIR.
    if (fs_probe_absent(fname)) {
        errno = ENOENT;
        return -1;
    }
    struct stat cached_st {};
    const CachedText* cached = usable_text(fname, &cached_st);
    // Stored even when null, so that no pointer from an earlier open is left behind.
    text_cache().pending = cached;
    // A device or a FIFO is refused as no file; a directory is opened, to be named as one.
    int fd = cached ? GCPP_CACHED_TEXT : fs_open_input(fname, nullptr, true);
    // GCPP_CACHED_TEXT has to be non-negative to pass this test and the one in gcpp_do_include,
    // yet must not equal a real descriptor.
    if (fd < 0) return -1;
    // The record is made only after a successful open, so candidates that fail during the
    // directory walk leave nothing in the tables.
    if (!inc) {
        inc = static_cast<GcppIncludeFile*>(xmem_calloc(1, sizeof(GcppIncludeFile)));
        inc->fname = gcpp_savestring(fname);
        if (cached) inc->st = cached_st;
        else if (fstat(fd, &inc->st) != 0) gcpp_pfatal_with_name(fname);
        inc->next = g_gcpp_include_hashtab[hash];
        g_gcpp_include_hashtab[hash] = inc;
        gcpp_lookup_ino_include(inc);
    }
    // Mode 1 lists only files opened outside <...> includes, mode 2 every file.
    if (!inc->deps_output && (g_gcpp_opt.print_deps == 2 ||
                              (g_gcpp_opt.print_deps == 1 && g_gcpp_system_include_depth == 0))) {
        // The flag belongs to the record, so a file that is included repeatedly appears once in
        // the dependency text.
        inc->deps_output = 1;
        gcpp_deps_output(fname, ' ');
    }
    if (g_gcpp_opt.print_include_names)
        print_to_stream(stderr, "%*s%s\n", g_gcpp_indepth, "", fname);
    // Replaces a control macro recorded before. The test near the top of this method sees it at
    // the next open, whichever directive asks for the file.
    if (importing) inc->control_macro = importing;
    *pinc = inc;
    return fd;
}

// Pushes the file on the input stack, scans it into OP and pops it again, with a line marker
// before and after. It takes over the descriptor F and closes it on the error returns as well.
// DIRPTR is the directory the file was found in, from which #include_next later goes on; it is
// null for an absolute name.
void gcpp_include_file(int f, GcppIncludeFile* inc, GcppFileBuffer* op, int system_header_p,
                       GcppIncludeDir* dirptr)
{
    // Taken and cleared at once, since includes nested in this file go through the same field.
    const CachedText* cached = f == GCPP_CACHED_TEXT ? text_cache().pending : nullptr;
    text_cache().pending = nullptr;
    auto close_input = [f] {
        if (f != GCPP_CACHED_TEXT) close(f);
    };
    // A file that is already being read may come in again (counter loops, the compiler's
    // limits.h), up to GCPP_FILE_LEVELS_MAX levels of the same file. A file that gets there, or
    // to the end of the input stack, while it is open sits in a ring of includes without a
    // guard: the run stops with the error, for every reading still open would take the ring in
    // again, which doubles the time and the messages with each level.
    const bool reentry = inc->open_levels > 0;
    // At most GCPP_INPUT_STACK_MAX - 2 may be in use here, so the slot g_gcpp_indepth + 1 filled
    // below is at most GCPP_INPUT_STACK_MAX - 1.
    if (g_gcpp_indepth > GCPP_INPUT_STACK_MAX - 2 || (reentry && inc->open_levels >= GCPP_FILE_LEVELS_MAX)) {
        gcpp_error_too_deep();
        close_input();
        if (reentry) gcpp_exit();
        return;
    }

    std::string text;
    if (!cached) {
        struct stat st {};
        // Asked of the descriptor and not taken from inc->st, which dates from the open that
        // created the record and may describe an older state of the file.
        if (fstat(f, &st) != 0) {
            gcpp_perror_with_name(inc->fname);
            close(f);
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            gcpp_error("directory `%s' specified in #include", inc->fname);
            close(f);
            return;
        }
        // No further than the size at the open.
        std::uint64_t left = static_cast<std::uint64_t>(st.st_size);
        text.reserve(static_cast<std::size_t>(left) + 502);
        char chunk[8192];
        while (left > 0) {
            ssize_t n = read(f, chunk, left < sizeof chunk ? static_cast<std::size_t>(left) : sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                gcpp_perror_with_name(inc->fname);
                close(f);
                return;
            }
            // The file has become shorter since the fstat; what was read is used, but `whole`
            // comes out false and the text is not cached.
            if (n == 0) break;
            text.append(chunk, static_cast<std::size_t>(n));
            left -= static_cast<std::uint64_t>(n);
        }
        close(f);
        // Text mode: every line end reads as LF (text_mode_source_filter).
        const bool whole = S_ISREG(st.st_mode) && text.size() == static_cast<std::size_t>(st.st_size);
        if (!text.empty())
            text.resize(static_cast<std::size_t>(gcpp_text_mode(reinterpret_cast<GcppUchar*>(text.data()),
                                                                static_cast<std::int32_t>(text.size()))));
        if (whole) keep_text(inc->fname, st, text);
    }
    // The file's text, a newline when its last line has none (or ends in a backslash), then the
    // end marker, in one buffer.
    const std::string_view body = cached ? std::string_view(cached->text) : std::string_view(text);
    // "int a;" needs a newline, and so does a text ending in backslash and newline, where the
    // splice would swallow the line end. An empty file needs none. The flag is used again after
    // the scan to correct the line count.
    const bool missing_newline =
        !body.empty() && (body.back() != '\n' || (body.size() >= 2 && body[body.size() - 2] == '\\'));
    const std::string_view end_mark = g_gcpp_opt.put_out_comments
                                          ? "\n#pragma includefileend 0        0 /* PEV-specific! */\n"
                                          : "\n#pragma includefileend 0        0\n";
    const std::size_t total = body.size() + (missing_newline ? 1 : 0) + end_mark.size();
    // The scan gets a buffer of its own, so the cached text is not altered and need not outlive
    // this copy while nested includes add or drop cache entries.
    auto* buf = static_cast<GcppUchar*>(xmem_malloc(total + 1));
    std::memcpy(buf, body.data(), body.size());
    std::size_t at = body.size();
    if (missing_newline) buf[at++] = '\n';
    std::memcpy(buf + at, end_mark.data(), end_mark.size());
    buf[total] = 0;

    // The slot is filled in completely before g_gcpp_indepth is raised, so it does not count as
    // the current input while half set.
    GcppFileBuffer* fp = &g_gcpp_instack[g_gcpp_indepth + 1];
    *fp = GcppFileBuffer{};
    fp->fname = fp->nominal_fname = inc->fname;
    fp->inc = inc;
    fp->dir = dirptr;
    fp->lineno = 1;
    fp->if_stack = g_gcpp_if_stack;
    fp->system_header_p = static_cast<std::uint8_t>(system_header_p);
    fp->buf = fp->bufp = buf;
    fp->length = static_cast<std::int32_t>(total);
    // Kept as an offset, not a pointer, because the output buffer may move when the scan makes it
    // grow.
    const std::ptrdiff_t out_mark = op->bufp - op->buf;
    const GcppLine out_line = op->lineno;
    ++g_gcpp_indepth;
    // Advanced on entry and again on exit, so a value remembered earlier differs once the stack
    // has changed, even if the depth is the same again.
    ++g_gcpp_input_file_stack_tick;
    ++inc->open_levels;
    if (!g_gcpp_opt.no_trigraphs) gcpp_trigraph_pcp(fp);
    gcpp_output_line_marker(fp, op, 0, 1);
    gcpp_scan(op, 0);
    if (missing_newline) {
        // The newline added above is not part of the file, so it is taken out of the line count
        // before the warning is given.
        --fp->lineno;
        if (g_gcpp_opt.pedantic) gcpp_pedwarn("file does not end in newline");
    }
    --g_gcpp_indepth;
    ++g_gcpp_input_file_stack_tick;
    --inc->open_levels;
    if (reentry && fp->guard_skipped) {
        // The guard of the reading still open held: what this reading wrote is taken back and
        // the once-only marker stands for it, as for a guarded file that has been closed.
        op->bufp = op->buf + out_mark;
        // Reset together with bufp; otherwise the line count would include lines that are no
        // longer in the output.
        op->lineno = out_line;
        write_once_marker(op, inc->fname);
    } else {
        // g_gcpp_indepth has already been lowered, so this marker names the including file and the
        // line where it goes on.
        gcpp_output_line_marker(&g_gcpp_instack[g_gcpp_indepth], op, 0, 2);
    }
    // The slot is cleared along with the free, which leaves no pointer to the released buffer and
    // no name in an unused entry.
    xmem_free(buf);
    *fp = GcppFileBuffer{};
}

namespace {

// Parses the operand of an include directive. Returns false when it is neither form.
bool parse_include_operand(const GcppUchar* p, const GcppUchar* limit, std::string& fname, bool& angle)
{
    while (p < limit && g_gcpp_is_space[*p]) ++p;
    while (limit > p && g_gcpp_is_space[limit[-1]]) --limit;
    // A failed parse can leave part of a name behind, so the second attempt, on the expanded
    // operand, has to start empty.
    fname.clear();
    if (p < limit && *p == '"') {
        angle = false;
        // Adjacent strings are joined: "sys/" "types.h" gives sys/types.h. Text after the last
        // closing quote makes the operand invalid.
        while (p < limit && *p == '"') {
            const GcppUchar* q = p + 1;
            while (q < limit && *q != '"') ++q;
            if (q >= limit) return false;
            fname.append(reinterpret_cast<const char*>(p + 1), static_cast<std::size_t>(q - p - 1));
            p = q + 1;
            while (p < limit && g_gcpp_is_space[*p]) ++p;
        }
        return p == limit;
    }
    if (p < limit && *p == '<') {
        angle = true;
        const GcppUchar* q = p + 1;
        while (q < limit && *q != '>') ++q;
        // The first '>' must be the last character. This one test refuses both a missing '>',
        // where q equals limit, and trailing text as in `<a.h> x`.
        if (q + 1 != limit) return false;
        fname.assign(reinterpret_cast<const char*>(p + 1), static_cast<std::size_t>(q - p - 1));
        return true;
    }
    return false;
}

}  // namespace

// Works out the name, walks the directories and either includes the file, writes the once-only
// marker or reports the failure. The result is 0 in each case; errors show in messages and in the
// error count. A null KEYWORD is treated as a plain #include.
int gcpp_do_include(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* keyword)
{
    const int type = keyword ? keyword->type : GCPP_D_INCLUDE;
    const char* dname = keyword ? keyword->name : "include";
    const GcppUchar* importing = type == GCPP_D_IMPORT ? reinterpret_cast<const GcppUchar*>("") : nullptr;
    const bool skip_dirs = type == GCPP_D_INCLUDE_NEXT;
    GcppFileBuffer* cur = innermost_file();
    const bool sys = cur && cur->system_header_p;
    if (g_gcpp_opt.pedantic && !sys) {
        if (importing) gcpp_pedwarn("ANSI C does not allow `#import'");
        if (skip_dirs) gcpp_pedwarn("ANSI C does not allow `#include_next'");
    }
    if (importing && g_gcpp_opt.warn_import && !g_gcpp_opt.inhibit_warnings && !sys && !g_gcpp_import_warned) {
        gcpp_warning("using `#import' is not recommended");
        for (const char* line : kImportAdvice) print_to_stream(stderr, "%s", line);
        g_gcpp_import_warned = 1;
    }

    std::string fname;
    bool angle = false;
    // An operand in neither form may be a macro, so it is expanded and parsed a second time.
    // Newlines in the expansion are dropped, as they would otherwise end up inside the file name.
    if (!parse_include_operand(buf, limit, fname, angle)) {
        GcppFileBuffer trybuf = gcpp_expand_to_temp_buffer(buf, limit, 0, 0);
        std::string expanded;
        if (trybuf.buf) {
            for (const GcppUchar* p = trybuf.buf; p < trybuf.bufp; ++p)
                if (*p != '\n') expanded += static_cast<char>(*p);
            xmem_free(trybuf.buf);
        }
        const auto* e = reinterpret_cast<const GcppUchar*>(expanded.data());
        if (!parse_include_operand(e, e + expanded.size(), fname, angle)) {
            gcpp_error("`#%s' expects \"FILENAME\" or <FILENAME>", dname);
            return 0;
        }
    }

    GcppIncludeDir* search_start = angle ? g_gcpp_first_bracket_include : g_gcpp_include;
    bool force_local = false;
    bool use_8p3 = false;
    int depth_raised = 0;
    for (;;) {  // one round per form of the name: <...>, then "..." after a failed <...>
        GcppIncludeDir* start = search_start;
        // A "..." name is looked for first in the directory of the current file, through a
        // temporary head linked in front of the chain. That head is left out when the chain
        // already starts with the same directory. force_local overrides ignore_srcdir for the
        // retry of a failed <...> name.
        if (!angle && (!g_gcpp_opt.ignore_srcdir || force_local)) {
            if (GcppFileBuffer* fp = innermost_file()) {
                std::string dir = directory_of(fp->nominal_fname);
                if (!search_start || dir != search_start->fname) start = new_dir(dir, search_start);
            }
        }
        // #include_next starts behind the directory where the current file was found, replacing
        // the start chosen above. A file without a recorded directory gets the ordinary search. If
        // that directory was the last one, start is null and nothing is searched.
        if (skip_dirs) {
            if (GcppFileBuffer* fp = innermost_file(); fp && fp->dir) start = fp->dir->next;
        }
        std::string name = fname;
        name.resize(gcpp_simplify_filename(name.data()));
        if (name.empty()) {
            gcpp_error("empty file name in `#%s'", dname);
            break;
        }
        // Raised before the open, which reads the depth to decide whether mode 1 lists the file.
        // It stays raised during the include, so files nested in a system header count as system
        // files too; depth_raised keeps the raise and the lowering in balance.
        if (angle && !depth_raised) {
            ++g_gcpp_system_include_depth;
            depth_raised = 1;
        }
        GcppIncludeFile* inc = nullptr;
        GcppIncludeDir* found_dir = nullptr;
        std::string path;
        int f = -1;
        int searched = 0;
        int saved_errno = ENOENT;
        for (int attempt = 0; attempt < 2 && f == -1; ++attempt) {
            std::string written = use_8p3 ? name_8p3(name) : name;
            if (gcpp_absolute_filename(name.c_str())) {
                path = true_case_absolute(written);
                f = gcpp_open_include_file(path.data(), nullptr, importing, &inc);
                saved_errno = errno;
                searched = 1;
            } else {
                bool bypass_looked = false;
                int bhash = static_cast<int>(gcpp_hashf(reinterpret_cast<const GcppUchar*>(name.data()),
                                                        static_cast<int>(name.size()), GCPP_INCLUDE_HASHSIZE));
                for (GcppIncludeDir* dir = start; dir; dir = dir->next) {
                    if (dir == g_gcpp_first_bracket_include && !use_8p3) {
                        bypass_looked = true;
                        // A name found earlier in a later directory lets the walk jump straight
                        // there from the first bracket directory, without trying those between.
                        // The jump still goes through the normal open below, and on failure the
                        // walk continues from that point.
                        for (GcppBypassEntry* b = g_gcpp_include_bypass_hashtab[bhash]; b; b = b->next)
                            if (b->fname == name) {
                                dir = b->searchptr;
                                bypass_looked = false;
                                break;
                            }
                    }
                    ++searched;
                    std::string candidate = true_case_absolute(std::string(dir->fname) + written);
                    f = gcpp_open_include_file(candidate.data(), dir, importing, &inc);
                    saved_errno = errno;
                    path = candidate;
                    if (f != -1) {
                        found_dir = dir;
                        // Recorded only if the walk passed the first bracket directory and found
                        // the name further on. A walk that began later, as for #include_next, has
                        // not tried the skipped directories and must not leave an entry.
                        if (bypass_looked && dir != g_gcpp_first_bracket_include) {
                            auto* b = static_cast<GcppBypassEntry*>(xmem_calloc(1, sizeof(GcppBypassEntry)));
                            b->fname = gcpp_savestring(name.c_str());
                            b->searchptr = dir;
                            b->next = g_gcpp_include_bypass_hashtab[bhash];
                            g_gcpp_include_bypass_hashtab[bhash] = b;
                        }
                        break;
                    }
                    // An error other than a missing file or directory, such as denied permission,
                    // ends the walk, so that this error is reported and not hidden by a later
                    // ENOENT.
                    if (saved_errno != ENOENT && saved_errno != ENOTDIR) break;
                }
            }
            // The second attempt repeats the walk with the 8.3 name. It is pointless when no
            // directory was searched, hence the test of `searched`.
            if (f == -1 && g_gcpp_opt.quote_8p3 && !use_8p3 && searched) use_8p3 = true;
            else break;
        }
        if (f == -2) {
            write_once_marker(op, path.c_str());
            break;
        }
        if (f >= 0) {
            gcpp_include_file(f, inc, op, gcpp_is_system_include(path.c_str()), found_dir);
            break;
        }
        // Stands before the retry as a "..." name, so with mode 1 a missing system header gives
        // just a warning and is not looked for locally.
        if (g_gcpp_opt.print_deps == 1 && g_gcpp_system_include_depth > 0) {
            gcpp_warning("No include path in which to find %s", name.c_str());
            break;
        }
        if (searched == 0) {
            if (g_gcpp_opt.missing_include_warn) gcpp_warning("No include path in which to find '%s'", name.c_str());
            else gcpp_error("No include path in which to find '%s'", name.c_str());
            break;
        }
        if (angle) {
            // Not found as a system name: try it as a "..." name behind the current file's
            // directory.
            angle = false;
            // The retry counts as a "..." include, so mode 1 may list the file it finds.
            if (depth_raised) {
                --g_gcpp_system_include_depth;
                depth_raised = 0;
            }
            // search_start is left alone, so the next round tries the current file's directory and
            // then the bracket directories, not the whole quote chain.
            force_local = true;
            continue;
        }
        if (g_gcpp_opt.missing_include_warn) {
            gcpp_warning("No include path in which to find '%s'", name.c_str());
        } else {
            GcppFileBuffer* fp = innermost_file();
            // Names the file and line itself and gives the errno text of the last open tried, so
            // the error has to be counted by hand below.
            print_to_stream(stderr, "%s", format("%s:%u: %s: %s\n", fp ? fp->nominal_fname : "",
                                                 fp ? fp->lineno : 0u, name.c_str(),
                                                 gcpp_my_strerror(saved_errno)).c_str());
            ++g_gcpp_errors;
        }
        break;
    }
    if (depth_raised) --g_gcpp_system_include_depth;
    return 0;
}

// Scans a piece of text as if it were input and returns the expansion, which runs from buf to
// bufp. The caller owns buf and frees it, also after the nesting error, where the result is empty
// but allocated.
GcppFileBuffer gcpp_expand_to_temp_buffer(const GcppUchar* buf, const GcppUchar* limit,
                                          int output_marks, int assertions)
{
    int length = static_cast<int>(limit - buf);
    GcppFileBuffer obuf{};
    obuf.length = 2 * length + 100;
    obuf.buf = obuf.bufp = static_cast<GcppUchar*>(xmem_malloc(static_cast<std::size_t>(obuf.length)));
    obuf.lineno = 1;
    if (g_gcpp_indepth >= GCPP_INPUT_STACK_MAX - 1) {
        gcpp_error_too_deep();
        return obuf;
    }
    // The input need not end in a zero byte, so the scan gets a terminated copy, which also leaves
    // the caller's text untouched.
    auto* copy = static_cast<GcppUchar*>(xmem_malloc(static_cast<std::size_t>(length) + 1));
    std::memcpy(copy, buf, static_cast<std::size_t>(length));
    copy[length] = 0;
    int odepth = g_gcpp_indepth;
    // fname stays null, so innermost_file passes over this entry and finds the real file.
    GcppFileBuffer* ip = &g_gcpp_instack[++g_gcpp_indepth];
    *ip = GcppFileBuffer{};
    ip->buf = ip->bufp = copy;
    ip->length = length;
    ip->lineno = 1;
    ip->if_stack = g_gcpp_if_stack;
    std::uint8_t save_assertions = g_gcpp_opt.assertions_flag;
    // A global setting that the scan reads; it holds for this expansion alone and is put back
    // right after it.
    g_gcpp_opt.assertions_flag = static_cast<std::uint8_t>(assertions);
    gcpp_scan(&obuf, output_marks);
    g_gcpp_opt.assertions_flag = save_assertions;
    --g_gcpp_indepth;
    xmem_free(copy);
    g_gcpp_instack[g_gcpp_indepth + 1] = GcppFileBuffer{};
    // The depth must be back at its old value here; a difference means the scan left the input
    // stack unbalanced.
    if (g_gcpp_indepth != odepth) gcpp_fancy_abort();
    return obuf;
}

// A write may take just part of the data, so the loop moves on by the number of bytes accepted
// until nothing is left. An interrupted call is repeated with the same range.
static void gcpp_safe_write(int desc, const char* ptr, int len)
{
    while (len > 0) {
        ssize_t n = write(desc, ptr, static_cast<std::size_t>(len));
        if (n < 0) {
            if (errno == EINTR) continue;
            // A preprocessed file that cannot be written whole (a full disk, a file size limit)
            // is the program's disk-full stop, as it is for the alternative preprocessor.
            if (desc != STDOUT_FILENO) fatal_disk_full();
            gcpp_pfatal_with_name(g_gcpp_out_fname ? g_gcpp_out_fname : "stdout");
        }
        ptr += n;
        len -= static_cast<int>(n);
    }
}

void gcpp_write_output()
{
    if (!g_gcpp_outbuf.buf) return;
    // The text goes straight to the descriptor, so whatever the stream still holds must go out
    // first or it would land behind it.
    std::fflush(g_gcpp_out_file);
    gcpp_safe_write(fileno(g_gcpp_out_file), reinterpret_cast<const char*>(g_gcpp_outbuf.buf),
                    static_cast<int>(g_gcpp_outbuf.bufp - g_gcpp_outbuf.buf));
}
