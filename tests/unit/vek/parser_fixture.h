// Test helper for VEK's parser: writes small sources into a fresh folder and scans them with
// the per-file driver, then reads back what landed in the type table.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/include.h"
#include "input/macro_words.h"
#include "vek/decl.h"
#include "vek/tokens.h"
#include "vek/type_table.h"

// Runs the parser over sources written to a temporary folder and turns the members it recorded
// into plain values that tests can compare. A test picks the language mode, calls parse, then
// reads the result through members, find, same_def or record. The parser keeps its results in
// process-wide globals, so SetUp and TearDown both empty them, and the option flags and the
// warning mask are saved and restored around each test.
struct MemberView {
    std::string type, name;
    std::uint32_t access = 0, params = 0;
    bool operator==(const MemberView& o) const
    {
        return type == o.type && name == o.name && access == o.access && params == o.params;
    }
};

// GoogleTest prints a mismatch through this operator, in the brace form of the expected tables, so
// a failing member can be compared with its row.
inline std::ostream& operator<<(std::ostream& os, const MemberView& m)
{
    return os << "{\"" << m.type << "\", \"" << m.name << "\", " << m.access << ", " << m.params
              << "}";
}

class ParserTest : public ::testing::Test {
protected:
    std::string dir;
    std::uint32_t saved_a = 0, saved_b = 0, saved_c = 0, saved_warn = 0;

    void SetUp() override
    {
        saved_a = g_option_flags_a;
        saved_b = g_option_flags_b;
        saved_c = g_option_flags_c;
        saved_warn = g_warn_mask;
        g_option_flags_a = g_option_flags_b = g_option_flags_c = 0;
        g_warn_mask = 0x3F;
        reset_tables();
        // mkdtemp overwrites the six X in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vek_parser_XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
    }
    void TearDown() override
    {
        reset_tables();
        g_option_flags_a = saved_a;
        g_option_flags_b = saved_b;
        g_option_flags_c = saved_c;
        g_warn_mask = saved_warn;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void reset_tables()
    {
        type_free_all();
        macro_clear_defined();
        str_free_all();
        filereg_free_all();
        strlist_free(&g_include_dirs);
        strlist_free(&g_pending_bases);
        // Generated tags are numbered from here, so the first anonymous aggregate of a test is
        // NONAME_1 whichever tests ran before.
        g_noname_counter = 0;
        g_multi_defined_count = 0;
        g_include_level = 0;
        g_cur_file = nullptr;
        g_top_file = nullptr;
        g_main_record = nullptr;
        g_cur_record = nullptr;
        g_cur_tree_node = nullptr;
        g_cur_file_name.clear();
        g_in_brackets = 0;
    }
    static void cplusplus(bool on) { on ? opt_set(opt_cplusplus) : opt_clear(opt_cplusplus); }

    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the caller scans it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Scans TEXT as the source NAME; returns its path.
    std::string parse(const std::string& text, const std::string& name = "t.c")
    {
        std::string path = write(name, text);
        scan_file(path);
        return path;
    }

    static TypeEntry* find(const std::string& name) { return type_lookup(name); }
    // Gives an empty vector for an unknown name and for a type without a definition alike; a test
    // that expects no members has to check find first.
    static std::vector<MemberView> members(const std::string& owner)
    {
        std::vector<MemberView> v;
        TypeEntry* e = type_lookup(owner);
        if (!e || !e->tdef()) return v;
        for (MemberRec* m = e->tdef()->members(); m; m = m->next_member())
            v.push_back({m->type() ? m->type()->name : std::string("?"), m->name ? m->name : "",
                         m->access, m->param_count});
        return v;
    }
    // True when both names exist and share one definition.
    static bool same_def(const std::string& a, const std::string& b)
    {
        TypeEntry* x = type_lookup(a);
        TypeEntry* y = type_lookup(b);
        return x && y && x->def && x->def == y->def;
    }
    static FileRecord* record(const std::string& path) { return filereg_lookup(path); }
};
