// Option sources and name lists: the program's environment variable, the command line and its
// command files, "@" list files of source names, the -D@ / -S@ / -Q@ lists and -cmdline.
#include "common/cmdline.h"
#include "common/cmdline_internal.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/boxes.h"
#include "common/filesearch.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/text_mode.h"
#include "platform/fs.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// A command or list file read in text mode: the CR of every CR LF dropped, the text ended at a
// Ctrl-Z byte. The bytes are served through a memory stream so handlers read it as a FILE.
struct TextFile {
    std::vector<char> bytes;
    FilePtr stream;
};

// Reads NAME whole. On failure errno describes why.
bool text_file_open(const std::string& name, TextFile& out)
{
    std::string path = name;
    std::string found;
    if (fs_resolve_case(name, found)) path = found;
    if (fs_is_dir(path)) {
        errno = EISDIR;
        return false;
    }
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    std::vector<char> raw;
    char block[65536];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, f.get())) > 0) raw.insert(raw.end(), block, block + n);
    if (std::ferror(f.get())) {
        if (errno == 0) errno = EIO;
        return false;
    }
    raw.resize(text_mode_filter(raw.data(), raw.size()));
    out.bytes.swap(raw);
    if (!out.bytes.empty()) {
        out.stream.reset(fmemopen(out.bytes.data(), out.bytes.size(), "rb"));
        if (!out.stream) return false;
    }
    return true;
}

// Reads the command or list file NAME whole for its reader. An empty name gets MSG_NO_NAME; a
// file that cannot be read gets MSG_OPEN with the name, then the system's error text; both false
// and both a refused option (every caller's messages are "error option ..." texts).
bool read_named_file(const std::string& name, const char* msg_no_name, const char* msg_open, TextFile& file)
{
    if (name.empty()) {
        if (msg_no_name) msg_print_text(msg_no_name);
        note_option_refused();
        return false;
    }
    errno = 0;
    if (!text_file_open(name, file)) {
        int err = errno;
        note_option_refused();
        if (msg_open) msg_print(msg_open, name.c_str());
        msg_print_text(fs_error_text(err));
        return false;
    }
    return true;
}

bool is_blank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

bool cmd_read_file_with(const std::string& name, CmdStreamHandler handler, const char* msg_no_name,
                        const char* msg_open)
{
    TextFile file;
    // Without a reader the file is refused as if no name had been given.
    if (!read_named_file(handler ? name : std::string(), msg_no_name, msg_open, file)) return false;
    if (file.stream) {
        FILE* stream = file.stream.get();
        while (!std::feof(stream)) {
            long before = std::ftell(stream);
            handler(stream);
            // A handler that took nothing would be called for ever.
            if (!std::feof(stream) && std::ftell(stream) == before) break;
        }
    }
    return true;
}

void cmd_read_command_option(FILE* stream)
{
    // Step to the next '-'. A '#' seen while only blanks have been read since this call began,
    // or since the start of the current line, comments out the rest of its line.
    bool only_blanks = true;
    int c;
    for (;;) {
        c = std::getc(stream);
        if (c == EOF) return;
        if (c == '-') break;
        if (c == '\n') {
            only_blanks = true;
        } else if (only_blanks && c == '#') {
            while ((c = std::getc(stream)) != EOF && c != '\n') {
            }
            if (c == EOF) return;
        } else if (!is_blank(c)) {
            only_blanks = false;
        }
    }
    std::string text;
    bool quoted = false;
    while ((c = std::getc(stream)) != EOF) {
        if (c == '\n' || c == '\r') break;
        if (!quoted && (c == ' ' || c == '\t' || c == '\f')) break;
        if (c == '"') quoted = !quoted;
        text.push_back(static_cast<char>(c));
    }
    str_trim_collapse(text);
    if (text.empty()) return;
    strlist_append(text, &g_cmdline_options);
    opt_parse(text);
}

static const char kNoCommandFile[] = "error option '$': no command file specified\n";
static const char kCannotOpenCommandFile[] = "error option '$': can't open command file %s\n";

void cmd_take_arguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        char* arg = argv[i];
        if (!arg || !arg[0]) continue;
        switch (arg[0]) {
        case '-': {
            std::string text(arg + 1);
            strlist_append(text, &g_cmdline_options);
            opt_parse(text);
            arg[0] = '\0';
            break;
        }
        case '$':
        case '=':
            cmd_read_file_with(arg + 1, cmd_read_command_option, kNoCommandFile,
                               kCannotOpenCommandFile);
            arg[0] = '\0';
            break;
        case '@':
            break;
        default:
            strlist_append(arg, &g_cmdline_files);
            break;
        }
    }
}

void cmd_take_env_token(const std::string& piece)
{
    if (piece.empty()) return;
    if (piece[0] == '-') {
        std::string text = piece.substr(1);
        strlist_append(text, &g_cmdline_options);
        opt_parse(text);
    } else if (piece[0] == '$') {
        cmd_read_file_with(piece.substr(1), cmd_read_command_option, kNoCommandFile,
                           kCannotOpenCommandFile);
    }
}

void env_split_options(const char* name, const char* separators, const EnvPieceHandler& handler,
                       bool warn)
{
    if (!name) return;
    // Linux names are case-sensitive: the name as given first, then its upper-case form.
    const char* value = std::getenv(name);
    if (!value) {
        std::string upper = name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        value = std::getenv(upper.c_str());
    }
    if (!value) {
        if (warn) msg_print_err("warning: environment variable '%s' not found\n", name);
        return;
    }
    // Path lists split at ':' too (Linux path lists), besides the blank, comma and semicolon.
    const char* seps = separators ? separators : " ,;:";
    std::string_view rest(value);
    std::size_t pos = 0;
    while (true) {
        while (pos < rest.size() && rest[pos] == ' ') ++pos;
        if (pos >= rest.size()) break;
        std::size_t end = rest.find_first_of(seps, pos);
        if (end == std::string_view::npos) end = rest.size();
        std::string piece(rest.substr(pos, end - pos));
        pos = end < rest.size() ? end + 1 : end;
        str_trim_collapse(piece);
        if (!piece.empty() && handler) handler(piece);
    }
}

bool cmd_read_file_list(const std::string& name, const char* msg_no_name, const char* msg_open)
{
    TextFile file;
    if (!read_named_file(name, msg_no_name, msg_open, file)) return false;
    strlist_free(&g_list_file_names);
    std::vector<std::string> names;
    std::string bytes(file.bytes.begin(), file.bytes.end());
    std::size_t i = 0, n = bytes.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
        if (i >= n) break;
        if (bytes[i] == '#') {
            while (i < n && bytes[i] != '\n') ++i;
            continue;
        }
        std::size_t start = i;
        while (i < n && !std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
        std::string word = bytes.substr(start, i - start);
        // A name is a C text: a NUL byte ends it.
        if (std::size_t nul = word.find('\0'); nul != std::string::npos) word.resize(nul);
        if (word.empty()) continue;
        strlist_append(word, &g_list_file_names);
        strlist_append(word, &g_cmdline_files);
    }
    file.stream.reset();
    // Expand from a copy: scanning may read further list files.
    std::vector<std::string> listed(g_list_file_names.begin(), g_list_file_names.end());
    for (std::string& entry : listed) files_expand_argument(entry);
    strlist_free(&g_list_file_names);
    return true;
}

bool cmd_read_name_line(FILE* stream, std::string& line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(stream)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return false;
    str_trim_left(line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') {
        line.clear();
        return false;
    }
    return true;
}

void list_read_search_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line)) strlist_append(line, &g_search_names);
}

void list_read_dump_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line)) strlist_append(line, &g_dump_files);
}

void deflist_read_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line)) deflist_parse_assignment(line);
}

static bool alias_side_ok(const std::string& side)
{
    if (side.empty()) return false;
    for (unsigned char c : side)
        if (!std::isalnum(c) && c != '_' && c != ' ') return false;
    return true;
}

bool deflist_parse_assignment(std::string& text)
{
    strlist_append(text, &g_defines);
    str_trim_collapse(text);
    std::size_t eq = text.find('=');
    if (eq == std::string::npos) return true;
    std::string name = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    str_trim_collapse(name);
    str_trim_collapse(value);
    if (alias_side_ok(name) && alias_side_ok(value)) entity_define_alias(name, value);
    return true;
}

void cmd_print_cmdline()
{
    box_print_title(g_out_list, "COMMAND LINE (option -cmdline)", -1, 1, 2);
    for (const std::string& o : g_cmdline_options) fprintf_checked(g_out_list, "-%s\n", o.c_str());
    for (const std::string& f : g_cmdline_files) fprintf_checked(g_out_list, "%s\n", f.c_str());
    fputs_checked("\n", g_out_list);
}
