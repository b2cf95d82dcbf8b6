// Functions and calls from the command line: -funcdef= places, -calldef= relations, -LIB library
// functions and the -D links, alone and together with sources.
#include <gtest/gtest.h>

#include "common/paths.h"
#include <unistd.h>

#include <string>
#include <vector>

#include "common/cmdline.h"
#include "common/filereg.h"
#include "wuf/cmd_items.h"
#include "wuf/wuf_options.h"
#include "wuf_fixture.h"

namespace {

// Options reach the program in two ways here. Items from -funcdef=, -calldef= and -LIB are only
// kept when read, and a test must then call func_mark_funcdef_files, apply_calldefs or
// func_register_libs before the function table shows them. A -D link acts as soon as the option is
// parsed. The helpers feed options in and turn the results into values that are easy to compare.
class CmdItems : public WufTest {
protected:
    // Takes the option without its leading dash, as in "calldef=a,b". It returns nothing, so a
    // refused item shows only by what is absent from the lists and the table.
    static void option(const std::string& o)
    {
        std::string text = o;
        opt_parse(text);
    }
    // Joins each pair with a comma, in list order. That comma is also the option's separator, so
    // "a,b,c" reads the same whether it was split after a or after b.
    static std::vector<std::string> pairs()
    {
        std::vector<std::string> out;
        for (CalldefPair* p = g_calldef_list; p; p = p->next)
            out.push_back(p->caller + "," + p->callee);
        return out;
    }
    // The place of a function known only from an option: a file with an empty name, a fixed text
    // as its directory, and both line numbers 0. A null definition or file gives false, so callers
    // need not test for it first.
    static bool at_pseudo_file(const FunctionDef* d)
    {
        return d && d->file && d->file->name.empty() && d->file->dir == "user defined name" &&
               d->line == 0 && d->abs_line == 0;
    }
};

}  // namespace

TEST_F(CmdItems, FuncdefRecordsADefinitionAtTheGivenPlace)
{
    ASSERT_TRUE(opt_funcdef("int main<" + path("src/main.c") + ",10>"));
    // Until this call the item is only stored; here it becomes an entry of the function table.
    func_mark_funcdef_files();
    FunctionEntry* e = find("main");
    ASSERT_NE(e, nullptr);
    FunctionDef* d = fdef(e);
    EXPECT_STREQ(d->type_text, "int");
    EXPECT_EQ(d->kind, FK_DEFINED);
    ASSERT_NE(d->file, nullptr);
    EXPECT_EQ(d->file->name, "main.c");
    EXPECT_EQ(d->file->dir, dir_ + "/src/");
    EXPECT_EQ(d->line, 10u);
    EXPECT_EQ(d->abs_line, 10u);
    // Its file counts as a scanned source, so it is listed and the run has something to do.
    EXPECT_TRUE(d->file->FLAG & FILE_SCANNED);
    EXPECT_TRUE(filereg_any_scanned());
    // A second call finds nothing left to do.
    func_mark_funcdef_files();
    EXPECT_EQ(all("main").size(), 1u);
}

TEST_F(CmdItems, FuncdefSplitsTypeNameFileAndLine)
{
    struct Case {
        std::string text;
        std::string name, type, file;
        std::uint32_t line;
    };
    // The last word before '<' is the name and the rest is the type, "int" if there is none. In
    // "char *h" the star therefore stays with the name. A backslash separates directories, and the
    // closing '>' may be missing. The line number stops at the first non-digit (12abc gives 12),
    // is 0 when empty, and is held at the 32-bit maximum when too large.
    const std::vector<Case> cases = {
        {"  unsigned long  count < a\\b.c , 7", "count", "unsigned long", "b.c", 7},
        {"f<x.c,12abc>", "f", "int", "x.c", 12},
        {"static void g<y.c,>", "g", "static void", "y.c", 0},
        {"char *h<z.c,99999999999>", "*h", "char", "z.c", 0xFFFFFFFFu},
    };
    // Relative names are taken from the directory the options are read in.
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(change_directory(dir_.c_str()), 0);
    for (const Case& c : cases)
        EXPECT_TRUE(opt_funcdef(c.text)) << c.text;
    // The working directory belongs to the whole process, so it is put back before the checks;
    // later tests would otherwise run in this one's directory.
    ASSERT_EQ(change_directory(start), 0);
    // Malformed items record nothing.
    for (const char* bad : {"", "int main", "int main<m.c", "int main,3<m.c", "<m.c,3>", "  <m.c,3>",
                            "int main< ,3>"})
        EXPECT_FALSE(opt_funcdef(bad)) << bad;
    // Counted after both good and malformed items were read, so the marking must add exactly the
    // four good ones; an entry from any of the seven malformed ones would raise the total.
    std::uint32_t before = g_entity_count;
    func_mark_funcdef_files();
    EXPECT_EQ(g_entity_count, before + cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionEntry* e = find(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(fdef(e)->type_text, c.type.c_str());
        EXPECT_EQ(fdef(e)->file->name, c.file);
        // Only the front of the directory is compared, because a\b.c lies one level further down
        // than the other files.
        EXPECT_EQ(fdef(e)->file->dir.substr(0, dir_.size()), dir_);
        EXPECT_EQ(fdef(e)->line, c.line);
    }
    EXPECT_EQ(find("main"), nullptr);
}

TEST_F(CmdItems, FileNamedByFuncdefIsStillScannedAsASource)
{
    option("funcdef=int main<" + path("main.c") + ",1>");
    option("funcdef=void helper<" + path("main.c") + ",20>");
    scan("main.c", "int main(void)\n{\n    helper();\n    return 0;\n}\n");
    func_mark_funcdef_files();
    // The source was read: main's body and its call are there, at the source's place.
    EXPECT_EQ(callees("main"), "helper");
    EXPECT_EQ(callers("helper"), "main");
    EXPECT_EQ(file_of("main"), "main.c");
    EXPECT_EQ(def("main")->line, 1u);
    EXPECT_EQ(all("main").size(), 1u);
    // The item and the source body both define main, yet this does not count as a definition at a
    // further place.
    EXPECT_FALSE(find("main")->flags & FK_MULTI);
    // A function the source only calls takes the item's place and becomes defined.
    EXPECT_TRUE(def("helper")->kind & FK_DEFINED);
    EXPECT_EQ(def("helper")->line, 20u);
    EXPECT_TRUE(fdef(find("main"))->file->FLAG & FILE_SCANNED);
}

TEST_F(CmdItems, SourceDefinitionElsewhereKeepsItsPlace)
{
    option("funcdef=int run<" + path("other.c") + ",5>");
    scan("real.c", "int run(void)\n{\n    step();\n}\n");
    func_mark_funcdef_files();
    EXPECT_EQ(file_of("run"), "real.c");
    EXPECT_EQ(def("run")->line, 1u);
    EXPECT_EQ(callees("run"), "step");
    // The named file is still listed.
    EXPECT_TRUE(filereg_lookup(path("other.c"))->FLAG & FILE_SCANNED);
}

TEST_F(CmdItems, CalldefPairsAreKeptOnceAndInOrder)
{
    // Eight options leave four pairs. Blanks are trimmed, so the second repeats the first; an
    // empty side or a missing comma drops the item; b,a stays beside a,b because direction
    // matters.
    for (const char* o : {"calldef=a,b", "calldef= a , b ", "calldef=b,c", "calldef=a,", "calldef=,b",
                          "calldef=ab", "calldef=a,b,c", "calldef=b,a"})
        option(o);
    EXPECT_EQ(pairs(), (std::vector<std::string>{"a,b", "b,c", "a,b,c", "b,a"}));
    // Main counts the relations as work; the pair list survives until the clean-up.
    EXPECT_FALSE(filereg_any_scanned());
}

TEST_F(CmdItems, ApplyCalldefsDefinesCallersAndAddsCalls)
{
    scan("lib.c", "void known(void)\n{\n}\n");
    option("calldef=root,known");
    option("calldef=root,leaf");
    option("calldef=known,leaf");
    // Known already has a body from lib.c, while root and leaf have no source. Root becomes
    // defined because it is a caller; leaf is only called and stays undefined.
    apply_calldefs();

    FunctionDef* root = def("root");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->kind & FK_DEFINED);
    EXPECT_TRUE(at_pseudo_file(root));
    EXPECT_EQ(callees("root"), "known leaf");
    EXPECT_EQ(callers("leaf"), "known root");
    EXPECT_TRUE(def("leaf")->kind & FK_CALLED);
    EXPECT_FALSE(def("leaf")->kind & FK_DEFINED);
    for (CalleeNode* n = root->uses; n; n = n->next)
        EXPECT_EQ(n->line, 0u);
    // A caller that a source defines keeps its place.
    EXPECT_EQ(file_of("known"), "lib.c");
    EXPECT_EQ(def("known")->line, 1u);
    EXPECT_EQ(all("known").size(), 1u);
}

TEST_F(CmdItems, LibraryItemsGiveNameTypeAndKind)
{
    struct Case {
        const char* item;
        const char* name;
        const char* type;
        std::uint32_t kind;
    };
    // The type is the text before the name, star included: "char *strdup()" gives "char *", where
    // a -funcdef= item would leave the star on the name. Parentheses after the name are dropped,
    // and the form "(*name" also sets FK_FUNCPTR.
    const std::vector<Case> cases = {
        {"strcpy", "strcpy", "int", FK_LIBRARY},
        {"char *strdup()", "strdup", "char *", FK_LIBRARY},
        {"char *strchr", "strchr", "char *", FK_LIBRARY},
        {"size_t strlen(", "strlen", "size_t", FK_LIBRARY},
        {"int (*signal())()", "signal", "int (*", FK_LIBRARY | FK_FUNCPTR},
    };
    for (const Case& c : cases)
        option(std::string("LIB") + c.item);
    option("LIBchar *");  // names no function
    std::uint32_t before = g_entity_count;
    func_register_libs();
    EXPECT_EQ(g_entity_count, before + cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        FunctionDef* d = def(c.name);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->type_text, c.type);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_TRUE(at_pseudo_file(d));
    }
    // Registering uses up the stored items.
    EXPECT_TRUE(g_lib_functions.empty());
}

TEST_F(CmdItems, SourceDefinitionOfALibraryFunctionMovesItThere)
{
    option("LIBprintf");
    func_register_libs();
    scan("my.c", "int printf(const char *f)\n{\n    return 0;\n}\n");
    // The body joins the entry made by the option: it adds D, keeps L, and replaces the pseudo
    // file with my.c.
    ASSERT_EQ(all("printf").size(), 1u);
    FunctionDef* d = def("printf");
    EXPECT_EQ(d->kind & (FK_DEFINED | FK_LIBRARY), FK_DEFINED | FK_LIBRARY);
    EXPECT_EQ(func_kind_letters(d->kind), "<DL>");
    EXPECT_EQ(file_of("printf"), "my.c");
}

TEST_F(CmdItems, LibraryItemKeepsAFuncdefPlace)
{
    option("funcdef=int puts<" + path("io.c") + ",4>");
    option("LIBputs");
    // Although the library item is registered first, the place named by -funcdef= is the one that
    // remains.
    func_register_libs();
    func_mark_funcdef_files();
    EXPECT_EQ(file_of("puts"), "io.c");
    EXPECT_EQ(def("puts")->line, 4u);
    EXPECT_TRUE(def("puts")->kind & FK_LIBRARY);
}

TEST_F(CmdItems, DefineLinkMakesTwoNamesOneFunction)
{
    option("Dmy_alloc=malloc");
    ASSERT_EQ(g_defines.items, (std::vector<std::string>{"my_alloc=malloc"}));
    FunctionEntry* alias = find("my_alloc");
    ASSERT_NE(alias, nullptr);
    // The two names keep separate entries that share one definition, so the comparison is between
    // definitions.
    EXPECT_EQ(fdef(alias), def("malloc"));
    EXPECT_TRUE(at_pseudo_file(def("malloc")));

    scan("use.c", "void f(void)\n{\n    my_alloc(4);\n    malloc(8);\n}\n");
    EXPECT_EQ(callers("malloc"), "f");
    FunctionDef* f = def("f");
    // Both calls stay in the list of f, one made through each name, while f appears only once
    // among the callers.
    int calls = 0;
    for (CalleeNode* n = f->uses; n; n = n->next) {
        EXPECT_EQ(fdef(n->target), def("malloc"));
        ++calls;
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(CmdItems, RefusedLinkLeavesTheAliasDefinitionInItsFile)
{
    g_warn_mask = 0x3F;
    ASSERT_TRUE(opt_funcdef("int my_out<" + path("out.c") + ",3>"));
    // The item must be entered before the -D option is read: the link is refused because my_out
    // already has a definition by then.
    func_mark_funcdef_files();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    option("Dmy_out=puts");
    // Both streams are joined, so the check does not depend on which one carries the warning.
    std::string said = ::testing::internal::GetCapturedStdout();
    said += ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("macro name 'my_out' already declared"), std::string::npos) << said;
    EXPECT_EQ(file_of("my_out"), "out.c");
    EXPECT_EQ(def("my_out")->line, 3u);
    EXPECT_NE(def("my_out"), def("puts"));
}
