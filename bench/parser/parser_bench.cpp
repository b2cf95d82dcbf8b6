// VEK's declaration parser over a large real tree: every file of the list is scanned without
// preprocessing, and the time of each quarter of the list is printed with its bytes, so that the
// rate can be seen to stay flat as the type table grows (the parse must scale linearly).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/hooks.h"
#include "common/optbits.h"
#include "common/state.h"
#include "report/entity.h"
#include "vek/vek_state.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: parser_bench FILE-LIST [c++]\n");
        return 2;
    }
    vek_init_state();
    if (argc > 2) opt_set(opt_cplusplus);
    std::vector<std::string> files;
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) files.push_back(line);
    std::freopen("/dev/null", "w", stderr);
    using clock = std::chrono::steady_clock;
    std::size_t quarter = (files.size() + 3) / 4;
    double total = 0;
    std::uint64_t total_bytes = 0;
    for (std::size_t q = 0; q < 4; ++q) {
        std::uint64_t bytes = 0;
        auto t0 = clock::now();
        for (std::size_t i = q * quarter; i < files.size() && i < (q + 1) * quarter; ++i) {
            scan_file(files[i]);
            FileRecord* r = filereg_lookup(files[i]);
            bytes += r->SIZE;
        }
        double s = std::chrono::duration<double>(clock::now() - t0).count();
        total += s;
        total_bytes += bytes;
        std::printf("quarter %zu: %8.2f s  %7.1f MB  %6.1f MB/s  (%u entries so far)\n", q + 1, s,
                    bytes / 1e6, s > 0 ? bytes / s / 1e6 : 0.0, g_entity_count);
    }
    std::printf("all:       %8.2f s  %7.1f MB  %6.1f MB/s\n", total, total_bytes / 1e6,
                total > 0 ? total_bytes / total / 1e6 : 0.0);
    return 0;
}
