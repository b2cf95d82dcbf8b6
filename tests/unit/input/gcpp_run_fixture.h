// A temporary folder to run the GNU-derived preprocessor in, with the argument vector that the
// invocation builds for a C source.
#pragma once
#include <gtest/gtest.h>

#include "common/paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/gnucpp/gcpp_internal.h"
#include "input/gnucpp/xmem.h"

// Runs gcpp_run inside the test process, in a fresh directory under /tmp that is also the working
// directory, so tests can use plain relative names. SetUp resolves and enters the directory, write
// and read handle files in it, and run puts the usual arguments together for run_raw, which
// captures standard error. TearDown has to leave the directory before it is removed.
class GcppRunFixture : public ::testing::Test {
protected:
    std::string dir;
    std::string saved_cwd;

    void SetUp() override
    {
        char tmpl[] = "/tmp/gcpp_run_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        char real[4096];
        // Symbolic links are resolved here, so dir is the spelling that getcwd would report even
        // where /tmp is itself a link.
        ASSERT_NE(realpath(tmpl, real), nullptr);
        dir = real;
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved_cwd = buf;
        ASSERT_EQ(change_directory(dir), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(change_directory(saved_cwd), 0);
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void write(const std::string& name, const std::string& text)
    {
        std::ofstream f(name, std::ios::binary);
        f << text;
    }
    static std::string read(const std::string& name)
    {
        std::ifstream f(name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Program name and language, the given options, then input and output.
    static int run(const std::vector<std::string>& opts, const std::string& in,
                   const std::string& out, std::string* err = nullptr)
    {
        std::vector<std::string> args = {"RODOVI", "-lang-c"};
        args.insert(args.end(), opts.begin(), opts.end());
        args.push_back(in);
        args.push_back(out);
        return run_raw(args, err);
    }
    static int run_raw(std::vector<std::string> args, std::string* err = nullptr)
    {
        // argv points into the strings of args, which is this call's own copy, so the caller's
        // vector stays untouched whatever happens to the buffers.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        int r = gcpp_run(static_cast<int>(args.size()), argv.data());
        std::string e = testing::internal::GetCapturedStderr();
        if (err) *err = e;
        return r;
    }
    // The last line of an output: the main file's end marker.
    static std::string last_line(const std::string& out)
    {
        // One final newline is left out: "a\nb\n" has end 3, the search back from 2 finds the
        // newline at 1, and the result is "b". Empty text gives an empty string.
        std::size_t end = out.size();
        if (end && out[end - 1] == '\n') --end;
        std::size_t start = out.rfind('\n', end ? end - 1 : 0);
        return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    }
};
