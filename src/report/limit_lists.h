// What both programs' metric-limit files, call reference lists (-z), file cross link lists (-y)
// and TAGS files share: the five file limits, the sections of the item limits, the file groups
// and the file index of the reference lists, the link sets of the cross link lists, and the
// sorted, escaped tag lines. The per-program writers collect their items from their records.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct EntityEntry;
struct FileRecord;

// A limit that no option set.
constexpr std::uint32_t kLimitUnset = 0xFFFFFFFFu;

// ---- metric limits ----

struct FileLimits {
    std::uint32_t bytes = kLimitUnset, lines = kLimitUnset, loc = kLimitUnset;
    std::uint32_t items = kLimitUnset, comment_percent = kLimitUnset;
    const char* items_heading = "";   // "DATA TYPES" / "FUNCTIONS"
    const char* items_noun = "";      // "data types" / "functions"
    bool sources_only_for_comments = false;  // -P: the comment limit looks at sources only
    bool heading_always = false;      // the heading also when the registry is empty
};

// Opens a limit file (NAME in the current directory) and announces it; null when it cannot be
// opened (reported and skipped).
FILE* limits_open(const std::string& name);
// The program's metric-limit file: <program>LIMIT.LST.
std::string limits_file_name();
// The sections of the file limits that are set, in the order bytes, lines, LOC, items, comment
// portion, each over every record of the registry in list order.
void limits_write_file_sections(FILE* out, const FileLimits& limits);
// The start of either program's metric-limit file: opens it, sorts ARRAY by name and writes the
// file sections; null when the file cannot be opened.
FILE* limits_open_with_file_sections(std::vector<EntityEntry*>& array, const FileLimits& limits);

// One section of a limit: the boxed heading (at the first item, or at once), the violations,
// the text for none, and the closing blank lines.
class LimitSection {
public:
    LimitSection(FILE* out, std::string heading) : out_(out), heading_(std::move(heading)) {}
    // Writes the heading unless it is written already.
    void head();
    // Writes one violation line (the heading first).
    void violation(const std::string& line);
    // The violation line of an item: its name and SUFFIX, the COUNT of WHAT, its place.
    void item(const EntityEntry* e, const char* suffix, std::uint32_t count, const char* what);
    // "All <what> within given limit!\n" when nothing violated, then "\n\n".
    void end(const char* what);

private:
    FILE* out_;
    std::string heading_;
    bool headed_ = false;
    bool violated_ = false;
};

// ---- call reference lists ----

// The registry's records in list order and each one's position.
class FileOrder {
public:
    FileOrder();
    // The position of a record of the registry; npos for a file that is not in it.
    std::uint32_t pos(const FileRecord* f) const;
    FileRecord* at(std::uint32_t pos) const { return files_[pos]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(files_.size()); }
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

private:
    std::vector<FileRecord*> files_;
    std::unordered_map<const FileRecord*, std::uint32_t> pos_;
};

// One line where a listed item is referred to, in the file at position FILE of the registry.
struct RefPlace {
    std::uint32_t file = 0;
    std::uint32_t line = 0;
};

// Each definition once, under its first element in the array's order.
std::vector<EntityEntry*> limits_first_elements(std::vector<EntityEntry*>& array);
// The -z list of either program: every numbered item in name order with the places where the
// items that use it (members of types, calls of functions) refer to it, then the file index.
// TITLE is the box title, ANNOUNCE the line on the screen, SUFFIX what follows each name ("()").
void reflist_write_call_reference_list(std::vector<EntityEntry*>& array, const char* title,
                                       const char* announce, const char* suffix);

// ---- cross link lists ----

// Which files refer to which: a set of (file, other file) pairs by registry position.
class FileLinks {
public:
    void add(std::uint32_t file, std::uint32_t other);
    // Sorts and folds the pairs; call once after the last add.
    void finish();
    // The other files of FILE, in registry order, FILE itself left out.
    std::vector<std::uint32_t> of(std::uint32_t file) const;

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_;
};

struct CrossLinkTexts {
    const char* none_referencing;  // "      <no files with referencing ...>\n"
    const char* none_referenced;
};

// The list of -y: for every record with CNT not 0 the files that refer into it (REFERENCING),
// its name, the files it refers into (REFERENCED), under the boxed title at the first such file.
void xref_write_list(const FileOrder& files, const FileLinks& referencing, const FileLinks& referenced,
                     const CrossLinkTexts& texts);

// ---- TAGS ----

struct TagLine {
    std::string tag;
    const FileRecord* file = nullptr;
    std::uint32_t line = 0;
};

// The file's path as spelled on disk (directory and name as registered when it cannot be
// found); looked up once per file.
class DiskPaths {
public:
    const std::string& of(const FileRecord* f);

private:
    std::unordered_map<const FileRecord*, std::string> paths_;
};

// Writes the TAGS file NAME: "tag\tpath\tline\n" per tag, in byte order of the tags (tags that
// compare equal keep their order), the path in its on-disk spelling. Announces the file; one
// that cannot be opened is reported and skipped.
void tags_write_file(const std::string& name, std::vector<TagLine>& tags);
