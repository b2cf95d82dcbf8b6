// Forms of real class and structure bodies that once cost the declarations after them or gave
// names the source never wrote: each case names the members expected for its types, and the
// names that must not be types.
#include "vek/parser_fixture.h"

namespace {

constexpr std::uint32_t kPriv = 1, kPub = 4;

struct Owner {
    const char* name;
    std::vector<MemberView> members;
};

struct RecoveryCase {
    const char* label;
    bool cpp;
    const char* source;
    std::vector<Owner> owners;
    std::vector<const char*> absent;  // no type of this name
};

const RecoveryCase kRecoveryCases[] = {
    // A scoped enumeration is named by its tag; the class of the same tag after it is its own.
    {"scoped_enum_then_class_of_its_tag", true,
     "struct A { enum class Type { X, Y }; };\nclass Type { public: int classDef; };\n",
     {{"enum Type", {{"[enum]", "X", 0, 0}, {"[enum]", "Y", 0, 0}}},
      {"class Type", {{"int", "classDef", kPub, 0}}}},
     {"enum class Type", "enum class"}},
    {"scoped_enums_with_underlying_types", true,
     "enum class StatusCode : int { kOk = 0, kCancelled = 1 };\n"
     "enum class SHOWTIME_MODES { SHOWTIME_NONE, SHOWTIME_FILE };\nenum struct T : int { X };\n",
     {{"enum StatusCode", {{"[enum]", "kOk", 0, 0}, {"[enum]", "kCancelled", 0, 0}}},
      {"enum SHOWTIME_MODES", {{"[enum]", "SHOWTIME_NONE", 0, 0}, {"[enum]", "SHOWTIME_FILE", 0, 0}}},
      {"enum T", {{"[enum]", "X", 0, 0}}}},
     {"enum class", "enum struct", "class"}},
    // constexpr is a specifier: the capitalised name after the type stays the name.
    {"constexpr_members", true,
     "struct MJ {\n  static constexpr double CONST_PI = 3.14;\n  constexpr static int NB = 2;\n  int n;\n};\n",
     {{"struct MJ",
       {{"static constexpr double", "CONST_PI", 0, 0}, {"constexpr static int", "NB", 0, 0}, {"int", "n", 0, 0}}}},
     {}},
    // Initializers after a nested aggregate's declarator, with '=' and with braces.
    {"nested_aggregate_with_initializers", true,
     "class MD {\n  int v_ = {0};\n  struct { int a; } s_ = {1};\n  int w_{2};\n  bool rm_;\n};\n",
     {{"class MD",
       {{"int", "v_", kPriv, 0},
        {"struct NONAME_1", "s_", kPriv, 0},
        {"int", "w_", kPriv, 0},
        {"bool", "rm_", kPriv, 0}}}},
     {"nullptr"}},
    {"anonymous_union_and_enum_with_initializers", true,
     "class MD2 { int a_; union { int* d; long* b; } fc_ = {nullptr};\n"
     "  enum { kD, kB } kind_ = kD, other_{kB}; bool rm_; };\n",
     {{"class MD2",
       {{"int", "a_", kPriv, 0},
        {"union NONAME_1", "fc_", kPriv, 0},
        {"enum NONAME_2", "kind_", kPriv, 0},
        {"enum NONAME_2", "other_", kPriv, 0},
        {"bool", "rm_", kPriv, 0}}}},
     {}},
    // Macro lines without ';' declare nothing and end where the next line begins.
    {"macro_lines_without_semicolon", true,
     "class S {\n  DEF(a, b)\n  DEF(c, d)\n  struct Sub { int n; };\n  int k;\n};\n",
     {{"class S", {{"int", "k", kPriv, 0}}}, {"struct Sub", {{"int", "n", 0, 0}}}},
     {}},
    // A member typedef of a pointer to a const method is read to its ';'.
    {"typedef_of_a_pointer_to_a_const_method", true,
     "class PB { typedef double(PB::* PF)() const; int m_; };\n",
     {{"class PB", {{"int", "m_", kPriv, 0}}}},
     {"const"}},
    // A global base: "::" and ":" are read as one token each, the wrong way round.
    {"global_base_class", true,
     "struct is_e : ::std::false_type {};\nstruct O { struct is_g : ::B { int g; }; int o; };\n",
     {{"struct is_e", {}}, {"struct is_g", {{"int", "g", 0, 0}}}, {"struct O", {{"int", "o", 0, 0}}}},
     {"struct is_e::", "struct is_g::"}},
    // Inside An, Action names An's own nested structure, not the enumeration of L.
    {"nested_type_is_the_nearer_definition", true,
     "struct L { enum class Action { R, C }; };\n"
     "struct An { struct Action { int mFlag; }; Action a; };\n",
     {{"struct An", {{"struct Action", "a", 0, 0}}}, {"enum Action", {{"[enum]", "R", 0, 0}, {"[enum]", "C", 0, 0}}}},
     {}},
    // A member named by a macro alone declares no member: it has no type (C and C++).
    {"macro_statements_in_c", false,
     "#define BASE int a; int b\nstruct s { BASE; int c; DECLARE_BITMAP(pending_map, 512); int d; };\n",
     {{"struct s", {{"int", "c", 0, 0}, {"int", "d", 0, 0}}}},
     {"DECLARE_BITMAP()"}},
    {"macro_statements_in_cpp", true,
     "struct s { BASE; int c; DECLARE_BITMAP(pending_map, 512); int d; };\n",
     {{"struct s", {{"int", "c", 0, 0}, {"int", "d", 0, 0}}}},
     {}},
    // "= 0" still marks a pure method, also after a macro word; an initializer 0 is no part of
    // the name.
    {"zero_initializers_and_pure_methods", true,
     "class V { public: bool b = 0; int n =0; virtual void f() OVERRIDE = 0; virtual int g() const = 0; };\n",
     {{"class V",
       {{"bool", "b", kPub, 0}, {"int", "n", kPub, 0}, {"virtual void", "f()", kPub, 0},
        {"virtual int", "g() const", kPub, 0}}}},
     {}},
};

class BodyRecovery : public ParserTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(BodyRecovery, EveryMemberAndNoInventedName)
{
    const RecoveryCase& c = GetParam();
    cplusplus(c.cpp);
    parse(c.source, c.cpp ? "t.cpp" : "t.c");
    for (const Owner& o : c.owners) {
        ASSERT_NE(find(o.name), nullptr) << o.name;
        EXPECT_EQ(members(o.name), o.members) << o.name;
    }
    for (const char* name : c.absent) EXPECT_EQ(find(name), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyRecovery, ::testing::ValuesIn(kRecoveryCases),
                         [](const auto& info) { return std::string(info.param.label); });

using BodyPure = ParserTest;

TEST_F(BodyPure, PureMethodsAfterMacroWordsAreCounted)
{
    cplusplus(true);
    parse("class V { public: virtual void f() OVERRIDE = 0; virtual int g() const = 0; int n = 0; };\n", "t.cpp");
    ASSERT_NE(find("class V"), nullptr);
    EXPECT_EQ(find("class V")->tdef()->oom.pure_virtual_methods, 2u);
}

}  // namespace
