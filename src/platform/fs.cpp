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

int fs_remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : -1; }

bool fs_same_file(const std::string& a, const std::string& b)
{
    FsStat sa, sb;
    return fs_stat(a, &sa) && fs_stat(b, &sb) && sa.dev == sb.dev && sa.ino == sb.ino;
}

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
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) {
        found = name;
        return true;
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
    if (fs_exists(path)) {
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
            if (fs_is_dir(path.substr(0, slash))) {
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
    if (!fs_exists(done)) return false;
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
    return f;
}

bool fs_created_by_run(const std::string& path) { return created_files().count(path) != 0; }
