// Include files: the include directories, the search for #include operands, line-marker and
// browse-file names, each source's include tree and include list, and the -M / -filetree reports.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/filereg.h"

struct IncludeNode {
    IncludeNode* next = nullptr;        // next sibling
    IncludeNode* child = nullptr;       // first child
    IncludeNode* parent = nullptr;
    FileRecord* file = nullptr;
    std::uint32_t id = 0;               // 1, 2, 3, ... in order of entry; the root has 0
    IncludeNode* last_child = nullptr;  // last child, so that appending is cheap
};

struct IncludeRef {
    IncludeRef* next = nullptr;
    FileRecord* file = nullptr;
    std::uint32_t count = 0;            // how often the file was entered while its source was read
};

// The current node of the tree of the source being read, and the last id given in that tree.
extern IncludeNode* g_cur_tree_node;
extern std::uint32_t g_tree_node_count;
// Holds a copy of the top-level source's context while preprocessed text belongs to an include.
extern FileContext g_marker_context;

// ---- include directories (g_include_dirs of state.h) ----
// Append / insert at the front; null and empty texts are ignored; a '/' is added to a text that
// ends in neither '/' nor a backslash.
void incdir_append(const char* dir);
void incdir_prepend(const char* dir);

// ---- search ----
// NAME in: the operand as written; out: the path found. True when the file is to be scanned.
bool inc_find_include_file(std::string& name, bool quoted);
// True (with the level-1 warning) when PATH is the current file or an outer context's file.
bool inc_is_recursive(const std::string& path);
// Resolves the file name of a line marker in place; the name stays when nothing is found.
void inc_find_marker_file(std::string& name);
// Finds a file named in a browse-information file in the include directories: true with the
// absolute, true-cased path in NAME.
bool inc_find_browse_file(std::string& name);
// Every candidate path of an include search, in search order (what inc_find_include_file tests).
void inc_candidates(const std::string& name, bool quoted, std::vector<std::string>& out);

// ---- bookkeeping of the top-level source (g_main_record) ----
IncludeRef* inc_note_main_include(FileRecord* record);
bool inc_count_main_include(FileRecord* record);
// The entry of FILE in OWNER's include list, appended with count 0 when missing. Every change to
// an includes list goes through here (the lists keep a look-up index beside them).
IncludeRef* inc_list_add(FileRecord* owner, FileRecord* file);
IncludeNode* inctree_push(FileRecord* record);
void inctree_pop();
IncludeNode* inctree_find_by_id(IncludeNode* first, std::uint32_t id);
bool inctree_contains_file(IncludeNode* first, const FileRecord* record);
// Appends a new last child to PARENT (the database reader rebuilds trees with it).
IncludeNode* inctree_add_child(IncludeNode* parent, FileRecord* file, std::uint32_t id);
// A new root node for a record (file = the record, id 0).
IncludeNode* inctree_new_root(FileRecord* record);
// Frees a sibling list with all its subtrees.
void tree_free(IncludeNode* first);
// Frees an include list.
void inc_list_free(IncludeRef* first);

// ---- line markers, completion, reports ----
// After the '#' of a line marker with the next token read: 1, or -1 at the end of input.
int inc_line_marker();
void inc_build_dependency_lists();
void rep_include_dependencies();
void rep_include_tree();
