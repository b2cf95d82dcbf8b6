// A browse-information provider for the tests: serves a small model of modules, instances,
// definitions and references through the same calls the imports make.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/paths.h"
#include "platform/browse.h"
#include "platform/browse_internal.h"

struct BrowsePlace {
    std::string module;
    std::uint32_t line = 0;  // as the library gives it: the import adds 1
};

struct BrowseInstance {
    std::string name;
    std::uint32_t type = 0;
    std::uint32_t attr = 0;
    std::vector<std::uint32_t> defs;      // indexes into BrowseModel::defs
    std::vector<std::uint32_t> used_by;   // instance indexes
    std::vector<std::uint32_t> uses;      // instance indexes
    std::vector<std::uint32_t> bases;     // instance indexes
    std::vector<std::uint32_t> refs;      // indexes into BrowseModel::refs
};

class BrowseModel : public BrowseProvider {
public:
    std::string file_name;                 // the only name open() accepts
    std::vector<std::string> modules_;
    std::vector<BrowseInstance> instances;
    std::vector<BrowsePlace> defs;
    std::vector<BrowsePlace> refs;
    // Places that BSCIrefInfo gives for elements of base and uses arrays (instance indexes).
    std::map<std::uint32_t, BrowsePlace> element_places;
    bool closed = false;

    bool open(const std::string& name, BscHandle* handle) override
    {
        if (name != file_name) return false;
        *handle = reinterpret_cast<BscHandle>(this);
        return true;
    }
    void close(BscHandle) override { closed = true; }
    bool modules(BscHandle, std::vector<std::uint16_t>& out) override
    {
        for (std::size_t i = 0; i < modules_.size(); ++i) out.push_back(static_cast<std::uint16_t>(i));
        return true;
    }
    bool module_name(BscHandle, std::uint16_t m, std::string& name) override
    {
        if (m >= modules_.size()) return false;
        name = modules_[m];
        return true;
    }
    bool overloads(BscHandle, const std::string&, std::uint32_t mask, std::vector<std::uint32_t>& out) override
    {
        // 0x18 asks for the types, 2 for the functions (type code 1 here).
        for (std::size_t i = 0; i < instances.size(); ++i) {
            bool function = instances[i].type == 1;
            if ((mask == 2) == function) out.push_back(static_cast<std::uint32_t>(i));
        }
        return true;
    }
    bool instance_info(BscHandle, std::uint32_t inst, std::string& name, std::uint32_t& type,
                       std::uint32_t& attr) override
    {
        if (inst >= instances.size()) return false;
        name = "?" + instances[inst].name;  // decorated; format_name takes the mark off
        type = instances[inst].type;
        attr = instances[inst].attr;
        return true;
    }
    std::string format_name(BscHandle, const std::string& decorated) override { return decorated.substr(1); }
    bool definitions(BscHandle, std::uint32_t inst, std::vector<std::uint32_t>& out) override
    {
        return list(inst, &BrowseInstance::defs, out);
    }
    bool definition_info(BscHandle, std::uint32_t def, std::string& module, std::uint32_t& line) override
    {
        if (def >= defs.size()) return false;
        module = defs[def].module;
        line = defs[def].line;
        return true;
    }
    bool used_by(BscHandle, std::uint32_t inst, std::uint32_t, std::vector<std::uint32_t>& out) override
    {
        return list(inst, &BrowseInstance::used_by, out);
    }
    bool uses(BscHandle, std::uint32_t inst, std::uint32_t, std::vector<std::uint32_t>& out) override
    {
        return list(inst, &BrowseInstance::uses, out);
    }
    bool bases(BscHandle, std::uint32_t inst, std::vector<std::uint32_t>& out) override
    {
        return list(inst, &BrowseInstance::bases, out);
    }
    bool references(BscHandle, std::uint32_t inst, std::vector<std::uint32_t>& out) override
    {
        return list(inst, &BrowseInstance::refs, out);
    }
    bool reference_info(BscHandle, std::uint32_t ref, std::string& module, std::uint32_t& line) override
    {
        // Reference indexes from BSCGetRefArray are numbered from 1000 on; anything else is an
        // element of a base or uses array.
        const BrowsePlace* p = nullptr;
        if (ref >= 1000 && ref - 1000 < refs.size()) p = &refs[ref - 1000];
        else if (auto it = element_places.find(ref); it != element_places.end()) p = &it->second;
        if (!p) return false;
        module = p->module;
        line = p->line;
        return true;
    }

private:
    bool list(std::uint32_t inst, std::vector<std::uint32_t> BrowseInstance::*field, std::vector<std::uint32_t>& out)
    {
        if (inst >= instances.size()) return false;
        out = instances[inst].*field;
        return true;
    }
};

// Runs a program's main in a fresh temporary folder with the provider installed, capturing
// what it prints.
class BrowseRun : public ::testing::Test {
protected:
    explicit BrowseRun(int (*main_fn)(int, char**)) : main_fn_(main_fn) {}
    void SetUp() override
    {
        char tmpl[] = "/tmp/vwbscXXXXXX";
        dir_ = mkdtemp(tmpl);
        start_ = current_directory();
        ASSERT_EQ(change_directory(dir_), 0);
    }
    void TearDown() override
    {
        bsc_set_provider(nullptr);
        change_directory(start_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    int run(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int rc = main_fn_(static_cast<int>(args.size()), argv.data());
        out_ = testing::internal::GetCapturedStdout();
        err_ = testing::internal::GetCapturedStderr();
        return rc;
    }
    static std::string slurp(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The tree of a list file: from the line after "[related options: ...]" to the summary box.
    static std::string tree_of(const std::string& list)
    {
        std::size_t start = list.find("[related options:");
        if (start == std::string::npos) return std::string();
        start = list.find('\n', start) + 1;
        std::size_t end = list.find("\n+---", start);
        return list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    static void put(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    int (*main_fn_)(int, char**);
    std::string dir_, start_, out_, err_;
};
