// WUF's CTAGS file (-CTAGS): one line per defined function with a search pattern read back from
// its source.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/entity.h"

struct FileRecord;

// Where the tag of a defined function points (CTAGS and TAGS): a #defined name where its
// #define is written, every other name at its definition; BY_LINE when the pattern is the text
// of that line rather than the name read at its position (a #defined name, or a place after a
// #line naming another file).
struct TagSpot {
    const FileRecord* file = nullptr;
    std::uint32_t line = 0;
    bool by_line = false;
};
// False for an entry that gets no tag: not defined, placed in no file or in the pseudo file of
// user defined names, or the name of a possible error.
bool tag_spot(const EntityEntry* e, TagSpot* spot);

void rpt_write_ctags(std::vector<EntityEntry*>& array);
