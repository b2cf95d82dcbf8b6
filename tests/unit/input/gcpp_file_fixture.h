// A temporary folder in which a test writes a source m.c and runs the GNU-derived preprocessor
// over it into m.ii, keeping the output and what went to standard error.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/gnucpp/gcpp_internal.h"

struct GcppRunResult {
    int rc;
    std::string out;     // the output file
    std::string errors;  // standard error
};

class GcppFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/gcppfileXXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }

    GcppRunResult run(const std::string& source, std::vector<std::string> options = {})
    {
        write("m.c", source);
        std::vector<std::string> args = {"cpp"};
        for (auto& o : options) args.push_back(o);
        args.push_back(dir_ + "/m.c");
        args.push_back(dir_ + "/m.ii");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        GcppRunResult r;
        r.rc = gcpp_run(static_cast<int>(argv.size()), argv.data());
        r.errors = ::testing::internal::GetCapturedStderr();
        std::ifstream in(dir_ + "/m.ii", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        r.out = ss.str();
        return r;
    }

    std::string dir_;
};
