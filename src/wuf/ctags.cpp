// The CTAGS file of -CTAGS: one "name<TAB>file<TAB>/pattern/" line per defined function, in byte
// order of the names, the pattern being the text of the tag's line read back from the file it
// names (its line number where that file cannot be read). Each source is read once and the
// patterns of all its functions are cut from that copy; the file is named in its on-disk
// spelling so that an editor opens it on a file system that tells case apart.
#include "wuf/ctags.h"
#include "wuf/ctags_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/filereg.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/strtab.h"
#include "platform/fs.h"
#include "wuf/func_table.h"
#include "wuf/wuf_levels.h"
#include "wuf/wuf_state.h"

namespace {

constexpr std::size_t kBackBytes = 100;
constexpr std::size_t kMaxBytes = 1000;

// A file named by a line marker is read only when it is a regular file, up to the size it had
// when it was opened.
bool read_whole(const std::string& path, std::string& out)
{
    std::uint64_t size = 0;
    FILE* f = fs_fopen_input(path, &size);
    if (!f) return false;
    out.clear();
    bool ok = fs_read_at_most(f, size, out);
    std::fclose(f);
    return ok;
}

bool is_break(char c) { return c == '\n' || c == '\r'; }

// The offsets at which the lines of TEXT begin.
std::vector<std::size_t> line_starts(std::string_view text)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    return starts;
}

// Where the pattern of a definition begins: its name's position, when that lies on the
// definition's physical line; else the start of that line (a place whose name position is not
// known, such as an assembler procedure's), so that the pattern always finds the definition.
std::size_t pattern_offset(const FunctionDef* d, const std::vector<std::size_t>& starts, std::size_t size)
{
    std::size_t off = d->name_offset;
    const std::uint32_t line = d->abs_line;
    if (line == 0 || line > starts.size()) return off;
    const std::size_t at = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), off) - starts.begin());
    return off < size && at == line ? off : starts[line - 1];
}

}  // namespace

// The search pattern of a name at byte OFFSET of TEXT: from the start of its line (or from at
// most 100 bytes before it) up to the end of the line, at most 1000 bytes in all; "/^" when the
// line's start was reached, "$/" when its end was.
std::string ctags_pattern(std::string_view text, std::size_t offset)
{
    std::size_t back = offset < kBackBytes ? offset : kBackBytes;
    std::size_t begin = offset - back;
    if (begin > text.size()) begin = text.size();
    std::size_t end = begin + back < text.size() ? begin + back : text.size();
    while (end < text.size() && end - begin < kMaxBytes) {
        if (is_break(text[end++])) break;
    }
    std::string_view line = text.substr(begin, end - begin);
    bool line_end = false;
    if (!line.empty() && is_break(line.back())) {
        line.remove_suffix(1);
        line_end = true;
    }
    std::size_t before = back < line.size() ? back : line.size();
    bool line_start = offset == 0;
    for (std::size_t i = before; i-- > 0;)
        if (is_break(line[i])) {
            line.remove_prefix(i + 1);
            line_start = true;
            break;
        }

    std::string out = line_start ? "/^" : "/";
    for (char c : line) {
        if (c == '\\' || c == '^' || c == '/') out += '\\';
        out += c;
    }
    out += line_end ? "$/" : "/";
    return out;
}

bool tag_spot(const EntityEntry* e, TagSpot* s)
{
    const FunctionDef* d = fdef(e);
    if (!d || !d->file || d->file->dir == g_user_defined_name || e->name == g_possible_error_name ||
        !(d->kind & FK_DEFINED))
        return false;
    // A #defined name is where it is written; its definition is another name's.
    if (func_link_place(e, &s->file, &s->line) && s->file && s->file->dir != g_user_defined_name) {
        s->by_line = true;
        return true;
    }
    s->file = d->file;
    s->line = d->line;
    // After a #line naming another file the name's position is one of the text being read.
    s->by_line = d->place_elsewhere != 0;
    return true;
}

void rpt_write_ctags(std::vector<EntityEntry*>& array)
{
    errno = 0;
    FILE* tags = outfile_open(g_ctags_file, "wb");
    if (!tags) {
        main_report_open_failure("error opening %s: %s", g_ctags_file);
        return;
    }
    msg_print("writing CTAGS file %s\n", g_ctags_file.c_str());
    entity_sort(array, cmp_entry_by_name);
    clear_marks(array);

    // The lines of every tagged function, cut from one reading of each source.
    std::vector<TagSpot> spots(array.size());
    std::unordered_map<const FileRecord*, std::vector<std::uint32_t>> by_file;
    for (std::uint32_t i = 0; i < array.size(); ++i) {
        if (tag_spot(array[i], &spots[i]))
            by_file[spots[i].file].push_back(i);
    }
    std::vector<std::string> lines(array.size());
    std::vector<std::uint8_t> have(array.size(), 0);
    std::string text;
    for (const auto& [file, entries] : by_file) {
        std::string path = file->dir + file->name, on_disk;
        if (fs_resolve_case(path, on_disk)) path = on_disk;
        // A file that cannot be read back gives the line-number form, as the TAGS file does.
        const bool readable = read_whole(path, text);
        const std::vector<std::size_t> starts = readable ? line_starts(text) : std::vector<std::size_t>();
        for (std::uint32_t i : entries) {
            const TagSpot& s = spots[i];
            std::string where;
            if (!readable || (s.by_line && (s.line == 0 || s.line > starts.size())))
                where = std::to_string(s.line);
            else if (s.by_line)
                where = ctags_pattern(text, starts[s.line - 1]);
            else
                where = ctags_pattern(text, pattern_offset(fdef(array[i]), starts, text.size()));
            lines[i] = array[i]->name + '\t' + path + '\t' + where + '\n';
            have[i] = 1;
        }
    }
    // Editors find a tag by binary search over the byte order of the names, so the lines go out
    // in that order; names that compare equal keep their name order.
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < array.size(); ++i)
        if (have[i]) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return array[a]->name < array[b]->name; });
    for (std::uint32_t i : order) fputs_checked(lines[i], tags);
    outfile_close(tags);
}
