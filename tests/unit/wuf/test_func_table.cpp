// The rules of the function table: which occurrences are one function (units and statics, late
// rebinding to a static function), type changes with their warnings, redefinitions and overloads.
#include "wuf/func_table.h"
#include "wuf/func_table_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "user_list_model.h"
#include "wuf_fixture.h"

namespace {

using FuncTable = WufTest;

TEST_F(FuncTable, EachUnitCallsItsOwnStaticFunction)
{
    scan("a.c", "void u1(void) { f(); }\nstatic int f(void) { return 1; }\n");
    scan("b.c", "void u2(void) { f(); }\nstatic int f(void) { return 2; }\n");
    auto fs = all("f");
    ASSERT_EQ(fs.size(), 2u);
    EXPECT_EQ(fdef(fs[0])->file->name, "a.c");
    EXPECT_EQ(fdef(fs[1])->file->name, "b.c");
    EXPECT_EQ(fdef(find("u1"))->uses->target, fs[0]);
    EXPECT_EQ(fdef(find("u2"))->uses->target, fs[1]);
    EXPECT_EQ(callers(fs[0]), "u1");
    EXPECT_EQ(callers(fs[1]), "u2");
    EXPECT_STREQ(fdef(fs[0])->type_text, "static int");
    EXPECT_EQ(fdef(fs[1])->kind, FK_STATIC | FK_DEFINED | FK_CALLED);
}

TEST_F(FuncTable, ManyStaticsOfOneNameEachBindInTheirUnit)
{
    // Enough files that the look-ups go through the per-file buckets of the name.
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        std::string u = "u" + std::to_string(i);
        std::string body = "static int f(void) { return " + std::to_string(i) + "; }\n";
        std::string call = "void " + u + "(void) { f(); }\n";
        scan("s" + std::to_string(i) + ".c", i % 2 ? call + body : body + call);
    }
    auto fs = all("f");
    ASSERT_EQ(fs.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        std::string file = "s" + std::to_string(i) + ".c";
        EXPECT_EQ(fdef(fs[i])->file->name, file);
        EXPECT_EQ(callers(fs[i]), "u" + std::to_string(i));
        EXPECT_EQ(fdef(find("u" + std::to_string(i)))->uses->target, fs[i]);
    }
}

TEST_F(FuncTable, CallAboveAStaticDefinitionMovesToIt)
{
    scan("a.c", "int g(void) { return 0; }\nvoid q(void) { g(); }\n");
    scan("b.c", "void u(void) { g(); g(); }\nstatic int g(void) { return 1; }\n");
    auto gs = all("g");
    ASSERT_EQ(gs.size(), 2u);
    // The global g keeps only the caller that still calls it.
    EXPECT_EQ(callers(gs[0]), "q");
    EXPECT_EQ(callers(gs[1]), "u");
    for (CalleeNode* n = fdef(find("u"))->uses; n; n = n->next)
        EXPECT_EQ(n->target, gs[1]);
    EXPECT_TRUE(fdef(gs[0])->kind & FK_CALLED);
}

TEST_F(FuncTable, UnlinkedCalleeLosesItsCallBit)
{
    scan("a.c", "int g(void) { return 0; }\n");
    scan("b.c", "void u(void) { g(); }\nstatic int g(void) { return 1; }\n");
    auto gs = all("g");
    ASSERT_EQ(gs.size(), 2u);
    EXPECT_EQ(callers(gs[0]), "");
    EXPECT_EQ(fdef(gs[0])->kind, FK_DEFINED);
    EXPECT_FALSE(gs[0]->flags & FK_CALLED);
    EXPECT_EQ(callers(gs[1]), "u");
}

TEST_F(FuncTable, CallsBelowTheStaticDefinitionOfAnotherFileStay)
{
    scan("a.c", "int g(void) { return 0; }\n");
    scan("b.c", "static int g(void) { return 1; }\nvoid u(void) { g(); }\n");
    scan("c.c", "void w(void) { g(); }\n");
    auto gs = all("g");
    ASSERT_EQ(gs.size(), 2u);
    EXPECT_EQ(callers(gs[1]), "u");
    EXPECT_EQ(callers(gs[0]), "w");
}

TEST_F(FuncTable, DefinitionTypeReplacesPrototypeType)
{
    g_warn_mask = 1;
    std::string err = scan_err("p.c", "void f(void);\nint f(void) { return 0; }\n");
    ASSERT_EQ(all("f").size(), 1u);
    EXPECT_STREQ(def("f")->type_text, "int");
    EXPECT_EQ(def("f")->line, 2u);
    EXPECT_EQ(def("f")->kind, FK_PROTOTYPE | FK_DEFINED);
    EXPECT_NE(err.find("function 'f' - return type mismatch, first declaration in <" + dir_ +
                       "/p.c, 1> with type 'void' <P>, type found here 'int' <D>"),
              std::string::npos)
        << err;
}

// Words that a plain reader cannot expand (written in capitals, beginning with "__", or #defined
// in the files read) say nothing about the return type; the other words still do.
TEST_F(FuncTable, ReturnTypeCheckLeavesMacroWordsOut)
{
    g_warn_mask = 1;
    std::string err = scan_err("z.c",
                               "ZEXTERN int ZEXPORT f OF((int a));\nint ZEXPORT f(int a) { return a; }\n"
                               "#define local static\nlocal void g(void);\nvoid g(void) { }\n"
                               "#define notrace __attribute__((no_instrument_function))\n"
                               "void __cold k(void);\nnotrace void k(void) { }\n"
                               "long h(void);\nint h(void) { return 0; }\n");
    EXPECT_EQ(err.find("function 'f' - return type mismatch"), std::string::npos) << err;
    EXPECT_EQ(err.find("function 'g' - return type mismatch"), std::string::npos) << err;
    EXPECT_EQ(err.find("function 'k' - return type mismatch"), std::string::npos) << err;
    EXPECT_NE(err.find("function 'h' - return type mismatch, first declaration in <" + dir_ +
                       "/z.c, 9> with type 'long' <P>, type found here 'int' <D>"),
              std::string::npos)
        << err;
    EXPECT_STREQ(def("f")->type_text, "int ZEXPORT");
}

// A plain typedef's name and its type are one return type, also where the name is #defined to
// a prefixed name as well (zlib's uLong); a typedef of macro words only keeps its own name, and
// a typedef of another type still differs.
TEST_F(FuncTable, ReturnTypeCheckSeesThroughPlainTypedefs)
{
    g_warn_mask = 1;
    std::string err = scan_err("t.c", "typedef unsigned long uLong;\n#define uLong z_uLong\n"
                                      "typedef uLong FAR *uLongf;\ntypedef __u64 u64;\n"
                                      "typedef long off_t;\n"
                                      "unsigned long crc(int a) { return 0; }\nuLong crc(int a);\n"
                                      "unsigned long *p(void);\nuLongf p(void);\n"
                                      "u64 q(void);\nstatic u64 q(void) { return 0; }\n"
                                      "int r(void);\noff_t r(void) { return 0; }\n");
    EXPECT_EQ(err.find("function 'crc' - return type mismatch"), std::string::npos) << err;
    EXPECT_EQ(err.find("function 'p' - return type mismatch"), std::string::npos) << err;
    EXPECT_EQ(err.find("function 'q' - return type mismatch"), std::string::npos) << err;
    EXPECT_NE(err.find("function 'r' - return type mismatch, first declaration in <" + dir_ +
                       "/t.c, 12> with type 'int' <P>, type found here 'off_t' <D>"),
              std::string::npos)
        << err;
}

// A link target's "int" is nobody's text: the first prototype gives the type, and the
// definition is checked against that.
TEST_F(FuncTable, PrototypeGivesTheTypeOfALinkTarget)
{
    g_warn_mask = 1;
    std::string err = scan_err("l.c", "#define zlibVersion z_zlibVersion\n"
                                      "const char *z_zlibVersion(void);\n"
                                      "const char *z_zlibVersion(void) { return 0; }\n");
    EXPECT_EQ(err.find("mismatch"), std::string::npos) << err;
    EXPECT_STREQ(def("z_zlibVersion")->type_text, "const char *");
    EXPECT_EQ(def("zlibVersion"), def("z_zlibVersion"));
}

TEST_F(FuncTable, StaticPrototypeThenPlainDefinitionIsNoMismatch)
{
    g_warn_mask = 1;
    std::string err = scan_err("p.c", "static int f(void);\nint f(void) { return 0; }\n");
    EXPECT_EQ(err.find("mismatch"), std::string::npos) << err;
    EXPECT_EQ(all("f").size(), 1u);
}

TEST_F(FuncTable, CallThenDefinitionTakesTheDefinitionType)
{
    scan("c.c", "void u(void) { f(); }\nchar *f(void) { return 0; }\n");
    EXPECT_STREQ(def("f")->type_text, "char *");
    EXPECT_EQ(def("f")->kind, FK_CALLED | FK_DEFINED);
    EXPECT_EQ(def("f")->line, 2u);
}

TEST_F(FuncTable, CplusplusOverloadsAreCountedWithoutWarning)
{
    opt_set(opt_cplusplus);
    g_warn_mask = 1;
    std::string err = scan_err("x.cpp", "int X::f(int a) { return a; }\nint X::f(long a) { return 0; }\n"
                                        "int X::f(char a) { return 1; }\n");
    ASSERT_EQ(all("X::f").size(), 1u);
    EXPECT_EQ(def("X::f")->overload_count, 3u);
    EXPECT_TRUE(def("X::f")->kind & FK_OVERLOADED);
    EXPECT_EQ(find("X::f")->def_count, 0u);
    EXPECT_EQ(err.find("redefinition"), std::string::npos) << err;
}

TEST_F(FuncTable, SameTextTwiceIsNoRedefinition)
{
    opt_set(opt_include_scan);
    g_warn_mask = 1;
    write("h.h", "int hf(void) { return 0; }\n");
    std::string err = scan_err("a.c", "#include \"h.h\"\n");
    err += scan_err("b.c", "#include \"h.h\"\n");
    EXPECT_EQ(all("hf").size(), 1u);
    EXPECT_EQ(err.find("redefinition"), std::string::npos) << err;
    EXPECT_EQ(find("hf")->def_count, 0u);
}

TEST_F(FuncTable, LinkRefusedWhenAliasIsDefined)
{
    g_warn_mask = 1;
    std::string err = scan_err("l.c", "int F(void) { return 0; }\n#define F G\nint x;\n");
    EXPECT_NE(find("F")->def, find("G")->def);
    // The warning stands at the line of the #define, not at the line read after it.
    EXPECT_NE(err.find("l.c(2): warning: macro name 'F' already declared, first declaration in "
                       "<l.c, 1>, status <D>"),
              std::string::npos)
        << err;
}

// A second #define of a linked name links nothing and names the first one.
TEST_F(FuncTable, LinkOfANameDefinedAgainIsRefused)
{
    g_warn_mask = 1;
    std::string err = scan_err("l.c", "#ifdef A\n#define F G\n#else\n#define F H\n#endif\n"
                                      "#define F G\n");
    EXPECT_EQ(find("F")->def, find("G")->def);
    EXPECT_EQ(find("H"), nullptr);
    EXPECT_NE(err.find("l.c(4): warning: macro name 'F' already declared, first declaration in "
                       "<l.c, 2>, status <M>"),
              std::string::npos)
        << err;
    // The same link again (a header read twice) says nothing.
    EXPECT_EQ(err.find("l.c(6)"), std::string::npos) << err;
}

TEST_F(FuncTable, LinkMergesAnUncalledAlias)
{
    scan("l.c", "int F(void);\nvoid u(void) { G(); }\n#define F G\n");
    EXPECT_EQ(find("F")->def, find("G")->def);
    EXPECT_EQ(fdef(find("G"))->name_count, 2u);
    EXPECT_TRUE(def("G")->kind & FK_PROTOTYPE);
}

TEST_F(FuncTable, AliasChainEndsInTheDefinition)
{
    // #define M0 M1, #define M1 M2, ...: every line merges the group so far into the next name,
    // and the last one is a defined function with a call and a body of two lines.
    std::string src = "int M20(void)\n{ return k(); }\nvoid u1(void) { M0(); }\nvoid u2(void) { M5(); }\n";
    for (int i = 0; i < 20; ++i)
        src += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    scan("c.c", src);
    FunctionDef* d = def("M20");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(def("M" + std::to_string(i)), d) << i;
    EXPECT_EQ(d->name_count, 21u);
    EXPECT_EQ(callers("M20"), "u1 u2");
    EXPECT_EQ(callees("M20"), "k");
    EXPECT_TRUE(d->kind & FK_DEFINED);
    EXPECT_EQ(d->line, 1u);
    EXPECT_EQ(d->lines, 1u);
    EXPECT_EQ(file_of("M0"), "c.c");
}

TEST_F(FuncTable, KindLettersAndCtorNames)
{
    struct {
        std::uint32_t kind;
        const char* letters;
    } kinds[] = {{0, ""},          {FK_FUNCPTR, ""},         {FK_DEFINED | FK_CALLED, "<DC>"},
                 {FK_LINK, "<M>"}, {0x8237, "<DMPCAL>"},     {FK_ASM | FK_DEFINED, "<DA>"}};
    for (auto& k : kinds)
        EXPECT_EQ(func_kind_letters(k.kind), k.letters) << k.kind;
    struct {
        const char* name;
        bool ctor;
    } names[] = {{"X::X", true}, {"X::~X", true}, {"N::X::X", true},
                 {"X::f", false}, {"X", false},   {"X::Y", false}};
    for (auto& n : names)
        EXPECT_EQ(is_ctor_dtor_name(n.name), n.ctor) << n.name;
}

TEST_F(FuncTable, CallerListIsSortedAndUnique)
{
    scan("s.c", "void c(void) { x(); x(); }\nvoid a(void) { x(); }\nvoid b(void) { x(); }\n");
    EXPECT_EQ(callers("x"), "a b c");
    EXPECT_EQ(callees("c"), "x x");
}

void model_add_caller(std::vector<FunctionEntry*>& model, FunctionEntry* e) { user_list_model_add(model, e); }

std::vector<FunctionEntry*> caller_vector(const FunctionDef* d)
{
    std::vector<FunctionEntry*> list;
    for (CallerNode* n = d->used_by; n; n = n->next)
        list.push_back(fentry(n->user));
    return list;
}

// Callers of X made one by one, each a new entry whose line is its number in MADE (from 1), so
// that callers of equal names are told apart in ORDER's text ("a5 a4 b3 ...").
struct LinedCallers {
    FunctionEntry* x;
    std::vector<FunctionEntry*> made;
    FunctionEntry* add(const char* name)
    {
        FunctionEntry* e = func_record(name, "int", FK_DEFINED | FK_ALWAYS_NEW);
        fdef(e)->line = static_cast<std::uint32_t>(made.size() + 1);
        made.push_back(e);
        func_add_caller(x, e);
        return e;
    }
    std::string order() const
    {
        std::string s;
        for (CallerNode* n = fdef(x)->used_by; n; n = n->next)
            s += (s.empty() ? "" : " ") + n->user->name + std::to_string(fdef(n->user)->line);
        return s;
    }
};

TEST_F(FuncTable, CallerOrderHoldsBeforeAndAfterTheListGrowsLong)
{
    // Callers of equal names are separate entries, told apart here by their line. A caller whose
    // name is <= the first goes to the front, any other after the last caller of a name <= its
    // own; walks past 16 callers leave anchors for later insertions.
    FunctionEntry* x = func_record("x", "int", FK_DEFINED);
    LinedCallers callers{x, {}};
    std::vector<FunctionEntry*>& made = callers.made;
    auto add = [&](const char* name) { return callers.add(name); };
    auto order = [&] { return callers.order(); };
    for (const char* name : {"b", "b", "b", "a", "a"}) add(name);
    for (int i = 0; i < 13; ++i) add("c");
    EXPECT_EQ(order(), "a5 a4 b3 b2 b1 c6 c7 c8 c9 c10 c11 c12 c13 c14 c15 c16 c17 c18");
    add("b");
    add("a");
    add("d");
    add("c");
    func_add_caller(x, made[1]);  // already a caller: nothing changes
    EXPECT_EQ(order(), "a20 a5 a4 b3 b2 b1 b19 c6 c7 c8 c9 c10 c11 c12 c13 c14 c15 c16 c17 c18 c22 d21");
}

// A run of callers of one name takes the order given (the database reader's stored order), at the
// front, in the middle past the anchors and at the end of a long list; later callers still follow
// the insertion rule. A caller that is not in the run, or of another name, is refused.
TEST_F(FuncTable, CallerRunTakesTheGivenOrder)
{
    FunctionEntry* x = func_record("x", "int", FK_DEFINED);
    LinedCallers callers{x, {}};
    std::vector<FunctionEntry*>& made = callers.made;
    auto add = [&](const char* name) { return callers.add(name); };
    auto order = [&] { return callers.order(); };
    for (const char* name : {"a", "a", "a"}) add(name);
    for (int i = 0; i < 18; ++i) add("c");
    add("m");
    add("m");
    add("z");
    add("z");
    // made: a1 a2 a3, c4..c21, m22 m23, z24 z25
    EXPECT_TRUE(func_order_caller_run(x, {made[0], made[2], made[1]}));
    EXPECT_TRUE(func_order_caller_run(x, {made[22], made[21]}));
    EXPECT_TRUE(func_order_caller_run(x, {made[24], made[23]}));
    const std::string cs = "c4 c5 c6 c7 c8 c9 c10 c11 c12 c13 c14 c15 c16 c17 c18 c19 c20 c21";
    EXPECT_EQ(order(), "a1 a3 a2 " + cs + " m23 m22 z25 z24");
    // A run named in part keeps the callers left out after the named ones.
    EXPECT_TRUE(func_order_caller_run(x, {made[1]}));
    EXPECT_EQ(order(), "a2 a1 a3 " + cs + " m23 m22 z25 z24");
    add("m");
    add("a");
    add("n");
    EXPECT_EQ(order(), "a27 a2 a1 a3 " + cs + " m23 m22 m26 n28 z25 z24");
    FunctionEntry* stranger = func_record("m", "int", FK_DEFINED | FK_ALWAYS_NEW);
    EXPECT_FALSE(func_order_caller_run(x, {made[21], stranger}));
    EXPECT_FALSE(func_order_caller_run(x, {made[21], made[21]}));
    EXPECT_FALSE(func_order_caller_run(x, {made[21], made[0]}));
    EXPECT_EQ(order(), "a27 a2 a1 a3 " + cs + " m23 m22 m26 n28 z25 z24");
}

// A long caller list built, thinned and refilled in a scrambled order keeps the rule at every
// step: each caller once, a name <= the first at the front, any other after the last caller of
// a name <= its own. The model below is the rule applied to a plain vector. Names from a small
// set make runs of equal names that cross the anchors the walks leave; from a large set, new
// names land right behind anchors, also behind the places of callers that left.
TEST_F(FuncTable, LongCallerListKeepsItsOrderThroughAnchors)
{
    for (std::uint32_t names : {40u, 5000u}) {
        SCOPED_TRACE(names);
        FunctionEntry* x = func_record("x" + std::to_string(names), "int", FK_DEFINED);
        std::vector<FunctionEntry*> model;
        auto model_add = [&](FunctionEntry* e) { model_add_caller(model, e); };
        auto check = [&](const char* when) {
            std::vector<FunctionEntry*> list;
            for (CallerNode* n = fdef(x)->used_by; n; n = n->next) list.push_back(fentry(n->user));
            ASSERT_EQ(list, model) << when;
            EXPECT_EQ(fdef(x)->caller_count, model.size()) << when;
        };
        std::vector<FunctionEntry*> made;
        std::uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        auto add_some = [&](int count) {
            for (int i = 0; i < count; ++i) {
                FunctionEntry* e;
                if (!made.empty() && next() % 5 == 0) {
                    e = made[next() % made.size()];  // a caller again
                } else {
                    const std::string name = "n" + std::to_string(next() % names);
                    e = func_record(name, "int", FK_DEFINED | FK_ALWAYS_NEW);
                    made.push_back(e);
                }
                func_add_caller(x, e);
                model_add(e);
            }
        };
        add_some(600);
        check("filled");
        ASSERT_NE(caller_index_of(fdef(x)), nullptr);
        // Every third node leaves, then the list fills again.
        CallerNode* prev = nullptr;
        int i = 0;
        for (CallerNode* n = fdef(x)->used_by; n;) {
            CallerNode* following = n->next;
            if (i++ % 3 == 0) {
                model.erase(std::find(model.begin(), model.end(), fentry(n->user)));
                caller_unlink_node(fdef(x), prev, n);
                fdef(x)->last_caller = nullptr;
            } else {
                prev = n;
            }
            n = following;
        }
        check("thinned");
        add_some(600);
        check("refilled");
    }
}

// Merging two caller lists gives the list that adding the one's callers to the other one by one
// gives: the runs of equal names (separate entries) keep the other's callers first, except the
// run of the smallest name, where each added caller goes to the front. Long and short lists on
// either side, callers on both, and anchors on both lists.
TEST_F(FuncTable, MergedCallerListsKeepTheOrderOfCallersAddedOneByOne)
{
    std::uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    std::vector<FunctionEntry*> pool;
    for (int i = 0; i < 300; ++i) {
        // Few names, so that runs of equal names are common; "a" is often the smallest.
        const std::string name = i % 7 == 0 ? "a" : "n" + std::to_string(next() % 30);
        pool.push_back(func_record(name, "int", FK_DEFINED | FK_ALWAYS_NEW));
    }
    int round = 0;
    for (std::uint32_t to_size : {0u, 1u, 3u, 40u, 200u})
        for (std::uint32_t from_size : {1u, 2u, 5u, 60u, 250u}) {
            SCOPED_TRACE(std::to_string(to_size) + " into " + std::to_string(from_size));
            const std::string r = std::to_string(round++);
            FunctionEntry* to = func_record("to" + r, "int", FK_DEFINED);
            FunctionEntry* from = func_record("from" + r, "int", FK_DEFINED);
            std::vector<FunctionEntry*> model;
            for (std::uint32_t i = 0; i < to_size; ++i) {
                FunctionEntry* p = pool[next() % pool.size()];
                func_add_caller(to, p);
                model_add_caller(model, p);
            }
            for (std::uint32_t i = 0; i < from_size; ++i)
                func_add_caller(from, pool[next() % pool.size()]);
            ASSERT_EQ(caller_vector(fdef(to)), model);
            for (FunctionEntry* p : caller_vector(fdef(from)))
                model_add_caller(model, p);
            ftab::merge_callers(fdef(to), fdef(from));
            ASSERT_EQ(caller_vector(fdef(to)), model);
            EXPECT_EQ(fdef(to)->caller_count, model.size());
            EXPECT_EQ(fdef(from)->used_by, nullptr);
            // Later callers still find their places, through the anchors the list took along.
            for (int i = 0; i < 50; ++i) {
                FunctionEntry* p = pool[next() % pool.size()];
                func_add_caller(to, p);
                model_add_caller(model, p);
            }
            ASSERT_EQ(caller_vector(fdef(to)), model);
        }
}

// A large group of names #defined to each other joins a name whose definition has callers of its
// own: both caller lists are long (with anchors), and the merged list is the one-by-one result.
TEST_F(FuncTable, LargeAliasGroupJoinsACalledName)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "#define g" + std::to_string(i) + " g" + std::to_string(i + 1) + "\n";
    for (int i = 0; i < 60; ++i)
        text += "void p" + std::to_string(i % 13) + "x" + std::to_string(i) + "(void) { g" +
                std::to_string(i % 31) + "(); }\n";
    for (int i = 0; i < 25; ++i)
        text += "void q" + std::to_string(i % 11) + "y" + std::to_string(i) + "(void) { big(); }\n";
    scan("m.c", text);
    ASSERT_NE(caller_index_of(def("g0")), nullptr);
    ASSERT_NE(caller_index_of(def("big")), nullptr);
    scan("n.c", "#define g30 big\n");
    // The same callers added one by one: big's, then the group's, each list in its own order.
    std::vector<FunctionEntry*> group, model;
    for (int i = 0; i < 60; ++i)
        group.push_back(find("p" + std::to_string(i % 13) + "x" + std::to_string(i)));
    for (int i = 0; i < 25; ++i)
        model_add_caller(model, find("q" + std::to_string(i % 11) + "y" + std::to_string(i)));
    std::vector<FunctionEntry*> group_list;
    for (FunctionEntry* p : group)
        model_add_caller(group_list, p);
    for (FunctionEntry* p : group_list)
        model_add_caller(model, p);
    FunctionDef* d = def("big");
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(def("g" + std::to_string(i)), d) << i;
    EXPECT_EQ(d->name_count, 32u);
    EXPECT_EQ(caller_vector(d), model);
    EXPECT_EQ(d->caller_count, 85u);
    // Calls after the merge find their places through the anchors of the merged list.
    FunctionEntry* late = func_record("p5x", "int", FK_DEFINED);
    func_add_caller(find("g3"), late);
    model_add_caller(model, late);
    EXPECT_EQ(caller_vector(d), model);
}

// A large alias group joins a name of another file, and one of its names (f) is one of many
// entries of that name, which the look-ups find through the buckets of their files: f's entry
// goes to the new file with the group, so that a call of f there is a call of the group.
TEST_F(FuncTable, AliasGroupMovedToAnotherFileIsFoundThere)
{
    for (int i = 0; i < 20; ++i)
        scan("s" + std::to_string(i) + ".c", "static int f(void) { return " + std::to_string(i) + "; }\n");
    std::string chain = "#define f a0\n";
    for (int i = 0; i < 10; ++i)
        chain += "#define a" + std::to_string(i) + " a" + std::to_string(i + 1) + "\n";
    scan("t.c", chain);
    FunctionEntry* alias = all("f").back();
    ASSERT_EQ(fdef(alias), def("a0"));
    ASSERT_EQ(fdef(alias)->sharing_count, 12u);
    scan("u.c", "int b(void);\n#define a10 b\nvoid u(void) { f(); }\n");
    EXPECT_EQ(fdef(alias), def("b"));
    EXPECT_EQ(fdef(alias)->file->name, "u.c");
    EXPECT_EQ(fdef(find("u"))->uses->target, alias);
    EXPECT_EQ(callers("b"), "u");
}

// ---- a body is a definition of its own name ----

struct OwnFn {
    const char* name;
    const char* file;     // file of the definition place
    std::uint32_t line;   // its line
    std::uint32_t kind;   // kind bits the definition must have (M: 0x10 or 0x20, either); D and
                          // M are there exactly when asked
    const char* callees;  // names in call order
    const char* callers;  // sorted caller names
    bool multi = false;   // defined at a further place too
};

struct Src {
    const char* name;
    const char* text;
    bool top = true;  // scanned as a source of its own; false: only reached through #include
};

struct OwnBodyCase {
    const char* title;
    std::vector<Src> sources;  // scanned in this order
    std::vector<OwnFn> functions;
    std::vector<const char*> undefined;              // names that must stay without D
    std::vector<std::pair<const char*, const char*>> shared;   // names that share a definition
    std::vector<std::pair<const char*, const char*>> apart;    // names that must not
    bool both_orders = false;  // the same holds with the top-level sources in reversed order
};

constexpr std::uint32_t kD = FK_DEFINED, kP = FK_PROTOTYPE, kM = FK_MACRO | FK_LINK;

const char* const kBpfHeader =
    "#define BPF_CALL_x(x, name, ...) static unsigned long name(int a)\n"
    "#define BPF_CALL_0(name, ...) BPF_CALL_x(0, name, __VA_ARGS__)\n"
    "#define BPF_CALL_1(name, ...) BPF_CALL_x(1, name, __VA_ARGS__)\n";
const char* const kMimeHeader =
    "#ifdef HAVE_MIME\nlong mime_size(void *p);\n#else\n#define mime_size(x) (long) -1\n#endif\n";
const char* const kMimeSource = "long mime_size(void *p) { return compute(p); }\n";

const std::vector<OwnBodyCase> kOwnBodyCases = {
    {"a body named by a macro read before it",
     {{"a.h", kBpfHeader}, {"b.c", "BPF_CALL_0(bpf_get_smp) { return smp_processor_id(); }\n"}},
     {{"BPF_CALL_0", "b.c", 1, kD | kM, "smp_processor_id", ""},
      {"smp_processor_id", "b.c", 1, FK_CALLED, "", "BPF_CALL_0"}},
     {"BPF_CALL_x"}, {}, {{"BPF_CALL_0", "BPF_CALL_x"}}},
    {"bodies of two macros that link to one macro, the macros read through an include",
     {{"inc.h", kBpfHeader, false},
      {"c.c", "#include \"inc.h\"\nBPF_CALL_0(f0) { one(); }\nBPF_CALL_1(f1, int, x) { two(); }\n"
              "BPF_CALL_0(g0) { three(); }\n"}},
     // The second body of BPF_CALL_0 is a further place of the first, with its calls.
     {{"BPF_CALL_0", "c.c", 2, kD | kM, "one three", "", true},
      {"BPF_CALL_1", "c.c", 3, kD | kM, "two", ""}},
     {"BPF_CALL_x"}, {}, {{"BPF_CALL_0", "BPF_CALL_1"}, {"BPF_CALL_1", "BPF_CALL_x"}}},
    {"the #else macro before the body",
     {{"m.h", kMimeHeader}, {"m.c", kMimeSource}},
     {{"mime_size", "m.c", 1, kD | kP | kM, "compute", ""}}, {}, {}, {}},
    {"the #else macro after the body",
     {{"m.c", kMimeSource}, {"m.h", kMimeHeader}},
     {{"mime_size", "m.c", 1, kD | kP | kM, "compute", ""}}, {}, {}, {}},
    {"two stubs linking to one word",
     {{"s.c", "#ifdef NO_HTTP\n#define load_a(x) E_OFF\n#define save_b(x) E_OFF\n#endif\n"
              "int load_a(int x) { return read_a(x); }\nint save_b(int x) { return write_b(x); }\n"}},
     {{"load_a", "s.c", 5, kD | kM, "read_a", ""}, {"save_b", "s.c", 6, kD | kM, "write_b", ""},
      {"read_a", "s.c", 5, FK_CALLED, "", "load_a"}, {"write_b", "s.c", 6, FK_CALLED, "", "save_b"}},
     {"E_OFF"}, {}, {{"load_a", "save_b"}, {"load_a", "E_OFF"}}},
    {"a name linked to another gets its own body, also after calls of it",
     {{"z.h", "#define gzseek gzseek64\nlong gzseek64(void *f, long o, int w);\n", false},
      {"g.c", "#include \"z.h\"\nlong gztell(void *f) { return gzseek(f, 0L, 1); }\n"
              "long gzseek64(void *f, long o, int w) { return lseek(f, o, w); }\n"
              "long gzseek(void *f, long o, int w) { return gzseek64(f, o, w); }\n"}},
     {{"gztell", "g.c", 2, kD, "gzseek", ""},
      {"gzseek64", "g.c", 3, kD | kP | FK_CALLED, "lseek", "gzseek"},
      {"gzseek", "g.c", 4, kD | FK_LINK | FK_CALLED, "gzseek64", "gztell"}},
     {}, {}, {{"gzseek", "gzseek64"}}},
    {"a macro with a body of its own text is not the function its name was linked to",
     {{"t.c", "void fatal(int c);\n#ifdef QUIET\n#define die(c) fatal(c)\n#else\n"
              "#define die(c) do { trace(c); fatal(c); } while (0)\n#endif\n"
              "void run(void) { die(1); }\n"}},
     {{"die", "t.c", 5, kM, "trace fatal", "run"}, {"fatal", "t.c", 1, kP, "", "die"}},
     {"die", "fatal"}, {}, {{"die", "fatal"}}},
    {"an alias without a body stays an alias",
     {{"t.c", "#define myalloc malloc\nvoid *malloc(unsigned n);\n"
              "#define getbuf pool_get\nvoid *pool_get(int n) { return grab(n); }\n"
              "void *get(void) { return myalloc(8); }\nvoid *buf(void) { return getbuf(1); }\n"}},
     // The prototype is malloc's own: the node leaves the #define for it.
     {{"malloc", "t.c", 2, kP, "", "get"}, {"get", "t.c", 5, kD, "myalloc", ""},
      {"pool_get", "t.c", 4, kD, "grab", "buf"}, {"buf", "t.c", 6, kD, "getbuf", ""}},
     {"malloc", "myalloc"}, {{"myalloc", "malloc"}, {"getbuf", "pool_get"}}, {}},
    {"real recursion stays",
     {{"r.c", "#define factorial fact\nint fact(int n) { return n ? n * fact(n - 1) : 1; }\n"
              "int use(void) { return factorial(5); }\n"}},
     {{"fact", "r.c", 2, kD, "fact", "fact use"}}, {}, {{"factorial", "fact"}}, {}},
    // The file order decides nothing in the cases below.
    {"a static body keeps its name and its callers beside a later alias",
     {{"a.c", "void f(void) { wfd(1); }\n"},
      {"b.h", "static int wfd(int fd) { return write(fd, 0, 0); }\n#define wcon wfd\n"}},
     {{"wfd", "b.h", 1, kD | FK_CALLED | FK_STATIC, "write", "f"}, {"f", "a.c", 1, kD, "wfd", ""}},
     {}, {{"wcon", "wfd"}}, {}, true},
    {"a name #defined again to another name keeps its first link",
     {{"x.h", "#define my_alloc mmap_alloc\n"}, {"y.h", "#define my_alloc heap_alloc\n"},
      {"u.c", "int a(void) { return mmap_alloc(1); }\nint b(void) { return heap_alloc(2); }\n"}},
     {{"a", "u.c", 1, kD, "mmap_alloc", ""}, {"b", "u.c", 2, kD, "heap_alloc", ""}},
     {"mmap_alloc", "heap_alloc"}, {}, {{"mmap_alloc", "heap_alloc"}}, true},
    {"a plain alias, called before or after its #define",
     {{"a.c", "void *get(void) { return myalloc(8); }\n"}, {"b.c", "#define myalloc malloc\n"}},
     {{"get", "a.c", 1, kD, "myalloc", ""}}, {"malloc"}, {{"myalloc", "malloc"}}, {}, true},
    {"a static body read after calls of its name, beside a #define that names it",
     {{"a.c", "int f3(int x) { st1(x, 2); return x; }\n#define al1 st1\n"},
      {"c.c", "static int st1(void) { f1(1); return 0; }\n"}},
     {{"st1", "c.c", 1, kD | FK_CALLED | FK_STATIC, "f1", "f3"}, {"f3", "a.c", 1, kD, "st1", ""}},
     {}, {{"al1", "st1"}}, {}, true},
    {"a function-like alias of an alias of a static body",
     {{"a.c", "static int st0(void){ g(); return 0; }\n#define al2 st0\n"},
      {"b.c", "#define al0(x) al2(x)\nint main(void){ return al0(1); }\n"}},
     {{"st0", "a.c", 1, kD | FK_CALLED | FK_STATIC, "g", "main"}, {"main", "b.c", 2, kD, "al0", ""}},
     {}, {{"al0", "st0"}, {"al2", "st0"}}, {}, true},
    {"a chain of links reaches the body of a name that is linked itself",
     {{"b.c", "#define al3 printf\nint al3(int q){ return put(q); }\n"},
      {"c.c", "#define al4 al3\n#define al0 al4\nint m(void){ return al0(1); }\n"}},
     {{"al3", "b.c", 2, kD | kM | FK_CALLED, "put", "m"}, {"m", "c.c", 3, kD, "al0", ""}},
     {"printf"}, {{"al0", "al3"}, {"al4", "al3"}}, {{"al3", "printf"}}, true},
    {"calls of a static body through an alias made before the body",
     {{"a.c", "#define al5 st5\nint f5(void) { return al5(); }\n"},
      {"c.c", "static int st5(void) { return f1(1); }\n"}},
     {{"st5", "c.c", 1, kD | FK_CALLED | FK_STATIC, "f1", "f5"}, {"f5", "a.c", 2, kD, "al5", ""}},
     {}, {{"al5", "st5"}}, {}, true},
    {"an alias made above a static body of its file, beside another file's static of the name",
     {{"c.c", "static int st1(void) { return c1(); }\nint cc(void) { return st1(); }\n"},
      {"a.c", "#define al1 st1\n#define al0 al1\nint f(void) { return al1() + al0(); }\n"
              "static int st1(void) { return a1(); }\n"}},
     {{"al1", "a.c", 4, kD | FK_CALLED, "a1", "f"}, {"f", "a.c", 3, kD, "al1 al0", ""},
      {"cc", "c.c", 2, kD, "st1", ""}},
     {}, {{"al0", "al1"}}, {}, true},
    {"each file's #define of one name to a static function of its own",
     {{"x.c", "static int sx(void){ return gx(); }\n#define hook sx\nint fx(void){ return hook(); }\n"},
      {"y.c", "static int sy(void){ return gy(); }\n#define hook sy\nint fy(void){ return hook(); }\n"}},
     {{"sx", "x.c", 1, kD | FK_CALLED, "gx", "fx"}, {"sy", "y.c", 1, kD | FK_CALLED, "gy", "fy"}},
     {}, {}, {{"sx", "sy"}}, true},
    // A link records nothing on the name it links to: that node keeps the place of what placed
    // it. A node the link makes is the macro's, at the #define, also when only the macro's name
    // was met before (in every file order the same).
    {"the name linked to keeps the place of its first call",
     {{"e.c", "int main(void)\n{ bar(3);\n  return 0; }\n\n#define foo bar\n"
              "int k(void) { return foo(1); }\n"}},
     {{"bar", "e.c", 2, FK_CALLED, "", "k main"}}, {"bar"}, {{"foo", "bar"}}, {}},
    {"an alias called before its #define shares the macro's node",
     {{"e.c", "int main(void)\n{ foo(3);\n  return 0; }\n\n#define foo bar\n"}},
     {{"bar", "e.c", 5, FK_LINK | FK_CALLED, "", "main"}}, {"bar"}, {{"foo", "bar"}}, {}},
    // The link adds no kind and no place to bar: the call finds it as if it came first.
    {"a name first met in a #define is the function its first call names",
     {{"e.c", "\n#define foo bar\nint main(void)\n{ bar(3);\n  return 0; }\n"}},
     {{"bar", "e.c", 4, FK_CALLED, "", "main"}}, {"bar"}, {{"foo", "bar"}}, {}},
    {"a call of a name that another source #defines a name to finds it as if it came first",
     {{"c.c", "#define hk st\n"}, {"d.c", "int fd(void) { return st(); }\n"}},
     {{"st", "d.c", 1, FK_CALLED, "", "fd"}}, {"st"}, {{"hk", "st"}}, {}, true},
    {"a prototype in another source of the name a function-like macro calls",
     {{"a.c", "#define m4(v) f2(&(v), sizeof (v))\n"},
      {"b.c", "int f2(int);\nint f1(int a) { return m4(a); }\n"}},
     {{"f2", "b.c", 1, kP | FK_CALLED, "", "f1"}, {"f1", "b.c", 2, kD, "m4", ""}},
     {"f2"}, {{"m4", "f2"}}, {}, true},
    {"a prototype after a link of its name in another source, and a call through the link",
     {{"a.c", "#define xalloc malloc\nvoid *get(void) { return xalloc(8); }\n"},
      {"b.c", "void *malloc(unsigned n);\n"}},
     {{"malloc", "b.c", 1, kP | FK_CALLED, "", "get"}}, {"malloc"}, {{"xalloc", "malloc"}}, {}, true},
    {"a static body after its static prototype takes the calls of sources read before it",
     {{"a.c", "static int f5(int);\nstatic int f6(int);\nstatic int f5(int a) { return 0; }\n"},
      {"b.c", "#define al f5\nint e1(void) { return f5(0) + f6(1); }\nint e2(void) { return al(1); }\n"}},
     {{"f5", "a.c", 3, kD | kP | FK_CALLED | FK_STATIC, "", "e1 e2"},
      {"e1", "b.c", 2, kD, "f5 f6", ""}, {"e2", "b.c", 3, kD, "al", ""}},
     {"f6"}, {{"al", "f5"}}, {}, true},
    {"a prototype and a static body of one name in one file, called from a file read before it",
     {{"a.c", "int k(void) { return bs(1); }\n"},
      {"h.h", "extern void bs(int);\nstatic inline void bs(int p) { }\n"}},
     {{"bs", "h.h", 2, kD | kP | FK_CALLED, "", "k"}, {"k", "a.c", 1, kD, "bs", ""}},
     {}, {}, {}, true},
    {"names #defined to one name in two sources show the place of the first name's #define",
     {{"a.c", "#define ma tgt\nint fa(void) { return ma(); }\n"},
      {"b.c", "#define mb tgt\nint fb(void) { return mb(); }\n"}},
     {{"tgt", "a.c", 1, FK_LINK | FK_CALLED, "", "fa fb"}}, {"tgt"}, {{"ma", "tgt"}, {"mb", "tgt"}},
     {}, true},
    {"macro calls at file level beside K&R, recursion and an initialised array",
     {{"m.h", "#define ALIGN(n) __attribute__((aligned(n)))\n#define GEN(X, Y) X(Y, a)\n"},
      {"k.c", "ALIGN(64) static const unsigned char tab[4] = {1, 2, 3, 4};\nGEN(F1, G1)\n"
              "struct s { int a; };\nint f(a) int a; { return r(a); }\n"
              "int r(int n) { return n ? r(n - 1) : 0; }\n"}},
     {{"f", "k.c", 4, kD, "r", ""}, {"r", "k.c", 5, kD | FK_CALLED, "r", "f r"}},
     {"ALIGN", "GEN"}, {}, {}, true},
};

void PrintTo(const OwnBodyCase& c, std::ostream* os) { *os << c.title; }

class OwnBodies : public WufTest, public ::testing::WithParamInterface<OwnBodyCase> {
protected:
    void check_own_bodies(const OwnBodyCase& c);
};

TEST_P(OwnBodies, EachBodyIsItsNamesDefinition)
{
    const OwnBodyCase& c = GetParam();
    for (const Src& src : c.sources)
        write(src.name, src.text);
    for (int reversed = 0; reversed <= (c.both_orders ? 1 : 0); ++reversed) {
        SCOPED_TRACE(reversed ? "reversed order" : "given order");
        if (reversed) {
            wuf_free_all();
            wuf_init_globals();
            g_warn_mask = 0;
        }
        opt_set(opt_include_scan);
        std::vector<const Src*> order;
        for (const Src& src : c.sources)
            if (src.top)
                order.push_back(&src);
        if (reversed)
            std::reverse(order.begin(), order.end());
        for (const Src* src : order)
            scan_file(path(src->name));
        check_own_bodies(c);
    }
}

void OwnBodies::check_own_bodies(const OwnBodyCase& c)
{
    for (const OwnFn& f : c.functions) {
        SCOPED_TRACE(f.name);
        FunctionDef* d = def(f.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(file_of(f.name), f.file);
        EXPECT_EQ(d->line, f.line);
        const std::uint32_t want_m = f.kind & kM, want = f.kind & ~kM;
        EXPECT_EQ(d->kind & want, want) << func_kind_letters(d->kind);
        EXPECT_EQ((d->kind & kM) != 0, want_m != 0) << func_kind_letters(d->kind);
        EXPECT_EQ(d->kind & FK_DEFINED, f.kind & FK_DEFINED);
        EXPECT_EQ((find(f.name)->flags & FK_MULTI) != 0, f.multi);
        EXPECT_EQ(callees(f.name), f.callees);
        EXPECT_EQ(callers(f.name), f.callers);
    }
    for (const char* n : c.undefined) {
        ASSERT_NE(def(n), nullptr) << n;
        EXPECT_FALSE(def(n)->kind & FK_DEFINED) << n;
    }
    for (const auto& [a, b] : c.shared)
        EXPECT_EQ(def(a), def(b)) << a << " " << b;
    for (const auto& [a, b] : c.apart)
        EXPECT_NE(def(a), def(b)) << a << " " << b;
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnBodies, ::testing::ValuesIn(kOwnBodyCases),
                         [](const ::testing::TestParamInfo<OwnBodyCase>& i) {
                             return case_name(i.param.title);
                         });

// A call of a name recorded as a macro (or linked by one) declares nothing implicitly; a call of
// an unknown name still does.
TEST_F(FuncTable, NoImplicitDeclarationForAMacro)
{
    g_warn_mask = 0x3F;
    const std::string err = scan_err(
        "w.c", "#define CHECK(x) do{}while(0)\n#define myalloc malloc\n"
               "int f(int a){ CHECK(a); myalloc(4); undeclared(a); return a; }\n");
    for (const char* name : {"CHECK", "myalloc"}) {
        EXPECT_EQ(err.find(std::string("implicit declaration of function '") + name + "'"),
                  std::string::npos) << err;
        EXPECT_EQ(err.find(std::string("function '") + name + "' return-type defaults"),
                  std::string::npos) << err;
    }
    EXPECT_NE(err.find("implicit declaration of function 'undeclared'"), std::string::npos) << err;
    EXPECT_NE(err.find("function 'undeclared' return-type defaults to 'int'"), std::string::npos)
        << err;
}

// Names that leave a long caller list one by one (each alias of tgt gets a body of its own): the
// first, a middle and the last caller leave, the others stay in name order, and callers added
// afterwards take their places among them (at the front, and where a caller left).
TEST_F(FuncTable, CallersLeaveALongListOneByOne)
{
    std::string text;
    for (int i = 0; i < 20; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        text += "#define a" + n + " tgt\nvoid p" + n + "(void) { a" + n + "(); }\n";
    }
    text += "void q(void) { tgt(); }\n"
            "int a00(void) { return 0; }\nint a05(void) { return 5; }\nint a19(void) { return 9; }\n"
            "void o(void) { tgt(); a07(); }\nvoid p05b(void) { tgt(); }\n";
    scan("l.c", text);
    EXPECT_EQ(callers("tgt"), "o p01 p02 p03 p04 p05b p06 p07 p08 p09 p10 p11 p12 p13 p14 p15 p16 "
                              "p17 p18 q");
    EXPECT_EQ(def("tgt")->caller_count, 20u);
    EXPECT_EQ(callers("a00"), "p00");
    EXPECT_EQ(callers("a05"), "p05");
    EXPECT_EQ(callers("a19"), "p19");
    EXPECT_EQ(def("a07"), def("tgt"));
}

}  // namespace
