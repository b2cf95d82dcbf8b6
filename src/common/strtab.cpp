// The table of interned texts shared by both programs.
#include "common/strtab.h"

#include "common/chain_index.h"
#include "common/pool.h"

NameNode* g_string_table[kNameChains] = {};
const char* const g_possible_error_name = "<possible error?>";
bool g_strtab_keep_empty = false;

namespace {
struct NodeText {
    std::string_view operator()(const NameNode* n) const { return n->text; }
};
ChainIndex<NameNode, NodeText>& index()
{
    static ChainIndex<NameNode, NodeText> idx(g_string_table);
    return idx;
}
// Texts are never freed singly: every node lives until str_free_all.
Pool<NameNode> g_node_pool;
}  // namespace

// A zeroed node appended at the end of the chain.
static NameNode* name_list_append(std::uint32_t chain)
{
    NameNode* node = g_node_pool.make();
    index().append(chain, node);
    return node;
}

// Appends a node with a copy of the text at the end of the chain (no look-up).
static NameNode* str_new_node(std::string_view text, std::uint32_t chain)
{
    // The index reads a node's text only when it is asked for a name, so the text may follow.
    NameNode* node = name_list_append(chain);
    node->text.assign(text);
    return node;
}

NameNode* name_list_find(std::string_view name, NameNode* chain)
{
    std::uint32_t h = name_hash(name);
    if (chain && chain == g_string_table[h]) return index().find(name, h);
    for (NameNode* n = chain; n; n = n->next)
        if (n->text == name) return n;
    return nullptr;
}

NameNode* str_intern_node(std::string_view text)
{
    if (text.empty() && !g_strtab_keep_empty) text = g_possible_error_name;
    std::uint32_t h = name_hash(text);
    if (NameNode* n = index().find(text, h)) return n;
    return str_new_node(text, h);
}

const char* str_intern(std::string_view text) { return str_intern_node(text)->text.c_str(); }

void str_free_all()
{
    for (std::uint32_t i = 0; i < kNameChains; ++i) g_string_table[i] = nullptr;
    index().clear();
    g_node_pool.clear();
}
