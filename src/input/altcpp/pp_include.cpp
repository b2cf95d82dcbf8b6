// Include files of the alternative preprocessor: the #include operand, the search with its
// steps and the 8.3 retry, the once-only and repeat checks, entering a file with its markers and
// leaving it at its end.
#include <cerrno>
#include <cstring>

#include "common/paths.h"
#include "common/text_mode.h"
#include "input/altcpp/pp_internal.h"
#include "input/markers.h"
#include "platform/fs.h"

namespace {

enum class Probe { not_found, skipped, found };

std::string dir_part(const std::string& name)
{
    std::size_t p = name.find_last_of("/\\:");
    return p == std::string::npos ? std::string() : name.substr(0, p + 1);
}

std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    char last = dir.back();
    if (last == '/' || last == '\\') return dir + name;
    return dir + "/" + name;
}

// Whether the found file FULL may be read: a file marked once is skipped with its marker.
Probe check_repeat(const std::string& full)
{
    auto it = g_pp.included_index.find(full);
    PpIncludedFile* entry = it == g_pp.included_index.end() ? nullptr : it->second;
    if ((entry && entry->once) || pp_lookup(full)) {
        pp_out(format(ALT_INCLUDEFILEONCE, marker_quote_name(full).c_str()));
        // The marker took lines of the output of its own.
        g_pp.out_of_step = true;
        return Probe::skipped;
    }
    if (g_pp.open_files.count(full)) {
        // Once per file: each further reading of it would repeat the message with a longer
        // include stack.
        if (!g_pp.quiet && g_pp.recursion_warned.insert(full).second)
            pp_warning("recursive call of include file '%s'", full);
    } else if (entry) {
        if (!g_pp.quiet) pp_warning("include file '%s' frequently called", full);
    } else if (g_pp.include_level > 0) {  // more than the main file open
        if (!g_pp.quiet) pp_warning("nested or hidden call of include file '%s'", full);
    }
    return Probe::found;
}

// Looks at one candidate; FOUND receives the file's absolute name in its on-disk spelling.
Probe probe(const std::string& candidate, std::string& found)
{
    std::string name = candidate;
    for (char& ch : name)
        if (ch == '\\') ch = '/';
    std::string abs = path_make_absolute(name);
    std::string real;
    if (abs.empty() || !fs_resolve_case(abs, real)) return Probe::not_found;
    if (fs_is_dir(real)) return Probe::not_found;
    found = real;
    return check_repeat(real);
}

// All search steps for NAME; stops at the first candidate that exists. A name in angle brackets
// (ANGLE) is looked for in the include directories before the directories of the including
// files, as the system's compilers do: <signal.h> in sys/wait.h is the system's signal.h, not
// sys/signal.h beside it.
Probe search_steps(const std::string& name, bool angle, std::string& found)
{
    if (name.empty()) return Probe::not_found;
    // An absolute name, or one with a drive or network part, is only itself.
    if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return probe(name, found);
    const PpInputFrame* current = pp_file_frame();
    std::string current_dir = current ? current->search_dirs.front() : std::string();
    Probe r = Probe::not_found;
    // The directory of the current file, then of each enclosing file outward (a directory met
    // again gives the same candidate again, and is not probed twice).
    auto includer_dirs = [&] {
        if (current)
            for (const std::string& dir : current->search_dirs)
                if ((r = probe(dir + name, found)) != Probe::not_found) return true;
        return false;
    };
    if (!angle && includer_dirs()) return r;
    for (const std::string& dir : g_pp.include_dirs) {
        if (dir.size() + name.size() > kPpMaxCandidate) pp_fatal("filename work buffer overflow", "");
        if ((r = probe(join(dir, name), found)) != Probe::not_found) return r;
    }
    if (angle && includer_dirs()) return r;
    // The main file's frame is the outermost file frame, at (or next to) the bottom of the stack.
    const PpInputFrame* main_file = nullptr;
    for (const auto& f : g_pp.frames)
        if (f->kind == PpFrameKind::file) {
            main_file = f.get();
            break;
        }
    std::string main_dir = main_file ? dir_part(main_file->filename) : std::string();
    if (main_dir.size() + name.size() <= kPpMaxCandidate)
        if ((r = probe(main_dir + name, found)) != Probe::not_found) return r;
    for (const std::string& dir : g_pp.include_dirs) {
        if (dir.empty() || (dir.compare(0, 2, "..") != 0 && (dir[0] == '/' || dir[0] == '\\'))) continue;
        std::string cand = join(join(current_dir, dir), name);
        if (cand.size() > kPpMaxCandidate) continue;
        if ((r = probe(cand, found)) != Probe::not_found) return r;
    }
    return Probe::not_found;
}

// The name with its file name cut to 8 characters and its extension to 4 (the dot included).
std::string name_83(const std::string& name)
{
    std::size_t slash = name.find_last_of("/\\");
    std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string file = name.substr(base);
    std::size_t dot = file.find('.');
    std::string stem = file.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : file.substr(dot);
    if (stem.size() > 8) stem.resize(8);
    if (ext.size() > 4) ext.resize(4);
    return name.substr(0, base) + stem + ext;
}

bool read_file(const std::string& name, std::string& text, std::uint32_t& size)
{
    std::uint64_t limit = 0;
    FILE* f = fs_fopen_input(name, &limit);
    if (!f) return false;
    bool ok = pp_read_text_file(f, text, &size, limit);
    int err = errno;
    std::fclose(f);
    errno = err;
    return ok;
}

}  // namespace

bool pp_read_text_file(FILE* f, std::string& text, std::uint32_t* size, std::uint64_t limit)
{
    text.clear();
    if (!fs_read_at_most(f, limit, text)) return false;
    if (size) *size = static_cast<std::uint32_t>(text.size());
    text.resize(text_mode_source_filter(text.data(), text.size()));
    return true;
}

static PpIncludedFile* pp_register_included(const std::string& name)
{
    auto it = g_pp.included_index.find(name);
    if (it != g_pp.included_index.end()) return it->second;
    auto entry = std::make_unique<PpIncludedFile>();
    entry->name = name;
    PpIncludedFile* raw = entry.get();
    g_pp.included.push_back(std::move(entry));
    g_pp.included_index.emplace(name, raw);
    return raw;
}

void pp_push_file(std::string text, std::uint32_t size, const std::string& name)
{
    PpInputFrame* outer = pp_file_frame();
    if (outer) outer->line = g_pp.line;
    PpInputFrame* f = pp_new_frame(PpFrameKind::file, name);
    f->search_dirs.push_back(dir_part(name));
    if (outer)
        for (const std::string& dir : outer->search_dirs)
            if (dir != f->search_dirs.front()) f->search_dirs.push_back(dir);
    ++g_pp.open_files[name];
    f->text = std::move(text);
    f->size = size;
    g_pp.line = 1;
    g_pp.out_of_step = true;
    std::string entry_name = name;
    for (char& ch : entry_name)
        if (ch == '\\') ch = '/';
    g_pp.current_entry = pp_register_included(entry_name);
    f->depth = ++g_pp.include_level;
    pp_write_line_marker();
    if (f->depth >= 1) pp_out(format(ALT_INCLUDEFILE, marker_quote_name(pp_frame_name(f)).c_str()));
}

void pp_end_of_file()
{
    PpInputFrame* f = pp_current();
    if (!f || f->kind != PpFrameKind::file) return;
    pp_write_line_marker();
    if (f->depth >= 1)
        pp_out(format(ALT_INCLUDEFILEEND, f->comment_chars, f->code_lines, f->directive_lines, f->cond_lines));
    else
        pp_out(format(ALT_FILEEND, f->directive_lines, f->cond_lines));
    if (g_pp.inc_trace)
        msg_print_text(format("%s%s(%u): [leaving include level %d]\n", "preprocessor: ", pp_frame_name(f).c_str(),
                              static_cast<unsigned>(g_pp.line), f->depth));
    g_pp.has_marker_name = false;
    g_pp.marker_name.clear();
    if (auto open = g_pp.open_files.find(f->filename); open != g_pp.open_files.end() && --open->second == 0)
        g_pp.open_files.erase(open);
    --g_pp.include_level;
    pp_pop_frame();
    PpInputFrame* parent = pp_file_frame();
    if (!parent) return;
    g_pp.line = parent->line;
    auto it = g_pp.included_index.find(parent->has_progname ? parent->progname : parent->filename);
    g_pp.current_entry = it != g_pp.included_index.end() ? it->second : pp_register_included(parent->filename);
    pp_write_line_marker();
}

void pp_do_include()
{
    std::uint32_t line = static_cast<std::uint32_t>(g_pp.line);
    int c = pp_skip_blanks();
    while (pp_is_letter(c) || c == PP_OWN_NAME) {
        bool own = c == PP_OWN_NAME;
        if (own) c = pp_get_char();
        std::string w(1, static_cast<char>(c));
        pp_read_ident_rest(w);
        PpMacro* m = pp_macro_to_expand(w, own);
        if (!m || !pp_expand_macro(m)) {
            c = 0x7F;  // a word that is no operand
            break;
        }
        c = pp_skip_blanks();
        while (c == PP_STRINGIZE || c == PP_PASTE) c = pp_skip_blanks();
    }
    if (c != '<' && c != '"') {
        if (c == '\n' || c == 0) {
            pp_unget(c);
            pp_error_num("#include syntax error at or near line %d", g_pp.line);
        } else {
            pp_error("#include syntax error", "");
        }
        pp_skip_line();
        return;
    }
    int close = c == '<' ? '>' : '"';
    std::string name;
    g_pp.in_string = true;
    for (;;) {
        c = pp_get_char();
        if (c == close || c == '\n' || c == 0) break;
        if (c == '\\') {
            int n = pp_get_char();
            if (n == '\n') continue;
            name.push_back('\\');
            c = n;
            if (c == close || c == '\n' || c == 0) break;
        }
        if (c != PP_STRINGIZE && c != PP_PASTE && c != PP_OWN_NAME) name.push_back(static_cast<char>(c));
    }
    g_pp.in_string = false;
    while (!name.empty() && pp_is_blank(static_cast<unsigned char>(name.back()))) name.pop_back();
    if (c == '\n') pp_unget(c);
    std::string found;
    const bool angle = close == '>';
    Probe r = search_steps(name, angle, found);
    if (r == Probe::not_found && g_pp.retry_83) {
        std::string cut = name_83(name);
        if (cut != name) r = search_steps(cut, angle, found);
    }
    // The rest of the line goes before the file is entered, so that the includer goes on
    // with its next line.
    pp_skip_line();
    if (r == Probe::skipped) return;
    std::string text;
    std::uint32_t size = 0;
    int err = ENOENT;
    if (r == Probe::found && !read_file(found, text, size)) {
        err = errno;
        r = Probe::not_found;
    }
    if (r == Probe::not_found) {
        std::string arg = name + ": " + fs_error_text(err);
        while (!arg.empty() && arg.back() == '\n') arg.pop_back();
        const std::uint32_t next_line = g_pp.line;
        g_pp.line = line;
        if (g_pp.missing_warn) pp_warning("can't open include file '%s'", arg);
        else pp_fatal("can't open include file '%s'", arg);
        g_pp.line = next_line;
        ++g_pp.pending;
        return;
    }
    if (g_pp.include_level + 1 > kPpMaxIncludeDepth) {
        // Time and output would grow with every further level: the run stops here.
        g_pp.line = line;
        if (!g_pp.silent) msg_print_text("preprocessing error: include file nesting level too deep\n");
        pp_fatal("can't open include file '%s'",
                 name + ": more than " + std::to_string(kPpMaxIncludeDepth) + " nested include files");
    }
    if (g_pp.inc_trace) {
        PpInputFrame* ff = pp_file_frame();
        msg_print_text(format("%s%s(%u): including file '%s' [enter include level %d]\n", "preprocessor: ",
                              ff ? pp_frame_name(ff).c_str() : "", line, found.c_str(), g_pp.include_level + 1));
    }
    pp_push_file(std::move(text), size, found);
}
