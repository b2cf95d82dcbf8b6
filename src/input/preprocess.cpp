// Runs the built-in preprocessor over the current source: builds its argument vector from the
// options and the compiler type, guards and names the .II file, and loads the output into memory.
#include "input/preprocess.h"
#include "input/preprocess_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "input/altcpp/altcpp.h"
#include "input/ctype.h"
#include "input/gnucpp/gnucpp.h"
#include "input/include.h"
#include "input/scan.h"
#include "platform/exit_signals.h"
#include "platform/fs.h"

namespace {

// Every source preprocessed in this run, by file identity: the .II file may never be one of them.
struct FileId {
    std::uint64_t dev, ino;
    bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};
struct FileIdHash {
    std::size_t operator()(const FileId& id) const { return std::hash<std::uint64_t>()(id.dev * 0x9E3779B97F4A7C15ull ^ id.ino); }
};
std::unordered_map<FileId, std::string, FileIdHash> g_run_sources;

void note_source(const std::string& path)
{
    FsStat st;
    if (fs_stat(path, &st)) g_run_sources[FileId{st.dev, st.ino}] = path;
}

// The source of this run that NAME reaches, or null.
const std::string* source_reached_by(const std::string& name)
{
    FsStat st;
    if (!fs_stat(name, &st)) return nullptr;
    auto it = g_run_sources.find(FileId{st.dev, st.ino});
    // The identity may belong to a file that was deleted since; the path must still reach it.
    if (it == g_run_sources.end() || !fs_same_file(it->second, name)) return nullptr;
    return &it->second;
}

// What g++ 12, the system compiler, gives __cplusplus for its default standard (gnu++17).
constexpr const char* kCplusplusValue = "201703L";

// The name a -D text defines: up to its '=' or its parameter list.
std::string_view defined_name(std::string_view text)
{
    return text.substr(0, std::min(text.find('='), text.find('(')));
}

// The names of the run's own -D texts. A name predefined by the language or the compiler type
// that one of them gives is left out, so that the user's value wins without a "redefined", as
// gcc's -D does; a -U comes after every definition and so removes a predefined name anyway.
// Of several -D of one name the last wins alone: a command file such as the recipes stands for
// a compiler's predefined names, which a -D after it replaces.
class UserDefines {
public:
    UserDefines()
    {
        std::size_t i = 0;
        for (const std::string& def : g_defines) last_[defined_name(def)] = i++;
    }
    void add(std::vector<std::string>& args, std::string_view text) const
    {
        if (!last_.count(defined_name(text))) args.push_back(std::string("-D").append(text));
    }
    // "-D" + each of the run's own texts that no later one of the same name replaces.
    void add_own(std::vector<std::string>& args) const
    {
        std::size_t i = 0;
        for (const std::string& def : g_defines)
            if (last_.at(defined_name(def)) == i++) args.push_back("-D" + def);
    }
    // "-D" + each text of a macro list, up to its first empty place.
    template <std::size_t N>
    void add_list(std::vector<std::string>& args, const char* const (&list)[N]) const
    {
        for (const char* m : list) {
            if (!m) break;
            add(args, m);
        }
    }

private:
    std::unordered_map<std::string_view, std::size_t> last_;  // name -> index of its last -D
};

bool warn_bit(std::uint32_t bit) { return (g_warn_mask & bit) != 0; }

// Creates (or empties) the .II file without following a link, so that the clean-up knows it as
// this run's own file.
bool create_out_file(const std::string& name)
{
    FILE* f = fs_open_output_nofollow(name, "w");
    if (!f) {
        int err = errno;
        msg_print("error: can't create temporary preprocessor file %s: %s",
                  path_make_absolute(name).c_str(), fs_error_text(err).c_str());
        return false;
    }
    fclose_quiet(f);
    // Until the driver deletes it, a terminating signal deletes it too.
    sig_set_cleanup_file(path_make_absolute(name));
    return true;
}

// Without -K the .II file is a temporary of this run: a file of that name that the run did not
// write stays as it is, and the first name NAME_1.II, NAME_2.II, ... beside it that is free is
// claimed instead (created empty, so that nothing else takes it meanwhile).
std::string temporary_out_name(const std::string& name, bool* claimed)
{
    *claimed = false;
    struct stat st;
    if (opt_on(opt_keep_cpp_output) || ::lstat(name.c_str(), &st) != 0 || fs_created_by_run(name))
        return name;
    const std::string stem = name.substr(0, name.size() - 3);
    for (unsigned n = 1;; ++n) {
        std::string cand = format("%s_%u.II", stem.c_str(), n);
        int fd = ::open(cand.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            fs_probe_forget(cand);
            *claimed = true;
            return cand;
        }
        // Anything but a taken name is for the creation to report.
        if (errno != EEXIST) return cand;
    }
}

// One run of the chosen preprocessor over ARGS; the texts stay owned by ARGS.
int run_entry(bool gnu, std::vector<std::string>& args)
{
    // The entry may reorder the pointers it gets; the texts are freed here, after the run.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    return gnu ? gcpp_run(argc, argv.data()) : pp_run(argc, argv.data());
}

}  // namespace

int cpp_count_alt_tokens()
{
    int n = 0;
    while (g_alt_tokens[n].name) ++n;
    return n;
}

std::string cpp_out_name_for(const std::string& source_name)
{
    std::string file;
    path_split(source_name, nullptr, nullptr, &file, nullptr);
    std::string out = g_cpp_out_dir.empty() ? format("%s.II", file.c_str())
                                            : format("%s/%s.II", g_cpp_out_dir.c_str(), file.c_str());
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::vector<std::string> cpp_build_args(bool gnu, const std::string& input, const std::string& output)
{
    const bool alt = !gnu;
    const UserDefines user;
    std::vector<std::string> a;
    a.emplace_back("RODOVI");
    if (alt && opt_on(opt_no_digraph)) a.emplace_back("-Q");
    if (opt_on(opt_cplusplus)) {
        a.emplace_back(alt ? "-P" : "-lang-c++");
        user.add(a, std::string("__cplusplus=") + kCplusplusValue);
        if (!opt_on(opt_no_replace))
            for (const AltToken* t = g_alt_tokens; t->name; ++t) user.add(a, std::string(t->name) + "=" + t->op);
    } else if (alt) {
        if (opt_on(opt_cpp_comments)) a.emplace_back("-P");
    } else {
        a.emplace_back("-lang-c");
    }
    for (const std::string& dir : g_include_dirs) {
        if (dir.empty()) {
            if (alt) a.emplace_back("-I");
            continue;
        }
        std::string arg = "-I" + dir;
        if (gnu) path_forward_slashes(arg);
        a.push_back(std::move(arg));
    }
    user.add_own(a);
    if (alt) {
        if (!warn_bit(0x10)) a.emplace_back("-E");
        else if (!warn_bit(0x20)) a.emplace_back("-W");
        if (opt_on(opt_cpp_keep_comments)) a.emplace_back("-C");
        if (opt_on(opt_no_unsafe)) a.emplace_back("-Y");
    }
    if (opt_on(opt_include_star)) a.emplace_back("-M");
    if (opt_on(opt_include_8_3)) a.emplace_back("-D__8P3__");
    if (alt && opt_on(opt_pragma_once)) a.emplace_back("-D__PRAGMA_ONCE__");
    if (alt && opt_on(opt_inc_trace)) a.emplace_back("-Z");

    const CompilerType* row = ctype_current();
    const MemoryModel* model = ctype_current_model();
    if (row) {
        user.add_list(a, row->c_macros);
        if (opt_on(opt_cplusplus)) user.add_list(a, row->cpp_macros);
        if (model) user.add_list(a, model->macros);
        if (alt) {
            bool own = !g_type_sizes.empty();
            a.push_back("-S" + (own ? g_type_sizes : std::string(model ? model->type_sizes : "")));
            a.push_back("-S" + (own ? g_pointer_sizes : std::string(model ? model->pointer_sizes : "")));
        }
    } else if (alt && !g_type_sizes.empty()) {
        a.push_back("-S" + g_type_sizes);
        a.push_back("-S" + g_pointer_sizes);
    }
    if (gnu) {
        a.emplace_back("-pedantic");
        a.emplace_back("-Wall");
        a.emplace_back("-Wcomments");
        if (!warn_bit(0x10)) a.emplace_back("-w");
    }
    for (const std::string& u : g_undefines) a.push_back("-U" + u);
    a.push_back(input);
    a.push_back(output);
    return a;
}

// What a name that is no regular file is, for the refusal of -K: "directory name" keeps the
// words the refusal of a folder always had.
static std::string no_regular_file_words(const std::string& name, mode_t mode)
{
    if (S_ISLNK(mode)) return fs_is_dir(name) ? "filename is also directory name" : "file is a symbolic link";
    if (S_ISDIR(mode)) return "filename is also directory name";
    if (S_ISFIFO(mode)) return "file is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "file is a device";
    return "file is no regular file";
}

int cpp_check_out_name(const std::string& source, const std::string& out_name)
{
    struct stat lst;
    if (::lstat(out_name.c_str(), &lst) != 0) return 0;  // absent: it will be created
    // Without -K the name of a file that this run did not write is never taken, whatever it is
    // (the source itself, a link to it, a folder): temporary_out_name finds a free one.
    if (!opt_on(opt_keep_cpp_output) && !fs_created_by_run(out_name)) return 0;
    if (fs_same_file(out_name, source)) {
        msg_print("error: equal names for source and temporary preprocessor file: %s\n", source.c_str());
        return -3;
    }
    if (const std::string* other = source_reached_by(out_name)) {
        msg_print("error: equal names for source and temporary preprocessor file: %s\n", other->c_str());
        return -3;
    }
    // Only a file the user asked to keep must be one that can be written in place: writing
    // through a link would change a file that this run does not own.
    if (!opt_on(opt_keep_cpp_output) || S_ISREG(lst.st_mode)) return 0;
    msg_print("error: temporary preprocessor %s: %s\n", no_regular_file_words(out_name, lst.st_mode).c_str(),
              path_make_absolute(out_name).c_str());
    return -3;
}

bool cpp_load_output(FileContext* ctx)
{
    FILE* f = ctx->stream;
    if (!f) return false;
    SourceText buf;
    if (!src_read_rest(f, file_size_of_stream(f), buf)) {
        if (errno == 0) errno = EIO;
        return false;
    }
    const std::size_t total = buf.size();
    if (total == 0) {
        std::clearerr(f);
        std::rewind(f);
        return true;
    }
    // Up to the first CR nothing moves.
    const void* cr = std::memchr(buf.data(), '\r', total);
    std::size_t out = cr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - buf.data()) : total;
    for (std::size_t i = out; i < total; ++i) {
        if (buf[i] == '\r' && i + 1 < total && buf[i + 1] == '\n') continue;
        buf[out++] = buf[i];
    }
    buf.resize(out);
    ctx->mem_buffer.swap(buf);
    ctx->in_memory = 1;
    ctx->mem_pos = 0;
    ctx->mem_end = out;
    return true;
}

std::uint32_t cpp_main_comment_bytes(const SourceText& text, std::size_t end)
{
    static const std::string kMarker = "\n#pragma fileend ";
    end = std::min(end, text.size());
    std::size_t stop = end;
    while (stop > 0 && (text[stop - 1] == '\n' || text[stop - 1] == '\r')) --stop;
    std::size_t start = stop;
    while (start > 0 && text[start - 1] != '\n') --start;
    if (start == 0) return 0;
    --start;  // the newline before the marker line
    std::string_view line(reinterpret_cast<const char*>(text.data()) + start, stop - start);
    if (line.substr(0, kMarker.size()) != kMarker) return 0;
    line.remove_prefix(kMarker.size());
    // Fields: directive lines, conditional lines, comment bytes.
    std::uint64_t value = 0;
    int field = 0;
    bool in_number = false;
    for (char c : line) {
        if (c >= '0' && c <= '9') {
            if (!in_number) {
                ++field;
                value = 0;
                in_number = true;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > 0xFFFFFFFFu) return 0;
        } else if (c == ' ' || c == '\t') {
            in_number = false;
        } else {
            return 0;
        }
    }
    return field == 3 ? static_cast<std::uint32_t>(value) : 0;
}

std::uint32_t cpp_count_line_ends(const unsigned char* text, std::size_t size, bool* after_cr)
{
    std::uint32_t ends = 0;
    bool cr = *after_cr;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        if (c == '\n') {
            if (!cr) ++ends;
            cr = false;
        } else if (c == '\r') {
            ++ends;
            cr = true;
        } else {
            cr = false;
        }
    }
    *after_cr = cr;
    return ends;
}

std::uint32_t cpp_file_lines(FileRecord* rec)
{
    if (rec->own_lines < 0) {
        std::uint64_t size = 0, ends = 0;
        if (FILE* f = fs_fopen_input(rec->dir + rec->name, &size)) {
            bool cr = false;
            std::string chunk;
            while (size > 0) {
                chunk.clear();
                const std::uint64_t want = std::min<std::uint64_t>(size, 1 << 20);
                if (!fs_read_at_most(f, want, chunk) || chunk.empty()) break;
                ends += cpp_count_line_ends(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(), &cr);
                size -= chunk.size();
            }
            std::fclose(f);
        }
        rec->own_lines = static_cast<std::int64_t>(std::min<std::uint64_t>(ends + 1, UINT32_MAX));
    }
    return static_cast<std::uint32_t>(rec->own_lines);
}

namespace {

// Plain reading reads an include file again for every source that includes it: the text of each
// one is kept for the run (up to kKeptTextMax bytes in all) and taken again while a stat shows
// the file unchanged and not changed just before it was read, as the include probes do.
struct KeptText {
    struct stat st {};
    SourceText text;
};
constexpr std::size_t kKeptTextMax = std::size_t(64) << 20;
std::unordered_map<std::string, KeptText> g_kept_texts;
std::size_t g_kept_bytes = 0;

bool take_kept_text(FileContext* ctx, const std::string& full)
{
    auto it = g_kept_texts.find(full);
    if (it == g_kept_texts.end()) return false;
    struct stat now;
    if (::stat(full.c_str(), &now) != 0 || !S_ISREG(now.st_mode) || !fs_stat_unchanged(it->second.st, now)) {
        g_kept_bytes -= it->second.text.size();
        g_kept_texts.erase(it);
        return false;
    }
    ctx->mem_buffer.assign(it->second.text.begin(), it->second.text.end());
    ctx->read_limit = ctx->mem_buffer.size();
    ctx->mem_end = ctx->mem_buffer.size();
    ctx->mem_pos = 0;
    ctx->in_memory = 1;
    return true;
}

// Reads the opened include file whole now and keeps a copy of its text when it may be kept.
void keep_text(FileContext* ctx, const std::string& full)
{
    struct stat st;
    if (::fstat(fileno(ctx->stream), &st) != 0 || !S_ISREG(st.st_mode) || !fs_stat_settled(st)) return;
    // The text kept is the whole file as the stat shows it.
    if (std::uint64_t(st.st_size) != ctx->read_limit) return;
    if (g_kept_bytes + std::size_t(st.st_size) > kKeptTextMax) return;
    if (!src_load_whole(ctx)) return;
    struct stat after;
    // A file written while it was read is not kept.
    if (::fstat(fileno(ctx->stream), &after) != 0 || !fs_stat_unchanged(st, after)) return;
    if (ctx->mem_end != std::size_t(st.st_size)) return;
    KeptText& k = g_kept_texts[full];
    g_kept_bytes -= k.text.size();
    k.st = st;
    k.text.assign(ctx->mem_buffer.begin(), ctx->mem_buffer.begin() + std::ptrdiff_t(ctx->mem_end));
    g_kept_bytes += k.text.size();
}

}  // namespace

bool cpp_open_source(FileContext* ctx, const std::string& full)
{
    const bool plain_include = !opt_on(opt_preprocess) && g_include_level > 0;
    if (plain_include && take_kept_text(ctx, full)) return true;
    // Only a regular file is read, and no further than it reached at the open: a device or a
    // FIFO named as a source or an include would never end or never begin.
    std::uint64_t size = 0;
    ctx->stream = fs_fopen_input(full, &size);
    if (!ctx->stream) return false;
    ctx->read_limit = size;
    if (!opt_on(opt_preprocess)) src_read_whole_unbuffered(ctx);
    src_seek(ctx, 0, SEEK_SET);
    if (plain_include) keep_text(ctx, full);
    return true;
}

std::uint32_t cpp_source_lines(const FileContext* ctx)
{
    // After preprocessing the context holds the preprocessor's text; a reading that left the
    // file in its own stream counted its lines as it read them.
    if (opt_on(opt_preprocess) || !ctx->in_memory) return ctx->record ? cpp_file_lines(ctx->record) : ctx->phys_lines;
    bool cr = false;
    const std::uint64_t ends = cpp_count_line_ends(ctx->mem_buffer.data(), std::min(ctx->mem_end, ctx->mem_buffer.size()), &cr);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ends + 1, UINT32_MAX));
}

void cpp_remove_output()
{
    if (!g_cpp_out_name.empty() && fs_created_by_run(g_cpp_out_name) && fs_exists(g_cpp_out_name))
        fs_remove(g_cpp_out_name);
    sig_set_cleanup_file({});
}

int cpp_run_preprocessor()
{
    FileContext* ctx = g_cur_file;
    if (!ctx || !ctx->record) return -3;
    FileRecord* rec = ctx->record;
    const std::string source = rec->dir + rec->name;
    src_close(ctx);

    g_cpp_out_name = cpp_out_name_for(rec->name);
    // A terminating signal deletes what the clean-up after a stop would: this name, once this run
    // has created it (a kept file of an earlier source of the same name included).
    sig_set_cleanup_file(fs_created_by_run(g_cpp_out_name) ? path_make_absolute(g_cpp_out_name) : std::string());
    note_source(source);
    int result = cpp_check_out_name(source, g_cpp_out_name);
    bool ran = false;
    if (result == 0) {
        const bool gnu = opt_on(opt_gnu_cpp);
        bool claimed = false;
        g_cpp_out_name = temporary_out_name(g_cpp_out_name, &claimed);
        if (!create_out_file(g_cpp_out_name)) {
            if (claimed) fs_remove(g_cpp_out_name);
            result = -3;
        } else {
            std::vector<std::string> args = cpp_build_args(gnu, source, g_cpp_out_name);
            g_time_analysis += clock_lap_ms();
            result = run_entry(gnu, args);
            g_time_preprocessing += clock_lap_ms();
            ran = true;
        }
    }

    if (result == -1) {
        cpp_remove_output();
        throw FatalStop{};
    }
    if (ran) {
        ctx->stream = std::fopen(g_cpp_out_name.c_str(), "rb");
        ctx->read_limit = UINT64_MAX;
        int err = errno;
        if (!ctx->stream) {
            err = file_probe_failed_open(g_cpp_out_name, false, err);
            msg_print("fatal error - can't open preprocessed file: %s", fs_error_text(err).c_str());
            result = -2;
        } else {
            errno = 0;
            if (!cpp_load_output(ctx)) {
                err = errno;
                msg_print("fatal error - can't open preprocessed file: %s", fs_error_text(err).c_str());
                result = -2;
            } else if (result == 0 && ctx->in_memory) {
                // The main file's comments are gone from the text: book what the preprocessor
                // counted, as a run without preprocessing counts them.
                ctx->comment_bytes += cpp_main_comment_bytes(ctx->mem_buffer, ctx->mem_end);
            }
        }
    }
    if (result != 0) msg_print("error while preprocessing %s%s\n", rec->dir.c_str(), rec->name.c_str());
    return result;
}

void file_bump_list_counts(FileRecord* record)
{
    if (!record) return;
    for (IncludeRef* r = record->includes; r; r = r->next) ++r->count;
}
