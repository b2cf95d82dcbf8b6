// Test fixture for WUF: writes small sources into a fresh folder, runs the per-file driver over
// them and answers questions about the function table.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/hooks.h"
#include "common/optbits.h"
#include "common/state.h"
#include "wuf/func_table.h"
#include "wuf/wuf_state.h"

// A test name made from a case's title: every character other than a letter or digit is '_'.
inline std::string case_name(const char* title)
{
    std::string s;
    for (const char* p = title; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

class WufTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/wuf_unit_XXXXXX";
        dir_ = mkdtemp(tmpl);
        wuf_init_globals();
        g_warn_mask = 0;  // quiet unless a test asks for warnings
    }
    void TearDown() override
    {
        wuf_free_all();
        std::string cmd = "rm -rf '" + dir_ + "'";
        (void)std::system(cmd.c_str());
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Writes and scans one top-level source.
    void scan(const std::string& name, const std::string& text)
    {
        write(name, text);
        scan_file(path(name));
    }
    // Scans and returns what went to standard error.
    std::string scan_err(const std::string& name, const std::string& text)
    {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        scan(name, text);
        std::string out = ::testing::internal::GetCapturedStdout();
        return ::testing::internal::GetCapturedStderr() + out;
    }

    // Every entry of that name, in creation order.
    static std::vector<FunctionEntry*> all(const std::string& name)
    {
        std::vector<FunctionEntry*> out;
        for (EntityEntry* e = g_entity_table[name_hash(name)]; e; e = e->next)
            if (e->name == name)
                out.push_back(fentry(e));
        return out;
    }
    static FunctionEntry* find(const std::string& name)
    {
        auto v = all(name);
        return v.empty() ? nullptr : v.front();
    }
    static FunctionDef* def(const std::string& name) { return fdef(find(name)); }

    static std::string callees(const FunctionEntry* e)
    {
        std::string s;
        for (CalleeNode* n = fdef(e)->uses; n; n = n->next)
            s += (s.empty() ? "" : " ") + n->target->name;
        return s;
    }
    static std::string callers(const FunctionEntry* e)
    {
        std::string s;
        for (CallerNode* n = fdef(e)->used_by; n; n = n->next)
            s += (s.empty() ? "" : " ") + n->user->name;
        return s;
    }
    static std::string callees(const std::string& name) { return callees(find(name)); }
    static std::string callers(const std::string& name) { return callers(find(name)); }
    std::string file_of(const std::string& name) const
    {
        FunctionDef* d = def(name);
        return d && d->file ? d->file->name : std::string();
    }

    std::string dir_;
};
