// Linux file-system services behind the path and registry modules: stat, the working directory,
// deletion, file identity, case-insensitive component look-up and the no-follow output open.
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

std::string fs_current_dir()
{
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
        if (errno != ERANGE) return std::string();
        buf.resize(buf.size() * 2);
    }
}

int fs_change_dir(const std::string& path) { return ::chdir(path.c_str()) == 0 ? 0 : -1; }

bool fs_stat(const std::string& path, FsStat* out)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    if (out) {
        out->size = static_cast<std::uint64_t>(st.st_size);
        out->mtime = st.st_mtime;
        out->dev = static_cast<std::uint64_t>(st.st_dev);
        out->ino = static_cast<std::uint64_t>(st.st_ino);
        out->is_dir = S_ISDIR(st.st_mode);
        out->is_regular = S_ISREG(st.st_mode);
    }
    return true;
}

bool fs_exists(const std::string& path) { return fs_stat(path, nullptr); }

bool fs_is_dir(const std::string& path)
{
    FsStat st;
    return fs_stat(path, &st) && st.is_dir;
}

int fs_remove(const std::string& path)
{
    fs_probe_scope_refresh();
    return ::unlink(path.c_str()) == 0 ? 0 : -1;
}

bool fs_same_file(const std::string& a, const std::string& b)
{
    FsStat sa, sb;
    return fs_stat(a, &sa) && fs_stat(b, &sb) && sa.dev == sb.dev && sa.ino == sb.ino;
}

namespace {

// What the probe listings know of a path: not known (ask the system), absent, present and not a
// folder, a folder.
enum class Kind : unsigned char { unknown, absent, other, dir };

struct Listing {
    Kind state = Kind::unknown;  // dir: the entries below are the folder's; absent: no such folder
    std::unordered_map<std::string, unsigned char> entries;  // name -> directory entry type
};

struct ProbeScope {
    bool open = false;
    std::unordered_map<std::string, Listing> dirs;
    std::unordered_map<std::string, Kind> followed;  // links and untyped entries, as stat sees them
};

ProbeScope& probe_scope()
{
    static ProbeScope scope;
    return scope;
}

// The folder's name without trailing separators (the root stays "/").
std::string folder_key(const std::string& dir)
{
    std::size_t n = dir.size();
    while (n > 1 && dir[n - 1] == '/') --n;
    return dir.substr(0, n);
}

const Listing& listing_of(const std::string& dir)
{
    ProbeScope& scope = probe_scope();
    auto it = scope.dirs.find(dir);
    if (it != scope.dirs.end()) return it->second;
    Listing l;
    if (DIR* d = ::opendir(dir.c_str())) {
        l.state = Kind::dir;
        while (struct dirent* e = ::readdir(d)) {
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
            l.entries.emplace(n, e->d_type);
        }
        ::closedir(d);
    } else if (errno == ENOENT || errno == ENOTDIR) {
        l.state = Kind::absent;
    }
    // Any other failure (a folder that may be searched but not read) stays unknown, so the
    // system is asked for each name in it.
    return scope.dirs.emplace(dir, std::move(l)).first->second;
}

// The kind of an absolute path as stat would see it, from its folder's listing.
Kind probe_kind(const std::string& path)
{
    ProbeScope& scope = probe_scope();
    if (!scope.open || path.size() < 2 || path[0] != '/') return Kind::unknown;
    const std::size_t slash = path.rfind('/');
    const std::size_t len = path.size() - slash - 1;
    const char* name = path.data() + slash + 1;
    if (len == 0 || (name[0] == '.' && (len == 1 || (len == 2 && name[1] == '.')))) return Kind::unknown;
    const Listing& l = listing_of(slash == 0 ? std::string("/") : folder_key(path.substr(0, slash)));
    if (l.state != Kind::dir) return l.state;
    auto it = l.entries.find(std::string(name, len));
    if (it == l.entries.end()) return Kind::absent;
    if (it->second == DT_DIR) return Kind::dir;
    if (it->second == DT_REG) return Kind::other;
    auto f = scope.followed.find(path);
    if (f != scope.followed.end()) return f->second;
    struct stat st;
    Kind k = Kind::unknown;
    if (::stat(path.c_str(), &st) == 0) k = S_ISDIR(st.st_mode) ? Kind::dir : Kind::other;
    else if (errno == ENOENT || errno == ENOTDIR) k = Kind::absent;
    scope.followed.emplace(path, k);
    return k;
}

bool probe_exists(const std::string& path)
{
    const Kind k = probe_kind(path);
    return k == Kind::unknown ? fs_exists(path) : k != Kind::absent;
}

bool probe_is_dir(const std::string& path)
{
    const Kind k = probe_kind(path);
    return k == Kind::unknown ? fs_is_dir(path) : k == Kind::dir;
}

}  // namespace

void fs_probe_scope_begin()
{
    fs_probe_scope_refresh();
    probe_scope().open = true;
}

void fs_probe_scope_end()
{
    fs_probe_scope_refresh();
    probe_scope().open = false;
}

void fs_probe_scope_refresh()
{
    ProbeScope& scope = probe_scope();
    scope.dirs.clear();
    scope.followed.clear();
}

bool fs_probe_absent(const std::string& path) { return probe_kind(path) == Kind::absent; }

static std::string fold_case(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Folded name -> the on-disk name (the first in byte order when several fold alike), per
// directory. A directory is read once per run: include searches miss in many directories for
// every #include, and re-reading them each time would cost a directory scan per miss. Names are
// always tried exactly first, so files created during the run are still found as written.
static const std::unordered_map<std::string, std::string>* folded_listing(const std::string& dir)
{
    static std::unordered_map<std::string, std::unordered_map<std::string, std::string>> cache;
    auto it = cache.find(dir);
    if (it != cache.end()) return &it->second;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return nullptr;
    std::unordered_map<std::string, std::string> names;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        auto [slot, added] = names.emplace(fold_case(name), name);
        if (!added && name < slot->second) slot->second = name;
    }
    ::closedir(d);
    return &cache.emplace(dir, std::move(names)).first->second;
}

bool fs_find_entry(const std::string& dir, const std::string& name, std::string& found)
{
    if (name.empty()) return false;
    std::string base = dir.empty() ? std::string(".") : dir;
    std::string exact = base;
    if (exact.back() != '/') exact += '/';
    exact += name;
    // An entry of a listed folder is there as written, whatever it points to (as lstat sees it).
    const ProbeScope& scope = probe_scope();
    const Listing* listed = scope.open && base[0] == '/' ? &listing_of(folder_key(base)) : nullptr;
    if (listed && listed->state == Kind::dir) {
        if (listed->entries.count(name)) {
            found = name;
            return true;
        }
    } else if (listed && listed->state == Kind::absent) {
        return false;
    } else {
        struct stat st;
        if (::lstat(exact.c_str(), &st) == 0) {
            found = name;
            return true;
        }
    }
    // The cache is keyed by absolute folder names: a relative one means another folder after a
    // change of the working directory.
    const auto* names = folded_listing(base[0] == '/' ? base : fs_current_dir() + "/" + base);
    if (!names) return false;
    auto it = names->find(fold_case(name));
    if (it == names->end()) return false;
    found = it->second;
    return true;
}

// True when no component of the path is empty, "." or "..", so that the walk of the components
// rebuilds the path as written.
static bool plain_components(const std::string& path)
{
    std::size_t start = path[0] == '/' ? 1 : 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::size_t n = end - start;
        if (n == 0 || (n == 1 && path[start] == '.') ||
            (n == 2 && path[start] == '.' && path[start + 1] == '.'))
            return false;
        start = end + 1;
    }
    return true;
}

bool fs_resolve_case(const std::string& path, std::string& out)
{
    if (path.empty()) return false;
    if (probe_exists(path)) {
        out = path;
        return true;
    }
    // Walk the components; a component that is not there as written is matched ignoring case.
    // The walk starts below the nearest of the two enclosing folders that exists as written:
    // every component above it would be found as it is (include searches miss this way in many
    // folders for every #include).
    bool absolute = path[0] == '/';
    std::string done = absolute ? "/" : "";
    std::size_t i = absolute ? 1 : 0;
    if (plain_components(path)) {
        std::size_t slash = path.size();
        for (int up = 0; up < 2; ++up) {
            slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
            if (slash == std::string::npos || slash == 0) break;
            if (probe_is_dir(path.substr(0, slash))) {
                done = path.substr(0, slash + 1);
                i = slash + 1;
                break;
            }
        }
    }
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string comp = path.substr(i, j - i);
        i = j + 1;
        if (comp.empty()) continue;
        if (comp == "." || comp == "..") {
            done += comp;
        } else {
            std::string found;
            if (!fs_find_entry(done, comp, found)) return false;
            done += found;
        }
        if (j < path.size()) done += '/';
    }
    if (!probe_exists(done)) return false;
    out = done;
    return true;
}

std::string fs_error_text(int err)
{
    std::string text = std::strerror(err);
    text += '\n';
    return text;
}

static std::unordered_set<std::string>& created_files()
{
    static std::unordered_set<std::string> files;
    return files;
}

FILE* fs_open_output_nofollow(const std::string& path, const char* mode)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISLNK(st.st_mode) ? ELOOP : EISDIR;
        return nullptr;
    }
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    if (!mode || mode[0] != 'a') flags |= O_TRUNC;
    else flags |= O_APPEND;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    // Something may have been put in its place between the check and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    FILE* f = ::fdopen(fd, mode ? mode : "w");
    if (!f) {
        int e = errno;
        ::close(fd);
        errno = e;
        return nullptr;
    }
    created_files().insert(path);
    fs_probe_scope_refresh();
    return f;
}

bool fs_created_by_run(const std::string& path) { return created_files().count(path) != 0; }
