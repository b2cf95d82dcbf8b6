// The run of the GNU-derived preprocessor: the re-entrant entry, the start-up order, reading the
// main input in text mode, the output file, the dependency file and the main file's end marker.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/text_mode.h"
#include "input/gnucpp/gcpp_internal.h"
#include "input/gnucpp/gcpp_options.h"
#include "input/markers.h"
#include "platform/fs.h"

static int gcpp_safe_read(int desc, char* ptr, int len);

namespace {

// The main file's end marker; its third field carries the comment characters of the main file.
constexpr const char* kFileEndMarker = "\n#pragma fileend %d %d %d\n";

// A directory from the environment's language path, with the C++ setting at the time.
struct DefaultDir {
    std::string name;
    bool cplusplus;
};

// Splits a path list at ';' (and ':' on this system); an empty entry stands for ".".
std::vector<std::string> split_path(const char* path)
{
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = path;; ++p) {
        if (*p == ';' || *p == ':' || *p == 0) {
            out.push_back(cur.empty() ? "." : cur);
            cur.clear();
            if (*p == 0) break;
        } else {
            cur += *p;
        }
    }
    return out;
}

// The main input, read whole. Regular files take one read; pipes and terminals are read in
// growing chunks. Returns false with errno set when a read fails.
bool read_main_input(int fd, const struct stat& st, GcppFileBuffer* fp)
{
    if (S_ISREG(st.st_mode)) {
        if (st.st_size > INT32_MAX - 1002) {
            errno = EFBIG;
            return false;
        }
        auto size = static_cast<std::int32_t>(st.st_size);
        fp->buf = static_cast<GcppUchar*>(xmem_malloc(static_cast<std::size_t>(size) + 2));
        int n = gcpp_safe_read(fd, reinterpret_cast<char*>(fp->buf), size);
        if (n < 0) return false;
        fp->length = n;
        return true;
    }
    std::int32_t bsize = 2000, st_size = 0;
    fp->buf = static_cast<GcppUchar*>(xmem_malloc(static_cast<std::size_t>(bsize) + 2));
    for (;;) {
        int n = gcpp_safe_read(fd, reinterpret_cast<char*>(fp->buf) + st_size, bsize - st_size);
        if (n < 0) return false;
        st_size += n;
        if (st_size != bsize) break;
        if (bsize > INT32_MAX / 2 - 2) {
            errno = EFBIG;
            return false;
        }
        bsize *= 2;
        fp->buf = static_cast<GcppUchar*>(xmem_realloc(fp->buf, static_cast<std::size_t>(bsize) + 2));
    }
    fp->length = st_size;
    return true;
}

// The dependency target for the input name: its base name with a source suffix made ".o".
std::string deps_target(const char* in_fname)
{
    if (!*in_fname) return "-";
    std::string base = gcpp_base_name(in_fname);
    std::size_t len = base.size();
    static const char* const suffixes[] = {".cc", ".cxx", ".cpp"};
    bool replaced = false;
    if (len >= 2 && base[len - 2] == '.' && std::strchr("cCsSm", base[len - 1])) {
        base.resize(len - 2);
        replaced = true;
    } else {
        for (const char* s : suffixes) {
            std::size_t sl = std::strlen(s);
            if (len > sl && base.compare(len - sl, sl, s) == 0) {
                base.resize(len - sl);
                replaced = true;
                break;
            }
        }
    }
    (void)replaced;
    return base + ".o";
}

// Opens the output file: never through a symbolic link, never onto the input itself, and the
// file is emptied only once both are known.
FILE* open_output(const char* name, const struct stat* in_st)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    gcpp_note_written(name);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    if (in_st && st.st_dev == in_st->st_dev && st.st_ino == in_st->st_ino) {
        close(fd);
        gcpp_fatal("Output file `%s' is the input file", name);
    }
    if (S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return nullptr;
    }
    FILE* f = fdopen(fd, "w");
    if (!f) {
        int e = errno;
        close(fd);
        errno = e;
    }
    return f;
}

void close_stream_or_fail(FILE*& f, const char* message)
{
    if (!f) return;
    bool bad = std::ferror(f) != 0;
    if (f == stdout || f == stderr) {
        if (std::fflush(f) != 0) bad = true;
    } else if (std::fclose(f) != 0) {
        bad = true;
    }
    const bool is_file = f != stdout && f != stderr;
    f = nullptr;
    if (bad && is_file) fatal_disk_full();
    if (bad) gcpp_fatal("%s", message);
}

// Streams of a run that a fatal stop left open.
void close_abandoned_streams()
{
    for (FILE** f : {&g_gcpp_out_file, &g_gcpp_pcp_outfile}) {
        if (*f && *f != stdout && *f != stderr) std::fclose(*f);
        *f = nullptr;
    }
}

}  // namespace

std::int32_t gcpp_text_mode(GcppUchar* buf, std::int32_t length)
{
    if (length <= 0) return 0;
    return static_cast<std::int32_t>(
        text_mode_source_filter(reinterpret_cast<char*>(buf), static_cast<std::size_t>(length)));
}

static int gcpp_safe_read(int desc, char* ptr, int len)
{
    int left = len;
    while (left > 0) {
        ssize_t n = read(desc, ptr, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return static_cast<int>(n);
        }
        if (n == 0) break;
        ptr += n;
        left -= static_cast<int>(n);
    }
    return len - left;
}

static void gcpp_path_include(const char* path)
{
    for (const std::string& name : split_path(path)) {
        GcppIncludeDir* dir = gcpp_new_include_prefix(g_gcpp_last_include, "", name.c_str());
        gcpp_append_include_chain(dir, dir);
    }
}

const char* gcpp_index0(const char* s, int c, std::size_t n)
{
    const void* p = std::memchr(s, c, n);
    return static_cast<const char*>(p);
}

void gcpp_trigraph_pcp(GcppFileBuffer* buf)
{
    GcppUchar* bptr = buf->buf;
    GcppUchar* fptr = bptr;
    GcppUchar* lptr = fptr + buf->length;
    unsigned long count = 0;
    while (fptr + 2 < lptr + 0 && fptr < lptr) {
        if (fptr[0] == '?' && fptr + 2 < lptr && fptr[1] == '?') {
            GcppUchar c;
            switch (fptr[2]) {
            case '=': c = '#'; break;
            case '(': c = '['; break;
            case '/': c = '\\'; break;
            case ')': c = ']'; break;
            case '\'': c = '^'; break;
            case '<': c = '{'; break;
            case '!': c = '|'; break;
            case '>': c = '}'; break;
            case '-': c = '~'; break;
            default: c = 0; break;
            }
            if (c) {
                *bptr++ = c;
                fptr += 3;
                ++count;
                continue;
            }
        }
        *bptr++ = *fptr++;
    }
    while (fptr < lptr) *bptr++ = *fptr++;
    buf->length = static_cast<std::int32_t>(bptr - buf->buf);
    buf->buf[buf->length] = 0;
    if (g_gcpp_opt.warn_trigraphs && count)
        gcpp_warning_with_line(0, "%lu trigraph(s) encountered", count);
}

namespace {

// The pending items of each argument position, zero-filled.
char** pending_slots(int argc)
{
    return static_cast<char**>(xmem_calloc(static_cast<std::size_t>(argc > 0 ? argc : 1), sizeof(char*)));
}

// Start values, character tables and the pending slots of a run.
void start_run(int argc, char** argv)
{
    gcpp_reset_run_state();
    g_gcpp_pend_files = pending_slots(argc);
    g_gcpp_pend_defs = pending_slots(argc);
    g_gcpp_pend_undefs = pending_slots(argc);
    g_gcpp_pend_assertions = pending_slots(argc);
    g_gcpp_pend_includes = pending_slots(argc);
    g_gcpp_pend_assertion_options = pending_slots(argc);
    g_gcpp_progname = argc > 0 && argv[0] ? gcpp_base_name(argv[0]) : "";
}

// The output buffer and level 0, made before the main file is read so that line markers can be
// written for the command-line definitions.
GcppFileBuffer* prepare_level0(const char* in_fname)
{
    g_gcpp_outbuf = GcppFileBuffer{};
    g_gcpp_outbuf.length = 10;
    g_gcpp_outbuf.buf = g_gcpp_outbuf.bufp = static_cast<GcppUchar*>(xmem_malloc(10));
    g_gcpp_outbuf.lineno = 0;
    GcppFileBuffer* fp = &g_gcpp_instack[++g_gcpp_indepth];
    *fp = GcppFileBuffer{};
    fp->fname = fp->nominal_fname = in_fname;
    fp->lineno = 0;
    return fp;
}

// The built-in macros, then the command-line undefinitions, definitions and assertions by
// argument position; after them a redefinition or an assertion of `defined` is diagnosed.
void install_definitions(GcppFileBuffer* fp, int argc)
{
    if (g_gcpp_opt.cplusplus) g_gcpp_wchar_type = "__wchar_t";
    gcpp_initialize_builtins(fp, &g_gcpp_outbuf);
    for (int i = 1; i < argc; ++i) {
        if (g_gcpp_pend_undefs[i]) {
            if (g_gcpp_opt.debug_output) gcpp_output_line_marker(fp, &g_gcpp_outbuf, 0, 0);
            gcpp_make_undef(g_gcpp_pend_undefs[i], &g_gcpp_outbuf);
        }
        if (g_gcpp_pend_defs[i]) {
            if (g_gcpp_opt.debug_output) gcpp_output_line_marker(fp, &g_gcpp_outbuf, 0, 0);
            gcpp_make_definition(g_gcpp_pend_defs[i]);
        }
        if (g_gcpp_pend_assertions[i])
            gcpp_make_assertion(g_gcpp_pend_assertion_options[i], g_gcpp_pend_assertions[i]);
    }
    g_gcpp_opt.done_initializing = 1;
}

// The search list behind the -I directories: -isystem, the language's environment path (the
// default directories; there are no built-in ones), then -idirafter and -iwithprefix. The first
// of them starts the system part.
void complete_search_list()
{
    std::vector<DefaultDir> defaults;
    if (!g_gcpp_opt.no_standard_includes) {
        const char* var = g_gcpp_opt.objc ? (g_gcpp_opt.cplusplus ? "OBJCPLUS_INCLUDE_PATH" : "OBJC_INCLUDE_PATH")
                          : g_gcpp_opt.cplusplus ? "CPLUS_INCLUDE_PATH"
                                                 : "C_INCLUDE_PATH";
        if (const char* epath = std::getenv(var))
            for (const std::string& name : split_path(epath))
                defaults.push_back({name, g_gcpp_opt.cplusplus != 0});
    }
    if (g_gcpp_before_system) {
        g_gcpp_first_system_include = g_gcpp_before_system;
        gcpp_append_include_chain(g_gcpp_before_system, g_gcpp_last_before_system);
    }
    if (!g_gcpp_opt.no_standard_includes) {
        for (const DefaultDir& d : defaults) {
            if (d.cplusplus && !(g_gcpp_opt.cplusplus && !g_gcpp_opt.no_standard_cplusplus_includes)) continue;
            GcppIncludeDir* dir = gcpp_new_include_prefix(g_gcpp_last_include, "", d.name.c_str());
            if (!dir) continue;
            if (!g_gcpp_first_system_include) g_gcpp_first_system_include = dir;
            gcpp_append_include_chain(dir, dir);
        }
    }
    if (g_gcpp_after_include) {
        if (!g_gcpp_first_system_include) g_gcpp_first_system_include = g_gcpp_after_include;
        gcpp_append_include_chain(g_gcpp_after_include, g_gcpp_last_after_include);
    }
}

// -v: the search list on standard error.
void print_search_list()
{
    std::string text = "#include \"...\" search starts here:\n";
    for (GcppIncludeDir* d = g_gcpp_include; d; d = d->next) {
        if (d == g_gcpp_first_bracket_include) text += "#include <...> search starts here:\n";
        std::size_t len = std::strlen(d->fname);
        if (len == 0) text += " .\n";
        else if (!std::strcmp(d->fname, "/") || !std::strcmp(d->fname, "//"))
            text += format(" %s\n", d->fname);
        else
            text += format(" %.*s\n", static_cast<int>(len - 1), d->fname);
    }
    text += "End of search list.\n";
    print_to_stream(stderr, "%s", text.c_str());
}

// Dependency output, asked for only by the environment: returns the name of the file to append
// the dependency text to, "" when there is none.
std::string start_dependency_output(const char* in_fname)
{
    std::string deps_file;
    const char* dep_spec_text = std::getenv("DEPENDENCIES_OUTPUT");
    int mode = 1;
    if (!dep_spec_text) {
        dep_spec_text = std::getenv("SUNPRO_DEPENDENCIES");
        mode = 2;
    }
    if (!dep_spec_text) return deps_file;
    g_gcpp_opt.print_deps = mode;
    std::string value = dep_spec_text;
    std::size_t blank = value.find(' ');
    std::string target;
    if (blank != std::string::npos) {
        deps_file = value.substr(0, blank);
        target = value.substr(blank + 1);
    } else {
        deps_file = value;
    }
    g_gcpp_deps_allocated_size = 200;
    g_gcpp_deps_buffer = static_cast<char*>(xmem_malloc(200));
    g_gcpp_deps_buffer[0] = 0;
    g_gcpp_deps_size = 0;
    g_gcpp_deps_column = 0;
    if (!target.empty()) {
        gcpp_deps_output(target.c_str(), ':');
    } else {
        gcpp_deps_output(deps_target(in_fname).c_str(), ':');
        if (*in_fname) gcpp_deps_output(in_fname, ' ');
    }
    return deps_file;
}

// The -imacros files (output suppressed: definitions only) or the -include files (scanned with
// output) in argument order, never recorded as include files. False when one cannot be opened.
bool scan_pending_files(int argc, char** pending, bool definitions_only)
{
    for (int i = 1; i < argc; ++i) {
        if (!pending[i]) continue;
        GcppIncludeFile* inc = nullptr;
        int fd = gcpp_open_include_file(pending[i], nullptr, nullptr, &inc);
        if (fd < 0) {
            gcpp_perror_with_name(pending[i]);
            return false;
        }
        const std::uint8_t saved_output = g_gcpp_opt.no_output, saved_record = g_gcpp_opt.no_record_file;
        if (definitions_only) g_gcpp_opt.no_output = 1;
        g_gcpp_opt.no_record_file = 1;
        gcpp_include_file(fd, inc, &g_gcpp_outbuf, 0, nullptr);
        g_gcpp_opt.no_output = saved_output;
        g_gcpp_opt.no_record_file = saved_record;
    }
    return true;
}

// The main input, in text mode, with the newline that its last line may lack; true when that
// newline was added. A failure to read it ends the run.
bool read_main_file(GcppFileBuffer* fp, const char* in_fname, struct stat& st)
{
    int fd = 0;
    if (*in_fname) {
        fd = fs_open_input(in_fname, nullptr, true);
        if (fd < 0) {
            int e = errno;
            errno = e;
            gcpp_pfatal_with_name(in_fname);
        }
    }
    if (fstat(fd, &st) != 0) {
        int e = errno;
        if (fd > 0) close(fd);
        errno = e;
        gcpp_pfatal_with_name(*in_fname ? in_fname : "stdin");
    }
    if (S_ISDIR(st.st_mode)) {
        if (fd > 0) close(fd);
        gcpp_fatal("Input file `%s' is a directory", in_fname);
    }
    if (!read_main_input(fd, st, fp)) {
        int e = errno;
        if (fd > 0) close(fd);
        errno = e;
        gcpp_pfatal_with_name(*in_fname ? in_fname : "stdin");
    }
    if (fd > 0) close(fd);
    fp->length = gcpp_text_mode(fp->buf, fp->length);

    fp->fname = fp->nominal_fname = in_fname;
    fp->lineno = 1;
    fp->system_header_p = 0;
    fp->if_stack = g_gcpp_if_stack;
    bool missing_newline = false;
    if (fp->length > 0 && (fp->buf[fp->length - 1] != '\n' ||
                           (fp->length >= 2 && fp->buf[fp->length - 2] == '\\'))) {
        fp->buf[fp->length++] = '\n';
        missing_newline = true;
    }
    fp->buf[fp->length] = 0;
    fp->bufp = fp->buf;
    if (!g_gcpp_opt.no_trigraphs) gcpp_trigraph_pcp(fp);
    return missing_newline;
}

// No output name, or an empty one, is standard output.
void open_main_output(const char* in_fname, const struct stat& in_st)
{
    if (!g_gcpp_out_fname || !*g_gcpp_out_fname) {
        g_gcpp_out_fname = "stdout";
        g_gcpp_out_file = stdout;
        return;
    }
    g_gcpp_out_file = open_output(g_gcpp_out_fname, *in_fname ? &in_st : nullptr);
    if (!g_gcpp_out_file) gcpp_pfatal_with_name(g_gcpp_out_fname);
}

// The text (or the macro dump), the dependency text, the main file's end marker, and the
// checked close of the streams; then the run's main buffers are freed (the registry's clean-up
// frees the tables and chains). Returns the error count.
int finish_run(GcppFileBuffer* fp, bool missing_newline, const std::string& deps_file)
{
    if (missing_newline) {
        --fp->lineno;
        if (g_gcpp_opt.pedantic) gcpp_pedwarn("file does not end in newline");
    }
    if (g_gcpp_opt.dump_macros == GCPP_DUMP_ONLY) gcpp_dump_all_macros();
    else gcpp_write_output();

    if (g_gcpp_opt.print_deps && g_gcpp_errors == 0) {
        FILE* deps = std::fopen(deps_file.c_str(), "a");
        gcpp_note_written(deps_file.c_str());
        if (!deps) gcpp_pfatal_with_name(deps_file.c_str());
        std::fwrite(g_gcpp_deps_buffer, 1, static_cast<std::size_t>(g_gcpp_deps_size), deps);
        std::fputc('\n', deps);
        bool bad = std::ferror(deps) != 0;
        if (std::fclose(deps) != 0) bad = true;
        if (bad) fatal_disk_full();
    }

    // The main file's end marker: directive lines, conditional lines and the comment characters
    // of the main file (which its preprocessed text no longer holds).
    print_to_stream(g_gcpp_out_file, kFileEndMarker, fp->directive_lines, fp->cond_lines,
                    fp->comment_chars);

    if (g_gcpp_pcp_outfile && g_gcpp_pcp_outfile != stdout)
        close_stream_or_fail(g_gcpp_pcp_outfile, "I/O error on `-pcp' output");
    close_stream_or_fail(g_gcpp_out_file, "I/O error on output");

    xmem_free(g_gcpp_outbuf.buf);
    g_gcpp_outbuf = GcppFileBuffer{};
    xmem_free(fp->buf);
    fp->buf = fp->bufp = nullptr;
    return g_gcpp_errors;
}

}  // namespace

static int gcpp_main(int argc, char** argv)
{
    start_run(argc, argv);
    GcppParsedArgs args = gcpp_parse_options(argc, argv);
    gcpp_initialize_char_syntax();
    const char* in_fname = args.in_fname ? args.in_fname : "";
    if (!g_gcpp_opt.no_standard_includes)
        if (const char* cpath = std::getenv("CPATH")) gcpp_path_include(cpath);

    GcppFileBuffer* fp = prepare_level0(in_fname);
    install_definitions(fp, argc);
    complete_search_list();
    if (g_gcpp_opt.verbose) print_search_list();
    const std::string deps_file = start_dependency_output(in_fname);

    if (!scan_pending_files(argc, g_gcpp_pend_files, true)) return 33;
    struct stat st{};
    const bool missing_newline = read_main_file(fp, in_fname, st);
    open_main_output(in_fname, st);
    gcpp_output_line_marker(fp, &g_gcpp_outbuf, 0, 0);
    if (!scan_pending_files(argc, g_gcpp_pend_includes, false)) return 33;
    gcpp_scan(&g_gcpp_outbuf, 0);
    return finish_run(fp, missing_newline, deps_file);
}

int gcpp_run(int argc, char** argv)
{
    int result = 1;
    xmem_set_trace(1);
    // The include search asks for many names in every folder of the path; within one run the
    // folders are listed once.
    fs_probe_scope_begin();
    gcpp_text_cache_new_run();
    // However the run ends, its streams are closed and every block it registered is freed: also
    // before a stop of the program (out of memory, disk full) goes on to main, which deletes the
    // output file.
    auto end_run = [] {
        fs_probe_scope_end();
        close_abandoned_streams();
        xmem_cleanup();
        gcpp_reset_run_state();
    };
    bool out_of_memory = false;
    try {
        result = gcpp_main(argc, argv);
    } catch (const GcppExit&) {
        result = 1;
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
    } catch (...) {
        end_run();
        throw;
    }
    end_run();
    // The memory of the run is free again, so the message can be written.
    if (out_of_memory) fatal_out_of_memory();
    return result;
}
