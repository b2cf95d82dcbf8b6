// The test seam of the browse-information library (src/platform/browse.h): a provider in place of
// the built-in one. Only browse.cpp and the tests include this.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/browse.h"

// What a provider answers; the BSC calls of browse.h wrap it.
class BrowseProvider {
public:
    virtual ~BrowseProvider() = default;
    virtual bool open(const std::string& name, BscHandle* handle) = 0;
    virtual void close(BscHandle handle) = 0;
    virtual bool modules(BscHandle h, std::vector<std::uint16_t>& out) = 0;
    virtual bool module_name(BscHandle h, std::uint16_t module, std::string& name) = 0;
    virtual bool overloads(BscHandle h, const std::string& pattern, std::uint32_t mask,
                           std::vector<std::uint32_t>& out) = 0;
    virtual bool instance_info(BscHandle h, std::uint32_t inst, std::string& name, std::uint32_t& type,
                               std::uint32_t& attr) = 0;
    virtual std::string format_name(BscHandle h, const std::string& decorated) = 0;
    virtual bool definitions(BscHandle h, std::uint32_t inst, std::vector<std::uint32_t>& out) = 0;
    virtual bool definition_info(BscHandle h, std::uint32_t def, std::string& module, std::uint32_t& line) = 0;
    virtual bool used_by(BscHandle h, std::uint32_t inst, std::uint32_t mask, std::vector<std::uint32_t>& out) = 0;
    virtual bool uses(BscHandle h, std::uint32_t inst, std::uint32_t mask, std::vector<std::uint32_t>& out) = 0;
    virtual bool bases(BscHandle h, std::uint32_t inst, std::vector<std::uint32_t>& out) = 0;
    virtual bool references(BscHandle h, std::uint32_t inst, std::vector<std::uint32_t>& out) = 0;
    virtual bool reference_info(BscHandle h, std::uint32_t ref, std::string& module, std::uint32_t& line) = 0;
};


// Installs a provider (null: the built-in one, which opens nothing).
void bsc_set_provider(BrowseProvider* provider);
