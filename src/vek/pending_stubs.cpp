// Temporary stand-ins for functions whose real versions are still being written.
// Each block names what replaces it; the block is deleted when the real function lands.
#include <string>

#include "common/hooks.h"

// Replaced by the option parser (vek_options.cpp).
void opt_parse(std::string&) {}

// Replaced by the per-file driver (scan_file.cpp).
int scan_file(const std::string&) { return 0; }

// Replaced by the type table (type_table.cpp).
void entity_define_alias(const std::string&, const std::string&) {}
