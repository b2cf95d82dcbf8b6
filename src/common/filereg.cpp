// The file registry: one record per distinct file, found by its absolute, simplified path, kept
// in creation order (or the order of the last sort) with a hash index beside the list; and the
// list of directories of the directory statistics.
#include "common/filereg.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "common/increc.h"
#include "common/paths.h"
#include "platform/fs.h"

FileRecord* g_file_list = nullptr;
DirStat* g_dir_list = nullptr;
const char* const kUserDefinedName = "user defined name";

namespace {

// Exact path (dir + name) -> record. Spellings that only reached a record through the
// case-insensitive look-up are remembered in the alias index, so each is resolved once.
std::unordered_map<std::string, FileRecord*> g_file_index;
std::unordered_map<std::string, FileRecord*> g_file_alias;
FileRecord* g_file_tail = nullptr;
FileRecord* g_pseudo_file = nullptr;

std::unordered_map<std::string, DirStat*> g_dir_index;
DirStat* g_dir_tail = nullptr;

// Byte order after folding A-Z to lower case (so '_' sorts before letters).
int cmp_fold(const std::string& a, const std::string& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

// Names that differ only in letter case are distinct files on Linux: order them by their bytes
// so that every run numbers them alike.
int cmp_fold_then_exact(const std::string& a, const std::string& b)
{
    int c = cmp_fold(a, b);
    if (c) return c;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

FileRecord* new_record(const std::string& dir, const std::string& name)
{
    FileRecord* r = new FileRecord();
    r->dir = dir;
    r->name = name;
    r->tree = inctree_new_root(r);
    if (g_file_tail) g_file_tail->next = r;
    else g_file_list = r;
    g_file_tail = r;
    return r;
}

void split_abs(const std::string& abs, std::string& dir, std::string& name)
{
    std::string drive, d, file, ext;
    path_split(abs, &drive, &d, &file, &ext);
    dir = drive + d;
    name = file + ext;
}

}  // namespace

// The last absolute name looked up and its record: messages and places ask for the current
// file's record again and again, and an absolute name always finds the same record until the
// registry is freed.
static FileRecord* lookup_uncached(const std::string& name);
static std::string g_last_lookup_name;
static FileRecord* g_last_lookup_rec = nullptr;

// Every absolute name looked up before, with its record: line markers name the same files over
// and over.
static std::unordered_map<std::string, FileRecord*> g_lookup_memo;

FileRecord* filereg_lookup(const std::string& name)
{
    const bool absolute = !name.empty() && name[0] == '/';
    if (g_last_lookup_rec && absolute && name == g_last_lookup_name) {
        if (g_context_stack) g_last_lookup_rec->read_this_run = 1;
        return g_last_lookup_rec;
    }
    FileRecord* found = nullptr;
    if (absolute) {
        if (auto it = g_lookup_memo.find(name); it != g_lookup_memo.end()) {
            found = it->second;
            if (g_context_stack) found->read_this_run = 1;
        }
    }
    const bool kept = absolute && name.find('\\') == std::string::npos;
    if (!found) {
        found = lookup_uncached(name);
        if (kept) g_lookup_memo.emplace(name, found);
    }
    if (kept) {
        g_last_lookup_name = name;
        g_last_lookup_rec = found;
    }
    return found;
}

static FileRecord* lookup_uncached(const std::string& name)
{
    std::string abs = path_make_absolute(name);
    FileRecord* rec = nullptr;
    if (abs.empty()) {
        // The empty name is the pseudo file of the command-line definitions.
        if (!g_pseudo_file) g_pseudo_file = new_record(std::string(), std::string());
        rec = g_pseudo_file;
    } else {
        std::string dir, file;
        split_abs(abs, dir, file);
        std::string key = dir + file;
        auto it = g_file_index.find(key);
        if (it != g_file_index.end()) {
            rec = it->second;
        } else if (auto al = g_file_alias.find(key); al != g_file_alias.end()) {
            rec = al->second;
        } else {
            // Not booked under this spelling: a name written with other letter case than on disk
            // (sources from Windows) is booked under the on-disk spelling.
            std::string found;
            if (!fs_exists(key) && fs_resolve_case(key, found) && found != key) {
                std::string fdir, ffile;
                split_abs(found, fdir, ffile);
                std::string fkey = fdir + ffile;
                auto f = g_file_index.find(fkey);
                rec = f != g_file_index.end() ? f->second : nullptr;
                if (!rec) {
                    rec = new_record(fdir, ffile);
                    g_file_index.emplace(fkey, rec);
                }
                g_file_alias.emplace(key, rec);
            } else {
                rec = new_record(dir, file);
                g_file_index.emplace(key, rec);
            }
        }
    }
    // Looked up while a source is open: the file's text is read in this run.
    if (g_context_stack) rec->read_this_run = 1;
    return rec;
}

static int filereg_cmp_name_dir(const FileRecord* a, const FileRecord* b)
{
    int c = cmp_fold(a->name, b->name);
    if (c) return c;
    c = cmp_fold(a->dir, b->dir);
    if (c) return c;
    c = cmp_fold_then_exact(a->name, b->name);
    return c ? c : cmp_fold_then_exact(a->dir, b->dir);
}

static int filereg_cmp_dir_name(const FileRecord* a, const FileRecord* b)
{
    int c = cmp_fold(a->dir, b->dir);
    if (c) return c;
    c = cmp_fold(a->name, b->name);
    if (c) return c;
    c = cmp_fold_then_exact(a->dir, b->dir);
    return c ? c : cmp_fold_then_exact(a->name, b->name);
}

void filereg_sort(bool by_dir)
{
    // The sources are read: the reports need the room more than a next file would.
    src_drop_spare_text();
    std::vector<FileRecord*> recs;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        recs.push_back(r);
        if (r->name.empty()) continue;
        std::string full = r->dir + r->name;
        // A record restored from a database keeps its stored stamp, which the next database
        // read compares with the file on disk; only files read in this run are stamped afresh.
        if (r->read_this_run) r->FTIME = file_time_by_name(full);
        if (r->SIZE == 0) r->SIZE = file_size_by_name(full);
        if (r->LOC > r->LINES) r->LOC = r->LINES;
    }
    auto cmp = by_dir ? filereg_cmp_dir_name : filereg_cmp_name_dir;
    std::sort(recs.begin(), recs.end(),
              [cmp](const FileRecord* a, const FileRecord* b) { return cmp(a, b) < 0; });
    g_file_list = nullptr;
    g_file_tail = nullptr;
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        FileRecord* r = recs[i];
        r->next = nullptr;
        if (g_file_tail) g_file_tail->next = r;
        else g_file_list = r;
        g_file_tail = r;
        r->id = ++id;
        if (i + 1 < recs.size()) {
            FileRecord* n = recs[i + 1];
            if (!r->name.empty() && !n->name.empty() && r->name == n->name) {
                r->FLAG |= FILE_NAME_SHARED;
                n->FLAG |= FILE_NAME_SHARED;
            }
        }
        if (r->dir == kUserDefinedName) r->FLAG |= FILE_NAME_SHARED;
    }
}

bool filereg_any_scanned()
{
    for (FileRecord* r = g_file_list; r; r = r->next)
        if (r->FLAG & FILE_SCANNED) return true;
    return false;
}

void filereg_clear_marks()
{
    for (FileRecord* r = g_file_list; r; r = r->next) r->mark = 0;
}

void filereg_free_all()
{
    FileRecord* r = g_file_list;
    while (r) {
        FileRecord* next = r->next;
        inc_list_free(r->includes);
        tree_free(r->tree);
        delete r;
        r = next;
    }
    g_file_list = nullptr;
    g_file_tail = nullptr;
    g_pseudo_file = nullptr;
    g_file_index.clear();
    g_file_alias.clear();
    g_last_lookup_rec = nullptr;
    g_last_lookup_name.clear();
    g_lookup_memo.clear();
}

DirStat* dirlist_lookup(const std::string& dir)
{
    // Directories are told apart by their exact spelling, as the file system does.
    auto it = g_dir_index.find(dir);
    if (it != g_dir_index.end()) return it->second;
    DirStat* d = new DirStat();
    d->name = dir;
    if (g_dir_tail) g_dir_tail->next = d;
    else g_dir_list = d;
    g_dir_tail = d;
    g_dir_index.emplace(dir, d);
    return d;
}

void dirlist_sort()
{
    std::vector<DirStat*> dirs;
    for (DirStat* d = g_dir_list; d; d = d->next) dirs.push_back(d);
    std::sort(dirs.begin(), dirs.end(), [](const DirStat* a, const DirStat* b) {
        return cmp_fold_then_exact(a->name, b->name) < 0;
    });
    g_dir_list = nullptr;
    g_dir_tail = nullptr;
    for (DirStat* d : dirs) {
        d->next = nullptr;
        if (g_dir_tail) g_dir_tail->next = d;
        else g_dir_list = d;
        g_dir_tail = d;
    }
}

void dirlist_free_all()
{
    for (DirStat* d = g_dir_list; d;) {
        DirStat* n = d->next;
        delete d;
        d = n;
    }
    g_dir_list = nullptr;
    g_dir_tail = nullptr;
    g_dir_index.clear();
}
