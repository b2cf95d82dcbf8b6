// Function items of the command line: definitions at a given place (-funcdef=), call relations
// (-calldef=), library functions (-LIB) and the links of -D NAME=VALUE items.
#include "wuf/cmd_items.h"

#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/cmdline.h"
#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/opt_common.h"
#include "common/paths.h"
#include "wuf/wuf_state.h"

namespace {

std::string trimmed(std::string_view text)
{
    std::string s(text);
    str_trim_left(s);
    str_trim_right(s);
    return s;
}

// Places a definition at the pseudo file of command-line names, line 0.
void place_at_pseudo_file(FunctionDef* d)
{
    FileRecord* rec = filereg_lookup("");
    rec->dir = g_user_defined_name;
    d->file = rec;
    d->line = 0;
    d->abs_line = 0;
}

// A definition that a -funcdef= item or a source put into a real file keeps that place: moving
// it to the pseudo file would lose where the function is.
bool defined_in_real_file(const FunctionDef* d)
{
    return d && (d->kind & FK_DEFINED) && d->file && !d->file->name.empty();
}

// The -funcdef= items, recorded once the sources are read.
struct FuncdefItem {
    std::string name, type, file;
    std::uint32_t line = 0;
};
std::vector<FuncdefItem> s_funcdefs;

// Index of the -calldef= pairs beside g_calldef_list, rebuilt when the list was replaced.
struct CalldefIndex {
    std::unordered_set<std::string> keys;
    CalldefPair* head = nullptr;
    CalldefPair* tail = nullptr;
};
CalldefIndex s_calldefs;

std::string pair_key(const std::string& caller, const std::string& callee)
{
    std::string key = caller;
    key.push_back('\0');
    key += callee;
    return key;
}

void sync_calldef_index()
{
    if (s_calldefs.head == g_calldef_list)
        return;
    s_calldefs.keys.clear();
    s_calldefs.head = g_calldef_list;
    s_calldefs.tail = nullptr;
    for (CalldefPair* p = g_calldef_list; p; p = p->next) {
        s_calldefs.keys.insert(pair_key(p->caller, p->callee));
        s_calldefs.tail = p;
    }
}

}  // namespace

bool opt_funcdef(const std::string& text)
{
    std::size_t lt = text.find('<');
    if (lt == std::string::npos)
        return false;
    std::size_t comma = text.find(',', lt + 1);
    if (comma == std::string::npos)
        return false;
    FuncdefItem item;
    item.file = text.substr(lt + 1, comma - lt - 1);
    str_trim_collapse(item.file);
    path_forward_slashes(item.file);
    // Without a file name the item names no place: the empty name is the pseudo file.
    if (item.file.empty())
        return false;
    std::size_t pos = comma + 1;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    item.line = opt_read_decimal(std::string_view(text).substr(pos), 0xFFFFFFFFu);

    std::string head = trimmed(std::string_view(text).substr(0, lt));
    std::size_t blank = head.rfind(' ');
    item.name = blank == std::string::npos ? head : head.substr(blank + 1);
    item.type = blank == std::string::npos ? std::string() : trimmed(head.substr(0, blank));
    if (item.name.empty())
        return false;
    // The record exists from here on (relative names against the directory of the options).
    FileRecord* rec = filereg_lookup(item.file);
    rec->funcdef_place = 1;
    item.file = rec->dir + rec->name;
    s_funcdefs.push_back(std::move(item));
    return true;
}

void func_mark_funcdef_files()
{
    if (s_funcdefs.empty())
        return;
    std::string saved_name = g_cur_file_name;
    for (const FuncdefItem& item : s_funcdefs) {
        FunctionEntry* known =
            func_lookup(item.name, item.type.c_str(), &g_entity_table[name_hash(item.name)], FK_DEFINED);
        const FunctionDef* kd = known ? fdef(known) : nullptr;
        // A definition read from a source (or restored from the database) is the real one.
        if (kd && (kd->kind & FK_DEFINED) && kd->file && (kd->file->FLAG & FILE_SCANNED))
            continue;
        g_cur_file_name = item.file;
        FunctionEntry* e = func_record(item.name, item.type, FK_DEFINED);
        FunctionDef* d = fdef(e);
        d->file = filereg_lookup(item.file);
        d->line = item.line;
        d->abs_line = item.line;
    }
    g_cur_file_name = saved_name;
    s_funcdefs.clear();
    for (FileRecord* r = g_file_list; r; r = r->next)
        if (r->funcdef_place)
            r->FLAG |= FILE_SCANNED;
}

void opt_calldef(const std::string& text)
{
    std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return;
    std::string caller = trimmed(std::string_view(text).substr(0, comma));
    std::string callee = trimmed(std::string_view(text).substr(comma + 1));
    if (caller.empty() || callee.empty())
        return;
    sync_calldef_index();
    if (!s_calldefs.keys.insert(pair_key(caller, callee)).second)
        return;
    auto* p = new CalldefPair();
    p->caller = caller;
    p->callee = callee;
    if (s_calldefs.tail)
        s_calldefs.tail->next = p;
    else
        g_calldef_list = s_calldefs.head = p;
    s_calldefs.tail = p;
}

void apply_calldefs()
{
    // Normally done by main right after the sources; a second call does nothing.
    func_mark_funcdef_files();
    for (CalldefPair* p = g_calldef_list; p; p = p->next) {
        FunctionEntry* known =
            func_lookup(p->caller, nullptr, &g_entity_table[name_hash(p->caller)], FK_DEFINED);
        FunctionDef* before = known ? fdef(known) : nullptr;
        bool keep = before && (before->kind & FK_DEFINED);
        FileRecord* file = keep ? before->file : nullptr;
        std::uint32_t line = keep ? before->line : 0, abs_line = keep ? before->abs_line : 0;

        FunctionEntry* caller = func_record(p->caller, "", FK_DEFINED);
        FunctionDef* d = fdef(caller);
        // A caller that is defined already keeps its place; one that the relation alone defines
        // belongs to the command line.
        if (keep && d == before) {
            d->file = file;
            d->line = line;
            d->abs_line = abs_line;
        } else {
            place_at_pseudo_file(d);
        }
        if (CalleeNode* n = func_add_call(p->callee, caller, nullptr))
            n->line = 0;
    }
}

void lib_list_read_line(FILE* stream)
{
    std::string line;
    if (!cmd_read_name_line(stream, line) || static_cast<unsigned char>(line[0]) == 0xFF)
        return;
    str_trim_collapse(line);
    if (!line.empty())
        strlist_append(line, &g_lib_functions);
}

void func_register_libs()
{
    for (const std::string& item : g_lib_functions) {
        std::string s = trimmed(item);
        while (!s.empty() && (s.back() == '(' || s.back() == ')'))
            s.pop_back();
        std::size_t cut = s.find_last_of(" *(");
        std::string name, type;
        if (cut == std::string::npos) {
            name = s;
        } else {
            name = s.substr(cut + 1);
            type = s.substr(0, s[cut] == '*' ? cut + 1 : cut);
        }
        name = trimmed(name);
        type = trimmed(type);
        // An item such as "char *" names no function.
        if (name.empty())
            continue;
        std::uint32_t kind = FK_LIBRARY;
        if (type.find('(') != std::string::npos)
            kind |= FK_FUNCPTR;
        FunctionEntry* e = func_record(name, type, kind);
        if (!defined_in_real_file(fdef(e)))
            place_at_pseudo_file(fdef(e));
    }
    strlist_free(&g_lib_functions);
}

void entity_define_alias(const std::string& name, const std::string& value)
{
    FunctionEntry* target = func_record_link(value, name, FK_LINK | FK_MACRO, 0);
    // NAME now shares VALUE's definition, unless the link was refused (the macro-name warning);
    // a refused link leaves NAME's own definition where it is.
    if (target && !defined_in_real_file(fdef(target)))
        place_at_pseudo_file(fdef(target));
}
