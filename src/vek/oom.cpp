// Object-oriented metrics of the C++ classes. A class here is a name beginning with "class "
// whose definition has the class kind; a definition is measured once, however many such names
// share it, but the sums behind the averages take every class name.
#include "vek/oom.h"
#include "vek/oom_internal.h"

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <unordered_set>

#include "common/blank_words.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "report/entity.h"
#include "vek/type_table.h"

// Measures the C++ classes of the entity array in two passes and prints the results as a text
// table. oom_compute first measures each class definition once, with the node number as the mark,
// then adds up the stored values per class name and turns the sums into averages. Per-class
// results live in the definition's own metric block and system results in g_oom_metrics, so
// oom_write only formats and must run after oom_compute. The base, derived and user lists and the
// inheritance depths are read as found, so they have to be built before either.
OomSystemMetrics g_oom_metrics;

const char kOomFile[] = "VEKOOM.TXT";

namespace {

bool is_oom_class(const TypeEntry* e)
{
    // The null test comes first, so code behind this filter can follow def and tdef() without
    // testing again.
    return e->def && (e->def->kind & TK_CLASS) && e->keyword_kind == KW_CLASS;
}

bool ends_at_first(std::string_view name, std::string_view what)
{
    // find gives the first occurrence, so text after it makes the test fail: in "get() const" the
    // first "()" starts at 3 and ends at 5, not at the length 11, while "() const" also starts at
    // 3 but ends at 11.
    std::size_t at = name.find(what);
    return at != std::string_view::npos && at + what.size() == name.size();
}

// The first access bit that is set decides.
enum class Access { none, priv, prot, pub };
Access access_of(std::uint32_t bits)
{
    // A member with no access bit still counts in NOM or NOD but in no per-access count, so the
    // private, protected and public counts can add up to less than the total.
    if (bits & ACC_PRIVATE) return Access::priv;
    if (bits & ACC_PROTECTED) return Access::prot;
    if (bits & ACC_PUBLIC) return Access::pub;
    return Access::none;
}

// A string_view can't be built from a null pointer; the empty name fails the method test, so a
// nameless member counts as an attribute.
const char* member_name(const MemberRec* m) { return m->name ? m->name : ""; }

// Must run once per definition: it adds to the system counts as it goes, so a second call would
// count the class twice in DSC and in its inheritance group.
void measure(TypeDef* d)
{
    OomMetrics& o = d->oom;
    OomSystemMetrics& s = g_oom_metrics;
    ++s.DSC;
    // A definition falls in exactly one of four groups: no base but derived classes, neither, one
    // base, or several. NOH + NIC + NSI + NMI therefore equals DSC.
    if (!d->bases) {
        if (d->derived) ++s.NOH;
        else ++s.NIC;
    } else if (!d->bases->next) {
        ++s.NSI;
    } else {
        ++s.NMI;
    }
    // The test for 0 keeps an unset depth from wrapping round to a huge unsigned value; a depth of
    // 3 gives DOI 2.
    o.DOI = d->inh_depth ? d->inh_depth - 1 : 0;

    // Distinct definitions are counted with a set of the definitions seen, which is what marking
    // them after a reset of every mark amounts to, without a walk over the whole table per class.
    std::unordered_set<const EntityDef*> seen;
    o.NOC = 0;
    // insert reports true only for a definition not yet in the set, so two derived names with one
    // definition add 1.
    for (DerivedNode* n = d->derived; n; n = n->next)
        if (n->derived && n->derived->def && seen.insert(n->derived->def).second) ++o.NOC;

    std::uint32_t bm = 0, bam = 0, ba = 0;
    o.NOA = 0;
    // Only the direct bases are walked, not the bases of those. A base without a definition still
    // counts in NOA but brings no methods or attributes.
    for (BaseClassNode* b = d->bases; b; b = b->next) {
        ++o.NOA;
        if (!b->base || !b->base->def) continue;
        for (MemberRec* m = b->base->tdef()->members(); m; m = m->next_member()) {
            if (is_method_member(member_name(m))) {
                ++bm;
                Access a = access_of(m->access);
                if (a == Access::prot || a == Access::pub) ++bam;
            } else {
                ++ba;
            }
        }
    }

    // Emptied because the same definition may count again under another metric: a derived class
    // that is also the type of a member belongs in both NOC and DAC.
    seen.clear();
    o.DAC = o.NOM = o.CIS = o.NOI = o.NOP = o.NOD = o.NAD = o.NRA = o.NPA = 0;
    o.public_methods = o.protected_methods = o.private_methods = o.operator_methods = 0;
    o.public_attrs = o.protected_attrs = o.private_attrs = 0;
    std::uint64_t params = 0;
    for (MemberRec* m = d->members(); m; m = m->next_member()) {
        TypeEntry* t = m->type();
        EntityDef* td = t ? t->def : nullptr;
        std::string_view type_text = t ? std::string_view(t->name) : std::string_view();
        std::string_view name = member_name(m);
        // Methods and attributes both reach this test, so a class found only as the type of a
        // method counts too.
        if (td && (td->kind & TK_CLASS) && seen.insert(td).second) ++o.DAC;
        Access a = access_of(m->access);
        if (is_method_member(name)) {
            ++o.NOM;
            if (a == Access::priv) ++o.private_methods;
            if (a == Access::prot) ++o.protected_methods;
            if (a == Access::pub) {
                ++o.public_methods;
                ++o.CIS;
            }
            params += m->param_count;
            if (contains(name, "operator ")) ++o.operator_methods;
        } else {
            ++o.NOD;
            if (td && (td->kind & (TK_STRUCT | TK_UNION | TK_CLASS | TK_INTERFACE))) ++o.NAD;
            if (a == Access::priv) ++o.private_attrs;
            if (a == Access::prot) ++o.protected_attrs;
            if (a == Access::pub) {
                ++o.public_attrs;
                ++o.NPA;
            }
            // An attribute adds 1 however many of these tests hold.
            if ((!name.empty() && (name[0] == '*' || name[0] == '&')) || contains(type_text, "*") ||
                contains(type_text, "&"))
                ++o.NRA;
        }
        // Placed outside both branches, so the type text alone decides; a member without a type
        // has empty text and matches neither.
        if (contains(type_text, "inline ")) ++o.NOI;
        if (contains(type_text, "virtual ")) ++o.NOP;
    }

    seen.clear();
    o.CEC = 0;
    for (UserNode* u = d->used_by; u; u = u->next)
        if (u->user && u->user->def && seen.insert(u->user->def).second) ++o.CEC;

    // pure_virtual_methods is only read here, so it must be filled in before oom_compute runs.
    if (o.pure_virtual_methods) ++s.NAC;
    if (o.NOD > 0) {
        // The cast makes the division real: 1 protected and 2 private attributes out of 4 give
        // 0.75, where whole numbers would give 0.
        o.DAM = static_cast<double>(o.protected_attrs + o.private_attrs) / o.NOD;
        o.MAA = static_cast<double>(ba) / o.NOD;
    }
    if (o.NOM > 0) {
        o.OAM = static_cast<double>(o.public_methods) / o.NOM;
        o.NPM = static_cast<double>(params) / o.NOM;
    }
    // As the metric is defined: base methods over the base methods that a class can reach.
    if (bam > 0) o.MFA = static_cast<double>(bm) / bam;
}

}  // namespace

bool is_method_member(std::string_view name)
{
    // A name such as "(*cb)()" is a pointer to a function, so it is data although it ends in "()".
    if (!name.empty() && name[0] == '(') return false;
    return ends_at_first(name, "()") || ends_at_first(name, "() const") ||
           ends_at_first(name, "()=0");
}

void oom_compute(std::vector<EntityEntry*>& array)
{
    g_oom_metrics = OomSystemMetrics{};
    OomSystemMetrics& s = g_oom_metrics;
    // measure skips a ratio whose divisor is 0, so a class without attributes or methods would
    // keep the values of an earlier run. The node numbers are cleared too, because the next loop
    // takes a nonzero one to mean already measured.
    for (EntityEntry* e : array) {
        if (!e->def) continue;
        OomMetrics& o = type_entry(e)->tdef()->oom;
        o.MFA = o.MAA = o.DAM = o.OAM = o.NPM = 0;
        e->def->node_number = 0;
    }

    // These sums take a definition once, the sums of the later loop once per class name, so ADI,
    // AWI and ANA can differ from DOI, NOC and NOA.
    double doi = 0, noc = 0, noa = 0;
    for (EntityEntry* ee : array) {
        TypeEntry* e = type_entry(ee);
        if (!is_oom_class(e) || e->def->node_number) continue;
        e->def->node_number = 1;
        measure(e->tdef());
        doi += e->tdef()->oom.DOI;
        noc += e->tdef()->oom.NOC;
        noa += e->tdef()->oom.NOA;
    }

    OomSystemMetrics sum;
    // Needs the measuring loop to be finished: it takes the marks off, and a name that shares a
    // definition relies on the block being filled already.
    for (EntityEntry* ee : array) {
        if (ee->def) ee->def->node_number = 0;
        TypeEntry* e = type_entry(ee);
        if (!is_oom_class(e)) continue;
        const OomMetrics& o = e->tdef()->oom;
        sum.DOI += o.DOI;
        sum.NOC += o.NOC;
        sum.NOA += o.NOA;
        sum.DAC += o.DAC;
        sum.NOM += o.NOM;
        sum.NOPrivM += o.private_methods;
        sum.NOProtM += o.protected_methods;
        sum.CIS += o.CIS;
        sum.NOOperM += o.operator_methods;
        sum.NOI += o.NOI;
        sum.NOP += o.NOP;
        sum.NOD += o.NOD;
        sum.NAD += o.NAD;
        sum.NRA += o.NRA;
        sum.NPrivA += o.private_attrs;
        sum.NProtA += o.protected_attrs;
        sum.NPA += o.NPA;
        sum.CEC += o.CEC;
        sum.MFA += o.MFA;
        sum.MAA += o.MAA;
        sum.DAM += o.DAM;
        sum.OAM += o.OAM;
        sum.NPM += o.NPM;
    }

    // With no class the averages stay 0 instead of dividing by zero. The divisor counts
    // definitions: one definition with 4 methods under two class names gives a sum of 8 and a NOM
    // of 8.0.
    if (s.DSC > 0) {
        double n = s.DSC;
        s.ADI = doi / n;
        s.AWI = noc / n;
        s.ANA = noa / n;
        s.DOI = sum.DOI / n;
        s.NOC = sum.NOC / n;
        s.NOA = sum.NOA / n;
        s.MFA = sum.MFA / n;
        s.MAA = sum.MAA / n;
        s.DAM = sum.DAM / n;
        s.OAM = sum.OAM / n;
        s.DAC = sum.DAC / n;
        s.NOM = sum.NOM / n;
        s.NOPrivM = sum.NOPrivM / n;
        s.NOProtM = sum.NOProtM / n;
        s.CIS = sum.CIS / n;
        s.NOOperM = sum.NOOperM / n;
        s.NOI = sum.NOI / n;
        s.NOP = sum.NOP / n;
        s.NOD = sum.NOD / n;
        s.NAD = sum.NAD / n;
        s.NRA = sum.NRA / n;
        s.NPrivA = sum.NPrivA / n;
        s.NProtA = sum.NProtA / n;
        s.NPA = sum.NPA / n;
        s.CEC = sum.CEC / n;
    }
    // The parameter average is taken over all methods, not over the classes.
    if (sum.NOM > 0) s.NPM = sum.NPM / sum.NOM;
    reset_visit_flags();
}

void oom_write(std::vector<EntityEntry*>& array)
{
    // Cleared so that a value left by an earlier call can't pass for the reason of a failed open.
    errno = 0;
    FILE* out = outfile_open(kOomFile, "w");
    if (!out) {
        main_report_open_failure("error opening %s: %s", kOomFile);
        return;
    }
    msg_print_err("writing OO-Metrics file %s\n", kOomFile);

    // uint32_t need not be unsigned long, which is what %lu reads, so counts are cast on their way
    // into the argument list.
    auto ul = [](std::uint32_t v) { return static_cast<unsigned long>(v); };
    bool header = false;
    for (EntityEntry* ee : array) {
        TypeEntry* e = type_entry(ee);
        if (!is_oom_class(e)) continue;
        // The header waits for the first class, so without classes the file holds just the system
        // sections.
        if (!header) {
            fprintf_checked(out,
                            "%-50.50s  %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, "
                            "%7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s, %7s\n",
                            "CLASS NAME", "MFA", "MAA", "DAM", "OAM", "DOI", "NOC", "NOA", "DAC",
                            "NOM", "NOPrivM", "NOProtM", "CIS", "NOOperM", "NOI", "NOP", "NPM",
                            "NOD", "NAD", "NRA", "NPrivA", "NProtA", "NPA", "CEC");
            header = true;
        }
        const OomMetrics& o = e->tdef()->oom;
        // Names are padded or cut to 50 characters to keep the columns straight. The values follow
        // the header's order, and NPM is a real number between counts: moving it without its %7.3f
        // would make the format read the wrong type.
        fprintf_checked(out,
                        "%-50.50s: %7.3f, %7.3f, %7.3f, %7.3f, %7lu, %7lu, %7lu, %7lu, %7lu, %7lu, "
                        "%7lu, %7lu, %7lu, %7lu, %7lu, %7.3f, %7lu, %7lu, %7lu, %7lu, %7lu, %7lu, "
                        "%7lu\n",
                        e->name.c_str(), o.MFA, o.MAA, o.DAM, o.OAM, ul(o.DOI), ul(o.NOC),
                        ul(o.NOA), ul(o.DAC), ul(o.NOM), ul(o.private_methods),
                        ul(o.protected_methods), ul(o.CIS), ul(o.operator_methods), ul(o.NOI),
                        ul(o.NOP), o.NPM, ul(o.NOD), ul(o.NAD), ul(o.NRA), ul(o.private_attrs),
                        ul(o.protected_attrs), ul(o.NPA), ul(o.CEC));
    }

    const OomSystemMetrics& s = g_oom_metrics;
    fputs_checked("\nSystem Level Metrics\n", out);
    fprintf_checked(out, "DSC:     %7lu\n", ul(s.DSC));
    fprintf_checked(out, "NOH:     %7lu\n", ul(s.NOH));
    fprintf_checked(out, "NIC:     %7lu\n", ul(s.NIC));
    fprintf_checked(out, "NSI:     %7lu\n", ul(s.NSI));
    fprintf_checked(out, "NMI:     %7lu\n", ul(s.NMI));
    fprintf_checked(out, "NAC:     %7lu\n", ul(s.NAC));
    struct Average {
        const char* label;
        double value;
    };
    // The title is written as plain text, not as a format. The labels carry their own padding to 9
    // characters, which lines the values up.
    auto section = [out](const char* title, std::initializer_list<Average> values) {
        fputs_checked(title, out);
        for (const Average& a : values) fprintf_checked(out, "%s%7.3f\n", a.label, a.value);
    };
    section("\nDerived System Level Metrics\n",
            {{"ADI:     ", s.ADI}, {"AWI:     ", s.AWI}, {"ANA:     ", s.ANA}, {"MFA:     ", s.MFA},
             {"MAA:     ", s.MAA}, {"DAM:     ", s.DAM}, {"OAM:     ", s.OAM}});
    section("\nAverage Class External Metrics\n",
            {{"DOI:     ", s.DOI}, {"NOC:     ", s.NOC}, {"NOA:     ", s.NOA}, {"DAC:     ", s.DAC}});
    section("\nAverage Class Internal Metrics\n",
            {{"NOM:     ", s.NOM}, {"NOPrivM: ", s.NOPrivM}, {"NOProtM: ", s.NOProtM},
             {"CIS:     ", s.CIS}, {"NOOperM: ", s.NOOperM}, {"NOI:     ", s.NOI},
             {"NOP:     ", s.NOP}, {"NPM:     ", s.NPM}, {"NOD:     ", s.NOD}, {"NAD:     ", s.NAD},
             {"NRA:     ", s.NRA}, {"NPrivA:  ", s.NPrivA}, {"NProtA:  ", s.NProtA},
             {"NPA:     ", s.NPA}, {"CEC:     ", s.CEC}});
    outfile_close(out);
}
