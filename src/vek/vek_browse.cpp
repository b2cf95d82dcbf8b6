// VEK's import of a browse-information file: modules become registered files, type instances
// become types with their typedef and tag names, users get members of the types they use, and
// classes their bases and enums their enumerators; then every file is counted by the scanner.

#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "report/browse_import.h"
#include "report/database.h"
#include "vek/type_table.h"
#include "vek/vek_database.h"

namespace {

// Fills the type table from a browse file instead of from parsed source. bsc_import_types runs
// import_phases, which reads the instances once into a list and then walks that list in each later
// phase, asking the browse library for definitions, users, bases and enumerators. Instances and
// table entries are joined only by name, so type_name must spell a name just as the table does.
// Types are entered before the links between them, so that the link phases mostly find their
// entries already there.
constexpr std::uint32_t kTypedef = 7, kStruct = 8, kEnum = 9, kEnumerator = 10, kUnion = 11, kClass = 15;

// Enumerators are left out: they are no types and enter the table only as members of their enum in
// phase 6.
bool is_type_code(std::uint32_t code)
{
    return code == kTypedef || code == kStruct || code == kEnum || code == kUnion || code == kClass;
}

// The type name and kind of an instance by its type code.
std::string type_name(const std::string& name, std::uint32_t code, std::uint32_t* kind)
{
    std::uint32_t k = 0;
    std::string out = name;
    switch (code) {
    case kTypedef: k = TK_FUNCPTR; break;
    case kStruct: k = TK_STRUCT; break;
    case kEnum: k = TK_ENUM; break;
    case kUnion: k = TK_UNION; break;
    case kClass: k = TK_CLASS; break;
    default: break;
    }
    // A struct named Point becomes "struct Point". The typedef bit TK_FUNCPTR and the 0 of other
    // codes have no row in the aggregate table, so those names stay as they are.
    if (const AggregateWord* a = aggregate_of_kind(k)) out = std::string(a->prefix) + name;
    if (kind) *kind = k;
    return out;
}

// Searches just the hash chain of the name and creates nothing; null means the type is not known
// yet.
TypeEntry* find_type(const std::string& name) { return name_list_find(name, g_entity_table[name_hash(name)]); }

// Takes the name by value because type_find_or_add may rewrite the text it is given; the tag
// synonyms are then built from the rewritten text.
TypeEntry* add_type(std::string name, std::uint32_t kind, bool tags)
{
    TypeEntry* e = type_find_or_add(name, kind);
    if (tags) type_add_tag_synonyms(name, e, kind);
    return e;
}

// One readable browse instance, kept for all phases; name and kind come from the same type_name
// call and belong together.
struct Instance {
    std::uint32_t index;
    std::uint32_t code;
    std::string name;  // the type name built from the readable name
    std::uint32_t kind;
};

// Places a definition and, for a name not known yet, records the type (its file counts it).
TypeEntry* define_at(BscHandle h, std::uint32_t def, const Instance& inst)
{
    FileRecord* file = bsc_place_definition(h, def);
    if (!file) return nullptr;
    // A known type returns before the count, so a type defined in two files raises CNT only in the
    // file placed first, and the repeated call in phase 4 adds nothing.
    if (TypeEntry* e = find_type(inst.name)) return e;
    TypeEntry* e = add_type(inst.name, inst.kind, inst.kind & (TK_STRUCT | TK_UNION | TK_ENUM | TK_CLASS));
    file->CNT += 1;
    return e;
}

std::vector<std::uint32_t> definitions(BscHandle h, std::uint32_t inst)
{
    std::uint32_t* a = nullptr;
    std::uint32_t n = 0;
    bool ok = BSCGetDefArray(h, inst, &a, &n);
    return bsc_take(h, ok, a, n);
}

void import_phases(BscHandle h)
{
    msg_print("Phase 1 of 7\n");
    bsc_read_modules(h);
    std::uint32_t* all = nullptr;
    std::uint32_t count = 0;
    // This array does not go through bsc_take, so it is disposed of by hand, both here and after
    // the loop. An empty result is treated like a failed read and ends the import.
    if (!BSCGetOverloadArray(h, "*", 0x18, &all, &count) || count == 0) {
        if (all) BSCDisposeArray(h, all);
        throw DbReadError{"reading"};
    }
    std::vector<Instance> insts;
    for (std::uint32_t i = 0; i < count; ++i) {
        Instance in{all[i], 0, {}, 0};
        std::string readable;
        // An instance that cannot be read is dropped for all phases. Those that are no types stay
        // in the list, which is why each later phase tests the code itself.
        if (!bsc_instance(h, all[i], readable, in.code)) continue;
        in.name = type_name(readable, in.code, &in.kind);
        insts.push_back(in);
    }
    BSCDisposeArray(h, all);

    msg_print("Phase 2 of 7\n");
    // One class is enough to switch to C++; structs alone do not. This comes before the first type
    // is added, so the whole table is built under one language setting.
    for (const Instance& in : insts)
        if (in.code == kClass) {
            opt_set(opt_cplusplus);
            break;
        }

    db_clear_context();
    msg_print("Phase 3 of 7\n");
    for (const Instance& in : insts)
        if (is_type_code(in.code))
            for (std::uint32_t def : definitions(h, in.index)) define_at(h, def, in);

    msg_print("Phase 4 of 7\n");
    for (const Instance& in : insts) {
        if (!is_type_code(in.code)) continue;
        for (std::uint32_t def : definitions(h, in.index)) {
            // Mostly finds the type entered in phase 3; what remains of the call is placing this
            // definition again before its users are handled.
            define_at(h, def, in);
            std::uint32_t* a = nullptr;
            std::uint32_t n = 0;
            // The query depends on the instance, not on def, so a type with two definitions gets
            // the same users twice. That is why members are added below with type_add_member_once.
            bool ok = BSCGetUsedByArray(h, in.index, 0x3ff, &a, &n);
            for (std::uint32_t user : bsc_take(h, ok, a, n)) {
                std::string readable;
                std::uint32_t code = 0, kind = 0;
                // Functions and variables that use the type are passed over, since only a type can
                // own a member.
                if (!bsc_instance(h, user, readable, code) || !is_type_code(code)) continue;
                std::string uname = type_name(readable, code, &kind);
                TypeEntry* ue = find_type(uname);
                // A user that no definition brought in is entered here without tag synonyms and
                // without raising any file's CNT. Its place is taken from its first reference, if
                // there is one.
                if (!ue) {
                    ue = type_find_or_add(uname, kind);
                    std::uint32_t* refs = nullptr;
                    std::uint32_t nrefs = 0;
                    bool rok = BSCGetRefArray(h, user, &refs, &nrefs);
                    std::vector<std::uint32_t> rv = bsc_take(h, rok, refs, nrefs);
                    const char* module = nullptr;
                    std::uint32_t line = 0;
                    if (!rv.empty() && BSCIrefInfo(h, rv[0], &module, &line)) {
                        ue->tdef()->file = bsc_register_file(module);
                        // Only the low 16 bits hold the line, counted from zero: 0x10029 gives
                        // 0x29 + 1 = 42.
                        ue->tdef()->line = (line & 0xFFFF) + 1;
                    }
                }
                std::string text = in.name;
                // The browse data tells that the user uses the type, not through which member, so
                // a fixed text stands in for the member name. The type text is a copy because the
                // call takes a modifiable string.
                type_add_member_once(text, "[?]", ue, 0, 0);
            }
        }
    }

    msg_print("Phase 5 of 7\n");
    for (const Instance& in : insts) {
        if (in.code != kTypedef && in.code != kStruct && in.code != kClass) continue;
        std::uint32_t* a = nullptr;
        std::uint32_t n = 0;
        bool ok = BSCGetBaseArray(h, in.index, &a, &n);
        std::vector<std::uint32_t> bases = bsc_take(h, ok, a, n);
        if (bases.empty()) continue;
        TypeEntry* e = find_type(in.name);
        // A type with bases but no recorded definition still gets its entry, with tag synonyms but
        // without a CNT increase.
        if (!e) e = add_type(in.name, in.kind, in.kind & (TK_STRUCT | TK_CLASS));
        for (std::uint32_t b : bases) {
            std::string readable;
            std::uint32_t code = 0;
            if (!bsc_instance(h, b, readable, code)) continue;
            const char* module = nullptr;
            std::uint32_t line = 0;
            if (BSCIrefInfo(h, b, &module, &line)) bsc_set_place(g_cur_record, line);
            // The base goes in under its full spelling, "class Shape" rather than "Shape", to
            // match the entry of phase 3. Its kind is not needed, hence the null.
            type_add_base(e, type_name(readable, code, nullptr), "");
        }
    }

    msg_print("Phase 6 of 7\n");
    for (const Instance& in : insts) {
        if (in.code != kEnum) continue;
        std::uint32_t* a = nullptr;
        std::uint32_t n = 0;
        bool ok = BSCGetUsesArray(h, in.index, 0x3ff, &a, &n);
        std::vector<std::uint32_t> used = bsc_take(h, ok, a, n);
        if (used.empty()) continue;
        TypeEntry* e = find_type(in.name);
        if (!e) e = type_find_or_add(in.name, TK_ENUM);
        for (std::uint32_t u : used) {
            std::string readable;
            std::uint32_t code = 0;
            // An enum may use other things as well; only its enumerators become members.
            if (!bsc_instance(h, u, readable, code) || code != kEnumerator) continue;
            const char* module = nullptr;
            std::uint32_t line = 0;
            if (BSCIrefInfo(h, u, &module, &line)) bsc_set_place(g_cur_record, line);
            // Set anew for each enumerator, as type_add_member may change the text it is given.
            std::string text = "[enum]";
            type_add_member(text, readable, e, 0, 0);
        }
    }
    bsc_finish("Phase 7 of 7\n");
}

}  // namespace

void bsc_import_types()
{
    // The flag must be down again on both ways out; an exception that gets here clears it and goes
    // on to the caller unchanged.
    g_bsc_import_active = 1;
    try {
        bsc_run_import(import_phases);
    } catch (...) {
        g_bsc_import_active = 0;
        throw;
    }
    g_bsc_import_active = 0;
}
