// What the list pages and file tables share: the sections by first letter (A to Z, then others)
// and the entries of the sorted array grouped by the file of their definition, so that a file
// table gets each file's entries without a pass over the whole array per file.
#pragma once
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

struct EntityEntry;
struct FileRecord;

// Sections 0 to 25 hold the names that begin with A to Z in either case, section 26 ("others")
// every other name.
constexpr int NAME_SECTIONS = 27;
int name_section(std::string_view name);
// 'A' to 'Z', and '0' for the others section.
char name_section_letter(int section);

class EntriesByFile {
public:
    explicit EntriesByFile(const std::vector<EntityEntry*>& array);
    // The entries whose definition lies in FILE, in array order (empty when none).
    const std::vector<EntityEntry*>& of(const FileRecord* file) const;

private:
    std::unordered_map<const FileRecord*, std::vector<EntityEntry*>> groups_;
};

// Notes as linked (the byte LINKED of the record) the file of every numbered entity's place: the
// list pages and topics link to it, so the file list must hold it.
void files_note_numbered_places(const std::vector<EntityEntry*>& array,
                                unsigned char FileRecord::*linked);

// For each section in order: BEGIN (when set), then WRITE for every file of the registry, in
// registry order, whose name falls into the section, that is not the pseudo file and that PICK
// accepts; then END (when set).
void for_files_by_section(const std::function<bool(const FileRecord*)>& pick,
                          const std::function<void(int)>& begin,
                          const std::function<void(FileRecord*)>& write,
                          const std::function<void(int)>& end);
