// Sections by first letter and the grouping of a sorted entity array by definition file.
#include "report/file_groups.h"

#include "common/filereg.h"
#include "report/entity.h"

// Sorts names into letter sections and groups entities and files for the list pages. name_section
// looks at the first byte only, so an empty name or one starting with a digit or a non-ASCII byte
// goes to the last section. for_files_by_section relies on it to fill its buckets.
int name_section(std::string_view name)
{
    if (name.empty()) return NAME_SECTIONS - 1;
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return NAME_SECTIONS - 1;
}

char name_section_letter(int section)
{
    return section < NAME_SECTIONS - 1 ? static_cast<char>('A' + section) : '0';
}

EntriesByFile::EntriesByFile(const std::vector<EntityEntry*>& array)
{
    for (EntityEntry* e : array)
        if (e && e->def) groups_[e->def->file].push_back(e);
}

// A file without entries gets the shared empty vector, so the returned reference is valid and the
// map does not grow.
const std::vector<EntityEntry*>& EntriesByFile::of(const FileRecord* file) const
{
    static const std::vector<EntityEntry*> none;
    auto it = groups_.find(file);
    return it == groups_.end() ? none : it->second;
}

void files_note_numbered_places(const std::vector<EntityEntry*>& array,
                                unsigned char FileRecord::*linked)
{
    for (const EntityEntry* e : array)
        if (e->def && e->def->item_number != 0 && e->def->file) e->def->file->*linked = 1;
}

void for_files_by_section(const std::function<bool(const FileRecord*)>& pick,
                          const std::function<void(int)>& begin,
                          const std::function<void(FileRecord*)>& write,
                          const std::function<void(int)>& end)
{
    // All files are picked and sorted into buckets before the first begin call. Empty sections
    // still get their begin and end.
    std::vector<std::vector<FileRecord*>> sections(NAME_SECTIONS);
    for (FileRecord* f = g_file_list; f; f = f->next)
        if (f->dir != kUserDefinedName && pick(f)) sections[name_section(f->name)].push_back(f);
    for (int i = 0; i < NAME_SECTIONS; ++i) {
        if (begin) begin(i);
        for (FileRecord* f : sections[i]) write(f);
        if (end) end(i);
    }
}
