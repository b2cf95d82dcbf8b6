// Linux file-system services behind the path and registry modules: stat, the working directory,
// deletion, file identity, case-insensitive component look-up and the no-follow output open.
#include "platform/fs.h"
#include "platform/fs_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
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

std::string fs_absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    std::string cwd = fs_current_dir();
    if (cwd.empty() || cwd.back() != '/') cwd += '/';
    return cwd + path;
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
    fs_probe_forget(path);
    return ::unlink(path.c_str()) == 0 ? 0 : -1;
}

bool fs_same_file(const std::string& a, const std::string& b)
{
    FsStat sa, sb;
    return fs_stat(a, &sa) && fs_stat(b, &sb) && sa.dev == sb.dev && sa.ino == sb.ino;
}

// Appends the components of PATH to PENDING in reverse order, so that the first one is last.
static void push_components(const std::string& path, std::vector<std::string>& pending)
{
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < path.size();) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

static bool read_link(const std::string& path, std::string& target)
{
    std::vector<char> buf(256);
    for (;;) {
        ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < buf.size()) {
            target.assign(buf.data(), static_cast<std::size_t>(n));
            return !target.empty();
        }
        buf.resize(buf.size() * 2);
    }
}

std::string fs_resolved_path(const std::string& path)
{
    std::vector<std::string> pending;
    push_components(fs_absolute(path), pending);
    // The part resolved so far, "" standing for the root; it holds no link, so ".." is its parent.
    std::string done;
    // As the system does, a chain of links ends after 40 of them.
    int links = 0;
    while (!pending.empty()) {
        std::string c = std::move(pending.back());
        pending.pop_back();
        if (c == ".") continue;
        if (c == "..") {
            done.erase(std::min(done.size(), done.rfind('/')));
            continue;
        }
        std::string next = done + "/" + c;
        struct stat st;
        std::string target;
        if (links < 40 && ::lstat(next.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && read_link(next, target)) {
            ++links;
            if (target[0] == '/') done.clear();
            push_components(target, pending);
            continue;
        }
        done = std::move(next);
    }
    return done.empty() ? "/" : done;
}

static std::string fold_case(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Files the folded spelling of NAME under NAME, unless a name before it in byte order folds alike.
template <class Map>
void add_folded(Map& folded, std::string_view name)
{
    auto [slot, added] = folded.emplace(fold_case(name), name);
    if (!added && name < slot->second) slot->second = name;
}

namespace {

// Maps keyed by strings that are looked up by views, so that a look-up copies nothing.
struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
struct ViewEq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};
template <class V>
using ViewMap = std::unordered_map<std::string, V, ViewHash, ViewEq>;

// What the probe listings know of a path: not known (ask the system), absent, present and not a
// folder, a folder.
enum class Kind : unsigned char { unknown, absent, other, dir };

struct Listing {
    Kind state = Kind::unknown;  // dir: the entries below are the folder's; absent: no such folder
    ViewMap<unsigned char> entries;  // name -> directory entry type
    // Folded name -> the on-disk name (the first in byte order when several fold alike), made
    // when a name is first not found as written.
    ViewMap<std::string> folded;
    bool folded_made = false;
    std::uint64_t scope_nr = 0;  // the scope in which the listing was last read or confirmed
    // The folder as stat saw it before it was read. A later scope takes the listing again only
    // when the folder is unchanged and had not changed just before it was read: a change within
    // the same tick of the file system's clock would leave its times as they were.
    bool settled = false;
    struct stat st {};

    const std::string* folded_name(std::string_view name)
    {
        if (!folded_made) {
            for (const auto& [entry, type] : entries) add_folded(folded, entry);
            folded_made = true;
        }
        auto it = folded.find(fold_case(name));
        return it == folded.end() ? nullptr : &it->second;
    }
};

struct ProbeScope {
    bool open = false;
    std::uint64_t nr = 0;
    ViewMap<Listing> dirs;
    ViewMap<Kind> followed;  // links and untyped entries, as stat sees them
};

ProbeScope& probe_scope()
{
    static ProbeScope scope;
    return scope;
}

// The folder's name without trailing separators (the root stays "/").
std::string_view folder_key(std::string_view dir)
{
    std::size_t n = dir.size();
    while (n > 1 && dir[n - 1] == '/') --n;
    return dir.substr(0, n);
}

// The folder part of an absolute path: up to its last separator, "/" for an entry of the root.
std::string_view parent_of(std::string_view path, std::size_t slash)
{
    return slash == 0 ? std::string_view("/") : folder_key(path.substr(0, slash));
}

Kind probe_kind(std::string_view path);

void read_listing(const std::string& dir, Listing& l)
{
    l.state = Kind::unknown;
    l.entries.clear();
    l.folded.clear();
    l.folded_made = false;
    l.settled = false;
    // A folder that its parent's listing does not show (or shows as a file) is not opened.
    const std::size_t slash = dir.rfind('/');
    if (slash != std::string::npos && dir.size() > 1 && probe_scope().dirs.count(parent_of(dir, slash))) {
        const Kind k = probe_kind(dir);
        if (k == Kind::absent || k == Kind::other) {
            l.state = Kind::absent;
            return;
        }
    }
    if (::stat(dir.c_str(), &l.st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) l.state = Kind::absent;
        return;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        if (errno == ENOENT || errno == ENOTDIR) l.state = Kind::absent;
        // Any other failure (a folder that may be searched but not read) stays unknown, so the
        // system is asked for each name in it.
        return;
    }
    l.state = Kind::dir;
    while (struct dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        l.entries.emplace(n, e->d_type);
    }
    ::closedir(d);
    l.settled = fs_stat_settled(l.st);
}

Listing& listing_of(std::string_view dir)
{
    ProbeScope& scope = probe_scope();
    auto it = scope.dirs.find(dir);
    if (it == scope.dirs.end()) it = scope.dirs.emplace(std::string(dir), Listing{}).first;
    Listing& l = it->second;
    if (l.scope_nr == scope.nr) return l;
    const std::string& name = it->first;
    struct stat st;
    const bool unchanged =
        l.state == Kind::dir && l.settled && ::stat(name.c_str(), &st) == 0 && fs_stat_unchanged(l.st, st);
    if (!unchanged) read_listing(name, l);
    l.scope_nr = scope.nr;
    return l;
}

// The kind of the entry PATH of a listed folder, from its type in the listing; links and entries
// of unknown type are asked of stat once per scope.
Kind entry_kind(std::string_view path, unsigned char type)
{
    if (type == DT_DIR) return Kind::dir;
    if (type == DT_REG) return Kind::other;
    ProbeScope& scope = probe_scope();
    auto f = scope.followed.find(path);
    if (f != scope.followed.end()) return f->second;
    const std::string p(path);
    struct stat st;
    Kind k = Kind::unknown;
    if (::stat(p.c_str(), &st) == 0) k = S_ISDIR(st.st_mode) ? Kind::dir : Kind::other;
    else if (errno == ENOENT || errno == ENOTDIR) k = Kind::absent;
    scope.followed.emplace(p, k);
    return k;
}

// The kind of an absolute path as stat would see it, from its folder's listing.
Kind probe_kind(std::string_view path)
{
    if (!probe_scope().open || path.size() < 2 || path[0] != '/') return Kind::unknown;
    const std::size_t slash = path.rfind('/');
    const std::string_view name = path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return Kind::unknown;
    const Listing& l = listing_of(parent_of(path, slash));
    if (l.state != Kind::dir) return l.state;
    auto it = l.entries.find(name);
    return it == l.entries.end() ? Kind::absent : entry_kind(path, it->second);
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

int g_fs_probe_settle_seconds = 3;

static bool same_time(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool fs_stat_unchanged(const struct stat& then, const struct stat& now)
{
    return then.st_dev == now.st_dev && then.st_ino == now.st_ino && then.st_size == now.st_size &&
           same_time(then.st_mtim, now.st_mtim) && same_time(then.st_ctim, now.st_ctim);
}

bool fs_stat_settled(const struct stat& st)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return st.st_mtim.tv_sec + g_fs_probe_settle_seconds < now.tv_sec &&
           st.st_ctim.tv_sec + g_fs_probe_settle_seconds < now.tv_sec;
}

void fs_probe_scope_begin()
{
    ProbeScope& scope = probe_scope();
    ++scope.nr;
    scope.followed.clear();
    scope.open = true;
}

void fs_probe_scope_end()
{
    ProbeScope& scope = probe_scope();
    scope.followed.clear();
    scope.open = false;
}

void fs_probe_forget(const std::string& path)
{
    ProbeScope& scope = probe_scope();
    if (scope.dirs.empty()) return;
    scope.followed.clear();
    std::string abs = path.empty() ? path : fs_absolute(path);
    const std::size_t slash = abs.rfind('/');
    if (slash == std::string::npos) {
        scope.dirs.clear();
        return;
    }
    auto it = scope.dirs.find(parent_of(abs, slash));
    if (it != scope.dirs.end()) scope.dirs.erase(it);
}

bool fs_probe_absent(std::string_view path) { return probe_kind(path) == Kind::absent; }


// Folded name -> the on-disk name (the first in byte order when several fold alike), per
// directory. A directory is read once per run: include searches miss in many directories for
// every #include, and re-reading them each time would cost a directory scan per miss. Names are
// always tried exactly first, so files created during the run are still found as written.
static const ViewMap<std::string>* folded_listing(const std::string& dir)
{
    static std::unordered_map<std::string, ViewMap<std::string>> cache;
    auto it = cache.find(dir);
    if (it != cache.end()) return &it->second;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return nullptr;
    ViewMap<std::string> names;
    while (struct dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        add_folded(names, name);
    }
    ::closedir(d);
    return &cache.emplace(dir, std::move(names)).first->second;
}

bool fs_find_entry(const std::string& dir, const std::string& name, std::string& found)
{
    if (name.empty()) return false;
    std::string base = dir.empty() ? std::string(".") : dir;
    // An entry of a listed folder is there as written, whatever it points to (as lstat sees it).
    Listing* listed = probe_scope().open && base[0] == '/' ? &listing_of(folder_key(base)) : nullptr;
    if (listed && listed->state == Kind::dir) {
        if (listed->entries.count(name)) {
            found = name;
            return true;
        }
        const std::string* on_disk = listed->folded_name(name);
        if (!on_disk) return false;
        found = *on_disk;
        return true;
    }
    if (listed && listed->state == Kind::absent) return false;
    std::string exact = base;
    if (exact.back() != '/') exact += '/';
    exact += name;
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) {
        found = name;
        return true;
    }
    // The cache is keyed by absolute folder names: a relative one means another folder after a
    // change of the working directory.
    const auto* names = folded_listing(fs_absolute(base));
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

// fs_resolve_case within a probe scope for an absolute path whose folder is listed as written:
// the name as written, else the one that folds like it. 1 found, 0 not there, -1 not known here.
static int resolve_in_listing(const std::string& path, std::string& out)
{
    if (!probe_scope().open || path.size() < 2 || path[0] != '/' || !plain_components(path)) return -1;
    const std::size_t slash = path.rfind('/');
    const std::string_view folder = parent_of(path, slash);
    Listing& l = listing_of(folder);
    if (l.state == Kind::absent && folder.size() > 1) {
        // The folder is not there as written: nothing is found when its own name is not in the
        // listing of the folder above even ignoring case (or is there, but not as a folder).
        const std::size_t up = folder.rfind('/');
        Listing& above = listing_of(parent_of(folder, up));
        if (above.state != Kind::dir) return -1;
        const std::string_view own = folder.substr(up + 1);
        if (above.entries.count(own)) return 0;
        return above.folded_name(own) ? -1 : 0;
    }
    if (l.state != Kind::dir) return -1;
    const std::string_view name = std::string_view(path).substr(slash + 1);
    if (auto it = l.entries.find(name); it != l.entries.end()) {
        const Kind k = entry_kind(path, it->second);
        if (k == Kind::unknown) return -1;
        if (k == Kind::absent) return 0;
        out = path;
        return 1;
    }
    const std::string* on_disk = l.folded_name(name);
    if (!on_disk) return 0;
    std::string spelled = path.substr(0, slash + 1) + *on_disk;
    if (!probe_exists(spelled)) return 0;
    out = std::move(spelled);
    return 1;
}

bool fs_resolve_case(const std::string& path, std::string& out)
{
    if (path.empty()) return false;
    if (int r = resolve_in_listing(path, out); r >= 0) return r == 1;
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

int fs_open_input(const std::string& path, std::uint64_t* size, bool dirs)
{
    // The kind is asked before the open, for opening a FIFO waits for a writer and opening a
    // device may act on it; the open does not wait, and the descriptor is asked again, for
    // something else may have taken the name in between.
    struct stat st;
    auto refused = [dirs](const struct stat& s) { return !S_ISREG(s.st_mode) && !(dirs && S_ISDIR(s.st_mode)); };
    if (::stat(path.c_str(), &st) != 0) return -1;
    if (refused(st)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || refused(st)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        errno = e;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size) *size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    return fd;
}

FILE* fs_fopen_input(const std::string& path, std::uint64_t* size)
{
    const int fd = fs_open_input(path, size);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    return f;
}

bool fs_read_at_most(FILE* stream, std::uint64_t max, std::string& out)
{
    char buf[1 << 16];
    while (max > 0) {
        const std::size_t want = max < sizeof buf ? static_cast<std::size_t>(max) : sizeof buf;
        const std::size_t n = std::fread(buf, 1, want, stream);
        out.append(buf, n);
        max -= n;
        if (n < want) break;
    }
    return !std::ferror(stream);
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
    fs_probe_forget(path);
    return f;
}

bool fs_created_by_run(const std::string& path) { return created_files().count(path) != 0; }
