// Internal to VEK's body parser: one member declaration as it is collected token by token, with
// the spans of the groups its tokens opened, and the reading that splits it into type and name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/blank_words.h"
#include "vek/type_table.h"

struct TypeEntry;

struct Body {
    TypeEntry* owner = nullptr;
    std::string owner_word;      // last word of the owner's name ("Own::In" for class Own::In)
    std::string ctor_word;       // its last name after "::": the constructor's name ("In")
    std::uint32_t access = ACC_NONE;
    bool member_template = false;  // a template parameter list stands before this declaration
    bool record = true;  // false in a second body of a type: its members stay the first body's
    // The tags of types nested in this body that name another type at file level ("Action" ->
    // "struct Action"): inside the body the nested one is the nearer definition.
    std::unordered_map<std::string, std::string> nested_tags;
};

// [b, e) of a member text that a group fills: the inside of a template argument list, or a type
// word's parenthesised group (decltype(x), sizeof(long)) with its parentheses. Nothing in it
// makes the member a function, splits it or counts as a parameter. A group left open runs to the
// end of the text (e is npos).
struct GroupSpan {
    std::size_t b = 0, e = 0;
    bool angles = false;  // a template argument list: its '<' and '>' stand just outside
};

// One member declaration being collected.
struct Decl {
    std::string text;
    std::vector<GroupSpan> groups;  // recorded as the tokens are appended, in text order
    int paren = 0, bracket = 0;
    std::uint32_t params = 0;
    bool blank_wanted = true, after_sizeof = false, first_paren = false, colon_seen = false;
    bool ctor = false, op = false, friend_ = false, prev_keyword = false, closed_paren = false;
    bool continuation = false;
    bool macro_group = false;  // inside a macro word's group (__aligned(8)), no parameter list
    bool macro_group_opened = false;  // that group's '(' was the last token
    bool macro_group_seen = false;    // such a group was closed
    // The declaration began with a name and its parenthesised group, NAME(...), and nothing
    // else yet: a macro call, or a macro type when a declarator follows (TAILQ_ENTRY(n) link).
    bool call_head = false;
    std::size_t call_end = 0;  // the text's length once that group closed; 0 while open
    std::uint32_t call_line = 0;  // the line of its ')'
    std::size_t cont_len = 0;
    std::uint32_t line = 0;    // where the declaration begins: a nested head's name stands there

    // Clears the declarator state; a continuation keeps the type part of the text.
    void restart();
    // Keeps the first N characters of the text and the groups that lie in them.
    void keep_prefix(std::size_t n);
};

// One byte per character of TEXT: '1' inside one of GROUPS, '0' elsewhere.
std::string member_held(const std::string& text, const std::vector<GroupSpan>& groups);
// TEXT with every character that HELD marks blotted out ('0').
std::string member_masked(const std::string& text, const std::string& held);

// Splits the collected member text into type and name and records the member. Returns the
// length of the type part of the text (the split point), which a following declarator shares;
// the text and its groups become the text as read.
std::size_t register_member(Body& b, Decl& d);

// True when the member text holds an initializer ('=' outside its groups): a "->" after it
// belongs to a lambda's head.
bool member_has_initializer(const Decl& d);
// Reads the trailing return type after the current "->" up to the token that ends it (left
// current) and puts it in place of "auto". 1, or -1 at the end of the input.
int member_take_trailing_type(Decl& d);

// The identifier that ends TEXT[0, END).
std::string_view member_word_before(std::string_view text, std::size_t end);

// True for a name or a qualified name: letters, digits, '_', '$' and ':' only.
bool is_name_word(const std::string& w);
