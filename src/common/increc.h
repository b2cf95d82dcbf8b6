// Include records of the file registry: the include directories, each file's include list with
// inclusion counts and its include tree (the search and the line markers use the scanner and sit
// in input/include.h).
#pragma once
#include <cstdint>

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
// Start values of the two above: no current node, none made (the trees belong to the records).
void inctree_reset();

// ---- include directories (g_include_dirs of state.h) ----
// Append / insert at the front; null and empty texts are ignored; a '/' is added to a text that
// ends in neither '/' nor a backslash.
void incdir_append(const char* dir);
void incdir_prepend(const char* dir);

// ---- bookkeeping of the top-level source (g_main_record) ----
IncludeRef* inc_note_main_include(FileRecord* record);
bool inc_count_main_include(FileRecord* record);
// An inclusion whose text is not read again (read before for this source, or an include-once
// file the preprocessor left out): it is counted and gets its node, without children.
void inc_count_unread_include(FileRecord* record);
IncludeNode* inctree_push(FileRecord* record);
void inctree_pop();
// Appends a new last child to PARENT (the database reader rebuilds trees with it).
IncludeNode* inctree_add_child(IncludeNode* parent, FileRecord* file, std::uint32_t id);
// A new root node for a record (file = the record, id 0).
IncludeNode* inctree_new_root(FileRecord* record);
// Frees a sibling list with all its subtrees.
void tree_free(IncludeNode* first);
// Frees an include list.
void inc_list_free(IncludeRef* first);

// Completion after the last source: prunes each include list to the files of its tree, then lists
// every file's direct includes.
void inc_build_dependency_lists();
