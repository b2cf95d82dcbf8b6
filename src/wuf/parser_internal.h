// What WUF's declaration parser and its function-body scanner share: the brace depth, the
// look-ahead, the scope operator and the readers of blocks and template argument lists.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/filereg.h"
#include "input/scan.h"
#include "wuf/func_table.h"
#include "wuf/tokens.h"

namespace wuf_parse {

// The longest declaration text: the parser's text, and what a template argument list can hold.
constexpr std::size_t kDeclLimit = 3999;

inline std::int32_t depth() { return g_cur_file ? g_cur_file->brace_depth : 0; }

// The current token is "::".
inline bool is_scope_token()
{
    return g_token.size() == 2 && g_token[0] == ':' && g_token[1] == ':' && g_token_class == TC_OPERATOR;
}

// The text of a qualified name read so far ends in its "::" (Dest::).
inline bool ends_in_scope(const std::string& t)
{
    const std::size_t n = t.size();
    return n > 2 && t[n - 1] == ':' && t[n - 2] == ':';
}

// Runs READ over the tokens ahead of the current one and goes back to where it started. Needs a
// current file.
template <class Read>
auto look_ahead(Read read) -> decltype(read())
{
    ReadState saved = tok_save_state();
    std::uint8_t replay = g_cur_file->replay;
    g_cur_file->replay = 1;
    auto result = read();
    g_cur_file->replay = replay;
    tok_restore_state(saved);
    return result;
}

// An asm word as a whole blank-separated word of the text.
bool has_asm_word(std::string_view text);
// A template argument list at the current '<', put to TEXT's last word: 1 when it closed, 2 when
// it never closed, 0 when TEXT would overflow, -1 at the end of the input.
int append_angle_list(std::string& text);
// Passes over a block to its closing brace: -1 at the end of the input.
int skip_block();

// C++: reads a constructor's initializer list after the current ':' up to the '{' of the body
// or a ';' (left current), keeping the calls written in its items in g_wuf_read.init_calls.
// -1 at the end of the input.
int pass_ctor_initializers();
// Records the calls kept from an initializer list as ENTRY's calls, at their places.
void record_initializer_calls(FunctionEntry* entry);

// Reads a body to its closing brace and records its calls; AGAIN_TYPE is the type text of a
// further definition in another place, null for the first (which is counted and measured).
int parse_function_body(FunctionEntry* entry, const std::string* again_type);

}  // namespace wuf_parse
