// One reading of the words of a declaration text as a plain reader names them: macro words and
// a macro word's parenthesised group are no part of a name, wherever they stand (after a star,
// before a tag, before or after a member's declarator).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// What a declaration text holds from the position the reading starts at.
enum class DeclPart {
    member,      // type words, then one declarator (a member's first declarator)
    declarator,  // one declarator alone (after ',', after a nested body's '}', a typedef's)
    head,        // an aggregate keyword and its tag words, no declarator
};

// Drops from TEXT, from position FROM up to an initializer's '=' or a bit field's ':', the macro
// words (with their groups) that name nothing. Keywords may carry the member parser's mark
// '#'. A word that looks like a macro stays where the declaration needs it for a name; of two
// such words the last is the name. Macro words before a member's stars stay in its type text.
// HELD, when given, holds one byte per character of TEXT and is edited in step with it.
void decl_drop_macro_words(std::string& text, std::size_t from, DeclPart part, std::string* held = nullptr);

// The declarator that TEXT, one declarator alone, names: the macro words beside its identifier
// left out with their groups (FAR t_name, csd_t __aligned(8), FAR *p), joined without blanks.
std::string decl_declarator_text(std::string text);

// The index just past the ']' that closes the '[' at I of TEXT, or npos. A dimension is any
// text: brackets nest in it ("a[sizeof(b[2])]") and a literal in it may hold one.
std::size_t decl_dimension_end(std::string_view text, std::size_t i);

// True when a C++ head of two identifiers (class API Foo;) names the class after an export
// macro: the first is more like a macro than the second and no one- or two-letter word (a class
// name more often: class C c;).
bool decl_is_export_macro_pair(const std::string& first, const std::string& second);

// Moves a const or volatile written after a type's words (struct T const, char const *) before
// them, after the storage words, where a reader writes it first: it is the same qualifier, and
// no part of the type's name.
void decl_qualifiers_first(std::string& type);
