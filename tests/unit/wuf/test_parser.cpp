// The declaration parser over small sources: which functions are recorded, with which kind,
// type text and line, which calls each body makes, and the body metrics.
#include "wuf/parser.h"

#include <string>
#include <vector>

#include "wuf_fixture.h"

namespace {

// One expected entry of the function registry. RecordsFunctions finds it by name and compares the
// other fields for equality, so each value must be complete: it is not a lower bound.
struct Fn {
    const char* name;
    // The whole bit set is compared, so a surplus bit fails the case just as a missing one does. A
    // prototype that is also called in the source needs P | C.
    std::uint32_t kind;  // the definition's kind bits
    // Compared character by character, blanks included: "char *" has a blank before the star,
    // "struct NONAME_2*" has none. It is empty for a constructor or destructor and "int" for a
    // name that is only called.
    const char* type;
    std::uint32_t line;
    // Empty when the body makes no call or there is no body. A qualified call keeps its qualifier,
    // but a leading :: is dropped: ns::Dest::Add(1); ::helper(2); gives "ns::Dest::Add helper".
    const char* callees;  // names in call order, blank-separated
};

// One row of the table. The functions list is not exhaustive: a recorded name found in neither
// list goes unnoticed, as with log_it, which is called but not listed. A name that must stay out
// therefore has to be put in absent.
struct ParserCase {
    // Also the source of the test's name, through case_name. GoogleTest refuses duplicate
    // parameter names, so titles must still differ after that conversion.
    const char* title;
    // Turns on opt_cplusplus for the scan. The source is stored as t.c either way, so the file
    // name does not tell the two languages apart.
    bool cplusplus;
    // The newlines matter, because the expected line numbers are counted from them. Joining or
    // splitting a line of a source means changing the numbers in its rows.
    const char* source;
    // The order is free, as each row is looked up by name.
    std::vector<Fn> functions;
    std::vector<const char*> absent;  // names that must not be recorded
};

// The bits of one name gather on one entry. A prototype followed by its body gives D | P, as for
// die, and a function that is defined and then called gives D | C.
constexpr std::uint32_t D = FK_DEFINED, C = FK_CALLED, P = FK_PROTOTYPE, S = FK_STATIC;

// Many sources put an ordinary function after the construct under test. If the parser lost its
// place, that function would be missing or would carry a wrong type, line or call list. In the
// declarator list int a, b(void), *c(int); the shared type is int: b is recorded with "int", c
// adds its own star and gets "int *", and the variable a gets no entry.
const std::vector<ParserCase> kCases = {
    {"static definition and its call", false, "static void f(void) { g(); }\n",
     {{"f", D | S, "static void", 1, "g"}, {"g", C, "int", 1, ""}}, {}},
    {"prototypes in a declarator list keep the list's type", false, "int a, b(void), *c(int);\n",
     {{"b", P, "int", 1, ""}, {"c", P, "int *", 1, ""}}, {"a"}},
    {"a variable with an initialiser does not lend its name to the type", false,
     "int a = 5, b(void);\nchar *p, *q(int);\n",
     {{"b", P, "int", 1, ""}, {"q", P, "char *", 2, ""}}, {"a", "p"}},
    {"aggregate bodies are skipped, their declarators keep the type", false,
     "struct S { int x; } s;\nstruct S f(void) { return s; }\n",
     {{"f", D, "struct S", 2, ""}}, {"S", "s", "x"}},
    {"function returning a function pointer", false,
     "void (*signal(int sig, void (*h)(int)))(int) { return h; }\n",
     {{"signal", D | FK_FUNCPTR, "void (*", 1, ""}}, {"h"}},
    {"prototype returning a function pointer", false, "int (*getf(void))(int);\n",
     {{"getf", P | FK_FUNCPTR, "int (*", 1, ""}}, {}},
    {"a pointer-to-function variable is no function", false,
     "int (*fp)(int);\nvoid k(void) { fp(1); }\n",
     {{"k", D, "void", 2, "fp"}, {"fp", C, "int", 2, ""}}, {}},
    {"K&R definition", false, "int f(a, b) int a; char *b; { return a; }\nint g(void);\n",
     {{"f", D, "int", 1, ""}, {"g", P, "int", 2, ""}}, {}},
    {"missing types default to int", false,
     "f(void) { }\nstatic g(void) { }\nfar h(void) { }\n",
     {{"f", D, "int", 1, ""}, {"g", D | S, "static int", 2, ""}, {"h", D, "int far", 3, ""}}, {}},
    {"anonymous aggregate return types are named", false,
     "struct { int a; } f(void) { }\nstruct { int b; } *g(void);\n",
     {{"f", D, "struct NONAME_1", 1, ""}, {"g", P, "struct NONAME_2*", 2, ""}}, {}},
    {"a cast to a function pointer and sizeof are no calls", false,
     "void f(void) { x = (T (*)(void)) p; n = 1 + sizeof (x); m = g (1); }\n",
     {{"f", D, "void", 1, "g"}}, {"T", "sizeof"}},
    // After a call's '(' the parser looks whether "*)" follows (a cast to a function pointer);
    // blanks, keywords the stream drops and character prefixes must not hide the '*'.
    {"a call's group is read past blanks, keywords and literals", false,
     "void f(void) { a(x); b( *p); c(sizeof *q); d(L'x'); e (  ); T ( * )(int); U (*) (void); "
     "g(\n*r); h(k\n); W(sizeof *); X(__attribute__((x)) *); }\n",
     {{"f", D, "void", 1, "a b c d e g h"}}, {"T", "U", "L", "W", "X"}},
    {"K&R definition with a long parameter list", false,
     "int f(a, b, c, d, e, g, h, i, j, k) int a, b; char *k; { return a; }\nint m(void);\n",
     {{"f", D, "int", 1, ""}, {"m", P, "int", 2, ""}}, {"a", "k"}},
    {"the definition place is the line of the name", false, "int\nf(void)\n{\n}\n",
     {{"f", D, "int", 2, ""}}, {}},
    {"a function of an __asm type keeps no calls", false, "__asm void h(void) { g(); }\n",
     {{"h", D, "__asm void", 1, ""}}, {"g"}},
    {"typedefs are skipped", false,
     "typedef int (*cb)(int);\ntypedef struct { int a; } T;\nint f(void);\n",
     {{"f", P, "int", 3, ""}}, {"cb", "T"}},
    {"__declspec and asm groups at file scope", false,
     "__declspec(dllexport) int f(void);\nasm(\"nop\");\nint g(void) { return 0; }\n",
     {{"f", P, "int", 1, ""}, {"g", D, "int", 3, ""}}, {"asm", "__declspec"}},
    // Annotations of real C library headers after a parameter list.
    {"annotated prototypes do not swallow the next body", false,
     "extern int f(const char *s) __THROW __wur __nonnull((1));\n"
     "extern int f2(int) __attribute__((pure)) __asm__(\"f64\");\n"
     "int g(void) { h(); }\n",
     {{"f", P, "int", 1, ""}, {"f2", P, "int", 2, ""}, {"g", D, "int", 3, "h"}}, {}},
    {"a one-name parameter list followed by an annotation is a prototype", false,
     "int f(size_t) __THROW;\nint g(void) { return k(); }\n",
     {{"f", P, "int", 1, ""}, {"g", D, "int", 2, "k"}}, {}},
    {"a leading attribute keeps its function", false,
     "__attribute__((noreturn)) void die(void);\nvoid die(void) { exit(1); }\n",
     {{"die", D | P, "void", 2, "exit"}}, {"__attribute__"}},
    // Plain reading of real C: macros the reader cannot expand.
    {"an attribute macro on the line before a definition gives way to it", false,
     "__printf(2, 3)\nint my_log(int level, const char *fmt, ...) { vlog(fmt); }\n",
     {{"my_log", D, "int", 2, "vlog"}, {"vlog", C, "int", 2, ""}}, {"__printf"}},
    {"an attribute macro between the type and the name", false,
     "static void ATTR_FMT (2, 3) report(const char *s, ...) { log_it(s); }\n",
     {{"report", D | S, "static void", 1, "log_it"}}, {"ATTR_FMT"}},
    {"an attribute whose group is no parameter list gives way to any later declarator", false,
     "__printf(1, 2) void __warn_printk(const char *fmt, ...);\n"
     "static __alloc_size(1) void *kmalloc(size_t n) { return __kmalloc(n); }\n"
     "__diagnose_as(__builtin_strlen, 1)\nsize_t __fortify_strlen(const char *p) { }\n",
     {{"__warn_printk", P, "void", 1, ""}, {"kmalloc", D | S, "static void *", 2, "__kmalloc"},
      {"__fortify_strlen", D, "size_t", 4, ""}},
     {"__printf", "__alloc_size", "__diagnose_as"}},
    {"a macro invocation without a ';' before a definition gives way to it", false,
     "NOKPROBE_SYMBOL(handler)\nstatic int next(void) { return step(); }\n",
     {{"next", D | S, "static int", 2, "step"}}, {"NOKPROBE_SYMBOL", "handler"}},
    {"annotations after a parameter list stay annotations", false,
     "extern int h(const char *s) __nonnull((1)) __wur;\n"
     "void lk(struct rq *rq) __acquires(lock) __releases(RCU);\n"
     "int f(a) T (*a)(); { return 0; }\nint k(b) T (b); { return 1; }\n",
     // The old-style declaration of a function-pointer parameter reads as before: its ';'
     // ends f as a prototype, and the type name before (*a) does not become a function.
     {{"h", P, "int", 1, ""}, {"lk", P, "void", 2, ""}, {"f", P, "int", 3, ""},
      {"k", P, "int", 4, ""}},
     {"__nonnull", "__acquires", "__releases", "T"}},
    {"__attribute__ groups are no part of a declaration", false,
     "static __attribute__((unused)) int un(void) { return 0; }\n"
     "struct __attribute__((packed)) pk { int x; } p;\n"
     "int __attribute__((pure)) q(void);\n",
     {{"un", D | S, "static int", 1, ""}, {"q", P, "int", 3, ""}},
     {"__attribute__", "pk", "p"}},
    // A macro word with its group where no function name can stand: before a tag, or right
    // after an aggregate's body.
    {"a macro's group before a tag or after a body is no function", false,
     "struct __aligned(8) s4 { int w; };\nstruct s5 { int v; } __aligned(8);\n"
     "struct s5 make(void);\nint f(void) { return make().v; }\n",
     {{"make", P | C, "struct s5", 3, ""}, {"f", D, "int", 4, "make"}}, {"__aligned", "s4", "s5"}},
    {"a macro's group before a tag or after a body is no function (C++)", true,
     "struct __aligned(8) s4 { int w; };\nclass s5 { int v; } __aligned(8);\n"
     "class s5 make(void);\nint f(void) { return make().v; }\n",
     {{"make", P | C, "class s5", 3, ""}, {"f", D, "int", 4, "make"}}, {"__aligned", "s4", "s5"}},
    // The text after a body belongs to that declaration only: a later prototype of the same
    // tag whose name looks like a macro is a prototype.
    {"the text after a body ends with its declaration", false,
     "struct s5 { int v; };\nstruct s5 MAKE(int a);\nint f(void) { return MAKE(1).v; }\n",
     {{"MAKE", P | C, "struct s5", 2, ""}, {"f", D, "int", 3, "MAKE"}}, {"s5"}},
    {"a name followed by a macro of its parameter list in double parentheses", false,
     "local void bi_flush OF((deflate_state *s));\n"
     "ZEXTERN const char * ZEXPORT zlibVersion OF((void));\n"
     "int ZEXPORT deflate (strm, flush) z_streamp strm; int flush; { bi_flush(strm); }\n",
     {{"bi_flush", P | C, "local void", 1, ""},
      {"zlibVersion", P, "ZEXTERN const char *ZEXPORT", 2, ""},
      {"deflate", D, "int ZEXPORT", 3, "bi_flush"}},
     {"OF"}},
    {"parenthesised names of C90 prototypes and definitions", false,
     "S *(s_new) (int n);\nLUA_API int (lua_gettop) (lua_State *L);\n"
     "LUA_API int (lua_settop) (lua_State *L) { return lua_gettop(L); }\n",
     {{"s_new", P, "S *", 1, ""},
      {"lua_gettop", P | C, "LUA_API int", 2, ""},
      {"lua_settop", D, "LUA_API int", 3, "lua_gettop"}},
     {"int", "S"}},
    {"a name that a macro makes keeps the macro's name", false,
     "static void BTREE_FN(init)(struct head *h) { clear(h); }\n",
     {{"BTREE_FN", D | S, "static void", 1, "clear"}}, {"init"}},
    {"a constructor or destructor after a macro line has no type", true,
     "NS_BEGIN\nFoo::Foo() { init(); }\nNS_BEGIN Foo::~Foo() { }\n",
     {{"Foo::Foo", D, "", 2, "init"}, {"Foo::~Foo", D, "", 3, ""}}, {"NS_BEGIN"}},
    {"member functions and namespace members are not recorded", true,
     "class X { int m() { return 1; } };\nint X::f() const { return m(); }\n"
     "namespace N { void g() {} }\n",
     {{"X::f", D, "int", 2, "m"}}, {"g", "X", "N"}},
    {"a throw() list before the body", true,
     "int f() throw() { return 0; }\nint g(void);\n",
     {{"f", D, "int", 1, ""}, {"g", P, "int", 2, ""}}, {}},
    {"templates are not recorded; one without a body ends at its ;", true,
     "template <class T> T max(T a, T b);\nint after(void) { return 0; }\n"
     "template <class T> T id(T a) { return a; }\nint z(void);\n",
     {{"after", D, "int", 2, ""}, {"z", P, "int", 4, ""}}, {"max", "id"}},
    {"a macro's group before an initialised variable is no function", false,
     "ATTR(64) static const unsigned char tab[4] = {1, 2, 3, 4};\nATTR(8) int n = 3;\n"
     "int k(void) { return tab[0]; }\n",
     {{"k", D, "int", 3, ""}}, {"ATTR", "tab", "n"}},
    {"a macro call before an aggregate's head and body is no function", false,
     "GEN(F1, G1)\nstruct s { int a; };\nMAKE(x) enum class e { A } v;\n"
     "struct s *get(void) { return mk(); }\n",
     {{"get", D, "struct s *", 4, "mk"}}, {"GEN", "MAKE", "s", "e", "v"}},
    {"a function head after a macro call is no aggregate head", false,
     "GEN(A, struct x *, y)\nstatic union u F(void) { return 0; }\n"
     "static union u G(void) { union u r; return r; }\n",
     {{"G", D | S, "static union u", 3, ""}}, {"u"}},
    {"a K&R parameter of an aggregate type still makes a definition", false,
     "int f(p) struct s *p; { return g(p); }\nint h(q) struct s q; { return 0; }\n",
     {{"f", D, "int", 1, "g"}, {"h", D, "int", 2, ""}}, {}},
    {"deleted and pure functions stay declarations", true,
     "void f() = delete;\nvoid g() = 0;\n",
     {{"f", P, "void", 1, ""}, {"g", P, "void", 2, ""}}, {}},
    // C++: auto is a type; a trailing return type is the function's type.
    {"a trailing return type is the function's type", true,
     "auto g(int a) -> int { return n(a); }\nstatic auto s(int a) -> bool { return g(a); }\n"
     "auto p(void) -> const char *;\nauto X::m(int a) const -> std::map<int, long> *;\n"
     "auto r(size_t) -> size_t;\n",
     {{"g", D | C, "int", 1, "n"}, {"s", D | S, "static bool", 2, "g"},
      {"p", P, "const char *", 3, ""}, {"X::m", P, "std::map<int, long> *", 4, ""},
      {"r", P, "size_t", 5, ""}},
     {"auto", "std", "int"}},
    // A '<' that opens no list (operator<) ends at the ';' and takes no later head with it.
    {"template declarations are passed over list by list", true,
     "template <class T> bool operator<(const T& a, const T& b);\n"
     "int after(void) { return g(); }\ntemplate <int N> struct X<(N>1)> { };\n"
     "int next(void) { return g(); }\n",
     {{"after", D, "int", 2, "g"}, {"next", D, "int", 4, "g"}}, {"operator <", "X"}},
    {"auto without a trailing return type is the type", true,
     "auto f() { return 1; }\nstatic auto h() { return f(); }\nauto k(int a);\n",
     {{"f", D | C, "auto", 1, ""}, {"h", D | S, "static auto", 2, "f"}, {"k", P, "auto", 3, ""}},
     {}},
    {"in C auto is a storage class", false, "auto f(void) { }\nauto int g(void);\n",
     {{"f", D, "int auto", 1, ""}, {"g", P, "auto int", 2, ""}}, {}},
    // After a parameter list '[' makes the declarator a variable, as '=' does.
    {"an array after a macro-named declarator is a variable", false,
     "const char PRIV(u)[] = STR_A STR_B;\nconst int PRIV(n)[2] = INIT(3);\n"
     "static int PRIV(t)[4];\nint f(void) { return g(); }\n",
     {{"f", D, "int", 4, "g"}}, {"PRIV", "u", "n", "t", "INIT", "STR_A", "STR_B"}},
    {"an initialiser after a macro's group is passed over to its ';'", false,
     "ATTR(8) int n = MAKE(3) + 1;\nint f(void) { return g(); }\n",
     {{"f", D, "int", 2, "g"}}, {"ATTR", "MAKE", "n"}},
    {"operators and constructors", true,
     "bool X::operator==(const X& o) const { return true; }\nX::X() : a(1), b(2) { init(); }\n",
     {{"X::operator ==", D, "bool", 1, ""}, {"X::X", D, "", 2, "init"}}, {"a", "b"}},
    // Only a whole word struct, union, enum, class or interface keeps the text after a block.
    {"a block's head that names no aggregate lends nothing to the next head", true,
     "namespace my_struct { int x; }\nint f(void) { return g(); }\n",
     {{"f", D, "int", 2, "g"}}, {"my_struct"}},
    {"a qualified call reaches the member function it names", true,
     "int helper(int);\nclass Dest { public: static void Add(int d); };\n"
     "void Dest::Add(int d) { helper(d); }\nvoid Add(int d) { Dest::Add(d); }\n"
     "void other(void) { ns::Dest::Add(1); ::helper(2); v.Dest::Add(3); }\n",
     {{"Dest::Add", D | C, "void", 3, "helper"}, {"Add", D, "void", 4, "Dest::Add"},
      {"other", D, "void", 5, "ns::Dest::Add helper Dest::Add"}},
     {"::helper"}},
    {"a macro call before a namespace block is no function", true,
     "__pragma(warning(disable: 4244))\nnamespace conv { int in1(void) { return g(1); } }\n"
     "int after(void) { return g(2); }\n#define pragma_off(x)\n"
     "pragma_off(warning(disable: 4244)) namespace conv2 { int in2(void) { return g(3); } }\n"
     "int last(void) { return g(4); }\n",
     {{"after", D, "int", 3, "g"}, {"last", D, "int", 6, "g"}},
     {"__pragma", "in1", "in2", "conv", "conv2"}},
    // A macro word stays in the type where it shares the line of the type (LUA_API int).
    {"a macro word before the storage class or on a line of its own is no return type", false,
     "_START_GOOGLE_NAMESPACE_\nstatic int a(void) { return g(); }\n"
     "LUA_API int b(void) { return g(); }\n__weak\nint c(void) { return g(); }\n"
     "NS_OPEN static long d(void) { return g(); }\nFILE *\nop(void) { return g(); }\n"
     "BOOL\nWINAPI\nwp(void) { return g(); }\n",
     {{"a", D | S, "static int", 2, "g"}, {"b", D, "LUA_API int", 3, "g"}, {"c", D, "int", 5, "g"},
      {"d", D | S, "static long", 6, "g"}, {"op", D, "FILE *", 8, "g"},
      {"wp", D, "BOOL WINAPI", 11, "g"}},
     {"_START_GOOGLE_NAMESPACE_", "__weak"}},
    {"a head macro keeps the function after it, whatever its argument", false,
     "#define API(type) type\ntypedef unsigned long size_t; typedef struct hash hash;\n"
     "extern API(ret)\nfirst(int n) { return helper(n); }\nextern API(size_t)\n"
     "second(size_t n) { return helper(n); }\nextern API(hash *)\n"
     "third(hash *h) { return helper(0); }\n",
     {{"first", D, "int", 4, "helper"}, {"second", D, "int", 6, "helper"},
      {"third", D, "int", 8, "helper"}, {"API", FK_MACRO, "int", 1, ""}},
     {}},
    {"a function that returns a function pointer stands where its name stands", false,
     "static void (*\npick(int fmt))(int p)\n{ return 0; }\n",
     {{"pick", D | S | FK_FUNCPTR, "static void (*", 2, ""}}, {}},
    {"noexcept(...) after the parameters belongs to no name", true,
     "int fb(int) noexcept(true) { return g(); }\nint fc(int) const noexcept(true) { return h(); }\n"
     "int fd(int) noexcept { return g(); }\n",
     {{"fb", D, "int", 1, "g"}, {"fc", D, "int", 2, "h"}, {"fd", D, "int", 3, "g"}}, {"noexcept"}},
    {"the handlers of a function-try-block make the function's calls", true,
     "int f1(void) try { return g(); } catch (...) { return h(); }\n"
     "int f2(void) try { g(); } catch (const E &e) { k(e); } catch (int) { h(); }\n"
     "int after(void) { return g(); }\n",
     {{"f1", D, "int", 1, "g h"}, {"f2", D, "int", 2, "g k h"}, {"after", D, "int", 3, "g"}},
     {"e", "E"}},
    {"a macro word before the storage class is no return type in C++", true,
     "_START_GOOGLE_NAMESPACE_\nstatic int AssertFail() { return g(); }\n",
     {{"AssertFail", D | S, "static int", 2, "g"}}, {}},
};

// WithParamInterface adds the parameter to the existing fixture. Deriving from TestWithParam as
// well would bring in a second ::testing::Test base beside the one WufTest already has.
class ParserTable : public WufTest, public ::testing::WithParamInterface<ParserCase> {};

// Scans the source of one row, then checks in both directions: the listed functions must be there
// with exact values, and the names in absent must have no entry.
TEST_P(ParserTable, RecordsFunctions)
{
    const ParserCase& c = GetParam();
    // The option has to be in place before the scan, because it decides how the text is read:
    // auto, for example, is a type in C++ and a storage class in C.
    if (c.cplusplus)
        opt_set(opt_cplusplus);
    scan("t.c", c.source);
    for (const Fn& f : c.functions) {
        // Names the function in the failure messages of this round, since the checks below print
        // values that do not say which row they belong to.
        SCOPED_TRACE(f.name);
        FunctionEntry* e = find(f.name);
        // An assertion rather than an expectation, because the next checks read through e. A
        // missing function ends the case here, so later rows and the absent names are then not
        // checked.
        ASSERT_NE(e, nullptr);
        // A lookup by name would not reveal a second entry. Macro, prototype, call and body of one
        // name have to share a single one, as API does in the head macro case.
        EXPECT_EQ(all(f.name).size(), 1u);
        FunctionDef* d = fdef(e);
        EXPECT_EQ(d->kind, f.kind);
        // Both sides are C strings, so EXPECT_EQ would compare their addresses and not their text.
        EXPECT_STREQ(d->type_text, f.type);
        EXPECT_EQ(d->line, f.line);
        EXPECT_EQ(file_of(f.name), "t.c");
        // One string comparison covers both the names and their order. For f1 with its catch
        // handler, "g h" passes and "h g" fails.
        EXPECT_EQ(callees(e), f.callees);
    }
    // The names must be spelled as the registry would write them, or the check passes without
    // proving anything: the operator is listed as "operator <", with a blank, though the source
    // has operator<.
    for (const char* n : c.absent)
        EXPECT_EQ(find(n), nullptr) << n;
}

INSTANTIATE_TEST_SUITE_P(Sources, ParserTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParserCase>& i) {
                             // Replaces GoogleTest's default numeric suffix, so a failing row is
                             // reported by its title and rows can be inserted without renaming the
                             // others.
                             return case_name(i.param.title);
                         });

using ParserMetrics = WufTest;

// Checks the figures of an empty one-line body against those of a body with a comment, nested
// blocks and several control statements.
TEST_F(ParserMetrics, BodyMetrics)
{
    // Kept apart from the function head so that the expected byte count can be computed from it.
    // It starts with the opening brace and ends with the closing one, without a newline, 81 bytes
    // in total.
    const std::string body =
        "{\n"
        "  /* c */\n"
        "  if (a) { while (a) a--; }\n"
        "  else if (a > 2) return 1;\n"
        "  return 0;\n"
        "}";
    scan("m.c", "void e(void) {}\nint g(int a)\n" + body + "\n");
    FunctionDef* e = def("e");
    // A body on a single line counts 1. For one that spans lines the figure is the distance
    // between its braces, 8 - 3 = 5 for g below.
    EXPECT_EQ(e->lines, 1u);
    // An empty body reaches no level, while a single statement is enough for level 1, as the body
    // { a(); } shows in the next test.
    EXPECT_EQ(e->brace_levels, 0u);
    EXPECT_EQ(e->control_stmts, 0u);
    EXPECT_EQ(e->src_bytes, 1u);  // the closing brace

    FunctionDef* g = def("g");
    EXPECT_EQ(g->line, 2u);
    EXPECT_EQ(g->abs_line, 2u);
    EXPECT_EQ(g->lines, 5u);            // from the '{' on line 3 to the '}' on line 8
    EXPECT_EQ(g->brace_levels, 2u);     // the body's own level and the block of the if
    EXPECT_EQ(g->control_stmts, 5u);    // if, while, else (if), return, return
    EXPECT_EQ(g->comment_bytes, 7u);
    // 81 - 1 = 80 bytes, with the comment, blanks and newlines included.
    EXPECT_EQ(g->src_bytes, body.size() - 1);  // everything after the opening brace
    // A zero-based offset from the start of the file to the first letter of the name: 16 bytes for
    // the first line and 4 for "int " give 20.
    EXPECT_EQ(g->name_offset, std::string("void e(void) {}\nint ").size());
}

// A further definition keeps its calls on the one entry; the figures stay the first body's.
TEST_F(ParserMetrics, RedefinitionKeepsFirstFiguresAndEveryCall)
{
    g_warn_mask = 1;
    // The second body differs from the first in its line, length, nesting and number of control
    // statements, so a figure taken from it by mistake would show below.
    std::string err =
        scan_err("r.c", "int f(void) { a(); }\nint f(void)\n{\n  if (x) { b(); }\n  return 0;\n}\n");
    EXPECT_EQ(all("f").size(), 1u);
    EXPECT_EQ(callees("f"), "a b");
    // b is called in the second body alone, so its entry and its caller show that this body was
    // read in full and linked in both directions.
    ASSERT_NE(find("b"), nullptr);
    EXPECT_EQ(callers("b"), "f");
    FunctionDef* d = def("f");
    EXPECT_EQ(d->line, 1u);
    EXPECT_EQ(d->lines, 1u);
    EXPECT_EQ(d->brace_levels, 1u);
    EXPECT_EQ(d->control_stmts, 0u);
    // The first body after its opening brace, 7 bytes with the closing brace.
    EXPECT_EQ(d->src_bytes, std::string(" a(); }").size());
    // def_count counts the bodies, although the stored definition describes the first one. The
    // repeat is marked by FK_MULTI on the entry's flags, not in the kind of the definition.
    EXPECT_EQ(find("f")->def_count, 2u);
    EXPECT_TRUE(find("f")->flags & FK_MULTI);
    EXPECT_EQ(g_multi_defined_count, 1u);
    EXPECT_NE(err.find("function 'f' redefinition, first definition in <" + dir_ + "/r.c, 1>"),
              std::string::npos)
        << err;
    // The second body does not raise CNT: two bodies of one name leave it at 1.
    EXPECT_EQ(d->file->MCNT, 1u);
    EXPECT_EQ(d->file->CNT, 1u);
}

// Two configurations in two files, a function defined after a macro of its name, and the same
// header read again through a second include: every new body adds its calls once.
TEST_F(ParserMetrics, EveryBodyInANewPlaceAddsItsCalls)
{
    // Needed for the last part of the test, where the body of hf comes from an included header. It
    // is set before the first scan and holds for the whole test.
    opt_set(opt_include_scan);
    scan("a.c", "int cfg(void) { one(); }\n");
    scan("b.c", "int cfg(void) { two(); }\n");
    EXPECT_EQ(callees("cfg"), "one two");
    EXPECT_EQ(callers("two"), "cfg");
    // The second body adds its call but does not move the entry, which stays with the file scanned
    // first.
    EXPECT_EQ(file_of("cfg"), "a.c");

    // The body after the macro is the first definition of gen, at its own line.
    scan("m.c", "#define gen(x) ((x) * 2)\nint gen(int x) { work(x); }\n");
    // A macro and one body of the same name are not a repeated definition.
    EXPECT_FALSE(find("gen")->flags & FK_MULTI);
    EXPECT_EQ(def("gen")->line, 2u);
    // The mask leaves other bits out of the comparison. The two kinds have to stand together on
    // the one entry.
    EXPECT_EQ(def("gen")->kind & (FK_DEFINED | FK_MACRO), FK_DEFINED | FK_MACRO);
    EXPECT_EQ(callers("work"), "gen");

    write("h.h", "int hf(void) { three(); }\n");
    // Two bodies of hf in one unit: the header's is read first and gives three, the file's own
    // then gives four.
    scan("c.c", "#include \"h.h\"\nint hf(void) { four(); }\n");
    // Brings up the body in h.h once more at a place already read, so it must add neither a call
    // nor a definition.
    scan("d.c", "#include \"h.h\"\n");
    EXPECT_EQ(callees("hf"), "three four");
    // Two places hold a body, h.h and c.c, so the count is 2 although three bodies were met.
    EXPECT_EQ(find("hf")->def_count, 2u);
}

// The name position (read back by the CTAGS writer) is that of the real declarator's name.
TEST_F(ParserMetrics, NamePositionOfTheRealDeclarator)
{
    // The four sources cover a macro line before the head, a name in parentheses, a macro around
    // the parameter list, and a name on the second line of its declaration.
    const std::string a = "__printf(2, 3)\nint my_log(const char *f, ...) { }\n";
    const std::string b = "int (paren) (void) { }\n";
    const std::string c = "int ZEXPORT zf OF((int a)) { }\n";
    const std::string d = "static void (*\npick(int fmt))(int p) { }\n";
    // The parts form one file, so an expected offset is the total size of the parts before it plus
    // the position within its own part. The lines run on as well: a takes 1 and 2, b takes 3, c
    // takes 4, d takes 5 and 6.
    scan("n.c", a + b + c + d);
    // Byte 19, after the 15 bytes of the macro line and "int ". An offset of 0 would mean that
    // __printf had been taken for the name.
    EXPECT_EQ(def("my_log")->name_offset, a.find("my_log"));
    EXPECT_EQ(def("paren")->name_offset, a.size() + b.find("paren"));
    EXPECT_EQ(def("zf")->name_offset, a.size() + b.size() + c.find("zf"));
    EXPECT_EQ(def("zf")->line, 4u);
    EXPECT_EQ(def("pick")->name_offset, a.size() + b.size() + c.size() + d.find("pick"));
    EXPECT_EQ(def("pick")->abs_line, 6u);
}

TEST_F(ParserMetrics, WarningsOfLevelFour)
{
    g_warn_mask = 0x8;
    // p has a prototype, f has neither a prototype nor a return type, and q is not declared at
    // all. One short source thus sets off the three warnings and holds one call that must stay
    // silent.
    std::string err = scan_err("w.c", "int p(void);\nf(void) { p(); q(); }\n");
    EXPECT_NE(err.find("function 'f' definition used as prototype"), std::string::npos) << err;
    EXPECT_NE(err.find("function 'f' return-type defaults to 'int'"), std::string::npos);
    EXPECT_NE(err.find("implicit declaration of function 'q'"), std::string::npos);
    // The counterpart to q: a prototype earlier in the file is enough to keep the warning away.
    EXPECT_EQ(err.find("implicit declaration of function 'p'"), std::string::npos);
}

TEST_F(ParserMetrics, AutoTypesHaveNoDefaultedReturnType)
{
    g_warn_mask = 0x8;
    // Without C++ the word auto would be a storage class, and the type would default to int.
    opt_set(opt_cplusplus);
    // Each function is defined before the next one calls it, so a warning about an implicit
    // declaration would mean that a definition with an auto type had not declared its name.
    std::string err = scan_err("a.cpp", "auto g(int a) -> int { return a; }\n"
                                        "static auto s(int a) -> bool { return g(a); }\n"
                                        "auto f() { return s(1); }\n");
    EXPECT_EQ(err.find("return-type defaults"), std::string::npos) << err;
    EXPECT_EQ(err.find("lacks type"), std::string::npos) << err;
    EXPECT_EQ(err.find("implicit declaration"), std::string::npos) << err;
}

// An initialiser of any length after an array of a macro-named declarator is passed over; it
// never joins the declaration text.
TEST_F(ParserMetrics, LongArrayInitialiserEndsNoFile)
{
    // Under this mask the message does appear when a declaration is too long, as
    // ExpressionTooLongEndsTheFile in test_scan_file.cpp shows, so its absence below is
    // meaningful.
    g_warn_mask = 1;
    std::string src = "const char PRIV(u)[] =\n";
    for (int i = 0; i < 400; ++i)
        src += "  STR_A" + std::to_string(i) + " STR_B\n";
    src += ";\nint f(void) { return g(); }\n";
    std::string err = scan_err("el.c", src);
    EXPECT_EQ(err.find("expression too long"), std::string::npos) << err;
    // An overlong declaration ends the reading of the file, and f would then be missing. The
    // assertion stops the test before def is asked for it.
    ASSERT_NE(find("f"), nullptr);
    EXPECT_EQ(def("f")->line, 403u);
    EXPECT_EQ(callees("f"), "g");
}

// A definition read in a unit declares its name for that unit, also when an earlier unit read
// the same definition (a static of a header) or defined the name elsewhere.
struct UnitCase {
    // Used for the failure trace alone. The rows run in a loop inside one test, so no test name is
    // made from it.
    const char* title;
    // How the header is reached: through the preprocessor, through the include scan, or, with both
    // false, not at all.
    bool preprocess, include_scan;
    const char* header;  // h.h
    // The two units each define a caller of h, named a and b. These are the names expected in the
    // caller list.
    const char* a;
    const char* b;
};

// The first two rows read one definition in h.h from both units, the third has a separate
// definition in each. In all three, the second unit meets a name that is already registered.
const std::vector<UnitCase> kUnitCases = {
    {"-P: a static function of a header included by two units", true, false,
     "static int h(void) { return 1; }\n", "#include \"h.h\"\nint a(void) { return h(); }\n",
     "#include \"h.h\"\nint b(void) { return h(); }\n"},
    {"-I: a static function of a header included by two units", false, true,
     "static int h(void) { return 1; }\n", "#include \"h.h\"\nint a(void) { return h(); }\n",
     "#include \"h.h\"\nint b(void) { return h(); }\n"},
    {"a second unit defines the name again", false, false, "",
     "int h(void) { return 1; }\nint a(void) { return h(); }\n",
     "int h(void) { return 2; }\nint b(void) { return h(); }\n"},
};

TEST_F(ParserMetrics, ADefinitionDeclaresItsNameInEachUnit)
{
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.title);
        // Ends the previous round, or in the first round the set-up GoogleTest has already done.
        // The scans of one row must not leave h registered for the next, or its checks would prove
        // nothing.
        TearDown();
        SetUp();
        // The settings follow SetUp and are made again in every round, so they do not depend on
        // what the reset leaves in place.
        g_warn_mask = 0x8;
        g_cpp_out_dir = dir_;
        if (c.preprocess)
            opt_set(opt_preprocess);
        if (c.include_scan)
            opt_set(opt_include_scan);
        // The header has to be on disk before a unit that includes it is scanned. In the third row
        // it is empty and not included.
        write("h.h", c.header);
        std::string err = scan_err("a.c", c.a) + scan_err("b.c", c.b);
        EXPECT_EQ(err.find("implicit declaration"), std::string::npos) << err;
        EXPECT_EQ(err.find("'h' return-type defaults"), std::string::npos) << err;
        ASSERT_NE(find("h"), nullptr);
        // The calls from both units must reach the same entry, whether h has one body or two.
        EXPECT_EQ(callers("h"), "a b");
        EXPECT_EQ(all("h").size(), 1u);
    }
}

TEST_F(ParserMetrics, UnbalancedBraceEndsTheFile)
{
    g_warn_mask = 1;
    std::string err = scan_err("u.c", "int f(void) { }\n}\nint g(void) { }\n");
    EXPECT_NE(find("f"), nullptr);
    // g is well formed, but it stands after the stray brace and is not read. What was recorded
    // before that point, here f, is kept.
    EXPECT_EQ(find("g"), nullptr);
    EXPECT_NE(err.find("unbalanced braces, processing stopped"), std::string::npos) << err;
}

}  // namespace
