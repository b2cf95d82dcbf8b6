// The shared frames of the metric-limit files, the call reference and cross link lists and the
// TAGS files of both programs.
#include "report/limit_lists.h"
#include "report/limit_lists_internal.h"

#include <algorithm>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/state.h"
#include "platform/fs.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "report/graph_export.h"

namespace {

// Widens the 32-bit counts to the argument type that the %lu conversions below need; passed
// through unchanged they would not match the format where unsigned long is 64 bits wide.
unsigned long ul(std::uint32_t v) { return v; }

std::string path_of(const FileRecord* f) { return f->dir + f->name; }

// One file section: every record of the registry that LOOK accepts is offered to TEST, which
// returns the violation line or an empty text.
template <class Look, class Test>
void file_section(FILE* out, const FileLimits& limits, const std::string& heading, Look look, Test test)
{
    LimitSection section(out, heading);
    // Without this the heading waits for the first record that LOOK accepts, so a section with no
    // such record would show its closing text alone.
    if (limits.heading_always) section.head();
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        if (!look(r)) continue;
        // Runs for each accepted record, whether or not it violates the limit;
        // LimitSection::head() ignores the repeats.
        section.head();
        std::string line = test(r);
        if (!line.empty()) section.violation(line);
    }
    section.end("files");
}

}  // namespace

std::string limits_file_name() { return g_program_name + "LIMIT.LST"; }

// Null when the file cannot be opened, and then nothing is announced. The stream is left open for
// the caller to write the sections and close.
FILE* limits_open(const std::string& name)
{
    FILE* out = export_open(name);
    if (out) msg_print("writing metrics limits file %s\n", name.c_str());
    return out;
}

void LimitSection::head()
{
    if (headed_) return;
    headed_ = true;
    box_print_title(out_, heading_, -1, 0, 2);
}

// Puts the heading out first if it is still due, so a violation line cannot stand above it, and
// notes the violation so that end() leaves out its "within given limit" line.
void LimitSection::violation(const std::string& line)
{
    head();
    violated_ = true;
    fputs_checked(line, out_);
}

// E must have a definition, which is read without a test; the definition may lack a file, and its
// path is then left empty. With suffix "()", count 12 and what "calls" a line reads: foo() : 12
// calls, <src/a.c, 40>.
void LimitSection::item(const EntityEntry* e, const char* suffix, std::uint32_t count, const char* what)
{
    const FileRecord* f = e->def->file;
    violation(format("%s%s : %u %s, <%s%s, %u>\n", e->name.c_str(), suffix, count, what, f ? f->dir.c_str() : "",
                     f ? f->name.c_str() : "", e->def->line));
}

void LimitSection::end(const char* what)
{
    if (!violated_) fprintf_checked(out_, "All %s within given limit!\n", what);
    fputs_checked("\n\n", out_);
}

// Sorts ARRAY in place by name once the file is open, so item sections that the caller derives
// from it come in name order. On null the array is left as it was.
FILE* limits_open_with_file_sections(std::vector<EntityEntry*>& array, const FileLimits& limits)
{
    FILE* out = limits_open(limits_file_name());
    if (!out) return nullptr;
    entity_sort(array, cmp_entry_by_name);
    limits_write_file_sections(out, limits);
    return out;
}

// A limit of kLimitUnset drops its whole section. A value equal to its limit passes: with a limit
// of 500 lines, a file of 500 is accepted and one of 501 is listed.
void limits_write_file_sections(FILE* out, const FileLimits& l)
{
    auto every = [](const FileRecord*) { return true; };
    auto count_test = [](std::uint32_t limit, std::uint32_t FileRecord::*field, const char* fmt) {
        // Captures by copy, because limit, field and fmt are parameters of the outer lambda and
        // are gone by the time file_section calls the test.
        return [=](const FileRecord* r) {
            return r->*field > limit ? format(fmt, r->dir.c_str(), r->name.c_str(), ul(r->*field)) : std::string();
        };
    };
    if (l.bytes != kLimitUnset)
        file_section(out, l, format("METRIC: BYTES PER FILE (limit: <= %lu)", ul(l.bytes)), every,
                     count_test(l.bytes, &FileRecord::SIZE, "%s%s : %lu bytes\n"));
    if (l.lines != kLimitUnset)
        file_section(out, l, format("METRIC: LINES PER FILE (limit: <= %lu)", ul(l.lines)), every,
                     count_test(l.lines, &FileRecord::LINES, "%s%s : %lu lines\n"));
    if (l.loc != kLimitUnset)
        file_section(out, l, format("METRIC: LOC (LINES OF CODE) PER FILE (limit: <= %lu)", ul(l.loc)), every,
                     count_test(l.loc, &FileRecord::LOC, "%s%s : %lu LOC\n"));
    if (l.items != kLimitUnset)
        file_section(out, l, format("METRIC: %s PER FILE (limit: <= %lu)", l.items_heading, ul(l.items)), every,
                     [&](const FileRecord* r) {
                         return r->CNT > l.items ? format("%s%s : %lu %s\n", r->dir.c_str(), r->name.c_str(),
                                                          ul(r->CNT), l.items_noun)
                                                 : std::string();
                     });
    if (l.comment_percent != kLimitUnset)
        file_section(
            out, l, format("METRIC: COMMENT PORTION PER FILE (limit: >= %lu%%)", ul(l.comment_percent)),
            [&](const FileRecord* r) { return !l.sources_only_for_comments || (r->FLAG & FILE_SCANNED); },
            [&](const FileRecord* r) {
                // An empty file has no comment portion; it is passed over, which also avoids the
                // division by zero.
                if (r->SIZE == 0) return std::string();
                // The 100.0 makes this a floating-point division: 150 comment bytes in a file of
                // 1000 give 15.00%, which is listed under a limit of 20. Here the limit is a
                // minimum, so the comparison runs the other way from the sections above.
                double percent = r->CBYTES * 100.0 / r->SIZE;
                return percent < l.comment_percent
                           ? format("%s%s : %.2f%%\n", r->dir.c_str(), r->name.c_str(), percent)
                           : std::string();
            });
}

// Numbers the registry's records from 0 in list order, for lookup in both directions. It is a
// snapshot: a record registered later has no position in it.
FileOrder::FileOrder()
{
    for (FileRecord* r = g_file_list; r; r = r->next) {
        // The size before push_back is the index that the record is about to get.
        pos_.emplace(r, static_cast<std::uint32_t>(files_.size()));
        files_.push_back(r);
    }
}

// Gives npos for a null pointer or a record outside the snapshot; callers must test for it before
// using the result as an index.
std::uint32_t FileOrder::pos(const FileRecord* f) const
{
    auto it = pos_.find(f);
    return it == pos_.end() ? npos : it->second;
}

void reflist_write_places(FILE* out, std::vector<RefPlace>& places, const FileOrder& files)
{
    // Brings the places of one file together, in registry order. The sort is stable, so lines
    // within a file keep the order they were collected in: (2,10), (0,5), (2,7) print as 5 under
    // file 0, then 10 7 under file 2.
    std::stable_sort(places.begin(), places.end(),
                     [](const RefPlace& a, const RefPlace& b) { return a.file < b.file; });
    std::size_t column = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i == 0 || places[i].file != places[i - 1].file) {
            column = static_cast<std::size_t>(fprintf_checked(out, "\n      [%u]:", files.at(places[i].file)->id));
        } else if (column > 77) {
            column = static_cast<std::size_t>(fprintf_checked(out, "\n          "));
        }
        column += static_cast<std::size_t>(fprintf_checked(out, " %u", places[i].line));
    }
}

// "FILE INDEX LIST\n", "%4u %s%s\n" for every record of the registry, "\n".
static void reflist_write_file_index(FILE* out)
{
    fputs_checked("FILE INDEX LIST\n", out);
    for (const FileRecord* r = g_file_list; r; r = r->next)
        fprintf_checked(out, "%4u %s%s\n", r->id, r->dir.c_str(), r->name.c_str());
    fputs_checked("\n", out);
}

// Keeps one entry per definition, the first in array order, using the definitions' mark as a
// visited flag. The marks are cleared beforehand, against leftovers, and again afterwards, so
// callers find them unset.
std::vector<EntityEntry*> limits_first_elements(std::vector<EntityEntry*>& array)
{
    std::vector<EntityEntry*> out;
    reset_visit_flags();
    for (EntityEntry* e : array)
        if (e->def && !e->def->mark) {
            e->def->mark = 1;
            out.push_back(e);
        }
    reset_visit_flags();
    return out;
}

void reflist_write_call_reference_list(std::vector<EntityEntry*>& array, const char* title,
                                       const char* announce, const char* suffix)
{
    entity_sort(array, cmp_entry_by_name);
    FileOrder files;
    // The places of the uses of every listed item: for each numbered definition lying in a
    // file of the registry (in name order), each of its uses by the item it uses.
    std::unordered_map<const EntityDef*, std::vector<RefPlace>> places;
    // Going through each definition once matters here; entries that share a definition would
    // otherwise add its uses again.
    for (EntityEntry* e : limits_first_elements(array)) {
        const EntityDef* d = e->def;
        std::uint32_t f = files.pos(d->file);
        if (!d->item_number || f == FileOrder::npos) continue;
        for (const UseNode* u = d->uses; u; u = u->next)
            if (u->target && u->target->def && u->target->def->item_number)
                places[u->target->def].push_back(RefPlace{f, u->line});
    }

    FILE* out = g_out_list;
    bool first = true;
    // From here on a mark means that the definition's places have already been printed.
    reset_visit_flags();
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        EntityDef* d = e->def;
        if (!d || !d->item_number) continue;
        // The title waits for the first numbered item; when there is none, the list consists of
        // the file index alone.
        if (first) {
            box_print_title(out, title, -1, 1, 2);
            msg_print("%s", announce);
            first = false;
        }
        // Another entry for a definition already printed refers to its item number instead of
        // repeating the places.
        if (d->mark) {
            fprintf_checked(out, "%s%s", e->name.c_str(), suffix);
            fprintf_checked(out, g_relations_shown_fmt, d->item_number);
        } else {
            d->mark = 1;
            fprintf_checked(out, "%s%s  (%u) [%u]: %u", e->name.c_str(), suffix, d->item_number,
                            d->file ? d->file->id : 0, d->line);
            auto it = places.find(d);
            if (it != places.end()) reflist_write_places(out, it->second, files);
        }
        fputs_checked("\n\n", out);
    }
    // Resolves the file numbers that stand in brackets in the list above.
    reflist_write_file_index(out);
}

void FileLinks::add(std::uint32_t file, std::uint32_t other)
{
    if (file != other) pairs_.emplace_back(file, other);
}

// Must run after the last add() and before of(), whose binary search needs sorted pairs. It also
// merges repeated links between the same two files.
void FileLinks::finish()
{
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

std::vector<std::uint32_t> FileLinks::of(std::uint32_t file) const
{
    std::vector<std::uint32_t> out;
    // 0 is the smallest possible partner, so the search lands on the first pair of FILE. With
    // (1,0), (1,4), (2,3), asking for 1 yields 0 and 4, and the loop stops at 2.
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(file, std::uint32_t{0}));
    for (; it != pairs_.end() && it->first == file; ++it) out.push_back(it->second);
    return out;
}

// Both link sets must hold positions from this same FILES, since their numbers are used to index
// it.
void xref_write_list(const FileOrder& files, const FileLinks& referencing, const FileLinks& referenced,
                     const CrossLinkTexts& texts)
{
    FILE* out = g_out_list;
    bool first = true;
    auto write_files = [&](const std::vector<std::uint32_t>& others, const char* none) {
        for (std::uint32_t g : others) fprintf_checked(out, "      %s\n", path_of(files.at(g)).c_str());
        if (others.empty()) fputs_checked(none, out);
    };
    for (std::uint32_t f = 0; f < files.size(); ++f) {
        term_drop_pending_key();
        const FileRecord* r = files.at(f);
        // Such a file gets no block of its own but can still appear in the blocks of others.
        if (r->CNT == 0) continue;
        if (first) {
            box_print_title(out, "SOURCE FILE CROSS LINK LIST (option -y)", -1, 1, 2);
            msg_print("writing source file cross link list (option -y)\n");
            first = false;
        }
        write_files(referencing.of(f), texts.none_referencing);
        fprintf_checked(out, "%s\n", path_of(r).c_str());
        write_files(referenced.of(f), texts.none_referenced);
        fputs_checked("\n", out);
    }
}

// Remembers the result per record, so the file system is asked once for each file. If the lookup
// fails, the path stays as registered.
const std::string& DiskPaths::of(const FileRecord* f)
{
    auto it = paths_.find(f);
    if (it != paths_.end()) return it->second;
    std::string path = path_of(f), on_disk;
    if (fs_resolve_case(path, on_disk)) path = std::move(on_disk);
    return paths_.emplace(f, std::move(path)).first->second;
}

// Tab separates the fields of a tag line and a line break ends it, so neither may occur inside a
// field. The backslash is doubled to keep a real one apart from an escape: C:\src becomes C:\\src.
std::string tags_escape(const std::string& text)
{
    if (text.find_first_of("\\\t\n\r") == std::string::npos) return text;
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Reorders TAGS in place; equal tags keep the order they came in.
void tags_write_file(const std::string& name, std::vector<TagLine>& tags)
{
    FILE* out = export_open(name);
    if (!out) return;
    msg_print("writing TAGS file %s\n", name.c_str());
    // Editors find a tag by binary search over the byte order of the tags.
    std::stable_sort(tags.begin(), tags.end(), [](const TagLine& a, const TagLine& b) { return a.tag < b.tag; });
    DiskPaths paths;
    std::string line;
    for (const TagLine& t : tags) {
        line = tags_escape(t.tag);
        line += '\t';
        line += tags_escape(paths.of(t.file));
        line += '\t';
        line += std::to_string(t.line);
        line += '\n';
        fputs_checked(line, out);
    }
    outfile_close(out);
}
