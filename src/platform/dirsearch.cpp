// Directory search over readdir with our own wildcard matcher; sorted by the bytes of the names.
#include "platform/dirsearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

// Matches names against wildcard patterns and lists the entries of one directory. Neither function
// calls the other or shares state with it: dir_list returns its entries unfiltered, and
// dir_wild_match looks only at the two texts it is given.
bool dir_wild_match(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*") return true;
    // Greedy matcher with one back-tracking point: linear in practice, never exponential.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // The latest star takes one more byte and the rest is tried again: "*ab" on "aab"
            // fails at the second 'a', resumes at index 1 and matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

namespace {
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
}  // namespace

bool dir_list(const std::string& dir, std::vector<DirEntry>& out)
{
    // Cleared before the open, so a failed open leaves no old entries behind.
    out.clear();
    std::string base = dir.empty() ? std::string(".") : dir;
    std::unique_ptr<DIR, DirCloser> d(opendir(base.c_str()));
    if (!d) return false;
    if (base.back() != '/') base += '/';
    errno = 0;
    while (dirent* e = readdir(d.get())) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        DirEntry entry;
        entry.name = name;
        entry.hidden = name[0] == '.';
        std::string full = base + name;
        struct stat st {};
        // If lstat fails, the entry is still listed, with its type flags all false.
        if (lstat(full.c_str(), &st) == 0) {
            entry.is_link = S_ISLNK(st.st_mode);
            if (entry.is_link) {
                struct stat target {};
                // stat follows the link, so a dangling one keeps is_link but is neither directory
                // nor file.
                bool ok = stat(full.c_str(), &target) == 0;
                entry.is_dir = ok && S_ISDIR(target.st_mode);
                entry.is_file = ok && S_ISREG(target.st_mode);
            } else {
                entry.is_dir = S_ISDIR(st.st_mode);
                entry.is_file = S_ISREG(st.st_mode);
            }
        }
        out.push_back(std::move(entry));
    }
    // readdir promises no order; comparing bytes ignores the locale, so "B" precedes "a".
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return true;
}
