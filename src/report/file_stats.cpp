// File and directory statistics over the file registry: the processing summary, the FILE
// INFORMATION table, DIRECTORY INFORMATION and the scanned-file list.
#include "report/file_stats.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/increc.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"

namespace {

using u64 = unsigned long;  // the %lu of the printed formats (64 bits on Linux)

double ratio(double part, double whole) { return part / std::max(whole, 1.0); }

std::uint32_t code_bytes(const FileRecord* r) { return r->SIZE > r->CBYTES ? r->SIZE - r->CBYTES : 0; }

}  // namespace

bool stat_is_listed(const FileRecord* r)
{
    return (r->FLAG & (FILE_SCANNED | FILE_INCLUDED)) && r->dir != kUserDefinedName;
}

bool stat_is_source(const FileRecord* r) { return stat_is_listed(r) && (r->FLAG & FILE_SCANNED); }

ScannedSize stat_scanned_size(const FileRecord* r)
{
    ScannedSize s;
    if (!stat_is_source(r)) return s;
    s.bytes = r->SIZE;
    s.lines = r->LINES;
    for (const IncludeRef* i = r->includes; i; i = i->next) {
        std::uint64_t times = std::max<std::uint32_t>(i->count, 1);
        s.bytes += times * i->file->SIZE;
        s.lines += times * i->file->LINES;
    }
    return s;
}

void stat_compute_scanned_totals()
{
    g_total_bytes = 0;
    g_total_lines = 0;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        r->scanned_bytes = r->scanned_lines = 0;
        r->include_count = r->inclusion_sum = 0;
        if (r->CBYTES > r->SIZE) r->CBYTES = r->SIZE;
        if (r->LOC > r->LINES) r->LOC = r->LINES;
        if (!stat_is_listed(r)) continue;
        if (stat_is_source(r)) {
            ScannedSize s = stat_scanned_size(r);
            r->scanned_bytes = s.bytes;
            r->scanned_lines = s.lines;
            for (const IncludeRef* i = r->includes; i; i = i->next) {
                ++r->include_count;
                r->inclusion_sum += i->count;
            }
        }
        g_total_bytes += r->scanned_bytes;
        g_total_lines += r->scanned_lines;
    }
}

void stat_print_summary()
{
    std::uint32_t sources = 0;
    std::uint64_t size = 0, lines = 0;
    g_total_bytes = 0;
    g_total_lines = 0;
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        if (!stat_is_source(r)) continue;
        ++sources;
        size += r->SIZE;
        lines += r->LINES;
        ScannedSize s = stat_scanned_size(r);
        g_total_bytes += s.bytes;
        g_total_lines += s.lines;
    }
    msg_print_err("%u source file%s with %lu bytes and %lu lines processed", sources,
                  sources == 1 ? "" : "s", u64(size), u64(lines));
    if (g_total_bytes != size || g_total_lines != lines)
        msg_print_err(" (%lu bytes and %lu lines scanned)", u64(g_total_bytes), u64(g_total_lines));
    msg_print_err("\n");
}

namespace {

// The running sums of the FILE INFORMATION table.
struct FileTotals {
    std::uint64_t size = 0, cbytes = 0, lines = 0, code = 0, loc = 0;
    std::uint32_t cnt = 0, mcnt = 0, listed = 0, with_items = 0, pp_lines = 0, pp_cond = 0;
    std::uint32_t sources = 0, includes = 0;
    std::uint64_t source_size = 0, source_lines = 0, include_size = 0, include_lines = 0;
    std::uint32_t entries = 0, entries_min = UINT32_MAX, entries_max = 0;
    double code_ratio_sum = 0, code_ratio_min = 1.0, code_ratio_max = 0.0, loc_ratio_sum = 0;
};

std::uint32_t include_entries(const FileRecord* r, std::uint32_t* inclusions)
{
    std::uint32_t n = 0, sum = 0;
    for (const IncludeRef* i = r->includes; i; i = i->next) {
        ++n;
        sum += std::max<std::uint32_t>(i->count, 1);
    }
    *inclusions = sum;
    return n;
}

void list_row(FILE* out, int w, const char* name, u64 size, u64 sbytes, u64 lines, u64 slines,
              std::uint32_t cnt)
{
    fprintf_checked(out, "%-*.*s:%8lu/%8lu bytes,%7lu/%7lu lines,%4u", w, w, name, size, sbytes,
                    lines, slines, cnt);
}

}  // namespace

void stat_write_file_information(const char* noun, bool with_code_stats)
{
    FILE* out = g_out_list;
    int w = 12;
    for (const FileRecord* r = g_file_list; r; r = r->next)
        if (stat_is_source(r)) w = std::max(w, static_cast<int>(r->name.size()));

    FileTotals t;
    g_total_bytes = 0;
    g_total_lines = 0;
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        if (!stat_is_listed(r)) continue;
        if (t.listed == 0) {
            box_print_title(out, "FILE INFORMATION", -1, 1, 1);
            fprintf_checked(out,
                            "\n%-*.*s     SIZE/ SCANNED         LINES/SCANNED         ITEMS         "
                            "<PATH>   (CODE SIZE, CODE RATIO, LOC, LOC RATIO, PP-LINES, PP-LINES "
                            "RATIO, PP-COND, PP-COND RATIO)",
                            w, w, "FILE");
            msg_print("writing file information\n");
        }
        ++t.listed;
        const bool source = stat_is_source(r);
        const ScannedSize s = stat_scanned_size(r);
        fputs_checked("\n", out);
        list_row(out, w, r->name.c_str(), r->SIZE, s.bytes, r->LINES, s.lines, r->CNT);
        if (r->MCNT) fprintf_checked(out, " (+%u)", r->MCNT);
        fprintf_checked(out, " %s", noun);
        if (source) {
            std::uint32_t inclusions = 0;
            std::uint32_t n = include_entries(r, &inclusions);
            if (n) {
                fprintf_checked(out, " (* %u files included", n);
                if (n != inclusions) fprintf_checked(out, ", %u inclusions", inclusions);
                fputs_checked(" *)", out);
            }
            ++t.sources;
            t.source_size += r->SIZE;
            t.source_lines += r->LINES;
            t.entries += n;
            t.entries_min = std::min(t.entries_min, n);
            t.entries_max = std::max(t.entries_max, n);
        } else {
            fputs_checked(" (* included *)", out);
            ++t.includes;
            t.include_size += r->SIZE;
            t.include_lines += r->LINES;
        }
        fprintf_checked(out, " <%s>", r->dir.c_str());
        if (with_code_stats) {
            double code_ratio = 1.0 - ratio(r->CBYTES, r->SIZE);
            double loc_ratio = ratio(r->LOC, r->LINES);
            fprintf_checked(out, " (%lu, %.2f %%, %lu, %.2f %%", u64(code_bytes(r)),
                            code_ratio * 100, u64(r->LOC), loc_ratio * 100);
            fprintf_checked(out, ", %u, %.2f %%, %u, %.2f %%", r->PP_LINES,
                            ratio(r->PP_LINES * 100.0, r->LINES), r->PP_COND,
                            ratio(r->PP_COND * 100.0, r->LINES));
            fputs_checked(")", out);
            if (source) {
                t.code_ratio_sum += code_ratio;
                t.code_ratio_min = std::min(t.code_ratio_min, code_ratio);
                t.code_ratio_max = std::max(t.code_ratio_max, code_ratio);
            }
            t.code += code_bytes(r);
            t.loc += r->LOC;
            t.pp_lines += r->PP_LINES;
            t.pp_cond += r->PP_COND;
            t.loc_ratio_sum += loc_ratio;
        }
        t.size += r->SIZE;
        t.cbytes += r->CBYTES;
        t.lines += r->LINES;
        t.cnt += r->CNT;
        t.mcnt += r->MCNT;
        if (r->CNT) ++t.with_items;
        g_total_bytes += s.bytes;
        g_total_lines += s.lines;
    }
    if (t.listed == 0) return;

    fputs_checked("\n\n", out);
    list_row(out, w, "TOTAL", t.size, g_total_bytes, t.lines, g_total_lines, t.cnt);
    if (t.mcnt) fprintf_checked(out, " (+%u)", t.mcnt);
    fprintf_checked(out, " %s in %u of %u files\n\n", noun, t.with_items, t.listed);
    fprintf_checked(out, "source files:  %4u, %8lu bytes, %7lu lines\n", t.sources,
                    u64(t.source_size), u64(t.source_lines));
    fprintf_checked(out, "include files: %4u, %8lu bytes, %7lu lines\n", t.includes,
                    u64(t.include_size), u64(t.include_lines));
    fprintf_checked(out, "total number of %s defined: %u", noun, t.cnt + t.mcnt);
    if (t.mcnt) fprintf_checked(out, " (%u+%u)", t.cnt, t.mcnt);
    fputs_checked("\n", out);
    if (t.mcnt)
        fprintf_checked(out, "with %u multiple definitions of %u %s at %u (%u+%u) places\n", t.mcnt,
                        g_multi_defined_count, noun, t.mcnt + g_multi_defined_count,
                        g_multi_defined_count, t.mcnt);
    if (t.entries)
        fprintf_checked(out, "average number of included files for every source file: %.2f  [%u ... %u]\n",
                        static_cast<double>(t.entries) / t.sources, t.entries_min, t.entries_max);
    if (with_code_stats) {
        fprintf_checked(out, "program code: %lu bytes, program comment: %lu bytes\n",
                        u64(t.size - t.cbytes), u64(t.cbytes));
        fprintf_checked(out, "total average program code/filesize ratio %5.3f\n",
                        1.0 - ratio(static_cast<double>(t.cbytes), static_cast<double>(t.size)));
        fprintf_checked(out, "average scanned program code/filesize ratio %5.3f  [%5.3f ... %5.3f]\n",
                        ratio(t.code_ratio_sum, t.sources), t.code_ratio_min, t.code_ratio_max);
        fprintf_checked(out, "total LOC: %lu, average LOC ratio: %5.3f\n", u64(t.loc),
                        t.loc_ratio_sum / t.listed);
        fputs_checked("see exact file values above: ... (code bytes, code/filesize ratio)\n", out);
    }
    fputs_checked("\n", out);
}

void stat_collect_directories()
{
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        if (!stat_is_listed(r)) continue;
        DirStat* d = dirlist_lookup(r->dir);
        ++d->files;
        d->size += r->SIZE;
        d->scanned_size += r->scanned_bytes;
        d->lines += r->LINES;
        d->scanned_lines += r->scanned_lines;
        d->items += r->CNT;
        d->code_bytes += code_bytes(r);
        d->loc += r->LOC;
    }
    dirlist_sort();
}

void stat_write_directory_information(const char* noun)
{
    FILE* out = g_out_list;
    if (!g_dir_list) return;
    int w = 0;
    for (const DirStat* d = g_dir_list; d; d = d->next) w = std::max(w, static_cast<int>(d->name.size()));
    int l = static_cast<int>(std::string_view(noun).size());
    box_print_title(out, "DIRECTORY INFORMATION", -1, 1, 1);
    fprintf_checked(out,
                    "\n%-*.*s  FILES      SIZE/ SCANNED         LINES/SCANNED        %-*.*s       "
                    "CODE SIZE  CODE RATIO    LOC  LOC RATIO",
                    w, w, "DIRECTORY", l, l, "ITEMS");
    msg_print("writing directory information\n");
    for (const DirStat* d = g_dir_list; d; d = d->next) {
        fputs_checked("\n", out);
        fprintf_checked(out,
                        "%-*.*s:%6lu,%9lu/%8lu bytes,%7lu/%7lu lines,%5u %s,  %8lu,    %6.2f%%, "
                        "%5lu,   %6.2f%%",
                        w, w, d->name.c_str(), u64(d->files), u64(d->size), u64(d->scanned_size),
                        u64(d->lines), u64(d->scanned_lines), d->items, noun, u64(d->code_bytes),
                        ratio(d->code_bytes * 100.0, static_cast<double>(d->size)), u64(d->loc),
                        ratio(d->loc * 100.0, static_cast<double>(d->lines)));
    }
    fputs_checked("\n\n", out);
}

void write_scanned_file_list()
{
    std::string name = g_program_name + "FILES.LST";
    errno = 0;
    FILE* fp = std::fopen(name.c_str(), "w");
    if (!fp) {
        main_report_open_failure("error opening %s: %s", name);
        return;
    }
    msg_print("writing scanned file list %s\n", name.c_str());
    filereg_sort(!opt_on(opt_files_by_name));
    for (const FileRecord* r = g_file_list; r; r = r->next)
        fprintf_checked(fp, "%s%s\n", r->dir.c_str(), r->name.c_str());
    filereg_sort(false);
    fclose_checked(fp);
}
