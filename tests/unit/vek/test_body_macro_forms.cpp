// Member forms that macros and C++ bodies give, side by side: a macro call in a body, a macro
// type before a member's name, words before an access label, typedefs in a class body and
// pointers to members. Each body is read as a type of its own and nested in a structure, in C
// and in C++ where the form is both's.
#include "vek/parser_fixture.h"

namespace {

enum Lang { kC = 1, kCpp = 2, kBoth = 3 };

struct MacroCase {
    const char* label;
    Lang lang;
    const char* prelude;  // file-level lines before the type
    const char* body;     // the members of T (a struct in C, a class in C++)
    std::vector<MemberView> expected;
};

constexpr std::uint32_t kPriv = 1, kProt = 2, kPub = 4;

const MacroCase kMacroCases[] = {
    // A name with its group and no type is a macro call: no member, and what follows is read on.
    {"macro_call_declares_nothing", kBoth, "", "int a; DISALLOW_COPY(T2); int b; guard_macro(x) int c; int d; FOO(y) }",
     {{"int", "a", 0, 0}, {"int", "b", 0, 0}, {"int", "c", 0, 0}, {"int", "d", 0, 0}}},
    // Before a declarator the call is the member's type.
    {"macro_type_keeps_the_name", kBoth, "",
     "int fd; TAILQ_ENTRY(conn) link; LIST_HEAD(, conn) conns; tailq_entry(conn) *lk; int state; }",
     {{"int", "fd", 0, 0},
      {"TAILQ_ENTRY(conn)", "link", 0, 0},
      {"LIST_HEAD(, conn)", "conns", 0, 0},
      {"tailq_entry(conn)", "*lk", 0, 0},
      {"int", "state", 0, 0}}},
    // A parenthesised declarator before dimensions points to an array; the type before it is no
    // macro call.
    {"pointers_to_arrays", kBoth, "", "unsigned (*partition)[16][4]; u32 (*skip)[3][2]; int y; }",
     {{"unsigned", "(*partition)[16][4]", 0, 0}, {"u32", "(*skip)[3][2]", 0, 0}, {"int", "y", 0, 0}}},
    // Braces after a '=' are an initializer, also of a tag's type: no nested body.
    {"brace_initializers_of_tags", kBoth, "struct P { int a; };",
     "struct P p = { 1 }; struct __P q = { .e = 2 }; int z; }",
     {{"struct P", "p", 0, 0}, {"struct __P", "q", 0, 0}, {"int", "z", 0, 0}}},
    // The type's own name is its constructor's, read or not.
    {"own_name_is_no_macro_call", kC, "", "T(char *); int x; }", {{"struct T", "T()", 0, 1}, {"int", "x", 0, 0}}},
    // A macro call without ';' before an access label: the label holds.
    {"macro_call_before_an_access_label", kCpp, "",
     "int _ivl; NON_COPYABLE (T) protected: int *const _session; int _after; }",
     {{"int", "_ivl", kPriv, 0}, {"int", "*_session", kProt, 0}, {"int", "_after", kProt, 0}}},
    {"macro_word_before_an_access_label", kCpp, "#define IGNORE_DTOR_WARNING",
     "IGNORE_DTOR_WARNING public: T(); int count; STATS_MACRO public: int more; }",
     {{"[C++ constructor]", "T()", kPub, 0}, {"int", "count", kPub, 0}, {"int", "more", kPub, 0}}},
    {"macro_call_before_the_constructor", kCpp, "", "GUARD(T) T(int a); ~T(); int n; }",
     {{"[C++ constructor]", "T()", kPriv, 1}, {"[C++ destructor]", "~T()", kPriv, 0}, {"int", "n", kPriv, 0}}},
    // A typedef in a class body declares no member.
    {"typedefs_declare_no_member", kCpp, "",
     "typedef unsigned int chunk_t; typedef struct timer_t { int timer_id; void *arg; } timer_t; chunk_t _n; "
     "timer_t _t; }",
     {{"chunk_t", "_n", kPriv, 0}, {"timer_t", "_t", kPriv, 0}}},
    // A typedef of a template's type is passed over to its ';': none of it is a member.
    {"typedefs_of_template_types", kCpp, "",
     "typedef std::vector<int> V; typedef std::map<std::string, int> M; V v_; M m_; }",
     {{"V", "v_", kPriv, 0}, {"M", "m_", kPriv, 0}}},
    // A pointer to a member is a data member with its pointer-to-member type.
    {"pointers_to_members", kCpp, "",
     "int (T::*_next_msg)(int *msg_); void (T::*_cb)(); int T::*pm; int (*fp)(int); int _n; }",
     {{"int (T::*)()", "_next_msg", kPriv, 0},
      {"void (T::*)()", "_cb", kPriv, 0},
      {"int T::*", "pm", kPriv, 0},
      {"int", "(*fp)()", kPriv, 0},
      {"int", "_n", kPriv, 0}}},
};

struct LangCase {
    MacroCase form;
    bool cpp;
};

std::vector<LangCase> lang_cases()
{
    std::vector<LangCase> v;
    for (const MacroCase& c : kMacroCases) {
        if (c.lang & kC) v.push_back({c, false});
        if (c.lang & kCpp) v.push_back({c, true});
    }
    return v;
}

// A C++ case reads its body as a class; a case of both languages as a struct in each.
std::string head_of(const LangCase& c) { return c.cpp && c.form.lang == kCpp ? "class T" : "struct T"; }

class MacroForms : public ParserTest, public ::testing::WithParamInterface<LangCase> {};

TEST_P(MacroForms, MembersOfAType)
{
    const LangCase& c = GetParam();
    cplusplus(c.cpp);
    parse(std::string(c.form.prelude) + "\n" + head_of(c) + " { " + c.form.body + ";\nstruct After { int z; };\n",
          c.cpp ? "t.cpp" : "t.c");
    EXPECT_EQ(members(head_of(c)), c.form.expected);
    EXPECT_EQ(members("struct After"), (std::vector<MemberView>{{"int", "z", 0, 0}}));
}

TEST_P(MacroForms, MembersOfANestedType)
{
    const LangCase& c = GetParam();
    cplusplus(c.cpp);
    parse(std::string(c.form.prelude) + "\nstruct O {\n  " + head_of(c) + " { " + c.form.body + ";\n  int o;\n};\n",
          c.cpp ? "t.cpp" : "t.c");
    EXPECT_EQ(members(head_of(c)), c.form.expected);
    EXPECT_EQ(members("struct O"), (std::vector<MemberView>{{"int", "o", 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroForms, ::testing::ValuesIn(lang_cases()), [](const auto& info) {
    return std::string(info.param.form.label) + (info.param.cpp ? "_cpp" : "_c");
});

using MacroBodies = ParserTest;

// The types a typedef in a class body defines and names are the program's types.
TEST_F(MacroBodies, TypedefInAClassBodyNamesItsType)
{
    cplusplus(true);
    parse("class timers_t {\n  typedef unsigned int chunk_t;\n  typedef struct timer_t { int timer_id; void *arg; } timer_t;\n"
          "  chunk_t _n;\n};\n",
          "t.cpp");
    EXPECT_EQ(members("struct timer_t"), (std::vector<MemberView>{{"int", "timer_id", 0, 0}, {"void", "*arg", 0, 0}}));
    EXPECT_TRUE(same_def("timer_t", "struct timer_t"));
    EXPECT_TRUE(same_def("chunk_t", "unsigned int"));
    TypeEntry* t = find("struct timer_t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tdef()->enclosing, find("class timers_t"));
}

// A second body of a type (another namespace's class of the same name) is a redefinition, and
// the types defined in it are registered; the type keeps its first members.
TEST_F(MacroBodies, SecondBodyRegistersItsNestedTypes)
{
    cplusplus(true);
    parse("namespace id3 { class Header { public: int size; }; }\n"
          "namespace mpeg {\nclass Header {\n public:\n  enum ChannelMode { Stereo, Mono };\n"
          "  struct Frame { int len; };\n  ChannelMode mode;\n};\n}\n",
          "t.cpp");
    EXPECT_EQ(members("class Header"), (std::vector<MemberView>{{"int", "size", kPub, 0}}));
    EXPECT_EQ(members("enum ChannelMode"),
              (std::vector<MemberView>{{"[enum]", "Stereo", 0, 0}, {"[enum]", "Mono", 0, 0}}));
    EXPECT_EQ(members("struct Frame"), (std::vector<MemberView>{{"int", "len", 0, 0}}));
    EXPECT_EQ(g_multi_defined_count, 1u);
    EXPECT_EQ(find("class Header")->def_count, 2u);
}

// A class's base is the class of that name, whether the name was first met as a member's type
// or as the base.
TEST_F(MacroBodies, BaseMetFirstAsAMembersType)
{
    cplusplus(true);
    parse("struct Data { LogSink *sink_; };\nclass TestSink : public LogSink { int x; };\n"
          "class Later : public Sink2 { int y; };\nstruct Data2 { Sink2 *s; };\n",
          "t.cpp");
    for (const char* derived : {"class TestSink", "class Later"}) {
        TypeEntry* t = find(derived);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->tdef()->bases, nullptr) << derived;
        EXPECT_EQ(std::string(t->tdef()->bases->base->name).substr(0, 6), "class ") << derived;
        EXPECT_STREQ(t->tdef()->bases->access, "public");
    }
    EXPECT_EQ(find("class TestSink")->tdef()->bases->base->name, "class LogSink");
}

// Each declarator of a typedef list adds its own words to the first declarator's type, as it
// would written alone; in C, in C++, and in a C++ class body.
TEST_F(MacroBodies, TypedefListDeclaratorsAreEachAlone)
{
    const std::string list = "typedef char CHAR, FAR *LPSTR, NEAR *NPSTR, FAR *LPSTR2;\n"
                             "typedef long (*N1)[4], N2;\ntypedef long (N3)[4], N4;\ntypedef long (*N5[2])[4], N6;\n"
                             "typedef struct rd4 R1, **R2;\ntypedef struct rd5 **R3;\n";
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        reset_tables();
        cplusplus(form > 0);
        parse(form < 2 ? list : "class K {\n" + list + "  int k;\n};\n", form ? "t.cpp" : "t.c");
        EXPECT_TRUE(same_def("LPSTR2", "LPSTR"));
        EXPECT_TRUE(same_def("LPSTR", "char FAR *"));
        EXPECT_TRUE(same_def("NPSTR", "char NEAR *"));
        EXPECT_FALSE(same_def("NPSTR", "LPSTR"));
        EXPECT_EQ(find("char FAR NEAR *"), nullptr);
        for (const char* n : {"N2", "N4", "N6"}) EXPECT_TRUE(same_def(n, "long")) << n;
        EXPECT_TRUE(same_def("R2", "struct rd4"));
        EXPECT_TRUE(same_def("R3", "struct rd5"));
        if (form == 2) {
            EXPECT_EQ(members("class K"), (std::vector<MemberView>{{"int", "k", kPriv, 0}}));
        }
    }
}

// A long typedef list names short types: no declarator carries the words of those before it.
TEST_F(MacroBodies, LongTypedefListStaysShort)
{
    std::string text = "typedef char CHAR";
    for (int i = 0; i < 2000; ++i) text += ", FAR *P" + std::to_string(i);
    parse(text + ";\n");
    EXPECT_TRUE(same_def("P1999", "char FAR *"));
    EXPECT_TRUE(same_def("P0", "P1999"));
    EXPECT_EQ(find("char FAR FAR *"), nullptr);
}

// C++ heads: "final" after a nested class's name, conversion operators after a specifier, and
// a head qualified by a namespace before the class that declared it.
TEST_F(MacroBodies, CppHeads)
{
    cplusplus(true);
    parse("struct S { class In final { int i; }; class final { int f; }; };\nclass Top final { int t; };\n"
          "struct B { explicit operator bool() const; inline operator int(); virtual operator long() const; "
          "constexpr operator char() const { return 0; } int operator+(int); };\n"
          "namespace n { struct O { struct I; int o; }; }\nstruct n::O::I { int i; };\n",
          "t.cpp");
    EXPECT_EQ(members("class In"), (std::vector<MemberView>{{"int", "i", kPriv, 0}}));
    EXPECT_EQ(members("class final"), (std::vector<MemberView>{{"int", "f", kPriv, 0}}));
    EXPECT_EQ(members("class Top"), (std::vector<MemberView>{{"int", "t", kPriv, 0}}));
    std::vector<MemberView> ops = members("struct B");
    ASSERT_EQ(ops.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ops[i].type, "[C++ operator]") << ops[i].name;
    EXPECT_EQ(ops[4].type, "int");
    EXPECT_EQ(members("struct O::I"), (std::vector<MemberView>{{"int", "i", 0, 0}}));
    EXPECT_EQ(find("struct n::O::I"), nullptr);
}

}  // namespace
