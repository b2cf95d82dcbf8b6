// A name index beside a table of 1021 singly linked chains: the chains keep their order (it
// shows in results), the index answers "first node of this name" in constant time, and the
// remembered chain tails make appends constant time. The index is a probe table of node
// pointers, as the function table's, so indexing a node allocates nothing of its own.
#pragma once
#include <cstdint>
#include <string_view>

#include "common/probe_table.h"
#include "common/strlist.h"

// Node has a `next` pointer; KeyOf(const Node*) gives the node's name. A node is indexed by the
// name it has when the index first sees it, so a node's name must not change afterwards.
template <class Node, class KeyOf>
class ChainIndex {
public:
    explicit ChainIndex(Node** heads) : heads_(heads) {}

    // Appends a node at the end of a chain (it becomes the head of an empty chain).
    void append(std::uint32_t chain, Node* node)
    {
        check_reset(chain);
        Node* tail = find_tail(chain);
        if (tail)
            tail->next = node;
        else
            heads_[chain] = node;
        tails_[chain] = node;
    }

    // The first node of the chain whose name is `name`, or null.
    Node* find(std::string_view name, std::uint32_t chain)
    {
        check_reset(chain);
        catch_up(chain);
        return map_.find(probe_name_hash(name), [name](const Node* n) { return KeyOf()(n) == name; });
    }

    void clear()
    {
        map_.clear();
        for (std::uint32_t i = 0; i < kNameChains; ++i) tails_[i] = indexed_[i] = nullptr;
    }

private:
    // A chain emptied behind our back (a reset of the whole table): start afresh.
    void check_reset(std::uint32_t chain)
    {
        if (!heads_[chain] && (indexed_[chain] || tails_[chain])) clear();
    }

    Node* find_tail(std::uint32_t chain)
    {
        Node* t = tails_[chain];
        if (!heads_[chain]) t = nullptr;
        else if (!t) t = heads_[chain];
        while (t && t->next) t = static_cast<Node*>(t->next);  // only walks nodes appended behind our back
        tails_[chain] = t;
        return t;
    }

    // Indexes the nodes appended since the chain was last looked at.
    void catch_up(std::uint32_t chain)
    {
        if (!heads_[chain]) return;
        Node* n = indexed_[chain] ? static_cast<Node*>(indexed_[chain]->next) : heads_[chain];
        for (; n; n = static_cast<Node*>(n->next)) {
            std::string_view key = KeyOf()(n);
            Node*& slot = map_.slot(probe_name_hash(key), [key](const Node* o) { return KeyOf()(o) == key; });
            if (!slot) slot = n;  // keeps the first node of a name
            indexed_[chain] = n;
        }
    }

    Node** heads_;
    Node* tails_[kNameChains] = {};
    Node* indexed_[kNameChains] = {};
    ProbeTable<Node*> map_;
};
