// Scans every file named in a list (one path a line) with the lexical scanner, the way plain
// sources are read (through a stream) or preprocessed text is read (from memory), and prints the
// bytes, tokens and lines read and the scanning speed. The mode "read" reads the files as the
// memory mode does and scans nothing: the part of the time that is no scanner's. As in the
// tools, one text buffer serves file after file: the memory mode reads each file into the same
// buffer, and a stream's context is closed with src_close, which keeps its text for the next
// file.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "input/scan.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scan_bench LIST [memory|read]\n");
        return 2;
    }
    const bool read_only = argc > 2 && std::strcmp(argv[2], "read") == 0;
    const bool memory = read_only || (argc > 2 && std::strcmp(argv[2], "memory") == 0);
    const char* mode = read_only ? "read" : memory ? "memory" : "stream";
    std::ifstream list(argv[1]);
    std::vector<std::string> files;
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) files.push_back(line);
    g_warn_mask = 0;  // the speed of reading, not of printing warnings
    opt_set(opt_cpp_comments);  // these trees use // comments (-//)
    std::freopen("/dev/null", "w", stdout);  // nor of the errors of odd files


    std::uint64_t stopped = 0, bytes = 0, tokens = 0, lines = 0, code_lines = 0, comment = 0;
    std::vector<char> iobuf(5000);
    decltype(FileContext::mem_buffer) text;  // the memory mode's buffer, kept from file to file
    auto start = std::chrono::steady_clock::now();
    for (const std::string& name : files) {
        FILE* f = std::fopen(name.c_str(), "rb");
        if (!f) continue;
        FileContext ctx;
        ctx_init(&ctx);
        if (memory) {
            std::fseek(f, 0, SEEK_END);
            long size = std::ftell(f);
            std::rewind(f);
            ctx.mem_buffer.swap(text);
            ctx.mem_buffer.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
            if (size > 0 && std::fread(ctx.mem_buffer.data(), 1, ctx.mem_buffer.size(), f) != ctx.mem_buffer.size())
                ctx.mem_buffer.clear();
            ctx.in_memory = 1;
            ctx.mem_end = ctx.mem_buffer.size();
            std::fclose(f);
            f = nullptr;
        } else {
            std::setvbuf(f, iobuf.data(), _IOFBF, iobuf.size());  // the shared 5000-byte buffer
            ctx.stream = f;
            ctx.size = file_size_of_stream(f);
        }
        if (read_only) {  // the text read, nothing scanned
            bytes += ctx.mem_end;
            ctx.mem_buffer.swap(text);
            ctx.in_memory = 0;
            src_close(&ctx);
            continue;
        }
        g_cur_file = &ctx;
        try {
            // As the token streams do: a newline ends a directive, #error and #warning lines
            // are skipped raw.
            bool after_hash = false;
            int r;
            while ((r = scan_token()) == 1) {
                ++tokens;
                if (g_token[0] == '\n') ctx.in_directive = 0;
                if (after_hash && (g_token == "error" || g_token == "warning") &&
                    scan_rest_of_line() == '\n')
                    ctx.in_directive = 0;
                after_hash = g_token.size() == 1 && g_token[0] == '#';
            }
            if (g_token_class == TC_ILLEGAL) ++stopped;
        } catch (const FileStop&) {
            ++stopped;
        }
        bytes += memory ? ctx.mem_end : ctx.size;
        lines += ctx.line;
        code_lines += ctx.code_lines;
        comment += ctx.comment_bytes;
        g_cur_file = nullptr;
        if (memory) {
            ctx.mem_buffer.swap(text);
            ctx.in_memory = 0;
        }
        src_close(&ctx);
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "scanner (%s): %zu files, %llu bytes, %llu tokens, %llu lines, %llu code lines, "
                "%llu comment bytes\n",
                mode, files.size(), static_cast<unsigned long long>(bytes),
                static_cast<unsigned long long>(tokens), static_cast<unsigned long long>(lines),
                static_cast<unsigned long long>(code_lines), static_cast<unsigned long long>(comment));
    std::fprintf(stderr, "scanner (%s): %.3f s, %.1f MB/s, %llu files stopped early\n",
                mode, secs, secs > 0 ? bytes / secs / 1e6 : 0.0,
                static_cast<unsigned long long>(stopped));
    return 0;
}
