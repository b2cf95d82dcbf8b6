// Expands a source argument: a plain name goes to scan_file as it is; a pattern with '*' or '?'
// (or a leading '+', which also searches every subdirectory) is matched against the directory's
// entries, which are taken in byte order of their names.
#include "common/filesearch.h"

#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/paths.h"
#include "platform/dirsearch.h"
#include "platform/fs.h"

static bool has_wildcards(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

static void scan_found(std::string name)
{
    path_true_case(name);
    g_top_file = nullptr;
    scan_file(name);
}

// Scans the matching files of directory PREFIX (drive + directory, ending in '/' or empty), then
// with RECURSE every subdirectory in turn, depth-first. Symbolic links to directories are not
// followed, so a link cycle cannot make the walk endless. Returns the number of files handed on.
static unsigned expand_directory(const std::string& prefix, const std::string& pattern,
                                 bool recurse)
{
    std::vector<DirEntry> entries;
    if (!dir_list(prefix, entries)) return 0;
    unsigned found = 0;
    for (const DirEntry& e : entries) {
        if (e.is_dir || e.hidden || !e.is_file) continue;
        if (!dir_wild_match(pattern, e.name)) continue;
        scan_found(prefix + e.name);
        ++found;
    }
    if (!recurse) return found;
    for (const DirEntry& e : entries) {
        if (!e.is_dir || e.is_link) continue;
        found += expand_directory(prefix + e.name + "/", pattern, true);
    }
    return found;
}

void files_expand_argument(std::string& arg)
{
    bool recurse = !arg.empty() && arg[0] == '+';
    if (!recurse && !has_wildcards(arg)) {
        if (arg == "." || arg == "..") return;
        path_forward_slashes(arg);
        if (fs_is_dir(arg)) return;
        scan_found(arg);
        return;
    }
    if (recurse) arg.erase(0, 1);
    std::string drive, dir, name, ext;
    path_split(arg, &drive, &dir, &name, &ext);
    if (!drive.empty() && (dir.empty() || dir[0] != '/')) dir.insert(0, "/");
    if (has_wildcards(drive) || has_wildcards(dir)) return;
    std::string prefix = drive + dir;
    // A directory written in another letter case (sources from Windows) is found by its
    // on-disk spelling.
    std::string on_disk;
    if (!prefix.empty() && !fs_is_dir(prefix) && fs_resolve_case(prefix, on_disk) && fs_is_dir(on_disk)) {
        prefix = on_disk;
        if (prefix.back() != '/') prefix += '/';
    }
    unsigned found = expand_directory(prefix, name + ext, recurse);
    if (found == 0 && !recurse) msg_print("no matching files found for '%s'\n", arg.c_str());
}
