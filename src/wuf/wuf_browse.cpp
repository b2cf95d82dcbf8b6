// WUF's import of a browse-information file: modules become registered files, defined
// functions are recorded at their definitions, and what each definition uses becomes its calls;
// then every file is counted by the scanner.
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "report/browse_import.h"
#include "report/database.h"
#include "wuf/func_table.h"
#include "wuf/wuf_database.h"

namespace {

// bsc_import_functions hands import_phases to bsc_run_import, and the phases depend on their
// order: modules first, then the instance lists, then definitions, then calls. Every array query
// reuses the same a and n, so array_of turns each result into a vector before the next query
// overwrites them. Definitions and calls both work through the current file context, which
// define_at is called to place first.
constexpr std::uint32_t kClass = 15;

// The function name of an instance (at most 400 characters, cut at a '(' after its first
// character) and its type text; false for an instance without a usable name.
bool function_of(BscHandle h, std::uint32_t inst, std::string& name, std::string& type)
{
    const char* decorated = nullptr;
    std::uint32_t code = 0, attr = 0;
    if (!BSCIinstInfo(h, inst, &decorated, &code, &attr)) return false;
    name = BSCFormatDname(h, decorated);
    if (name.size() > 400) name.resize(400);
    // The search starts at index 1, so "f(int)" becomes "f" while a name that begins with '('
    // keeps that character.
    std::size_t paren = name.find('(', 1);
    if (paren != std::string::npos) name.resize(paren);
    // Only the static bit survives in the type text: "f(int)" and "f(char)" both give "f" with
    // "[?]", so name and type no longer tell overloads apart.
    type = (attr & 4) ? "static [?]" : "[?]";
    return !name.empty();
}

std::vector<std::uint32_t> array_of(BscHandle h, bool ok, std::uint32_t* a, std::uint32_t n)
{
    return bsc_take(h, ok, a, n);
}

// Places a definition and records the function there unless it is known; FIRST says whether
// the file may count it.
FunctionEntry* define_at(BscHandle h, std::uint32_t def, const std::string& name, const std::string& type,
                         bool count)
{
    FileRecord* file = bsc_place_definition(h, def);
    if (!file) return nullptr;
    // A known function returns before the count, so CNT rises only for a newly recorded one.
    if (FunctionEntry* e = func_lookup(name, type.c_str(), nullptr, FK_DEFINED)) return e;
    FunctionEntry* e = func_record(name, type, FK_DEFINED);
    if (count) file->CNT += 1;
    return e;
}

void import_phases(BscHandle h)
{
    msg_print("Phase 1 of 5\n");
    bsc_read_modules(h);

    std::uint32_t* a = nullptr;
    std::uint32_t n = 0;
    bool ok = BSCGetOverloadArray(h, "*", 0x18, &a, &n);
    std::vector<std::uint32_t> types = array_of(h, ok, a, n);
    if (types.empty()) throw DbReadError{"reading"};
    msg_print("Phase 2 of 5\n");
    for (std::uint32_t inst : types) {
        std::uint32_t code = 0;
        // The low byte of the code holds the kind; one class is enough to switch on C++, so the
        // loop stops there.
        if (BSCIinstInfo(h, inst, nullptr, &code, nullptr) && (code & 0xFF) == kClass) {
            opt_set(opt_cplusplus);
            break;
        }
    }

    ok = BSCGetOverloadArray(h, "*", 2, &a, &n);
    std::vector<std::uint32_t> funcs = array_of(h, ok, a, n);
    if (funcs.empty()) throw DbReadError{"reading"};
    g_main_record = nullptr;
    g_top_file = nullptr;
    db_clear_context();

    msg_print("Phase 3 of 5\n");
    for (std::uint32_t inst : funcs) {
        std::string name, type;
        if (!function_of(h, inst, name, type)) continue;
        ok = BSCGetDefArray(h, inst, &a, &n);
        for (std::uint32_t def : array_of(h, ok, a, n)) define_at(h, def, name, type, true);
    }

    msg_print("Phase 4 of 5\n");
    for (std::uint32_t inst : funcs) {
        std::string name, type;
        if (!function_of(h, inst, name, type)) continue;
        ok = BSCGetUsesArray(h, inst, 2, &a, &n);
        std::vector<std::uint32_t> used = array_of(h, ok, a, n);
        if (used.empty()) continue;
        ok = BSCGetDefArray(h, inst, &a, &n);
        bool first = true;
        // Uses are known per instance, not per definition, so each placed definition receives the
        // whole list: two definitions with three usable uses make six func_add_call calls.
        for (std::uint32_t def : array_of(h, ok, a, n)) {
            FunctionEntry* caller = define_at(h, def, name, type, first);
            // Cleared before the null check, so only the first definition tried may count, whether
            // or not it could be placed.
            first = false;
            if (!caller) continue;
            g_top_file = g_cur_file;
            for (std::uint32_t u : used) {
                std::string cname, ctype;
                if (!function_of(h, u, cname, ctype)) continue;
                FunctionEntry* callee = func_lookup(cname, ctype.c_str(), nullptr, FK_CALLED);
                if (!callee) {
                    // The context is kept here and put back after the callee's file is registered,
                    // so that the call is added from the caller's place.
                    FileRecord* here = g_cur_record;
                    std::uint32_t here_line = g_cur_file ? g_cur_file->line : 0;
                    callee = func_record(cname, ctype, FK_CALLED);
                    ok = BSCGetRefArray(h, u, &a, &n);
                    std::vector<std::uint32_t> refs = array_of(h, ok, a, n);
                    const char* module = nullptr;
                    std::uint32_t line = 0;
                    // Only the first reference gives the callee a place; without one, file and
                    // line stay as func_record left them.
                    if (!refs.empty() && BSCIrefInfo(h, refs[0], &module, &line)) {
                        fdef(callee)->file = bsc_register_file(module);
                        // The low 16 bits plus one are stored, so 41 becomes 42.
                        fdef(callee)->line = (line & 0xFFFF) + 1;
                    }
                    db_set_context(here, here_line);
                }
                func_add_call(callee->name, caller, callee);
            }
        }
    }
    g_top_file = nullptr;
    bsc_finish("Phase 5 of 5\n");
}

}  // namespace

void bsc_import_functions() { bsc_run_import(import_phases); }
