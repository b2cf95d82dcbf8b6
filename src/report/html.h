// The HTML page set that both programs write: page names and streams, the frame every page shares
// (head, tail, letter bar, source-view script, tree margins), the calltree page frame and the
// names and index pages. The hooks at the end are supplied by each program.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "report/file_groups.h"

struct EntityEntry;
struct FileRecord;

// Page file names, made by html_build_file_names; a program without a page keeps its name empty.
extern std::string g_html_name_main, g_html_name_names, g_html_name_files, g_html_name_xref,
    g_html_name_stat, g_html_name_class, g_html_name_oom;
// Open page streams; null for a page that is not written (every write to it does nothing).
extern FILE *g_out_html_tree, *g_out_html_names, *g_out_html_files, *g_out_html_xref,
    *g_out_html_stat, *g_out_html_classes, *g_out_html_oom;

// Lower-cases g_html_prefix in place and returns prefix + FIXED, lower-cased.
std::string html_page_name(const char* fixed);
// The path of a page in the -HTML directory (simplified).
std::string html_page_path(const std::string& name);
// The index frame's page (prefix + "index.htm").
std::string html_index_page_name();
// Opens a page in the -HTML directory (simplified path); null when it cannot be opened.
FILE* html_open_file(const std::string& name, const char* mode);
// After a failed html_open_file: probes the path that was tried for the reason and prints FMT
// with the page name and the system's error text ("\nerror opening ... %s: %s").
void html_report_open_failure(const char* fmt, const std::string& name);

// The seven page streams and names, for start-up and clean-up.
std::array<FILE**, 7> html_streams();
std::array<std::string*, 7> html_names();
// Start values: no page open, no page name made.
void html_reset();

// One page of the set that main opens before the report driver.
struct HtmlPage {
    FILE** stream;
    const std::string* name;
};
// Opens the pages in order. When one fails: reports "\nerror opening HTML output file %s: %s",
// closes the pages opened before it and returns false. Else prints ", HTML-output files".
bool html_open_page_set(const std::vector<HtmlPage>& pages);
// Closes every page stream still open (each becomes null).
void html_close_page_set();

// ---- the shared frame ----
void html_write_doc_comment(FILE* stream, const std::string& page);
void html_write_page_head(FILE* stream, const std::string& title, const std::string& page);
void html_write_page_tail(FILE* stream);
void html_write_letter_bar(FILE* stream, const char* word);
void html_write_vsrc_script(FILE* stream);
// "\n" and the tree margin of the current levels, drawn with '|'.
void report_write_tree_prefix(FILE* stream);
// The margin alone: for levels 0 to g_tree_level, blanks up to the level's column and, except for
// the last level, '|' when the level continues, else a blank; folded as the list file's margins.
void report_append_tree_margin(std::string& out);
// The current local time (the run keeps the zone at GMT0), for the dates of pages and topics.
std::tm report_local_now();

// "//dir" for a network name (\\server\share), "//" + dir for an absolute Linux directory, else
// "///dir": the directory part of a file: URL, not yet percent-encoded.
std::string html_file_url(std::string_view dir);
// A page name as the value of an HREF (percent-encoded, then HTML-escaped).
std::string html_page_href(std::string_view page);
// The opening tag of a source-view link: <A HREF="" onClick="vsrc('file:URL',LINE); return false">.
std::string html_source_anchor(std::string_view url, std::uint32_t line);
// False for a file that a line marker names but that was found under no name tried: the pages
// link no source view for it.
bool html_source_viewable(const FileRecord* file);
// <A HREF="" onClick="vsrc('file:...',view line); return false">line</A> for a place in FILE;
// the line alone when FILE is not there to be viewed.
void html_write_source_link(FILE* stream, const FileRecord* file, std::uint32_t line);

// ---- list pages (sections as in report/file_groups.h) ----
// The header of a section on a list page ("<HR>\n<TABLE ...>...</TABLE>\n<PRE>\n") and its end.
void html_write_section_head(FILE* stream, int section);
void html_write_section_tail(FILE* stream);

// "Go to <A HREF="page#INDEX">what</A>" with "<BR>" unless LAST, and "\n".
void html_write_goto_line(FILE* stream, const std::string& page, const char* what, bool last);
// The heading of a file on the files page: its anchor, path and view-source link.
void html_write_file_heading(FILE* stream, const FileRecord* file);

// ---- pages ----
void html_begin_calltree_page();
void html_end_calltree_page();
void html_write_names_page(std::vector<EntityEntry*>& array);
void html_write_index_frame(std::vector<EntityEntry*>& array);

// ---- supplied by each program ----
// The seven (VEK) or five (WUF) page names.
void html_build_file_names();
// One line of the names page for ENTRY, into g_out_html_names.
void html_write_name_entry(EntityEntry* entry);
// The "Go to" lines of the program's pages.
void html_write_goto_links(FILE* stream);
// The files page and one file's entry.
void html_write_files_page(std::vector<EntityEntry*>& array);
// The body of either program's files page: the files LISTED accepts, by section, each with the
// program's file entry (the array must be in name order).
// Every file that the names and cross-reference pages link to (the place of a numbered entity)
// is listed, besides the files LISTED accepts.
void html_write_files_page_of(std::vector<EntityEntry*>& array, bool (*listed)(const FileRecord*));
// The anchor of FILE's section, for a link to the files page; the file is noted as linked, so
// that the files page lists it. The pseudo file of command-line names has no section: its
// links go to the top of the page (f0).
std::uint32_t html_link_file(FileRecord* file);
// ENTRIES: the entries of the sorted array whose definition lies in FILE, in array order.
void html_write_file_entry(const std::vector<EntityEntry*>& entries, FileRecord* file);
