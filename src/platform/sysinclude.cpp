// The system C compiler's standard include folders, found on disk: the target is the entry of
// /usr/lib/gcc that also has a folder under /usr/include (the Debian multiarch layout).
#include "platform/sysinclude.h"

#include <dirent.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>

#include "platform/fs.h"

namespace {

std::vector<std::string> subfolders(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != ".." && fs_is_dir(dir + "/" + name)) names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// True when version A is below B, compared part by part between the dots, numbers as numbers
// ("9" < "12" < "12.1").
bool version_less(const std::string& a, const std::string& b)
{
    auto part = [](const std::string& v, std::size_t& pos) {
        std::size_t end = v.find('.', pos);
        std::string p = v.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? v.size() + 1 : end + 1;
        return p;
    };
    auto numeric = [](const std::string& p) {
        return !p.empty() && std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    std::size_t i = 0, j = 0;
    while (i <= a.size() && j <= b.size()) {
        std::string x = part(a, i), y = part(b, j);
        if (numeric(x) && numeric(y) && x.size() != y.size()) return x.size() < y.size();
        if (x != y) return x < y;
    }
    return i > a.size() && j <= b.size();
}

// The compiler's target: a folder of /usr/lib/gcc that /usr/include has too; of several, the one
// that starts with this machine's name.
std::string find_target(const std::string& root)
{
    std::string target;
    utsname u{};
    const std::string machine = uname(&u) == 0 ? u.machine : "";
    for (const std::string& name : subfolders(root + "/usr/lib/gcc")) {
        if (!fs_is_dir(root + "/usr/include/" + name)) continue;
        if (target.empty() || (!machine.empty() && name.rfind(machine, 0) == 0)) target = name;
    }
    return target;
}

}  // namespace

std::vector<std::string> sys_include_dirs(const std::string& root)
{
    std::vector<std::string> dirs;
    const std::string target = find_target(root);
    if (!target.empty()) {
        const std::string base = root + "/usr/lib/gcc/" + target;
        std::string best;
        for (const std::string& v : subfolders(base))
            if (fs_is_dir(base + "/" + v + "/include") && (best.empty() || version_less(best, v))) best = v;
        if (!best.empty()) dirs.push_back(base + "/" + best + "/include");
    }
    for (const std::string& d : {std::string("/usr/local/include"),
                                 target.empty() ? std::string() : "/usr/include/" + target,
                                 std::string("/usr/include")})
        if (!d.empty() && fs_is_dir(root + d)) dirs.push_back(root + d);
    return dirs;
}
