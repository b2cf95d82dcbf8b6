// The assembler scanner over small MASM-style and GNU-style sources: procedures, public labels,
// calls and their operands, COMMENT blocks, prototypes, includes, the name case and the links of
// MASM procedures to C names.
#include "wuf/asm_scan.h"
#include "wuf/asm_scan_internal.h"

#include <cstdio>
#include <string>

#include "common/state.h"
#include "input/include.h"
#include "input/scan.h"
#include "wuf/wuf_options.h"
#include "wuf_fixture.h"

namespace {

using AsmScan = WufTest;

// Source lines count from 1, so 0 can never pass for a recorded line. If no call was found, the
// line comparison fails instead of matching by accident.
const std::uint32_t kCalledLine = 0;

// Gives the first function that the caller calls, and on request the line of that call. Without
// any call it returns null and leaves the line untouched. The caller must be an existing entry, as
// it is used unchecked.
FunctionEntry* callee_at(const FunctionEntry* caller, std::uint32_t* line = nullptr)
{
    CalleeNode* n = fdef(caller)->uses;
    if (line && n)
        *line = n->line;
    return n ? fentry(n->target) : nullptr;
}

// The smallest MASM case, followed through all records: the procedure, its callee, the link back
// to the caller and the counters of the file.
TEST_F(AsmScan, MasmProcedureAndItsCall)
{
    scan("m.asm",
         "; a MASM file\n"
         "_Foo PROC NEAR\n"
         "    call _Bar\n"
         "Foo ENDP\n");
    FunctionDef* foo = def("Foo");
    ASSERT_NE(foo, nullptr);
    // The leading underscore is dropped when the name is entered, so _Foo at PROC and Foo at ENDP
    // mean the same procedure, and no second entry may exist.
    EXPECT_EQ(find("_Foo"), nullptr);
    EXPECT_EQ(foo->kind, FK_DEFINED | FK_ASM | FK_MASM);
    EXPECT_STREQ(foo->type_text, "<assembler procedure>");
    EXPECT_EQ(foo->line, 2u);
    EXPECT_EQ(file_of("Foo"), "m.asm");
    EXPECT_EQ(callees("Foo"), "Bar");
    std::uint32_t line = kCalledLine;
    FunctionEntry* bar = callee_at(find("Foo"), &line);
    EXPECT_EQ(line, 3u);
    EXPECT_STREQ(fdef(bar)->type_text, "<assembler procedure>");
    EXPECT_TRUE(fdef(bar)->kind & FK_CALLED);
    // Bar is known only from this call. The assembler mark is found in the flags of its entry,
    // while the called mark is in the kind of its definition record.
    EXPECT_TRUE(bar->flags & FK_ASM_CALLED);
    EXPECT_EQ(callers("Bar"), "Foo");
    FileRecord* r = filereg_lookup(path("m.asm"));
    // Only foo was begun in this file; a function that is merely called does not count.
    EXPECT_EQ(r->CNT, 1u);
    EXPECT_EQ(r->CBYTES, 14u);  // "; a MASM file\n"
    EXPECT_TRUE(r->FLAG & FILE_SCANNED);
}

// In GNU sources a label starts a procedure only if .globl has named it. A call before the first
// such label belongs to nobody and is not entered, and an ordinary label such as local does not
// end the current procedure.
TEST_F(AsmScan, GnuGloblLabelsStartProcedures)
{
    scan("g.S",
         "# i960 code\n"
         "nolabel:\n"
         "\tcall before\n"
         "\t.globl foo, arr\n"
         "\t.text\n"
         "foo:\n"
         "\tcallx bar /* far */\n"
         "local:\n"
         "\tcalls 5\n"
         "\tcall dword ptr [eax+4]\n"
         "\tcall near ptr _Target\n"
         "arr: [1]\n"
         "\tcallj last");
    EXPECT_EQ(find("nolabel"), nullptr);
    EXPECT_EQ(find("before"), nullptr);
    EXPECT_EQ(find("local"), nullptr);
    // The name arr is global, but an operand in brackets follows its label, so it is taken as
    // data. The call after it therefore still belongs to foo.
    EXPECT_EQ(find("arr"), nullptr);
    ASSERT_NE(def("foo"), nullptr);
    EXPECT_EQ(def("foo")->kind, FK_DEFINED | FK_ASM);
    EXPECT_EQ(def("foo")->line, 6u);
    // Shows how operands become names. The number of calls is put into a made-up name, near ptr
    // and the underscore are removed from _Target, and an indirect operand is kept as text without
    // the blank before its bracket.
    EXPECT_EQ(callees("foo"),
              "bar I80960_system_procedure_call_5 dword ptr[eax+4] Target last");
    // Each call is booked at the line of its instruction, the last one without a line end too.
    std::uint32_t lines[5] = {};
    int i = 0;
    // The list keeps the order of the calls. The bound protects the array; a sixth call would
    // already have failed the comparison of names above.
    for (CalleeNode* n = def("foo")->uses; n && i < 5; n = n->next)
        lines[i++] = n->line;
    EXPECT_EQ(lines[0], 7u);
    EXPECT_EQ(lines[1], 9u);
    EXPECT_EQ(lines[2], 10u);
    EXPECT_EQ(lines[3], 11u);
    EXPECT_EQ(lines[4], 13u);
}

TEST_F(AsmScan, GnuNamesKeepTheirCaseUnderAsmupper)
{
    // The value 2 turns MASM names into capitals, as the next test shows. GNU sources must ignore
    // it.
    g_asm_name_case = 2;
    scan("g.s", ".globl MixedCase\nMixedCase:\n call lowerName\n");
    EXPECT_EQ(callees("MixedCase"), "lowerName");
}

TEST_F(AsmScan, MasmNameCase)
{
    // The three values stand for keeping the case, capitals and small letters. The same source is
    // scanned each time, and the setting has to act on procedure names and callees alike.
    struct Case {
        std::uint32_t name_case;
        const char* proc;
        const char* callee;
    } cases[] = {{1, "readFile", "Helper"}, {2, "READFILE", "HELPER"}, {4, "readfile", "helper"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name_case);
        // A fresh fixture for each round, since the names entered in the previous one would
        // remain. The case is set after SetUp so that the set-up cannot undo it.
        TearDown();
        SetUp();
        g_asm_name_case = c.name_case;
        scan("m.asm", "readFile proc\n  CALL Helper\nreadFile endp\n");
        EXPECT_EQ(callees(c.proc), c.callee);
    }
}

TEST_F(AsmScan, ProcAtTheStartOfALineTakesTheNextName)
{
    // The second PROC has no name on its line. It starts no procedure, so the call to Lost has no
    // caller and leaves no entry.
    scan("m.asm", "PROC Start\n  call Next\nENDP\nPROC\n  call Lost\nENDP\n");
    EXPECT_EQ(callees("Start"), "Next");
    EXPECT_EQ(find("Lost"), nullptr);
}

TEST_F(AsmScan, InvokeAndProto)
{
    scan("m.asm",
         "Ext PROTO :DWORD\n"
         "PFN TYPEDEF PROTO :DWORD\n"
         "Main PROC\n"
         "  INVOKE _Ext, 1\n"
         "Main ENDP\n");
    // The kind holds nothing but the prototype bit. The INVOKE below names _Ext, which is a
    // different entry, so Ext is not marked as called.
    EXPECT_EQ(def("Ext")->kind, FK_PROTOTYPE);
    // In a TYPEDEF line the word before PROTO is not a function, and neither that word nor the
    // type name may be entered.
    EXPECT_EQ(find("TYPEDEF"), nullptr);
    EXPECT_EQ(find("PFN"), nullptr);
    // INVOKE keeps the name as written.
    EXPECT_EQ(callees("Main"), "_Ext");
    std::uint32_t line = kCalledLine;
    callee_at(find("Main"), &line);
    EXPECT_EQ(line, 4u);
}

TEST_F(AsmScan, CommentBlocks)
{
    // The character after COMMENT is the delimiter, and the line where it occurs again ends the
    // block. In the first case * closes on the line with "more", so only Seen is found. In the
    // third, the first Foo PROC lies inside the block and the one after # counts. In the fourth,
    // "end comment" closes the block although ! never returns.
    struct Case {
        const char* name;
        const char* text;
        const char* callees;
    } cases[] = {
        {"block", "Foo PROC\nCOMMENT *\n call Hidden\n more * text\n call Seen\nFoo ENDP\n", "Seen"},
        // A block that closes on its opening line does not swallow the file.
        {"one line", "COMMENT ~ call X ~\nFoo PROC\n call Bar\nFoo ENDP\n", "Bar"},
        {"first line", "comment #\nFoo PROC\n call Hidden\n#\nFoo PROC\n call Bar\nFoo ENDP\n",
         "Bar"},
        {"end comment", "Foo PROC\nCOMMENT !\n call Hidden\nend comment\n call Bar\nFoo ENDP\n", "Bar"},
        // Not at the start of a line, or without a delimiter, COMMENT opens no block.
        {"no block", "Foo PROC\n mov comment, 1\nCOMMENT Word\n call Bar\nFoo ENDP\n", "Bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        scan("c.asm", c.text);
        // Asserted first, so that a file swallowed by an unclosed block is reported as a missing
        // Foo.
        ASSERT_NE(find("Foo"), nullptr);
        EXPECT_EQ(callees("Foo"), c.callees);
        EXPECT_EQ(find("Hidden"), nullptr);
    }
}

TEST_F(AsmScan, PublicLabelInsideAProcedureBeginsAnother)
{
    // A label named by PUBLIC ends the procedure it stands in and begins its own. The final ENDP
    // names One but closes Three, the one open by then.
    scan("m.asm",
         "PUBLIC Two, Three\n"
         "One PROC\n"
         "  call A\n"
         "Two:\n"
         "  call B\n"
         "Three: call C\n"
         "One ENDP\n");
    EXPECT_EQ(callees("One"), "A");
    EXPECT_EQ(callees("Two"), "B");
    EXPECT_EQ(callees("Three"), "C");
    EXPECT_EQ(def("Three")->line, 6u);
    EXPECT_EQ(filereg_lookup(path("m.asm"))->CNT, 3u);
}

TEST_F(AsmScan, SecondDefinitionIsNotScanned)
{
    // Switches on the lowest warning bit, so that the redefinition message is wanted in the
    // captured text.
    g_warn_mask = 1;
    std::string err = scan_err("m.asm", "Foo PROC\n call A\nFoo ENDP\nFoo PROC\n call B\nFoo ENDP\n");
    EXPECT_EQ(callees("Foo"), "A");
    // The body of the second definition is skipped, so B is not even entered as a name.
    EXPECT_EQ(find("B"), nullptr);
    EXPECT_EQ(def("Foo")->line, 1u);
    EXPECT_NE(err.find("function 'Foo' redefinition"), std::string::npos) << err;
}

TEST_F(AsmScan, UserKeywords)
{
    // User keywords are added to the lists in one case and used in the source in another, since
    // they are compared without regard to case. The word done ends Foo, which leaves the call to
    // Outside without a caller.
    strlist_append("FUNC", &g_asm_begin_keywords);
    strlist_append("DONE", &g_asm_end_keywords);
    strlist_append("jsr", &g_asm_call_keywords);
    scan("k.asm", "Foo func\n JSR Bar\n done\n call Outside\n");
    EXPECT_EQ(callees("Foo"), "Bar");
    EXPECT_EQ(find("Outside"), nullptr);
    TearDown();
    SetUp();
    // Only the call keyword is added for the GNU source, because its procedures start at global
    // labels.
    strlist_append("jsr", &g_asm_call_keywords);
    scan("k.S", ".globl foo\nfoo:\n jsr bar\n");
    EXPECT_EQ(callees("foo"), "bar");
}

TEST_F(AsmScan, KeywordListLines)
{
    // Of these six lines two names survive. The empty line, the # line and the line starting with
    // byte 0xff are skipped, blanks and CR are trimmed, and the second PROC2 is a duplicate.
    write("list", "  PROC2\n\n# note\n\xff" "junk\nEND2\r\nPROC2\n");
    FILE* f = std::fopen(path("list").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    while (!std::feof(f))
        asm_begin_keywords_read_line(f);
    std::fclose(f);
    std::string all;
    for (const std::string& s : g_asm_begin_keywords)
        all += s + "|";
    EXPECT_EQ(all, "PROC2|END2|");
    // The comparison ignores case but needs the whole word, so proc does not match PROC2.
    EXPECT_TRUE(strlist_contains_nocase("proc2", g_asm_begin_keywords));
    EXPECT_FALSE(strlist_contains_nocase("proc", g_asm_begin_keywords));
}

TEST_F(AsmScan, GnuComments)
{
    // All four comment styles in one file. The code after them must still be read, including the
    // label that shares its line with a comment.
    scan("c.S", "# ab\n/* c */ ; x\n.globl f\nf: // no\n call g\n");
    EXPECT_EQ(callees("f"), "g");
    // "# ab\n" 5, "/* c */" 7, "; x\n" 4, and "// no" 5 (// comments are on by default).
    EXPECT_EQ(filereg_lookup(path("c.S"))->CBYTES, 21u);
}

TEST_F(AsmScan, IncludesKeepTheDialectOfTheirIncluder)
{
    // Without this option the include lines would not be followed and nothing from defs.inc would
    // be entered.
    opt_set(opt_include_scan);
    write("defs.inc", "PUBLIC Inner\nInner:\n call Deep\n");
    write("x.h", "int cfun(void) { return 0; }\n");
    scan("m.asm", "include 'defs.inc'\nOuter PROC\n call Inner\nOuter ENDP\n");
    // A call from assembler code that reaches an existing function leaves its mark in the kind.
    EXPECT_EQ(def("Inner")->kind, FK_DEFINED | FK_ASM | FK_MASM | FK_CALLED | FK_ASM_CALLED);
    EXPECT_EQ(file_of("Inner"), "defs.inc");
    EXPECT_EQ(callees("Inner"), "Deep");
    EXPECT_EQ(callees("Outer"), "Inner");
    // The include mode, the comment characters and the public names are globals. They have to be
    // back at rest after the file, or the next one would be read with leftovers of this one.
    EXPECT_EQ(g_asm_include, 0);
    EXPECT_EQ(g_asm_comment_chars, nullptr);
    EXPECT_TRUE(g_asm_public_names.empty());
    // A later C include goes to the C parser.
    scan("a.c", "#include \"x.h\"\nint main(void) { return cfun(); }\n");
    // No assembler bit may appear here, which shows that x.h was parsed as C.
    EXPECT_EQ(def("cfun")->kind, FK_DEFINED | FK_CALLED);
}

TEST_F(AsmScan, AssemblerFileIncludedFromCTakesItsOwnDialect)
{
    opt_set(opt_include_scan);
    // The # line would be a directive in C. Under the GNU dialect it is a comment, so helpers must
    // not become a name.
    write("low.S", "# helpers\n.globl low_entry\nlow_entry:\n call c_side\n");
    scan("a.c", "#include \"low.S\"\nint c_side(void) { return 0; }\n");
    EXPECT_EQ(def("low_entry")->kind, FK_DEFINED | FK_ASM);
    EXPECT_EQ(callees("low_entry"), "c_side");
    EXPECT_EQ(find("helpers"), nullptr);
    EXPECT_EQ(g_asm_comment_chars, nullptr);
}

TEST_F(AsmScan, PerFileStopResetsTheAssemblerState)
{
    opt_set(opt_include_scan);
    g_warn_mask = 0;
    // The name of 4100 characters stops the scan in the middle of an include and a procedure, with
    // a public name stored, so all of the assembler state is in use at that moment.
    write("bad.inc", "PUBLIC P\nP: call " + std::string(4100, 'x') + "\n");
    write("x.h", "int cfun(void) { return 0; }\n");
    ::testing::internal::CaptureStderr();
    scan("m.asm", "include bad.inc\n");
    ::testing::internal::GetCapturedStderr();
    // The stop inside bad.inc also ends m.asm, which therefore is not marked as scanned.
    EXPECT_FALSE(filereg_lookup(path("m.asm"))->FLAG & FILE_SCANNED);
    EXPECT_EQ(g_asm_include, 0);
    EXPECT_EQ(g_asm_comment_chars, nullptr);
    EXPECT_EQ(g_asm_public_keyword, nullptr);
    EXPECT_TRUE(g_asm_public_names.empty());
    // A normal C file afterwards proves that the scan recovered, beyond the single globals checked
    // above.
    scan("a.c", "#include \"x.h\"\nint main(void) { return cfun(); }\n");
    EXPECT_EQ(def("cfun")->kind, FK_DEFINED | FK_CALLED);
}

TEST_F(AsmScan, CAndAssemblerShareOneCallTree)
{
    // The call to asm_entry is seen before its definition exists. Scanning b.S must fill in that
    // same entry instead of adding a second one, and its call to c_helper must find the C
    // function.
    scan("a.c", "int c_helper(void) { return 0; }\nint main(void) { return asm_entry(); }\n");
    scan("b.S", ".globl asm_entry\nasm_entry:\n call c_helper\n ret\n");
    EXPECT_EQ(callees("main"), "asm_entry");
    EXPECT_EQ(callees("asm_entry"), "c_helper");
    EXPECT_EQ(all("asm_entry").size(), 1u);
    EXPECT_EQ(all("c_helper").size(), 1u);
    EXPECT_EQ(callers("c_helper"), "asm_entry");
    // The C call came first and gave the type; an assembler definition does not replace it.
    EXPECT_STREQ(def("asm_entry")->type_text, "int");
    // Masked, so the test fixes just these three bits and says nothing about others.
    EXPECT_EQ(def("asm_entry")->kind & (FK_DEFINED | FK_ASM | FK_CALLED), FK_DEFINED | FK_ASM | FK_CALLED);
    EXPECT_STREQ(def("c_helper")->type_text, "int");
    EXPECT_EQ(def("c_helper")->kind, FK_DEFINED | FK_CALLED | FK_ASM_CALLED);
}

TEST_F(AsmScan, MasmProceduresLinkToCNamesOfAnotherCase)
{
    g_asm_name_case = 2;
    scan("a.c", "int main(void) { return ReadFile(1) + readfile(2); }\n");
    scan("io.asm", "ReadFile PROC\n call Low\nReadFile ENDP\n");
    ASSERT_NE(find("READFILE"), nullptr);
    ASSERT_NE(find("ReadFile"), nullptr);
    // Before linking, the C spelling and the MASM spelling are separate functions with separate
    // records.
    EXPECT_NE(def("ReadFile"), def("READFILE"));
    asm_link_masm_names();
    // Fetched only after linking, because the step changes which definition the names lead to. All
    // three names must then share this one.
    FunctionDef* d = def("READFILE");
    EXPECT_EQ(def("ReadFile"), d);
    EXPECT_EQ(def("readfile"), d);
    // The three names are READFILE from the assembler file and ReadFile and readfile from the C
    // file.
    EXPECT_EQ(d->name_count, 3u);
    EXPECT_STREQ(d->type_text, "int");
    EXPECT_EQ(d->kind, FK_DEFINED | FK_ASM | FK_MASM | FK_CALLED);
    // Both calls in main now lead to the same function, and main is listed as its caller once.
    EXPECT_EQ(callers("READFILE"), "main");
    EXPECT_EQ(callees("READFILE"), "LOW");
}

TEST_F(AsmScan, GnuProceduresAreNotLinkedByCase)
{
    scan("a.c", "int main(void) { return ReadFile(); }\n");
    scan("io.S", ".globl READFILE\nREADFILE:\n ret\n");
    asm_link_masm_names();
    EXPECT_NE(def("ReadFile"), def("READFILE"));
    // The call in main stays with ReadFile, so the GNU procedure has no caller even though the
    // names differ only in case.
    EXPECT_EQ(callers("READFILE"), "");
}

}  // namespace
