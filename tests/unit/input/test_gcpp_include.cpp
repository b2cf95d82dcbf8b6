// Include files of the GNU-derived preprocessor: which file each search finds, guards and
// once-only files, the recursion limits and the messages of missing files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gcpp_file_fixture.h"
#include "input/gnucpp/gcpp_internal.h"
#include "platform/fs.h"

namespace {

using RunResult = GcppRunResult;

class GcppInclude : public GcppFileTest {
protected:
    void SetUp() override
    {
        GcppFileTest::SetUp();
        for (const char* d : {"inc1", "inc2", "sys", "sub"}) mkdir((dir_ + "/" + d).c_str(), 0755);
    }
};

// The words of the output that start with "from_": which headers were read, in order.
std::string found(const std::string& out)
{
    std::string words, w;
    std::istringstream in(out);
    while (in >> w)
        if (w.rfind("from_", 0) == 0) words += (words.empty() ? "" : " ") + w;
    return words;
}

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(GcppInclude, SearchesFindTheRightFile)
{
    write("x.h", "from_local\n");
    write("inc1/x.h", "from_inc1_x\n");
    write("inc1/y.h", "from_inc1_y\n");
    write("inc2/y.h", "from_inc2_y\n");
    write("only_local.h", "from_only_local\n");
    write("inc1/n.h", "from_inc1_n\n#include_next <n.h>\n");
    write("inc2/n.h", "from_inc2_n\n");
    write("inc1/averylon.hpp", "from_8p3_hpp\n");
    write("inc1/averylon.h", "from_8p3_h\n");
    write("inc1/mystdio.h", "from_mapped\n");
    write("inc1/header.gcc", "stdio.h mystdio.h  trailing words\n");
    write("sub/s.h", "from_sub\n#include \"t.h\"\n");
    write("sub/t.h", "from_sub_t\n");
    const std::string i1 = "-I" + dir_ + "/inc1", i2 = "-I" + dir_ + "/inc2";
    struct Case {
        const char* source;
        std::vector<std::string> options;
        const char* found;
    } cases[] = {
        {"#include \"x.h\"\n", {i1}, "from_local"},
        {"#include <x.h>\n", {i1}, "from_inc1_x"},
        {"#include <y.h>\n", {i2, i1}, "from_inc2_y"},
        {"#include <only_local.h>\n", {i1}, "from_only_local"},
        {"#include <n.h>\n", {i1, i2}, "from_inc1_n from_inc2_n"},
        {"#include \"sub/s.h\"\n", {}, "from_sub from_sub_t"},
        {"#include \"averylongname.hpp\"\n", {i1, "-D__8P3__"}, "from_8p3_hpp"},
        {"#include \"sub/averylongname.h\"\n", {i1, "-D__8P3__"}, "from_8p3_h"},
        {"#include <stdio.h>\n", {i1}, "from_mapped"},
        {"#define HDR <x.h>\n#include HDR\n", {i1}, "from_inc1_x"},
        {"#include \"x\" \".h\"\n", {}, "from_local"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.source, c.options);
        EXPECT_EQ(r.rc, 0) << c.source << r.errors;
        EXPECT_EQ(found(r.out), c.found) << c.source;
    }
    // Without the 8.3 retry the long name is not found.
    RunResult r = run("#include \"averylongname.hpp\"\n", {i1});
    EXPECT_EQ(r.rc, 1);
}

TEST_F(GcppInclude, SystemHeadersAreMarked)
{
    write("sys/s.h", "from_sys\n");
    write("only_local.h", "from_only_local\n");
    RunResult r = run("#include <s.h>\n#include <only_local.h>\n", {"-isystem", dir_ + "/sys"});
    EXPECT_EQ(r.rc, 0) << r.errors;
    EXPECT_NE(r.out.find("# 1 \"" + dir_ + "/sys/s.h\" 1 3\n"), std::string::npos) << r.out;
    // Found by the retry as a "..." name in the includer's directory: no system flag.
    EXPECT_NE(r.out.find("# 1 \"" + dir_ + "/only_local.h\" 1\n"), std::string::npos) << r.out;
}

TEST_F(GcppInclude, OnceOnlyFiles)
{
    write("guard.h", "#ifndef GUARD_H\n#define GUARD_H\nfrom_guard\n#endif\n/* only a comment */\n");
    write("after.h", "#ifndef AFTER_H\n#define AFTER_H\nfrom_after\n#endif\nint after;\n");
    write("else.h", "#ifndef ELSE_H\n#define ELSE_H\nfrom_else\n#else\n#endif\n");
    write("once.h", "#pragma once\nfrom_once\n");
    write("imp.h", "from_imp\n");
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* directive;
        const char* found;
        bool once;  // the second inclusion gives the includefileonce marker
    } cases[] = {
        {"guard.h", {}, "include", "from_guard", true},
        {"after.h", {}, "include", "from_after", false},
        {"else.h", {}, "include", "from_else", false},
        {"once.h", {}, "include", "from_once", true},
        {"imp.h", {"-lang-objc", "-Wno-import"}, "import", "from_imp", true},
    };
    for (const Case& c : cases) {
        std::string line = std::string("#") + c.directive + " \"" + c.name + "\"\n";
        RunResult r = run(line + line, c.options);
        EXPECT_EQ(r.rc, 0) << c.name << r.errors;
        EXPECT_EQ(found(r.out), c.found) << c.name;
        const std::string marker = "\n#pragma includefileonce \"" + dir_ + "/" + c.name + "\"\n";
        EXPECT_EQ(count(r.out, marker), c.once ? 1u : 0u) << c.name << r.out;
        EXPECT_EQ(count(r.out, "#pragma includefile \"" + dir_ + "/" + c.name + "\""), c.once ? 1u : 2u)
            << c.name;
    }
}

TEST_F(GcppInclude, ImportAdviceIsGivenOncePerProcess)
{
    write("imp.h", "from_imp\n");
    g_gcpp_import_warned = 0;
    RunResult first = run("#import \"imp.h\"\n", {"-lang-objc"});
    EXPECT_EQ(first.rc, 0);
    EXPECT_EQ(first.errors.find(dir_ + "/m.c:1: warning: using `#import' is not recommended\n"
                                "The fact that a certain header file need not be processed more than once\n"),
              0u)
        << first.errors;
    EXPECT_NE(first.errors.find("when it is equipped with such a conditional.\n"), std::string::npos);
    RunResult second = run("#import \"imp.h\"\n", {"-lang-objc"});
    EXPECT_EQ(second.errors, "");
}

// A file may come in again while it is being read: the compiler's limits.h pattern, counter
// loops. A guarded re-entry gives the once-only marker; a header that includes itself without a
// guard ends the run at 64 levels of itself.
TEST_F(GcppInclude, ReEntryAndItsLimit)
{
    write("count.h", "#if N < 3\nfrom_count N\n#undef N\n#if !defined(M)\n#define M 1\n#define N 1\n"
                     "#elif M == 1\n#undef M\n#define M 2\n#define N 2\n#else\n#undef M\n#define M 3\n"
                     "#define N 3\n#endif\n#include \"count.h\"\n#endif\n");
    RunResult counter = run("#define N 0\n#include \"count.h\"\n");
    EXPECT_EQ(counter.rc, 0) << counter.errors;
    EXPECT_EQ(found(counter.out), "from_count from_count from_count");
    std::string squeezed = counter.out;
    std::erase(squeezed, ' ');
    EXPECT_NE(squeezed.find("from_count0\n"), std::string::npos) << counter.out;
    EXPECT_LT(squeezed.find("from_count1\n"), squeezed.find("from_count2\n")) << counter.out;
    EXPECT_EQ(count(counter.out, "#pragma includefile \"" + dir_ + "/count.h\""), 4u);

    // 64 readings of one file may be open at once; the include that would open the 65th is the
    // error, and it ends the run (going on, every reading still open would take the file in
    // again).
    write("deep.h", "#if __INCLUDE_LEVEL__ < 64\n#include \"deep.h\"\n#endif\nfrom_deep\n");
    RunResult full = run("#include \"deep.h\"\n");
    EXPECT_EQ(full.rc, 0) << full.errors;
    EXPECT_EQ(count(full.out, "from_deep"), 64u);
    write("deep.h", "#if __INCLUDE_LEVEL__ < 65\n#include \"deep.h\"\n#endif\nfrom_deep\n");
    RunResult past = run("#include \"deep.h\"\n");
    EXPECT_EQ(past.rc, 1);
    EXPECT_EQ(count(past.errors, "recursion too deep"), 1u) << past.errors;
    EXPECT_EQ(count(past.errors, dir_ + "/deep.h:2: macro or `#include' recursion too deep\n"), 1u);

    write("self.h", "from_self\n#include \"self.h\"\n#include \"self.h\"\n");
    RunResult r = run("#include \"self.h\"\nfrom_main\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(count(r.errors, "recursion too deep"), 1u) << r.errors;
    EXPECT_EQ(count(r.errors, "self.h:2: macro or `#include' recursion too deep\n"), 1u) << r.errors;
    // The message names the 63 readings below the 64th and the main file, once each.
    EXPECT_EQ(count(r.errors, "\n"), 65u);
    EXPECT_EQ(count(r.out, "from_self"), 0u);
    // Two files that include each other twice: the same stop, not a doubling of the readings.
    write("p.h", "#include \"q.h\"\n#include \"q.h\"\n");
    write("q.h", "#include \"p.h\"\n#include \"p.h\"\n");
    RunResult ring = run("#include \"p.h\"\n");
    EXPECT_EQ(ring.rc, 1);
    EXPECT_EQ(count(ring.errors, "recursion too deep"), 1u);
    EXPECT_EQ(count(ring.errors, "\n"), 129u);

    // The compiler's limits.h: its first #ifndef has an #else that goes on to the next limits.h,
    // so its re-entry through the helper is read, not taken for a guarded file.
    write("inc1/lim.h", "/* c */\n#ifndef LIM_H\n#define LIM_H\n#include \"syslim.h\"\nfrom_lim_first\n#else\n"
                        "#ifdef LIM_NEXT\n#include_next <lim.h>\n#endif\n#endif\n");
    write("inc1/syslim.h", "#define LIM_NEXT\n#include_next <lim.h>\n#undef LIM_NEXT\n");
    write("inc2/lim.h", "from_lim_second\n");
    RunResult lim = run("#include <lim.h>\n", {"-I" + dir_ + "/sub", "-I" + dir_ + "/inc1", "-I" + dir_ + "/inc2"});
    EXPECT_EQ(lim.rc, 0) << lim.errors;
    EXPECT_EQ(found(lim.out), "from_lim_second from_lim_first");
    EXPECT_EQ(count(lim.out, "#pragma includefile \"" + dir_ + "/inc1/lim.h\""), 2u);
    EXPECT_EQ(count(lim.out, "includefileonce"), 0u);

    write("a.h", "#ifndef A_H\n#define A_H\nfrom_a\n#include \"b.h\"\n#endif\n");
    write("b.h", "#include \"a.h\"\nfrom_b\n");
    RunResult mutual = run("#include \"a.h\"\n#include \"b.h\"\n");
    EXPECT_EQ(mutual.rc, 0) << mutual.errors;
    EXPECT_EQ(found(mutual.out), "from_a from_b from_b");
    EXPECT_EQ(count(mutual.out, "\n#pragma includefileonce \"" + dir_ + "/a.h\"\n"), 2u);
}

TEST_F(GcppInclude, FourHundredNestedIncludes)
{
    for (int i = 0; i < 400; ++i)
        write("n" + std::to_string(i) + ".h", "from_n" + std::to_string(i) + "\n#include \"n" +
                                                    std::to_string(i + 1) + ".h\"\n");
    RunResult r = run("#include \"n0.h\"\nfrom_main\n");
    EXPECT_EQ(r.rc, 1);
    // The main file is level 0, n0.h level 1; n398.h stands at level 399, the last one there is.
    EXPECT_EQ(count(r.errors, "macro or `#include' recursion too deep"), 1u);
    EXPECT_NE(r.errors.find("n398.h:2: macro or `#include' recursion too deep\n"), std::string::npos);
    EXPECT_EQ(count(r.out, "#pragma includefile \""), 399u);
    EXPECT_NE(r.out.find("from_n398\n"), std::string::npos);
    EXPECT_EQ(r.out.find("from_n399"), std::string::npos);
    EXPECT_NE(r.out.find("from_main"), std::string::npos);
}

TEST_F(GcppInclude, MissingFilesAndBadOperands)
{
    const std::string m = dir_ + "/m.c";
    RunResult missing = run("#include \"nofile.h\"\nafter\n");
    EXPECT_EQ(missing.rc, 1);
    EXPECT_EQ(missing.errors, m + ":1: nofile.h: No such file or directory\n");
    RunResult warned = run("#include <nofile.h>\n", {"-M"});
    EXPECT_EQ(warned.rc, 0);
    EXPECT_EQ(warned.errors, m + ":1: warning: No include path in which to find 'nofile.h'\n");
    RunResult bad = run("#include nofile\n#include \"\"\n#include <a.h> x\n");
    EXPECT_EQ(bad.errors, m + ":1: `#include' expects \"FILENAME\" or <FILENAME>\n" + m +
                              ":2: empty file name in `#include'\n" + m +
                              ":3: `#include' expects \"FILENAME\" or <FILENAME>\n");
    mkdir((dir_ + "/adir.h").c_str(), 0755);
    RunResult directory = run("#include \"adir.h\"\n");
    EXPECT_EQ(directory.errors, m + ":1: directory `" + dir_ + "/adir.h' specified in #include\n");
}

TEST_F(GcppInclude, FileWithoutFinalNewline)
{
    write("nonl.h", "from_nonl");
    RunResult r = run("#include \"nonl.h\"\nfrom_main\n");
    EXPECT_EQ(r.rc, 0) << r.errors;
    EXPECT_EQ(found(r.out), "from_nonl from_main");
    EXPECT_NE(r.out.find("from_nonl\n\n#pragma includefileend"), std::string::npos) << r.out;
}

TEST_F(GcppInclude, IncludeFilesAreReadInTextMode)
{
    write("crlf.h", "#define CR from_crlf\r\nCR\r\n\x1a" "from_after_eof\n");
    RunResult r = run("#include \"crlf.h\"\n");
    EXPECT_EQ(r.rc, 0) << r.errors;
    EXPECT_EQ(found(r.out), "from_crlf");
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

// DEPENDENCIES_OUTPUT lists the files opened outside <...> includes, each once;
// SUNPRO_DEPENDENCIES lists them all.
TEST_F(GcppInclude, DependencyOutputModes)
{
    write("q.h", "#include \"q2.h\"\n");
    write("q2.h", "");
    write("sys/s.h", "#include \"inner.h\"\n");
    write("sys/inner.h", "");
    for (const char* var : {"DEPENDENCIES_OUTPUT", "SUNPRO_DEPENDENCIES"}) {
        std::remove((dir_ + "/deps").c_str());
        setenv(var, (dir_ + "/deps tgt").c_str(), 1);
        RunResult r = run("#include \"q.h\"\n#include <s.h>\n#include \"q.h\"\n", {"-I" + dir_ + "/sys"});
        unsetenv(var);
        EXPECT_EQ(r.rc, 0) << r.errors;
        std::ifstream in(dir_ + "/deps");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string deps = ss.str();
        bool all = std::string(var) == "SUNPRO_DEPENDENCIES";
        EXPECT_EQ(deps.rfind("tgt:", 0), 0u) << deps;
        EXPECT_EQ(count(deps, dir_ + "/q.h"), 1u) << var << deps;
        EXPECT_EQ(count(deps, dir_ + "/q2.h"), 1u) << var << deps;
        EXPECT_EQ(count(deps, dir_ + "/sys/s.h"), all ? 1u : 0u) << var << deps;
        EXPECT_EQ(count(deps, dir_ + "/sys/inner.h"), all ? 1u : 0u) << var << deps;
    }
}

// The text of a header is kept from one run to the next, and a later run takes it only while the
// file is unchanged: another writer between two runs is always seen.
TEST_F(GcppInclude, KeptHeaderTextsFollowTheirFiles)
{
    const std::string i1 = "-I" + dir_ + "/inc1";
    const std::string h = dir_ + "/inc1/k.h";
    auto set_mtime = [&](long sec) {
        struct timeval tv[2] = {{sec, 0}, {sec, 0}};
        ASSERT_EQ(utimes(h.c_str(), tv), 0);
    };
    const int settle = g_fs_probe_settle_seconds;
    for (int s : {settle, -100000}) {  // just written; then: taken as settled
        g_fs_probe_settle_seconds = s;
        write("inc1/k.h", "from_one\n");
        set_mtime(1000000000);
        EXPECT_EQ(found(run("#include <k.h>\n#include <k.h>\n", {i1}).out), "from_one from_one") << s;
        // Same length and, in the first round, the same modification time.
        write("inc1/k.h", "from_two\n");
        set_mtime(s == settle ? 1000000000 : 1000000001);
        EXPECT_EQ(found(run("#include <k.h>\n", {i1}).out), "from_two") << s;
        write("inc1/k.h", "from_three\n#include \"k2.h\"\n");
        write("inc1/k2.h", "from_k2\n");
        EXPECT_EQ(found(run("#include <k.h>\n", {i1}).out), "from_three from_k2") << s;
        ASSERT_EQ(unlink(h.c_str()), 0);
        RunResult gone = run("#include <k.h>\n", {i1});
        EXPECT_EQ(gone.rc, 1) << s;
        EXPECT_EQ(found(gone.out), "") << s;
    }
    g_fs_probe_settle_seconds = settle;
}
