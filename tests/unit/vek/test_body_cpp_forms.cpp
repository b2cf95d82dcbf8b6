// C++ member forms of the C++98, C++11 and C++20 standards side by side: parentheses inside a
// member's type, template heads, forms that declare no data member, trailing return types and a
// global "::" before a tag. Each body is read as a class of its own and as a nested class.
#include "vek/parser_fixture.h"

namespace {

struct FormCase {
    const char* label;
    const char* prelude;  // file-level declarations before the class
    const char* body;     // the members of class T
    std::vector<MemberView> expected;
};

constexpr std::uint32_t kPub = 4;

const FormCase kFormCases[] = {
    // Parentheses inside template arguments and in the groups of decltype, sizeof and alignof
    // are part of the type text.
    {"cpp98_template_arguments", "",
     "std::vector<std::pair<int, int> > v; W<int, sizeof(long)> p; W<int, (3 > 2)> q; int after;",
     {{"std::vector<std::pair<int,int>>", "v", kPub, 0},
      {"W<int,sizeof(long)>", "p", kPub, 0},
      {"W<int,(3>2)>", "q", kPub, 0},
      {"int", "after", kPub, 0}}},
    {"cpp11_function_and_decltype", "",
     "std::function<void(int, int)> cb; std::vector<std::function<void()>> cbs; decltype(1 + 2) d; "
     "W<int, alignof(long)> a; const decltype(d) *pd; int after;",
     {{"std::function<void(int,int)>", "cb", kPub, 0},
      {"std::vector<std::function<void()>>", "cbs", kPub, 0},
      {"decltype(1+2)", "d", kPub, 0},
      {"W<int,alignof(long)>", "a", kPub, 0},
      {"const decltype(d)", "*pd", kPub, 0},
      {"int", "after", kPub, 0}}},
    {"cpp20_lambda_in_decltype", "",
     "decltype([] { return 1; }) l; std::array<int, sizeof(decltype(l))> ar; int after;",
     {{"decltype([]{})", "l", kPub, 0},
      {"std::array<int,sizeof(decltype(l))>", "ar", kPub, 0},
      {"int", "after", kPub, 0}}},
    // A ',' in a template argument list separates no parameters; a method's type may hold a group.
    {"cpp98_parameters_with_template_arguments", "",
     "void f(std::map<int, int> m, int b); T(std::map<int, int> m); std::pair<int, int> g() const;",
     {{"void", "f()", kPub, 2},
      {"[C++ constructor]", "T()", kPub, 1},
      {"std::pair<int,int>", "g() const", kPub, 0}}},
    {"cpp11_method_returning_a_function", "",
     "std::function<void(int)> make(int a, int b); decltype(1 + 2) sum() const; int after;",
     {{"std::function<void(int)>", "make()", kPub, 2},
      {"decltype(1+2)", "sum() const", kPub, 0},
      {"int", "after", kPub, 0}}},
    // Braces in a default argument are no body.
    {"cpp11_braces_in_default_arguments", "",
     "bool operator()(int f, P p = {}) const { return true; } void g(int a = {}, S s = S{1, 2}); int after;",
     {{"bool", "operator ()() const", kPub, 0}, {"void", "g()", kPub, 2}, {"int", "after", kPub, 0}}},
    // Member templates: their parameter lists may hold braces and constraints.
    {"cpp98_member_template", "", "template <class U> T(U u, int); template <class U> void g(U); int in;",
     {{"[C++ constructor]", "T()", kPub, 2}, {"void", "g()", kPub, 1}, {"int", "in", kPub, 0}}},
    {"cpp11_brace_in_template_parameters", "",
     "template <class U, class = decltype(U{})> T(U u, int) : x{u} {} int in; int x;",
     {{"[C++ constructor]", "T()", kPub, 2}, {"int", "in", kPub, 0}, {"int", "x", kPub, 0}}},
    {"cpp20_lambda_and_constraint_in_template_head", "",
     "template <class U, class = decltype([] {})> void g(U); template <class U> requires std::integral<U> "
     "void h(U); template <class U> requires (sizeof(U) > 1) && C<U> T(U); int in;",
     {{"void", "g()", kPub, 1},
      {"void", "h()", kPub, 1},
      {"[C++ constructor]", "T()", kPub, 1},
      {"int", "in", kPub, 0}}},
    // Friend classes, with or without their keyword, are friends.
    {"cpp98_friend_class", "class C2;", "friend class C2; int f;",
     {{"[C++ friend]", "friend class C2", kPub, 0}, {"int", "f", kPub, 0}}},
    {"cpp11_friend_without_keyword", "class C2;", "friend C2; friend ::C2; friend typename C2::B; int f;",
     {{"[C++ friend]", "friend C2", kPub, 0},
      {"[C++ friend]", "friend C2", kPub, 0},
      {"[C++ friend]", "friend typename C2::B", kPub, 0},
      {"int", "f", kPub, 0}}},
    // Assertions declare nothing.
    {"cpp11_static_assert", "", "static_assert(sizeof(int) >= 2, \"}{\"); int a; static_assert(true); int b;",
     {{"int", "a", kPub, 0}, {"int", "b", kPub, 0}}},
    // explicit(...) is explicit.
    {"cpp98_explicit", "", "explicit T(short); int x;",
     {{"[C++ constructor]", "T()", kPub, 1}, {"int", "x", kPub, 0}}},
    {"cpp20_explicit_condition", "", "explicit(true) T(short); explicit(sizeof(int) > 2) T(char) : x(1) {} int x;",
     {{"[C++ constructor]", "T()", kPub, 1}, {"[C++ constructor]", "T()", kPub, 1}, {"int", "x", kPub, 0}}},
    // A function-try-block is one function with its handlers.
    {"cpp98_function_try_blocks", "",
     "T(int a) try : x(a) { } catch (...) { } void f() try { } catch (int) { } catch (...) { } int x;",
     {{"[C++ constructor]", "T()", kPub, 1}, {"void", "f()", kPub, 0}, {"int", "x", kPub, 0}}},
    // The type after "->" is the member's type, as when it stands in front.
    {"cpp98_return_types_in_front", "",
     "int g() const; long h() { return 0; } virtual int v() = 0; T2 *p(); std::vector<int> q() const;",
     {{"int", "g() const", kPub, 0},
      {"long", "h()", kPub, 0},
      {"virtual int", "v()", kPub, 0},
      {"T2", "*p()", kPub, 0},
      {"std::vector<int>", "q() const", kPub, 0}}},
    {"cpp11_trailing_return_types", "",
     "auto g() const -> int; auto h() -> long { return 0; } virtual auto v() -> int = 0; auto p() -> T2 *; "
     "auto q() const -> std::vector<int>;",
     {{"int", "g() const", kPub, 0},
      {"long", "h()", kPub, 0},
      {"virtual int", "v()", kPub, 0},
      {"T2", "*p()", kPub, 0},
      {"std::vector<int>", "q() const", kPub, 0}}},
    {"cpp11_trailing_decltype_and_override", "",
     "auto w() -> decltype(1 + 2); auto o() const -> int override; auto r() { return 1; } "
     "std::function<int()> fn = []() -> int { return 1; };",
     {{"decltype(1+2)", "w()", kPub, 0},
      {"int", "o() const", kPub, 0},
      {"auto", "r()", kPub, 0},
      {"std::function<int()>", "fn", kPub, 0}}},
    // A global "::" before a tag or a name is no part of it.
    {"cpp98_global_scope_tags", "", "struct ::timeval t; class ::C2 *pc; const ::C2 *c2; int k;",
     {{"struct timeval", "t", kPub, 0},
      {"class C2", "*pc", kPub, 0},
      {"const C2", "*c2", kPub, 0},
      {"int", "k", kPub, 0}}},
};

class CppForms : public ParserTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(CppForms, MembersOfAClass)
{
    const FormCase& c = GetParam();
    cplusplus(true);
    parse(std::string(c.prelude) + "\nclass T { public: " + c.body + " };\n", "t.cpp");
    EXPECT_EQ(members("class T"), c.expected);
}

TEST_P(CppForms, MembersOfANestedClass)
{
    const FormCase& c = GetParam();
    cplusplus(true);
    parse(std::string(c.prelude) + "\nstruct O {\n  class T { public: " + c.body + " };\n  int o;\n};\n", "t.cpp");
    EXPECT_EQ(members("class T"), c.expected);
    EXPECT_EQ(members("struct O"), (std::vector<MemberView>{{"int", "o", 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CppForms, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.label); });

using CppHeads = ParserTest;

// A partial specialisation is the first definition of its template's class, with its bases; a
// full specialisation after the primary template is a further body of that class.
TEST_F(CppHeads, SpecialisationsAreTheirTemplatesClass)
{
    cplusplus(true);
    parse("template <class T, class E> struct R;\nstruct B { int b; };\n"
          "template <class T> struct R<T, int> : B { int u_; };\n"
          "template <> struct R<char, long> { int c_; };\n"
          "struct O {\n  template <class T> struct N;\n  template <class T> struct N<T *> : B { T *p; };\n  int o;\n};\n",
          "t.cpp");
    EXPECT_EQ(members("struct R"), (std::vector<MemberView>{{"int", "u_", 0, 0}}));
    TypeEntry* r = find("struct R");
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->tdef()->bases, nullptr);
    EXPECT_EQ(r->tdef()->bases->base->name, "struct B");
    EXPECT_EQ(r->def_count, 2u);
    EXPECT_EQ(members("struct N"), (std::vector<MemberView>{{"T", "*p", 0, 0}}));
    EXPECT_EQ(members("struct O"), (std::vector<MemberView>{{"int", "o", 0, 0}}));
    EXPECT_EQ(find("struct N<T *>"), nullptr);
    EXPECT_EQ(find("struct N<T*>"), nullptr);
}

// A nested class defined outside its class template names the nested class and redefines no
// other; so does a member template with a brace in its parameter list at file level.
TEST_F(CppHeads, NestedClassDefinedOutsideItsTemplate)
{
    cplusplus(true);
    parse("template <class V> class A { class In; int a; };\n"
          "template <class V> class A<V>::In { int i; };\n"
          "template <class U, class = decltype(U{})> struct Z { int z; };\n",
          "t.cpp");
    EXPECT_EQ(members("class A"), (std::vector<MemberView>{{"int", "a", 1, 0}}));
    EXPECT_EQ(members("class A::In"), (std::vector<MemberView>{{"int", "i", 1, 0}}));
    EXPECT_EQ(find("class A")->def_count, 0u);
    EXPECT_EQ(g_multi_defined_count, 0u);
    EXPECT_EQ(members("struct Z"), (std::vector<MemberView>{{"int", "z", 0, 0}}));
}

// The same type groups in a C structure: GNU typeof, C11 _Atomic and _Static_assert.
TEST_F(CppHeads, TypeGroupsAndAssertionsInC)
{
    parse("struct C1 { _Atomic(int) c; __typeof__(int) y; int z : sizeof(int); _Static_assert(1, \"x\"); int after; };\n");
    EXPECT_EQ(members("struct C1"), (std::vector<MemberView>{{"_Atomic(int)", "c", 0, 0},
                                                             {"__typeof__(int)", "y", 0, 0},
                                                             {"int", "z:sizeof(int)", 0, 0},
                                                             {"int", "after", 0, 0}}));
}

}  // namespace
