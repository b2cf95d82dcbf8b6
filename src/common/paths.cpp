// Path normalisation (separators, splitting, absolute and simplified forms, on-disk letter
// case), file sizes and time stamps, deletion probes, the working directory and the time zone.
#include "common/paths.h"
#include "common/paths_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/fs.h"

static bool is_network_name(const std::string& p) { return p.size() >= 2 && p[0] == '\\' && p[1] == '\\'; }

static bool has_drive(const std::string& p) { return p.size() >= 2 && p[1] == ':'; }

// True when forward_slashes would leave the path as it is: no '\\' and no doubled '/' after the
// first character.
static bool slashes_plain(const std::string& path)
{
    return path.find('\\') == std::string::npos && path.find("//", 1) == std::string::npos;
}

void path_forward_slashes(std::string& path)
{
    if (is_network_name(path) || slashes_plain(path)) return;
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && out.size() >= 2 && out.back() == '/') continue;
        out.push_back(c);
    }
    path.swap(out);
}

void path_back_slashes(std::string& path)
{
    for (char& c : path)
        if (c == '/') c = '\\';
}

void path_split(std::string& path, std::string* drive, std::string* dir, std::string* name,
                std::string* ext)
{
    bool network = is_network_name(path);
    for (char& c : path) {
        if (network && c == '/') c = '\\';
        else if (!network && c == '\\') c = '/';
    }
    std::size_t start = has_drive(path) ? 2 : 0;
    std::size_t sep = path.find_last_of(network ? '\\' : '/');
    std::size_t name_start = (sep == std::string::npos || sep < start) ? start : sep + 1;
    std::size_t dot = path.find_last_of('.');
    std::size_t ext_start = (dot == std::string::npos || dot < name_start) ? path.size() : dot;
    if (drive) *drive = path.substr(0, start);
    if (dir) *dir = path.substr(start, name_start - start);
    if (name) *name = path.substr(name_start, ext_start - name_start);
    if (ext) *ext = path.substr(ext_start);
}

void path_split(const std::string& path, std::string* drive, std::string* dir, std::string* name,
                std::string* ext)
{
    std::string copy = path;
    path_split(copy, drive, dir, name, ext);
}

// The working directory is asked of the system once and then kept: path_make_absolute runs for
// every name the scanner books, and a getcwd per call was a third of the time of a large run.
// Every change of directory goes through change_directory, which refreshes it.
namespace {
std::string g_cwd_cache;
bool g_cwd_cached = false;
}  // namespace

// Asks the system for the working directory again.
static void current_directory_refresh()
{
    g_cwd_cache = fs_current_dir();
    // A directory the system cannot name (removed under us) is asked for again next time.
    g_cwd_cached = !g_cwd_cache.empty();
}

static const std::string& cached_directory()
{
    if (!g_cwd_cached) current_directory_refresh();
    return g_cwd_cache;
}

// Joins a directory and a relative part without doubling the separator between them.
static std::string join_dir(const std::string& base, const std::string& rest)
{
    std::string out = base;
    if (out.empty() || out.back() != '/') out += '/';
    out += rest;
    return out;
}

void path_make_absolute(const std::string& name, std::string& out)
{
    // An absolute name with plain separators and no "." or ".." step is its own absolute form
    // (the include search asks this for every candidate).
    if (name.size() > 1 && name[0] == '/' && name[1] != ':' && slashes_plain(name) &&
        name != "/.." && name.find("/./") == std::string::npos && name.find("/../") == std::string::npos) {
        out = name;
        return;
    }
    std::string path = name;
    path_forward_slashes(path);
    std::string drive, dir, file, ext;
    path_split(path, &drive, &dir, &file, &ext);
    if (!path.empty() && !is_network_name(path) && (drive.empty() || dir.empty())) {
        const std::string& cwd = cached_directory();
        std::string cwd_drive, cwd_rest = cwd;
        if (has_drive(cwd)) {
            cwd_drive = cwd.substr(0, 2);
            cwd_rest = cwd.substr(2);
        }
        if (drive.empty()) drive = cwd_drive;
        if (dir.empty()) {
            dir = join_dir(cwd_rest, "");
        } else if (dir[0] != '/') {
            // A directory that starts at the root is absolute whatever "." or ".." it holds.
            dir = join_dir(cwd_rest, dir);
        }
    }
    out = drive + dir + file + ext;
    path_simplify(out);
}

std::string path_make_absolute(const std::string& name)
{
    std::string out;
    path_make_absolute(name, out);
    return out;
}

// Replaces every occurrence of FROM by TO, scanning again from the same place.
static void replace_all(std::string& s, const std::string& from, const std::string& to)
{
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) s.replace(pos, from.size(), to);
}

// The root of the file system has no parent: "/../x" is "/x", not the relative "../x".
static void fold_root_parents(std::string& s)
{
    while (s.compare(0, 4, "/../") == 0) s.erase(0, 3);
    if (s == "/..") s.erase(1);
}

void path_simplify(std::string& path)
{
    bool network = is_network_name(path);
    if (network) {
        for (char& c : path)
            if (c == '\\') c = '/';
    }
    std::string& s = path;
    for (;;) {
        if (s.compare(0, 2, "./") == 0 && s.size() > 2) {
            s.erase(0, 2);
            continue;
        }
        std::size_t p = s.find("/./");
        if (p == std::string::npos) break;
        s.erase(p, 2);
    }
    fold_root_parents(s);
    // Fold "component/../" pairs; a "../" at the start or after another ".." stays.
    std::size_t from = 0;
    for (;;) {
        std::size_t p = s.find("../", from);
        if (p == std::string::npos) break;
        if (p > 0 && s[p - 1] != '/') {  // "x../" is a name ending in dots, not a parent step
            from = p + 3;
            continue;
        }
        std::size_t q = p >= 2 ? s.rfind('/', p - 2) : std::string::npos;
        bool foldable = p >= 2 && q != std::string::npos;
        if (foldable) {
            std::string comp = s.substr(q + 1, p - 1 - (q + 1));
            if (comp == ".." || comp.empty()) foldable = false;
        }
        if (!foldable) {
            from = p + 3;
            continue;
        }
        s.erase(q + 1, p + 3 - (q + 1));
        fold_root_parents(s);
        from = 0;
    }
    if (s.size() > 1) {
        std::string head = s.substr(0, 1), tail = s.substr(1);
        replace_all(tail, "//", "/");
        s = head + tail;
    }
    if (network) path_back_slashes(s);
}

int path_true_case(std::string& name)
{
    if (is_network_name(name)) return 1;
    // The name itself when it needs no change of form (the include search asks for thousands).
    const bool trailing = name.size() > 1 && (name.back() == '/' || name.back() == '\\');
    const bool as_is = !trailing && slashes_plain(name);
    std::string copy;
    if (!as_is) {
        copy = name;
        if (trailing) copy.pop_back();
        path_forward_slashes(copy);
    }
    const std::string& work = as_is ? name : copy;
    // A name that ends in its folder (nothing after the last separator or the drive) is not looked up.
    const std::size_t start = has_drive(work) ? 2 : 0;
    const std::size_t sep = work.find_last_of('/');
    const std::size_t name_start = (sep == std::string::npos || sep < start) ? start : sep + 1;
    if (name_start == work.size()) return 0;
    std::string found;
    if (!fs_resolve_case(work, found)) return 0;
    name = std::move(found);
    return 1;
}

void path_true_case_dir(std::string& dir)
{
    if (dir.empty() || is_network_name(dir)) return;
    std::string work = dir;
    path_forward_slashes(work);
    std::string found;
    if (fs_resolve_case(work, found)) dir = found;
}

std::string current_directory() { return cached_directory(); }

int change_directory(const char* path)
{
    if (!path) return -1;
    return change_directory(std::string(path));
}

static int change_directory_uncached(const std::string& path)
{
    if (path.empty()) return 0;
    if (fs_change_dir(path) == 0) return 0;
    // Linux has no drives: a drive prefix alone is the current directory, before a path it is text.
    if (has_drive(path)) {
        int e = errno;
        std::string rest = path.substr(2);
        if (rest.empty()) return 0;
        if (fs_change_dir(rest) == 0) return 0;
        errno = e;
    }
    return -1;
}

int change_directory(const std::string& path)
{
    int r = change_directory_uncached(path);
    if (r == 0 && !path.empty()) current_directory_refresh();
    return r;
}

static std::uint32_t clamp_size(std::uint64_t n) { return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n); }

std::uint32_t file_size_by_name(const std::string& name)
{
    FsStat st;
    // A folder (a line marker may name one) is no file: it has no size and no time.
    if (!fs_stat(name, &st) || st.is_dir) return 0;
    return clamp_size(st.size);
}

std::uint32_t file_size_of_stream(FILE* stream)
{
    if (!stream) return 0;
    off_t here = ftello(stream);
    if (here < 0 || fseeko(stream, 0, SEEK_END) != 0) return 0;
    off_t end = ftello(stream);
    fseeko(stream, here, SEEK_SET);
    return end < 0 ? 0 : clamp_size(static_cast<std::uint64_t>(end));
}

std::uint32_t file_time_stamp(std::uint32_t second, std::uint32_t minute, std::uint32_t hour,
                              std::uint32_t day_of_year, std::uint32_t year)
{
    std::uint32_t stamp =
        second + 60u * (minute + 60u * (hour + 24u * (day_of_year + 365u * year))) + 2087447296u;
    if (year % 4u == 0 && (year + 1900u) % 400u != 0) stamp += ((year - 72u) >> 2) * 86400u;
    return stamp;
}

std::uint32_t file_time_by_name(const std::string& name)
{
    FsStat st;
    if (!fs_stat(name, &st) || st.is_dir) return 0;
    struct tm tm;
    if (!localtime_r(&st.mtime, &tm)) return 0;
    return file_time_stamp(static_cast<std::uint32_t>(tm.tm_sec), static_cast<std::uint32_t>(tm.tm_min),
                           static_cast<std::uint32_t>(tm.tm_hour), static_cast<std::uint32_t>(tm.tm_yday),
                           static_cast<std::uint32_t>(tm.tm_year + 1900));
}

int file_probe_or_delete(const std::string& name, bool del)
{
    // The probe never waits: a FIFO without a peer answers at once.
    int fd = ::open(name.c_str(), (del ? O_WRONLY : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    ::close(fd);
    if (!del) return 0;
    // Only a regular file is deleted: a device or a pipe named as an output stays.
    FsStat st;
    if (!fs_stat(name, &st) || !st.is_regular) return 0;
    return fs_remove(name);
}

int file_probe_failed_open(const std::string& name, bool del, int err)
{
    errno = 0;
    if (file_probe_or_delete(name, del) != 0 && err == 0) err = errno;
    return err;
}

// The TZ value found at start; g_tz_saved tells whether it was taken (it may have been unset).
static std::optional<std::string> g_saved_tz;
static bool g_tz_saved = false;

void tz_force_gmt(bool save)
{
    tzset();
    if (save) {
        const char* tz = std::getenv("TZ");
        g_saved_tz = tz ? std::optional<std::string>(tz) : std::nullopt;
        g_tz_saved = true;
    }
    setenv("TZ", "GMT0", 1);
    tzset();
}

void tz_restore()
{
    if (!g_saved_tz) return;
    setenv("TZ", g_saved_tz->c_str(), 1);
    tzset();
}

void tz_restore_original()
{
    if (!g_tz_saved) return;
    if (g_saved_tz) setenv("TZ", g_saved_tz->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    g_saved_tz.reset();
    g_tz_saved = false;
}
