// The RTF document both programs write as the topic source of a Windows Help file: header, topic
// heads and feet, tree margins, the context-id bases, the about topics and the help project.
// The navigation hotlinks and the file table are supplied by each program.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct EntityEntry;
struct FileRecord;

// The RTF stream; null when no RTF output is written (every write then does nothing).
extern FILE* g_out_rtf;
// Start value: no RTF file open.
void rtf_reset();

// The context-id bases (g_rtf_id_xref, g_rtf_id_files, g_rtf_id_stat, g_rtf_id_classes): K, 2K,
// 3K and 4K, with K = 1000 * (n / 1000 + 1) for n the larger of the entity count and the largest
// file id, so that no item or file id of one topic reaches the next base.
void rtf_set_context_ids();

// Opens g_rtf_file as g_out_rtf and prints ", RTF-output file %s"; on failure reports
// "\nerror opening RTF output file %s: %s" and returns false.
bool rtf_open_file();

void rtf_write_header();
void rtf_begin_calltree_topic();
void rtf_begin_file_topic();
void rtf_begin_xref_topic();
void rtf_begin_stat_topic();
void rtf_begin_classtree_topic();
void rtf_end_topic();
// "{\n\\par}{", the margin of the current tree levels, "}".
void rtf_write_tree_prefix();
// K{\footnote tag} for a name that begins with "class ", "struct ", "interface ", "union " or
// "enum "; nothing for any other name.
void rtf_write_type_keyword(const std::string& name);
// A directory as shown in a hotlink text, escaped for RTF (a network name's backslashes doubled).
std::string rtf_escape_path(std::string_view dir);
// The topic id of FILE's entry in the file table, for a hotlink; the file is noted as linked, so
// that the table holds it. The pseudo file of command-line names has no entry: its links go to
// the file table itself.
unsigned long rtf_link_file(FileRecord* file);
// The about and unresolved-item topics and the end of the document.
void rtf_write_about_topics(const char* program_name);
// The Windows Help project beside the RTF file, naming it as it is on disk.
void rtf_write_help_project();
// Its name: the RTF file's with the extension .HPJ.
std::string rtf_help_project_name();


// One navigation hotlink line: {\b\f1\fs20 {\uldb TEXT}{\v TARGET}\n\par}.
void rtf_write_nav_line(const char* text, const char* target);
// The head line of a file in the file table: its id, keyword and path.
void rtf_write_file_heading(const FileRecord* file);

// ---- supplied by each program ----
void rtf_write_nav_links();
void rtf_write_file_index(std::vector<EntityEntry*>& array);
