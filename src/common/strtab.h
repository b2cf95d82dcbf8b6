// The table of interned texts: 1021 chains of NameNode in creation order (the database numbers
// the texts by walking them), with a hash index beside the chains for the look-ups.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/strlist.h"

struct NameNode {
    NameNode* next = nullptr;
    std::string text;                    // own copy; never changed once interned
    std::uint32_t id = 0;                // record number given by the database writer
};

extern NameNode* g_string_table[kNameChains];
// "<possible error?>": replaces every empty name handed to the tables.
extern const char* const g_possible_error_name;
// WUF interns an empty text as it stands; VEK (the default) interns g_possible_error_name for it.
extern bool g_strtab_keep_empty;

// The shared copy of the text (the text of str_intern_node); stable until str_free_all.
const char* str_intern(std::string_view text);
NameNode* str_intern_node(std::string_view text);
// The first node of a chain whose text equals the name exactly, or null. The chain head of the
// name's own chain is answered through the index.
NameNode* name_list_find(std::string_view name, NameNode* chain);
// Frees every node and empties the chains and the index.
void str_free_all();
