// Compiler types behind -T (predefined macros and memory models), the type sizes of -B and the
// -U@ list handler: the settings the preprocessor invocation turns into arguments.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct MemoryModel {
    const char* name;            // "" for the single model of a 32-bit type; null: empty slot
    const char* macros[2];       // "-D" texts without the "-D"; empty places null
    const char* type_sizes;      // void, char, short, int, long, float, double, long double
    const char* pointer_sizes;   // '*' then the data and code pointer sizes
};

struct CompilerType {
    const char* name;
    const char* default_model;   // "" when the type has one model only
    const char* c_macros[3];
    const char* cpp_macros[3];
    MemoryModel models[6];
};

constexpr int kCompilerTypeCount = 19;
extern const CompilerType g_compiler_types[kCompilerTypeCount];

extern std::int32_t g_compiler_type;     // row of g_compiler_types, -1 for none
extern std::uint32_t g_memory_model;     // slot of the chosen row's models
extern std::uint32_t g_ctype_arg_count;  // preprocessor arguments the compiler type adds

// Start values: no compiler type, slot 0, no arguments, no -B sizes.
void ctype_reset();
// In C++ mode adds the chosen row's C++ macros to g_ctype_arg_count (once, after the options).
void ctype_count_cpp_macros();
// The chosen row and model, null without -T.
const CompilerType* ctype_current();
const MemoryModel* ctype_current_model();

// -T<name>[,<model>]: the text after "-T", upper-cased in place.
void opt_compiler_type(std::string& text);
// -B<sizes>*<pointer sizes>: the text after "-B".
void opt_type_sizes(std::string& text);
// One line of a -U@ list: the name goes to g_undefines.
void opt_read_undef_line(FILE* stream);
