// Include records of the file registry: the include directories, each file's include list with
// inclusion counts and its include tree. The search and the line markers are in input/include.h.
#include "common/increc.h"
#include "common/increc_internal.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/state.h"

IncludeNode* g_cur_tree_node = nullptr;
std::uint32_t g_tree_node_count = 0;

void inctree_reset()
{
    g_cur_tree_node = nullptr;
    g_tree_node_count = 0;
}

// ---- include directories ----

static std::string with_separator(const char* dir)
{
    std::string d(dir);
    if (d.back() != '/' && d.back() != '\\') d += '/';
    return d;
}

void incdir_append(const char* dir)
{
    if (!dir || !*dir) return;
    strlist_append(with_separator(dir), &g_include_dirs);
}

void incdir_prepend(const char* dir)
{
    if (!dir || !*dir) return;
    strlist_prepend(with_separator(dir), &g_include_dirs);
}

// ---- include lists ----
//
// Each record's `includes` list has an index beside it (file -> entry); the entry under the
// null key is the list's last entry, so appending needs no walk. The index is rebuilt when the
// list was changed behind its back (emptied, or appended to directly).

static IncludeRef*& list_tail(FileRecord* owner) { return owner->include_index[nullptr]; }

static void rebuild_index(FileRecord* owner)
{
    owner->include_index.clear();
    IncludeRef* last = nullptr;
    for (IncludeRef* r = owner->includes; r; r = r->next) {
        owner->include_index.emplace(r->file, r);
        last = r;
    }
    list_tail(owner) = last;
}

static void check_index(FileRecord* owner)
{
    auto& idx = owner->include_index;
    if (!owner->includes) {
        if (!idx.empty()) idx.clear();
        return;
    }
    auto t = idx.find(nullptr);
    if (t == idx.end() || !t->second || t->second->next) rebuild_index(owner);
}

IncludeRef* inc_list_add(FileRecord* owner, FileRecord* file)
{
    if (!owner || !file) return nullptr;
    check_index(owner);
    auto& idx = owner->include_index;
    if (auto it = idx.find(file); it != idx.end()) return it->second;
    IncludeRef* ref = new IncludeRef();
    ref->file = file;
    IncludeRef*& tail = list_tail(owner);
    if (tail) tail->next = ref;
    else owner->includes = ref;
    tail = ref;
    idx.emplace(file, ref);
    return ref;
}

void inc_list_free(IncludeRef* first)
{
    while (first) {
        IncludeRef* next = first->next;
        delete first;
        first = next;
    }
}

IncludeRef* inc_note_main_include(FileRecord* record)
{
    if (!g_main_record || !record || record == g_main_record) return nullptr;
    IncludeRef* ref = inc_list_add(g_main_record, record);
    record->FLAG |= FILE_INCLUDED;
    return ref;
}

bool inc_count_main_include(FileRecord* record)
{
    if (!g_main_record || !record || record == g_main_record) return false;
    check_index(g_main_record);
    auto it = g_main_record->include_index.find(record);
    if (it == g_main_record->include_index.end()) return false;
    ++it->second->count;
    return true;
}

void inc_count_unread_include(FileRecord* record)
{
    inc_count_main_include(record);
    if (inctree_push(record)) inctree_pop();
}

// ---- include trees ----

IncludeNode* inctree_new_root(FileRecord* record)
{
    IncludeNode* n = new IncludeNode();
    n->file = record;
    return n;
}

IncludeNode* inctree_add_child(IncludeNode* parent, FileRecord* file, std::uint32_t id)
{
    if (!parent) return nullptr;
    IncludeNode* n = new IncludeNode();
    n->file = file;
    n->id = id;
    n->parent = parent;
    IncludeNode* last = parent->last_child;
    if (!last || last->next || last->parent != parent) {  // children linked by someone else
        last = parent->child;
        while (last && last->next) last = last->next;
    }
    if (last) last->next = n;
    else parent->child = n;
    parent->last_child = n;
    return n;
}

IncludeNode* inctree_push(FileRecord* record)
{
    if (!g_cur_tree_node) return nullptr;
    IncludeNode* n = inctree_add_child(g_cur_tree_node, record, ++g_tree_node_count);
    g_cur_tree_node = n;
    return n;
}

void inctree_pop()
{
    if (g_cur_tree_node && g_cur_tree_node->parent) g_cur_tree_node = g_cur_tree_node->parent;
}

// Depth first: each node, then its subtree, then its next sibling (no recursion, so deep trees
// cannot exhaust the stack).
template <class Visit>
static IncludeNode* tree_search(IncludeNode* first, Visit visit)
{
    std::vector<IncludeNode*> pending;
    if (first) pending.push_back(first);
    while (!pending.empty()) {
        IncludeNode* n = pending.back();
        pending.pop_back();
        if (visit(n)) return n;
        if (n->next) pending.push_back(n->next);
        if (n->child) pending.push_back(n->child);
    }
    return nullptr;
}

IncludeNode* inctree_find_by_id(IncludeNode* first, std::uint32_t id)
{
    return tree_search(first, [id](IncludeNode* n) { return n->id == id; });
}

bool inctree_contains_file(IncludeNode* first, const FileRecord* record)
{
    return tree_search(first, [record](IncludeNode* n) { return n->file == record; }) != nullptr;
}

void tree_free(IncludeNode* first)
{
    std::vector<IncludeNode*> pending;
    if (first) pending.push_back(first);
    while (!pending.empty()) {
        IncludeNode* n = pending.back();
        pending.pop_back();
        if (n->next) pending.push_back(n->next);
        if (n->child) pending.push_back(n->child);
        delete n;
    }
}

// ---- completion ----

void inc_build_dependency_lists()
{
    // Pruning: a file only named by a line marker has no node in the source's tree.
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (!r->includes) continue;
        std::unordered_set<const FileRecord*> in_tree;
        tree_search(r->tree ? r->tree->child : nullptr, [&](IncludeNode* n) {
            in_tree.insert(n->file);
            return false;
        });
        IncludeRef** link = &r->includes;
        while (*link) {
            IncludeRef* e = *link;
            if (in_tree.count(e->file)) {
                link = &e->next;
            } else {
                *link = e->next;
                delete e;
            }
        }
        rebuild_index(r);
    }
    // Direct includes: the parent file of every node lists the node's file.
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (!r->tree) continue;
        tree_search(r->tree->child, [&](IncludeNode* n) {
            FileRecord* parent = n->parent ? n->parent->file : r;
            if (parent && n->file && parent != n->file) inc_list_add(parent, n->file);
            return false;
        });
    }
}
