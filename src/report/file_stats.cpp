// File and directory statistics over the file registry: the processing summary, the FILE
// INFORMATION table, DIRECTORY INFORMATION and the scanned-file list.
#include "report/file_stats.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/increc.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/optbits.h"
#include "common/state.h"
#include "report/escape.h"
#include "report/html.h"
#include "report/rtf.h"

namespace {

using u64 = unsigned long;  // the %lu of the printed formats (64 bits on Linux)

// Walks the file registry and turns its records into sums, ratios and printed tables.
// stat_is_listed chooses the records that count, and stat_is_source narrows them to scanned
// sources. stat_compute_scanned_totals corrects the records and stores the scanned sizes that
// stat_collect_directories adds up, so it has to run first; stat_write_directory_information then
// prints the collected directories. The summary and the file table work out scanned sizes for
// themselves and reset g_total_bytes and g_total_lines before adding to them.
// write_scanned_file_list re-sorts the shared registry.
double ratio(double part, double whole) { return part / std::max(whole, 1.0); }

// The values are unsigned, so they are compared before subtracting: SIZE 100 with CBYTES 120 gives
// 0 and not a huge wrapped number.
std::uint32_t code_bytes(const FileRecord* r) { return r->SIZE > r->CBYTES ? r->SIZE - r->CBYTES : 0; }

}  // namespace

// A record that the statistics list: scanned as a source or included, not the pseudo file.
static bool stat_is_listed(const FileRecord* r)
{
    return (r->FLAG & (FILE_SCANNED | FILE_INCLUDED)) && r->dir != kUserDefinedName;
}

// A file that was both scanned and included counts as a source; the tables call a file included
// only when FILE_SCANNED is not set.
static bool stat_is_source(const FileRecord* r) { return stat_is_listed(r) && (r->FLAG & FILE_SCANNED); }

// The bytes and lines a source brought to the scanner, its includes as many times as they were
// included (nothing for an included file).
static ScannedSize stat_scanned_size(const FileRecord* r)
{
    ScannedSize s;
    if (!stat_is_source(r)) return s;
    s.bytes = r->SIZE;
    s.lines = r->LINES;
    // Only the source's own include list is walked, not the lists of the files in it. A source of
    // 1000 bytes that includes a 200-byte file three times gives 1000 + 3 * 200 = 1600 bytes.
    for (const IncludeRef* i = r->includes; i; i = i->next) {
        // A reference with count 0 is taken as one inclusion. The 64-bit type makes the products
        // below 64 bits wide too.
        std::uint64_t times = std::max<std::uint32_t>(i->count, 1);
        s.bytes += times * i->file->SIZE;
        s.lines += times * i->file->LINES;
    }
    return s;
}

// Starts each record and both totals from zero, so it can be run again without counting twice.
void stat_compute_scanned_totals()
{
    g_total_bytes = 0;
    g_total_lines = 0;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        r->scanned_bytes = r->scanned_lines = 0;
        r->include_count = r->inclusion_sum = 0;
        // The caps apply to every record, listed or not, so that later differences and ratios stay
        // in range: SIZE 500 with CBYTES 620 becomes CBYTES 500 and a code size of 0.
        if (r->CBYTES > r->SIZE) r->CBYTES = r->SIZE;
        if (r->LOC > r->LINES) r->LOC = r->LINES;
        // The fields were cleared above, so a record skipped here keeps no values from an earlier
        // run.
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
        // An included file adds zero; its bytes count through the include lists of the sources.
        g_total_bytes += r->scanned_bytes;
        g_total_lines += r->scanned_lines;
    }
}

// Calls stat_scanned_size itself, so it does not depend on the stored scanned fields and changes
// no record. It does replace the two global totals.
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
    // The scanned figures are printed only when includes added something. One source of 1000 bytes
    // with a 200-byte file included twice shows 1000 bytes processed and 1400 scanned.
    if (g_total_bytes != size || g_total_lines != lines)
        msg_print_err(" (%lu bytes and %lu lines scanned)", u64(g_total_bytes), u64(g_total_lines));
    msg_print_err("\n");
}

namespace {

// One row of the table: the file, its number in the table and the values its flavours show.
struct FileRow {
    const FileRecord* r = nullptr;
    std::uint32_t number = 0;
    bool source = false;
    ScannedSize s;
    std::uint32_t entries = 0, inclusions = 0;  // include entries and inclusions of a source
    // The code and LOC ratios are fractions, multiplied by 100 when a row is printed. The two PP
    // ratios are percentages already: 5 of 200 lines is stored as 2.5.
    double code_ratio = 0, loc_ratio = 0, pp_lines_ratio = 0, pp_cond_ratio = 0;
};

// The running sums of the FILE INFORMATION table.
struct FileTotals {
    std::uint64_t size = 0, cbytes = 0, lines = 0, code = 0, loc = 0;
    std::uint32_t cnt = 0, mcnt = 0, listed = 0, with_items = 0, pp_lines = 0, pp_cond = 0;
    std::uint32_t sources = 0, includes = 0;
    std::uint64_t source_size = 0, source_lines = 0, include_size = 0, include_lines = 0;
    // entries_min starts at the largest value so that the first source replaces it; it means
    // something only once a source was added.
    std::uint32_t entries = 0, entries_min = UINT32_MAX, entries_max = 0;
    // The code ratio lies between 0 and 1, so minimum and maximum start at the opposite ends and
    // the first source sets both.
    double code_ratio_sum = 0, code_ratio_min = 1.0, code_ratio_max = 0.0, loc_ratio_sum = 0;
    // Adds a row's values; the scanned sums go to g_total_bytes and g_total_lines.
    void add(const FileRow& row, bool with_code_stats);
};

// Returns the number of include references and stores the sum of their counts, taking 0 as 1 like
// stat_scanned_size. Counts of 1, 3 and 0 give 3 entries and 5 inclusions.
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

// w is both width and precision: a shorter name is padded and a longer one cut, so the columns
// stay in line.
void list_row(FILE* out, int w, const char* name, u64 size, u64 sbytes, u64 lines, u64 slines,
              std::uint32_t cnt)
{
    fprintf_checked(out, "%-*.*s:%8lu/%8lu bytes,%7lu/%7lu lines,%4u", w, w, name, size, sbytes,
                    lines, slines, cnt);
}

const char kHead[] = "<TH BGCOLOR=\"paleturquoise\">";
// The dot has the colour of its background, so the cell has content but looks blank.
const char kEmptyHead[] = "<TH BGCOLOR=\"paleturquoise\"><FONT COLOR=\"paleturquoise\">.</FONT></TH>";
// Stops inside the tag; the formats that use it go on with LEFT>, RIGHT> or CENTER>.
const char kCell[] = "<TD BGCOLOR=\"seashell\" ALIGN=";

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Leaves the table row open; the caller writes the closing tag.
void html_header_row(FILE* html, const char* noun, bool with_code_stats)
{
    fprintf_checked(html, "<TR>%s", kEmptyHead);
    // items must live as long as heads, which holds a pointer into its buffer.
    const std::string items = upper(noun);
    const char* heads[] = {"FILE", "FILE SIZE", "SCAN SIZE", "FILE LINES", "SCAN LINES", items.c_str(),
                           "INCLUDE FILES", "PATH"};
    for (const char* h : heads) fprintf_checked(html, "%s%s</TH>", kHead, html_escape(h).c_str());
    if (with_code_stats)
        for (const char* h : {"CODE SIZE", "CODE RATIO", "LOC", "LOC RATIO"}) fprintf_checked(html, "%s%s</TH>", kHead, h);
    for (const char* h : {"PP-LINES", "PP-LINES RATIO", "PP-COND", "PP-COND RATIO"})
        fprintf_checked(html, "%s%s</TH>", kHead, h);
}

// The three flavours of the table: the list file, the RTF statistics topic and the HTML
// statistics page; a flavour that is not written has a null stream.
struct Flavours {
    FILE* list;
    FILE* rtf;
    FILE* html;
    // The same text into the list file and the RTF topic.
    void both(const char* fmt, ...) const VW_PRINTF(2, 3);
};

void Flavours::both(const char* fmt, ...) const
{
    // The text is formatted once and written twice, because a va_list cannot be read again for the
    // second stream.
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    fputs_checked(text, list);
    fputs_checked(text, rtf);
}

void FileTotals::add(const FileRow& row, bool with_code_stats)
{
    const FileRecord* r = row.r;
    if (row.source) {
        ++sources;
        source_size += r->SIZE;
        source_lines += r->LINES;
        entries += row.entries;
        entries_min = std::min(entries_min, row.entries);
        entries_max = std::max(entries_max, row.entries);
    } else {
        ++includes;
        include_size += r->SIZE;
        include_lines += r->LINES;
    }
    // The code ratio sum, minimum and maximum take sources only, while the LOC ratio sum takes
    // each added row. The averages therefore divide the first by sources and the second by listed.
    if (with_code_stats) {
        if (row.source) {
            code_ratio_sum += row.code_ratio;
            code_ratio_min = std::min(code_ratio_min, row.code_ratio);
            code_ratio_max = std::max(code_ratio_max, row.code_ratio);
        }
        code += code_bytes(r);
        loc += r->LOC;
        pp_lines += r->PP_LINES;
        pp_cond += r->PP_COND;
        loc_ratio_sum += row.loc_ratio;
    }
    size += r->SIZE;
    cbytes += r->CBYTES;
    lines += r->LINES;
    cnt += r->CNT;
    mcnt += r->MCNT;
    // Only CNT decides, so a file with nothing but further definitions is not counted here.
    if (r->CNT) ++with_items;
    g_total_bytes += row.s.bytes;
    g_total_lines += row.s.lines;
}

// What the list file and the RTF topic show alike after the counts of a row: the further
// definitions, the noun and the includes of a source.
std::string counts_text(const FileRow& row, const char* noun)
{
    // For a source with MCNT 2, 3 include entries, 5 inclusions and the noun "functions" the
    // result is " (+2) functions (* 3 files included, 5 inclusions *)". The inclusions are left
    // out when they equal the entries, and a source without includes gets no remark.
    std::string t;
    if (row.r->MCNT) t += format(" (+%u)", row.r->MCNT);
    t += format(" %s", noun);
    if (!row.source)
        t += " (* included *)";
    else if (row.entries) {
        t += format(" (* %u files included", row.entries);
        if (row.entries != row.inclusions) t += format(", %u inclusions", row.inclusions);
        t += " *)";
    }
    return t;
}

// The code statistics of a row, for the list file and the RTF topic.
std::string code_stats_text(const FileRow& row)
{
    const FileRecord* r = row.r;
    return format(" (%lu, %.2f %%, %lu, %.2f %%", u64(code_bytes(r)), row.code_ratio * 100, u64(r->LOC),
                  row.loc_ratio * 100) +
           format(", %u, %.2f %%, %u, %.2f %%", r->PP_LINES, row.pp_lines_ratio, r->PP_COND,
                  row.pp_cond_ratio) +
           ")";
}

void write_list_row(FILE* out, int w, const FileRow& row, const char* noun, bool with_code_stats)
{
    const FileRecord* r = row.r;
    // The line end comes before the row, so the last row stays open until the caller writes the
    // line ends ahead of TOTAL.
    fputs_checked("\n", out);
    list_row(out, w, r->name.c_str(), r->SIZE, row.s.bytes, r->LINES, row.s.lines, r->CNT);
    fputs_checked(counts_text(row, noun), out);
    fprintf_checked(out, " <%s>", r->dir.c_str());
    if (with_code_stats) fputs_checked(code_stats_text(row), out);
}

void write_rtf_row(FILE* out, int w, const FileRow& row, const char* noun, bool with_code_stats)
{
    const FileRecord* r = row.r;
    // The padding is measured on the raw name, because the escapes added by rtf_escape are not
    // shown as such. With w 12, main.c gets 6 blanks; a name longer than w gets none and is not
    // cut.
    int p = std::max(0, w - static_cast<int>(r->name.size()));
    // The number goes into the hidden text after the underlined name, which makes it the target of
    // the jump. With a base of 5000, a file with items and id 7 leads to 5007, and a file without
    // items to 5000.
    unsigned long topic = static_cast<unsigned long>(g_rtf_id_files) + (r->CNT ? r->id : 0);
    fprintf_checked(out, "{\n\\par}{%-5u}{\\uldb ", row.number);
    fprintf_checked(out, "%s}{\\v %lu}{%-*.*s:%8lu/%8lu bytes,%7lu/%7lu lines,%4u", rtf_escape(r->name).c_str(),
                    topic, p, p, "", u64(r->SIZE), u64(row.s.bytes), u64(r->LINES), u64(row.s.lines), r->CNT);
    fputs_checked(counts_text(row, noun), out);
    fprintf_checked(out, " <%s>", rtf_escape_path(r->dir).c_str());
    if (with_code_stats) fputs_checked(code_stats_text(row), out);
    // Closes the group opened ahead of the size columns, which also holds the counts, the path and
    // the code statistics.
    fputs_checked("}", out);
}

void write_html_row(FILE* out, const FileRow& row, bool with_code_stats)
{
    const FileRecord* r = row.r;
    fputs_checked("<TR>", out);
    // The link around the row number is closed here, so html_source_anchor has to return an open
    // one. The directory and the name are joined without a separator.
    if (html_source_viewable(r))
        fprintf_checked(out, "<TD BGCOLOR=\"paleturquoise\">%s%u</A></TD>",
                        html_source_anchor(html_file_url(r->dir) + r->name, 0).c_str(), row.number);
    else
        fprintf_checked(out, "<TD BGCOLOR=\"paleturquoise\">%u</TD>", row.number);
    // The files page lists only files with items or linked from the tree; any other file links
    // to the top of the page, as its RTF topic id does.
    std::uint32_t anchor = (r->CNT || r->html_linked) ? r->id : 0;
    fprintf_checked(out, "%sLEFT><A HREF=\"%s#f%u\">%s</A></TD>", kCell, html_page_href(g_html_name_files).c_str(),
                    anchor, html_escape(r->name).c_str());
    for (std::uint64_t v : {std::uint64_t(r->SIZE), row.s.bytes, std::uint64_t(r->LINES), row.s.lines})
        fprintf_checked(out, "%sRIGHT>%lu</TD>", kCell, u64(v));
    fprintf_checked(out, "%sCENTER>%u", kCell, r->CNT);
    if (r->MCNT) fprintf_checked(out, " (+%u)", r->MCNT);
    fputs_checked("</TD>", out);
    // Each branch writes exactly one cell, so the path column that follows stays in its place.
    if (!row.source) {
        fprintf_checked(out, "%sCENTER>included</TD>", kCell);
    } else if (row.entries) {
        fprintf_checked(out, "%sCENTER>%u", kCell, row.entries);
        if (row.entries != row.inclusions) fprintf_checked(out, ", %u inclusions", row.inclusions);
        fputs_checked("</TD>", out);
    } else {
        fprintf_checked(out, "%sCENTER>0</TD>", kCell);
    }
    fprintf_checked(out, "%sLEFT>%s</TD>", kCell, html_escape(r->dir).c_str());
    if (with_code_stats) {
        // Rows of included files, whose code ratio FileTotals::add leaves out of the average, are
        // set in italics. Both formats take the same four arguments in the same order.
        const char* fmt = row.source ? "%sRIGHT>%lu</TD>%sCENTER>%.2f %%</TD>"
                                     : "%sRIGHT><I>%lu</I></TD>%sCENTER><I>%.2f %%</I></TD>";
        fprintf_checked(out, fmt, kCell, u64(code_bytes(r)), kCell, row.code_ratio * 100);
        fprintf_checked(out, "%sRIGHT>%lu</TD>%sCENTER>%.2f %%</TD>", kCell, u64(r->LOC), kCell,
                        row.loc_ratio * 100);
        fprintf_checked(out, "%sRIGHT>%u</TD>%sRIGHT>%.2f %%</TD>%sRIGHT>%u</TD>%sRIGHT>%.2f %%</TD>", kCell,
                        r->PP_LINES, kCell, row.pp_lines_ratio, kCell, r->PP_COND, kCell, row.pp_cond_ratio);
    }
    fputs_checked("</TR>\n", out);
}

}  // namespace

// Passes over the registry twice: first for the column width, then to write each listed file to
// the open flavours and add it to the totals. The closing lines are printed from those totals.
void stat_write_file_information(const char* noun, bool with_code_stats)
{
    const Flavours f{g_out_list, g_out_rtf, g_out_html_stat};
    int w = 12;
    // Only source names widen the column. An included file with a longer name is cut in the list
    // file but written in full in the RTF topic.
    for (const FileRecord* r = g_file_list; r; r = r->next)
        if (stat_is_source(r)) w = std::max(w, static_cast<int>(r->name.size()));
    static const char kHeader[] =
        "%-*.*s     SIZE/ SCANNED         LINES/SCANNED         ITEMS         <PATH>   (CODE SIZE, CODE "
        "RATIO, LOC, LOC RATIO, PP-LINES, PP-LINES RATIO, PP-COND, PP-COND RATIO)";

    // The RTF and HTML heads are written even if no file is listed, and their ends below match
    // that. The list file gets its title only with the first row.
    if (f.rtf) {
        rtf_begin_stat_topic();
        fputs_checked("{\\b      ", f.rtf);
        fprintf_checked(f.rtf, kHeader, w, w, "FILE");
        fputs_checked(" }", f.rtf);
    }
    if (f.html) {
        html_write_page_head(f.html, g_program_name + " (TM) HTML statistical information", g_html_name_stat);
        html_write_vsrc_script(f.html);
        fputs_checked("<H2>Statistical Information</H2>\n<HR>\n", f.html);
        html_write_goto_links(f.html);
        fputs_checked("<HR>\n<TABLE>\n", f.html);
        html_header_row(f.html, noun, with_code_stats);
        fputs_checked("</TR>\n", f.html);
    }

    FileTotals t;
    // FileTotals::add adds to these globals, so a sum left by an earlier step has to be cleared
    // first.
    g_total_bytes = 0;
    g_total_lines = 0;
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        if (!stat_is_listed(r)) continue;
        // listed is still 0 only at the first listed record, so the title is printed once, or not
        // at all when there is none.
        if (t.listed == 0) {
            box_print_title(f.list, "FILE INFORMATION", -1, 1, 1);
            fputs_checked("\n", f.list);
            fprintf_checked(f.list, kHeader, w, w, "FILE");
            msg_print("writing file information\n");
        }
        FileRow row;
        row.r = r;
        row.number = ++t.listed;
        row.source = stat_is_source(r);
        row.s = stat_scanned_size(r);
        if (row.source) row.entries = include_entries(r, &row.inclusions);
        // ratio divides by at least 1, so an empty file gives 1.0 - 0 / 1 = 1.0 and no division by
        // zero. A file of 400 bytes with CBYTES 100 gives 0.75.
        row.code_ratio = 1.0 - ratio(r->CBYTES, r->SIZE);
        row.loc_ratio = ratio(r->LOC, r->LINES);
        row.pp_lines_ratio = ratio(r->PP_LINES * 100.0, r->LINES);
        row.pp_cond_ratio = ratio(r->PP_COND * 100.0, r->LINES);

        if (f.list) write_list_row(f.list, w, row, noun, with_code_stats);
        if (f.rtf) write_rtf_row(f.rtf, w, row, noun, with_code_stats);
        if (f.html) write_html_row(f.html, row, with_code_stats);
        t.add(row, with_code_stats);
    }

    if (t.listed) {
        fputs_checked("\n\n", f.list);
        list_row(f.list, w, "TOTAL", t.size, g_total_bytes, t.lines, g_total_lines, t.cnt);
        // The bold group opened here stays open across the total line and is closed at the end of
        // this block.
        fputs_checked("{\n\\par}{\\b      ", f.rtf);
        list_row(f.rtf, w, "TOTAL", t.size, g_total_bytes, t.lines, g_total_lines, t.cnt);
        if (t.mcnt) f.both(" (+%u)", t.mcnt);
        // The list file needs line ends after this text and the RTF topic does not, so the two are
        // written separately.
        fprintf_checked(f.list, " %s in %u of %u files\n\n", noun, t.with_items, t.listed);
        fprintf_checked(f.rtf, " %s in %u of %u files", noun, t.with_items, t.listed);
        if (f.html) {
            fprintf_checked(f.html, "<TR>%s%sTOTAL</TH>", kEmptyHead, kHead);
            for (std::uint64_t v : {t.size, g_total_bytes, t.lines, g_total_lines})
                fprintf_checked(f.html, "<TH ALIGN=RIGHT BGCOLOR=\"paleturquoise\">%lu</TH>", u64(v));
            fprintf_checked(f.html, "%s%u", kHead, t.cnt);
            if (t.mcnt) fprintf_checked(f.html, " (+%u)", t.mcnt);
            fprintf_checked(f.html, " in %u of %u files</TH>\n", t.with_items, t.listed);
            // Fills the columns for include files and path, which have no sum.
            fprintf_checked(f.html, "%s%s", kEmptyHead, kEmptyHead);
            // Writes two cells: the sum, and a blank one below the ratio column beside it.
            auto sum_cell = [&](bool shown, std::uint64_t v) {
                if (shown) fprintf_checked(f.html, "<TH ALIGN=RIGHT BGCOLOR=\"paleturquoise\">%lu</TH>", u64(v));
                else fputs_checked(kEmptyHead, f.html);
                fputs_checked(kEmptyHead, f.html);
            };
            sum_cell(with_code_stats, t.code);
            sum_cell(with_code_stats, t.loc);
            sum_cell(true, t.pp_lines);
            sum_cell(true, t.pp_cond);
            fputs_checked("</TR>\n", f.html);
        }

        FILE* out = f.list;
        fprintf_checked(out, "source files:  %4u, %8lu bytes, %7lu lines\n", t.sources, u64(t.source_size),
                        u64(t.source_lines));
        fprintf_checked(out, "include files: %4u, %8lu bytes, %7lu lines\n", t.includes, u64(t.include_size),
                        u64(t.include_lines));
        // The total takes in the further definitions: 40 counted by CNT and 3 by MCNT print as 43
        // (40+3).
        fprintf_checked(out, "total number of %s defined: %u", noun, t.cnt + t.mcnt);
        if (t.mcnt) fprintf_checked(out, " (%u+%u)", t.cnt, t.mcnt);
        fputs_checked("\n", out);
        // Each multiply defined entity also has its first place, so the entity count is added: 3
        // further definitions of 2 entities lie at 5 (2+3) places.
        if (t.mcnt)
            fprintf_checked(out, "with %u multiple definitions of %u %s at %u (%u+%u) places\n", t.mcnt,
                            g_multi_defined_count, noun, t.mcnt + g_multi_defined_count, g_multi_defined_count,
                            t.mcnt);
        // entries can be above zero only if a source was listed, so sources is not zero in the
        // division and entries_min holds a real count.
        if (t.entries)
            fprintf_checked(out, "average number of included files for every source file: %.2f  [%u ... %u]\n",
                            static_cast<double>(t.entries) / t.sources, t.entries_min, t.entries_max);
        if (with_code_stats) {
            // The subtraction relies on CBYTES being no larger than SIZE in each record, which
            // stat_compute_scanned_totals sets up.
            fprintf_checked(out, "program code: %lu bytes, program comment: %lu bytes\n", u64(t.size - t.cbytes),
                            u64(t.cbytes));
            // This ratio is weighted by size, while the next one averages the ratios of the
            // sources. A source of 100 bytes, all code, and one of 300 bytes, all comment, give
            // 0.250 here and 0.500 there.
            fprintf_checked(out, "total average program code/filesize ratio %5.3f\n",
                            1.0 - ratio(static_cast<double>(t.cbytes), static_cast<double>(t.size)));
            // Without sources the average is 0 / 1 = 0, and the minimum is shown as 0.0 instead of
            // its starting value 1.0.
            fprintf_checked(out, "average scanned program code/filesize ratio %5.3f  [%5.3f ... %5.3f]\n",
                            ratio(t.code_ratio_sum, t.sources), t.sources ? t.code_ratio_min : 0.0,
                            t.code_ratio_max);
            fprintf_checked(out, "total LOC: %lu, average LOC ratio: %5.3f\n", u64(t.loc),
                            t.loc_ratio_sum / t.listed);
            fputs_checked("see exact file values above: ... (code bytes, code/filesize ratio)\n", out);
        }
        fputs_checked("\n", out);
        fputs_checked("}", f.rtf);
    }

    if (f.html) {
        fputs_checked("</TABLE>\n", f.html);
        html_write_page_tail(f.html);
    }
    if (f.rtf) {
        fputs_checked("{\n\\par}", f.rtf);
        rtf_end_topic();
    }
}

// Needs the scanned sizes stored by stat_compute_scanned_totals; before that the scanned columns
// have no valid values.
void stat_collect_directories()
{
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        if (!stat_is_listed(r)) continue;
        DirStat* d = dirlist_lookup(r->dir);
        // The values are added to what the directory's record already holds, so running this again
        // on a filled list would count the files twice.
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
    // With no directory collected nothing is written, not even the title.
    if (!g_dir_list) return;
    int w = 0;
    for (const DirStat* d = g_dir_list; d; d = d->next) w = std::max(w, static_cast<int>(d->name.size()));
    // The ITEMS heading is padded or cut to the length of the noun, since each row prints the noun
    // after its count. A noun of nine letters gets four blanks after ITEMS.
    int l = static_cast<int>(std::string_view(noun).size());
    box_print_title(out, "DIRECTORY INFORMATION", -1, 1, 1);
    fprintf_checked(out,
                    "\n%-*.*s  FILES      SIZE/ SCANNED         LINES/SCANNED        %-*.*s       "
                    "CODE SIZE  CODE RATIO    LOC  LOC RATIO",
                    w, w, "DIRECTORY", l, l, "ITEMS");
    msg_print("writing directory information\n");
    // The ratios come from the directory's sums, so large files weigh more: 300 code bytes of 400
    // print as 75.00%. ratio keeps a directory of empty files from dividing by zero.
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

std::string scanned_file_list_name() { return g_program_name + "FILES.LST"; }

void write_scanned_file_list()
{
    std::string name = scanned_file_list_name();
    // Cleared so that a value seen after a failed open is not left over from an earlier call.
    errno = 0;
    FILE* fp = outfile_open(name, "w");
    if (!fp) {
        main_report_open_failure("error opening %s: %s", name);
        return;
    }
    msg_print("writing scanned file list %s\n", name.c_str());
    // This reorders the shared registry itself, not a copy. A failed open returns before this
    // point and leaves the order alone.
    filereg_sort(!opt_on(opt_files_by_name));
    // Directory and name are written without a separator, so dir must bring its own trailing
    // slash.
    for (const FileRecord* r = g_file_list; r; r = r->next)
        fprintf_checked(fp, "%s%s\n", r->dir.c_str(), r->name.c_str());
    // Whatever the option chose, the registry is left in the order that false gives, for the code
    // that walks it afterwards.
    filereg_sort(false);
    outfile_close(fp);
}
