// Words the plain reader takes for macros it cannot expand: names #defined in the files read,
// names in capitals only, names beginning with "__". Shared by both programs' parsers.
#pragma once
#include <string_view>

// Notes NAME as #defined in a file read (called where the directive lines are read).
void macro_note_defined(std::string_view name);
// Forgets NAME after an #undef: the files read after it do not take it for a macro.
void macro_note_undefined(std::string_view name);
// True when NAME, a name not written in capitals only, was #defined in a file read so far.
bool macro_is_defined(std::string_view name);
// True when WORD looks like a macro: #defined in the files read, written in capitals only
// (digits and '_' may stand among them), or beginning with "__".
bool macro_looks_like(std::string_view word);
// True when WORD looks like a macro by its spelling alone: written in capitals only, or beginning
// with "__" (what the files read #define does not count).
bool macro_spelled_like(std::string_view word);
// How strongly WORD looks like a macro: 2 when it is written in capitals only or begins with
// "__", 1 when it is only #defined in the files read (a lower-case name #defined to another
// name is more often a renamed name than a word that vanishes), 0 otherwise.
int macro_likeness(std::string_view word);
// Notes NAME as #defined to nothing (an object-like macro with an empty body): a word that
// vanishes. A later #define or #undef of the name forgets it.
void macro_note_empty(std::string_view name);
// True when NAME was #defined to nothing in a file read so far.
bool macro_is_empty(std::string_view name);
// Forgets the #defined names (the run's clean-up).
void macro_clear_defined();
