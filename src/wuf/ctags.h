// WUF's CTAGS file (-CTAGS): one line per defined function with a search pattern read back from
// its source.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/entity.h"

// The search pattern of the name at byte OFFSET of a source TEXT, escaped for the tags file.
std::string ctags_pattern(std::string_view text, std::size_t offset);
void rpt_write_ctags(std::vector<EntityEntry*>& array);
