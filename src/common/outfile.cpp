// Output files replaced whole: the registry of outputs written under a temporary name, their
// rename over the target once complete, and the removal of what a stop leaves.
#include "common/outfile.h"
#include "common/outfile_internal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/messages.h"
#include "platform/exit_signals.h"
#include "platform/fs.h"

namespace {

// One output written under a temporary name. A run has a few of them at a time (the list file,
// the pages, a database), so the registry is a short list.
struct Pending {
    std::string target;  // the name the writer gave
    std::string dest;    // absolute path the file is renamed to
    std::string temp;    // absolute path it is written under
    FILE* stream = nullptr;
    int slot = -1;  // its place in the signal handler's table
    bool finished = false;
};

std::vector<Pending> g_pending;
// Set while outputs that belong together are written: their close only finishes them.
bool g_hold = false;

// Longest file part kept in a temporary name, so that the prefix and suffix still fit NAME_MAX.
constexpr std::size_t kMaxBaseInTemp = 200;

mode_t creation_mode()
{
    static const mode_t mode = [] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

void remove_pending(std::size_t i)
{
    Pending& p = g_pending[i];
    ::unlink(p.temp.c_str());
    sig_drop_cleanup_path(p.slot);
    g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i));
}

Pending* by_stream(FILE* stream)
{
    for (Pending& p : g_pending)
        if (p.stream == stream) return &p;
    return nullptr;
}

// The temporary file beside DEST: ".NAME.part-XXXXXX", created exclusively with MODE and, where
// OLDER names the file it replaces, that file's owner and group.
int create_temp(const std::string& dest, mode_t mode, const struct stat* older, std::string& temp)
{
    std::size_t slash = dest.rfind('/');
    std::string dir = dest.substr(0, slash + 1);
    std::string base = dest.substr(slash + 1);
    if (base.size() > kMaxBaseInTemp) base.resize(kMaxBaseInTemp);
    std::string name = dir + "." + base + ".part-XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // The owner first: a change of owner clears the set-id bits that the mode gives back. A
    // process that may not give files away (EPERM) keeps the group where it may, else its own.
    if (older && (older->st_uid != ::geteuid() || older->st_gid != ::getegid())) {
        bool kept = ::fchown(fd, older->st_uid, older->st_gid) == 0 ||
                    ::fchown(fd, static_cast<uid_t>(-1), older->st_gid) == 0;
        static_cast<void>(kept);
    }
    // mkostemp creates the file for its owner only; the output gets the bits its target has.
    ::fchmod(fd, mode);
    temp = name;
    return fd;
}

FILE* open_direct(const std::string& target, const char* mode) { return std::fopen(target.c_str(), mode); }

// Where a folder lets a file be written but not replaced (a bind-mounted file, a shared folder
// with the sticky bit, a file owned by another user), the complete output is copied over the
// older file in place, as an output was written before it was replaced whole. 0, else errno.
int copy_over(const std::string& temp, const std::string& dest)
{
    std::FILE* in = std::fopen(temp.c_str(), "rb");
    if (!in) return errno;
    std::FILE* out = std::fopen(dest.c_str(), "wb");
    if (!out) {
        int e = errno;
        std::fclose(in);
        return e;
    }
    std::vector<char> buf(1 << 16);
    int e = 0;
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), in)) > 0;)
        if (std::fwrite(buf.data(), 1, n, out) != n) {
            e = errno ? errno : EIO;
            break;
        }
    if (!e && std::ferror(in)) e = errno ? errno : EIO;
    std::fclose(in);
    if (std::fclose(out) != 0 && !e) e = errno ? errno : EIO;
    if (!e) ::unlink(temp.c_str());
    return e;
}

bool replace_refused(int e) { return e == EBUSY || e == EPERM || e == EACCES || e == EXDEV; }

}  // namespace

FILE* outfile_open(const std::string& target, const char* mode)
{
    if (target.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    std::string dest = target;
    struct stat st;
    bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        // A link to a regular file stays a link: the file it names is replaced. Any other link
        // (dangling, or to a device such as /dev/stdout) is written through, as it always was.
        char* real = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? ::realpath(target.c_str(), nullptr)
                                                                              : nullptr;
        if (!real) return open_direct(target, mode);
        dest = real;
        std::free(real);
    }
    mode_t perms = creation_mode();
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        if (!S_ISREG(st.st_mode)) return open_direct(target, mode);
        // A file the user may not write stays refused, as an open for writing refuses it.
        if (::access(dest.c_str(), W_OK) != 0) return nullptr;
        perms = st.st_mode & 07777;
    }
    dest = fs_absolute(dest);

    // A later output of the same name supersedes one that waits, finished, for its commit. One
    // still being written keeps its file: the one closed last takes the name.
    for (std::size_t i = g_pending.size(); i-- > 0;)
        if (g_pending[i].target == target && !g_pending[i].stream) remove_pending(i);

    // The file is made and published to the signal handler while the signals wait: a signal in
    // between would leave it behind.
    sigset_t before;
    sig_hold_exit_signals(&before);
    std::string temp;
    int fd = create_temp(dest, perms, exists ? &st : nullptr, temp);
    int slot = fd < 0 ? -1 : sig_add_cleanup_path(temp);
    int err = errno;
    sig_release_exit_signals(before);
    if (fd < 0) {
        errno = err;
        // A folder that takes no new file, with a file in it that may be written: the file is
        // written in place, under its own name.
        if (exists && (errno == EACCES || errno == EPERM)) return open_direct(target, mode);
        return nullptr;
    }
    FILE* f = slot < 0 ? nullptr : ::fdopen(fd, mode);
    if (!f) {
        err = slot < 0 ? EMFILE : errno;
        ::close(fd);
        ::unlink(temp.c_str());
        sig_drop_cleanup_path(slot);
        errno = err;
        return nullptr;
    }
    // A stream closed elsewhere without telling leaves its address to the next one.
    for (Pending& p : g_pending)
        if (p.stream == f) p.stream = nullptr;
    g_pending.push_back(Pending{target, dest, temp, f, slot, false});
    return f;
}

void outfile_finish(FILE*& stream)
{
    if (!stream) return;
    Pending* p = by_stream(stream);
    if (p) p->stream = nullptr;
    fclose_checked(stream);
    if (p) p->finished = true;
}

void outfile_close(FILE*& stream)
{
    if (!stream) return;
    Pending* p = by_stream(stream);
    if (!p) {
        fclose_checked(stream);
        return;
    }
    std::string target = p->target;
    outfile_finish(stream);
    if (!g_hold) outfile_commit({target});
}

void outfile_hold_begin() { g_hold = true; }
void outfile_hold_end() { g_hold = false; }

std::string outfile_pending_name(const std::string& target)
{
    for (auto p = g_pending.rbegin(); p != g_pending.rend(); ++p)
        if (p->target == target) return p->temp;
    return target;
}

void outfile_commit(const std::vector<std::string>& targets)
{
    sigset_t before;
    sig_hold_exit_signals(&before);
    int failed = 0;
    std::vector<std::string> renamed;
    for (std::size_t i = 0; i < g_pending.size();) {
        Pending& p = g_pending[i];
        bool wanted = false;
        for (const std::string& t : targets) wanted = wanted || t == p.target;
        if (!wanted || !p.finished || failed) {
            ++i;
            continue;
        }
        if (::rename(p.temp.c_str(), p.dest.c_str()) != 0) {
            int e = errno;
            if (!replace_refused(e) || ::access(p.dest.c_str(), F_OK) != 0 ||
                (e = copy_over(p.temp, p.dest)) != 0) {
                failed = e;
                ++i;
                continue;
            }
        }
        sig_drop_cleanup_path(p.slot);
        renamed.push_back(p.dest);
        g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
    sig_release_exit_signals(before);
    for (const std::string& f : renamed) fs_probe_forget(f);
    if (failed) {
        errno = failed;
        fatal_disk_full();
    }
}

void outfile_discard(const std::vector<std::string>& targets)
{
    for (std::size_t i = g_pending.size(); i-- > 0;)
        for (const std::string& t : targets)
            if (g_pending[i].target == t) {
                remove_pending(i);
                break;
            }
}

void outfile_abandon(FILE*& stream)
{
    if (!stream) return;
    FILE* f = stream;
    stream = nullptr;
    for (std::size_t i = 0; i < g_pending.size(); ++i)
        if (g_pending[i].stream == f) {
            remove_pending(i);
            break;
        }
    std::fclose(f);
}

void outfile_discard_all()
{
    // A stream still open belongs to a writer that a stop interrupted; it may use a buffer that is
    // gone, so it is not closed: removing its temporary name leaves the file without one.
    while (!g_pending.empty()) remove_pending(g_pending.size() - 1);
    g_hold = false;
}

std::size_t outfile_pending_count() { return g_pending.size(); }
