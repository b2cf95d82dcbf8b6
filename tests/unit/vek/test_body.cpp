// Aggregate, class and enum bodies: member texts split into type and name, parameter counts,
// access, pseudo types, pure methods, bit fields, nested aggregates, enumerators, missing ';'.
#include "vek/parser_fixture.h"

#include "vek/body.h"

namespace {

using Body = ParserTest;

// One row of the table below: a source, the mode to scan it in, and the members that one of its
// types must hold afterwards.
struct BodyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* label;
    bool cpp;
    const char* source;
    // The key in the type table, keyword included. A type defined inside a body is found under its
    // own tag alone, as "struct Inner" and not under Outer.
    const char* owner;
    // Type text, name text, access and parameter count, in the order of declaration. Access is 1
    // for private, 2 for protected and 4 for public; members before any label have 1 in a class
    // but 0 in a struct.
    std::vector<MemberView> expected;
};

// Pointer, reference and array marks go with the name, and a parameter list shrinks to "()" with
// its length kept as a count: "char *f(int a)" is stored as type "char", name "*f()", count 1. The
// parameters of a function pointer such as fp are not counted. A bit field keeps its width in the
// name, so "unsigned f : 3" gives "f:3". Constructors, destructors, conversion operators, friend
// classes and enumerators get a bracketed word as their type.
const BodyCase kBodyCases[] = {
    {"c_members", false,
     "struct S { unsigned long x; FOO *p; char name[20]; int (*fp)(int); unsigned f : 3; "
     "unsigned : 4; };\n",
     "struct S",
     {{"unsigned long", "x", 0, 0},
      {"FOO", "*p", 0, 0},
      {"char", "name[20]", 0, 0},
      {"int", "(*fp)()", 0, 0},
      {"unsigned", "f:3", 0, 0},
      {"unsigned", ":4", 0, 0}}},
    {"declarator_list", false, "struct S { int a, b; char *c, d[2]; };\n", "struct S",
     {{"int", "a", 0, 0}, {"int", "b", 0, 0}, {"char", "*c", 0, 0}, {"char", "d[2]", 0, 0}}},
    {"bit_field_list", false, "struct S { unsigned a : 1, b : 2; };\n", "struct S",
     {{"unsigned", "a:1", 0, 0}, {"unsigned", "b:2", 0, 0}}},
    {"unnamed_bit_field_of_named_type", false,
     "typedef unsigned int UINT;\nstruct S { UINT : 4; };\n", "struct S", {{"UINT", ":4", 0, 0}}},
    {"string_in_brackets", false, "struct S { char a[sizeof \"x y\"]; };\n", "struct S",
     {{"char", "a[sizeof \"x y\"]", 0, 0}}},
    {"cpp_template_reference_function", true,
     "struct S { vector<int> v; int& r; char *f(int a); map<int, long> m; };\n", "struct S",
     {{"vector<int>", "v", 0, 0},
      {"int", "&r", 0, 0},
      {"char", "*f()", 0, 1},
      {"map<int,long>", "m", 0, 0}}},
    {"cpp_class_methods", true,
     "class C { public: C(int a, int b); virtual ~C(); int get() const; virtual void f() = 0; "
     "operator int(); friend class D; };\n",
     "class C",
     {{"[C++ constructor]", "C()", 4, 2},
      {"virtual [C++ destructor]", "~C()", 4, 0},
      {"int", "get() const", 4, 0},
      {"virtual void", "f()", 4, 0},
      {"[C++ operator]", "operator int()", 4, 0},
      {"[C++ friend]", "friend class D", 4, 0}}},
    {"cpp_parameters_and_inline_bodies", true,
     "class K { int f(void); int g(); K(int a) : x(a), y(2) { run(); } int h(int a, int b) "
     "{ return a; } };\n",
     "class K",
     {{"int", "f()", 1, 1},
      {"int", "g()", 1, 0},
      {"[C++ constructor]", "K()", 1, 1},
      {"int", "h()", 1, 2}}},
    // Specifiers before a constructor's name; C++98 explicit and inline beside C++11 constexpr.
    {"cpp_specifiers_before_constructors", true,
     "class K { public: explicit K(int); inline K(int, int); constexpr K(); explicit K(long) : v(1) {} "
     "inline ~K(); int v; };\n",
     "class K",
     {{"[C++ constructor]", "K()", 4, 1},
      {"[C++ constructor]", "K()", 4, 2},
      {"[C++ constructor]", "K()", 4, 0},
      {"[C++ constructor]", "K()", 4, 1},
      {"[C++ destructor]", "~K()", 4, 0},
      {"int", "v", 4, 0}}},
    // override and final after the parameters, const, noexcept or before = 0.
    {"cpp_override_and_final", true,
     "class D : public B { public: bool Valid() const override; void f() override; void g() final; "
     "virtual void h() const final; void k() noexcept override; int n() const noexcept override; "
     "void p() override = 0; void q() const final override; };\n",
     "class D",
     {{"bool", "Valid() const", 4, 0},
      {"void", "f()", 4, 0},
      {"void", "g()", 4, 0},
      {"virtual void", "h() const", 4, 0},
      {"void", "k()", 4, 0},
      {"int", "n() const noexcept", 4, 0},
      {"void", "p()", 4, 0},
      {"void", "q() const", 4, 0}}},
    // C++98 using declarations beside C++11 aliases: none declares a member.
    {"cpp_using_declares_no_member", true,
     "class U : public B { public: using B::f; using B::B; using M = int; "
     "template <class T> using V = T; using P = struct { int z; }; int a; };\n",
     "class U", {{"int", "a", 4, 0}}},
    // friend class, struct and union are one case; a friend function keeps its type.
    {"cpp_friend_aggregates", true,
     "class F { friend class C; friend struct S; friend union N; friend struct S *make(); int a; };\n",
     "class F",
     {{"[C++ friend]", "friend class C", 1, 0},
      {"[C++ friend]", "friend struct S", 1, 0},
      {"[C++ friend]", "friend union N", 1, 0},
      {"friend struct S", "*make()", 1, 0},
      {"int", "a", 1, 0}}},
    // A constructor's body is the brace after its whole initialiser list: name(...) and
    // name{...} items, qualified and template names, braces inside parentheses.
    {"cpp_initialiser_lists", true,
     "struct S : B<int> { S() : a{}, b{} {} S(int x) : B<int>{x}, a(x), b{T{1, 2}} { run(); } "
     "S(long x) : ::ns::Base(x), a(f(x) ? 1 : 2) {} S(char c) noexcept(true) : C<(1 > 0)>{c}, "
     "a([] { return 1; }()) {} int a; int b; };\n",
     "struct S",
     {{"[C++ constructor]", "S()", 0, 0},
      {"[C++ constructor]", "S()", 0, 1},
      {"[C++ constructor]", "S()", 0, 1},
      {"[C++ constructor]", "S()", 0, 1},
      {"int", "a", 0, 0},
      {"int", "b", 0, 0}}},
    {"cpp_single_brace_initialiser", true, "struct One { One() : x{} {} int x; int y; };\n", "struct One",
     {{"[C++ constructor]", "One()", 0, 0}, {"int", "x", 0, 0}, {"int", "y", 0, 0}}},
    {"cpp_nested_class_initialisers_owner", true,
     "struct Outer { struct Inner { Inner() : a{}, b{} {} int a; int b; }; int c; };\n", "struct Outer",
     {{"int", "c", 0, 0}}},
    {"cpp_nested_class_initialisers_inner", true,
     "struct Outer { struct Inner { Inner() : a{}, b{} {} int a; int b; }; int c; };\n", "struct Inner",
     {{"[C++ constructor]", "Inner()", 0, 0}, {"int", "a", 0, 0}, {"int", "b", 0, 0}}},
    {"cpp_template_constructor_name", true,
     "template <class T> struct V { V<T>() : x{} {} ~V<T>(); int x; };\n", "struct V",
     {{"[C++ constructor]", "V<T>()", 0, 0}, {"[C++ destructor]", "~V<T>()", 0, 0}, {"int", "x", 0, 0}}},
    // A class defined under its qualified name has the constructor and destructor of its last name.
    {"cpp_qualified_class_name", true,
     "class Own { class In; };\nclass Own::In { public: In(int a) : v(a) {} ~In(); int v; };\n",
     "class Own::In",
     {{"[C++ constructor]", "In()", 4, 1}, {"[C++ destructor]", "~In()", 4, 0}, {"int", "v", 4, 0}}},
    {"cpp_access_labels", true,
     "class A { int p; protected: int q; public: int r; private: int s; };\n", "class A",
     {{"int", "p", 1, 0}, {"int", "q", 2, 0}, {"int", "r", 4, 0}, {"int", "s", 1, 0}}},
    {"cpp_struct_access_none", true, "struct P { int a; };\n", "struct P", {{"int", "a", 0, 0}}},
    {"cpp_static_initializer", true, "class V { static const int N = 10; int a[N]; };\n",
     "class V", {{"static const int", "N", 1, 0}, {"int", "a[N]", 1, 0}}},
    {"cpp_qualified_destructor_form", true, "class Q { virtual Q::~Q(); };\n", "class Q",
     {{"virtual [C++ destructor]", "Q::~Q()", 1, 0}}},
    {"enum_values", false, "enum E { A = 1, B, C = B + 2, D = M(1, 2) };\n", "enum E",
     {{"[enum]", "A", 0, 0}, {"[enum]", "B", 0, 0}, {"[enum]", "C", 0, 0}, {"[enum]", "D", 0, 0}}},
    {"typedef_in_body_skipped", false,
     "struct S { typedef struct { int z; } T; int a; };\n", "struct S", {{"int", "a", 0, 0}}},
};

// ParserTest already derives from ::testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class BodyTable : public ParserTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyTable, MembersSplitIntoTypeAndName)
{
    const BodyCase& c = GetParam();
    // The mode has to be set before the scan. Every row is written to the same default name, t.c,
    // so the C++ rows get their mode from this flag and not from a file extension.
    cplusplus(c.cpp);
    parse(c.source);
    EXPECT_EQ(members(c.owner), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyTable, ::testing::ValuesIn(kBodyCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Body, PureVirtualMethodsAreCountedOnTheOwner)
{
    cplusplus(true);
    parse("class C { virtual void f() = 0; virtual int g() const = 0; void h(); };\n");
    TypeEntry* c = find("class C");
    ASSERT_NE(c, nullptr);
    // f and g end in "= 0" and h does not, so the count is 2; g shows that the marker is also
    // found behind const. The marker is dropped from the member texts compared below.
    EXPECT_EQ(c->tdef()->oom.pure_virtual_methods, 2u);
    EXPECT_EQ(members("class C"),
              (std::vector<MemberView>{{"virtual void", "f()", 1, 0},
                                       {"virtual int", "g() const", 1, 0},
                                       {"void", "h()", 1, 0}}));
}

TEST_F(Body, ConstructorNeedsTheWholeClassName)
{
    // Foo() is no constructor of FooBar: without a type it is a macro call, and no member.
    cplusplus(true);
    parse("class FooBar { Foo(); FooBar(int a); };\n");
    auto m = members("class FooBar");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], (MemberView{"[C++ constructor]", "FooBar()", 1, 1}));
}

TEST_F(Body, InitialiserListOfAMethodNotNamedAsItsClassKeepsTheMembers)
{
    // Pq is no constructor of P, but its initialiser list and body end at its own brace.
    cplusplus(true);
    // The braces of x{} and y{1} stand before those of the body. Were the first pair taken for the
    // body, the rest of the list would be read as member text.
    parse("struct P { Pq() : x{}, y{1} {} int x; int y; };\nstruct After { int a; };\n");
    auto m = members("struct P");
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].name, "Pq()");
    EXPECT_EQ(m[1], (MemberView{"int", "x", 0, 0}));
    EXPECT_EQ(m[2], (MemberView{"int", "y", 0, 0}));
    EXPECT_EQ(members("struct After"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
}

TEST_F(Body, InitialiserLeftOpenEndsWithItsMember)
{
    // A group that never closes ends at the ';' of its declaration or at the class's '}'.
    cplusplus(true);
    // In P the group opened by "x(1" is cut at the first ';', so the declaration of x behind it is
    // still read. Q has no ';', so its group ends at the '}', which must also close Q.
    parse("struct P { P() : x(1 ; int x; };\nstruct Q { Q() : y(2 };\nstruct After { int a; };\n");
    EXPECT_EQ(members("struct P"),
              (std::vector<MemberView>{{"[C++ constructor]", "P()", 0, 0}, {"int", "x", 0, 0}}));
    EXPECT_EQ(members("struct Q"), (std::vector<MemberView>{{"[C++ constructor]", "Q()", 0, 0}}));
    EXPECT_EQ(members("struct After"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
}

TEST_F(Body, NestedAggregates)
{
    parse("struct S {\n  struct { int i; } s;\n  union { int i; float f; };\n"
          "  struct In { char c; } in1;\n};\n");
    // The anonymous union is a member of its owner, named by its generated tag.
    EXPECT_EQ(members("struct S"), (std::vector<MemberView>{{"struct NONAME_1", "s", 0, 0},
                                                            {"union NONAME_2", "NONAME_2", 0, 0},
                                                            {"struct In", "in1", 0, 0}}));
    EXPECT_EQ(members("struct NONAME_1"), (std::vector<MemberView>{{"int", "i", 0, 0}}));
    EXPECT_EQ(members("union NONAME_2"),
              (std::vector<MemberView>{{"int", "i", 0, 0}, {"float", "f", 0, 0}}));
    EXPECT_EQ(members("struct In"), (std::vector<MemberView>{{"char", "c", 0, 0}}));
    TypeEntry* anon = find("struct NONAME_1");
    ASSERT_NE(anon, nullptr);
    EXPECT_TRUE(anon->tdef()->kind & TK_ANON);
    EXPECT_EQ(anon->tdef()->line, 2u);
}

TEST_F(Body, AnonymousMembersAndNestedDeclarators)
{
    // Only a structure or union without tag and declarator is an anonymous member: a tagged
    // nested type declares its tag, an anonymous enum its enumerators. Each declarator after a
    // nested body is a member of its own.
    parse("struct S {\n  struct { int a; } x, *y, z[2], (*f)(int, int);\n  struct T { int t; };\n"
          "  enum { RED, GREEN };\n  struct { union { int u; }; } ;\n};\n");
    // T and the enum add no member to S, though a number is used up between the two anonymous
    // structs. The four declarators share the type NONAME_1, and f, a pointer to a function, has a
    // count of 0 despite its two parameters.
    EXPECT_EQ(members("struct S"), (std::vector<MemberView>{{"struct NONAME_1", "x", 0, 0},
                                                            {"struct NONAME_1", "*y", 0, 0},
                                                            {"struct NONAME_1", "z[2]", 0, 0},
                                                            {"struct NONAME_1", "(*f)()", 0, 0},
                                                            {"struct NONAME_3", "NONAME_3", 0, 0}}));
    // The outer struct takes its number before its body is read, so it is 3 and the union inside
    // it is 4.
    EXPECT_EQ(members("struct NONAME_3"),
              (std::vector<MemberView>{{"union NONAME_4", "NONAME_4", 0, 0}}));
    EXPECT_EQ(members("union NONAME_4"), (std::vector<MemberView>{{"int", "u", 0, 0}}));
}

// A nested head's base list splits at the commas outside its template argument lists, also
// when a list holds ">>" or a parenthesised comparison.
TEST_F(Body, NestedClassWithBasesInCpp)
{
    using Bases = std::vector<std::pair<std::string, std::string>>;
    // Template arguments are dropped from the expected names, so "protected B<int>" gives
    // "protected" and "class B". In the second row ">>" has to close two lists, or the comma
    // behind it would count as nested. In the third, counting the '<' of (1<2) would leave a list
    // open and hide the comma before C; in the fourth, the '>' of (2>1) would close B's list too
    // early.
    const std::pair<const char*, Bases> cases[] = {
        {"public A, protected B<int>", {{"public", "class A"}, {"protected", "class B"}}},
        {"public M<N<int>>, private D", {{"public", "class M"}, {"private", "class D"}}},
        {"public B<(1<2)>, public C", {{"public", "class B"}, {"public", "class C"}}},
        {"public B<(2>1)>, protected C<X, Y>", {{"public", "class B"}, {"protected", "class C"}}},
    };
    for (const auto& [list, want] : cases) {
        reset_tables();
        cplusplus(true);
        parse(std::string("class O { class I : ") + list + " { int x; } i; };\n");
        TypeEntry* inner = find("class I");
        ASSERT_NE(inner, nullptr) << list;
        Bases bases;
        // Walks the bases in source order. An entry without an access word is turned into an empty
        // string, since std::string must not be built from a null pointer.
        for (BaseClassNode* b = inner->tdef()->bases; b; b = b->next)
            bases.push_back({b->access ? b->access : "", b->base->name});
        EXPECT_EQ(bases, want) << list;
        EXPECT_EQ(members("class O"), (std::vector<MemberView>{{"class I", "i", 1, 0}})) << list;
        EXPECT_EQ(members("class I"), (std::vector<MemberView>{{"int", "x", 1, 0}})) << list;
    }
}

TEST_F(Body, MissingSemicolonIsReportedAndTheMemberKept)
{
    // The message goes to standard output, so that stream is captured before the scan; ending the
    // capture straight after it keeps the output of later assertions visible.
    testing::internal::CaptureStdout();
    parse("struct S { int a; int b };\nstruct T { int c; };\n");
    std::string err = testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("missing ';'"), std::string::npos) << err;
    EXPECT_EQ(members("struct S"),
              (std::vector<MemberView>{{"int", "a", 0, 0}, {"int", "b", 0, 0}}));
    EXPECT_EQ(members("struct T"), (std::vector<MemberView>{{"int", "c", 0, 0}}));
}

TEST_F(Body, BodyLinesAndDefinitionCount)
{
    std::string path = parse("struct A { int a; };\nstruct B {\n  int b;\n  int c;\n};\n");
    EXPECT_EQ(find("struct A")->tdef()->body_lines, 1u);
    EXPECT_EQ(find("struct B")->tdef()->body_lines, 3u);
    EXPECT_EQ(find("struct B")->tdef()->line, 2u);
    EXPECT_EQ(record(path)->CNT, 2u);
}

TEST_F(Body, ClassBodyInCModeRecordsNestedTypesOnly)
{
    parse("class K { int a; struct N { int n; } x; };\n");
    TypeEntry* k = find("class K");
    // An empty result from members would also fit an unknown type, so this check is needed to show
    // that the class itself was recorded.
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(members("class K").empty());
    EXPECT_EQ(members("struct N"), (std::vector<MemberView>{{"int", "n", 0, 0}}));
}

TEST_F(Body, EndOfInputInsideABodyKeepsWhatWasRead)
{
    // The text stops after the ';' of b, without a '}'. The scan must still come to an end and
    // leave both members in the table.
    parse("struct S { int a; int b;");
    EXPECT_EQ(members("struct S"),
              (std::vector<MemberView>{{"int", "a", 0, 0}, {"int", "b", 0, 0}}));
}

TEST(Unmark, MarkersBecomeBlanksAndBlanksCollapse)
{
    // Each '#' turns into a blank, runs of blanks shrink to one and the ends are trimmed: the '#'
    // and two blanks between the words come out as a single blank.
    std::string t = " unsigned#  long# ";
    decl_unmark(t);
    EXPECT_EQ(t, "unsigned long");
}

}  // namespace
