// Prints every token the lexical scanner reads from each file, with its class, word offset, the
// context's counters and the messages in between, so that two builds of the scanner can be
// compared line by line (bench/scan/compare.sh); -digest prints one hash per file and mode.
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "input/scan.h"

namespace {

enum class Mode { memory, stream, pipe };

struct Settings {
    bool memory = false, stream = false, pipe = false;
    bool digest = false;
    bool probes = true;
    bool lenient = false;
    std::uint64_t seed = 0x5ca1ab1e;
};

// A hash of the dump fed a piece at a time, eight bytes a step; the pieces' bounds do not
// change it.
struct DumpHash {
    std::uint64_t h = 0x243f6a8885a308d3ull, length = 0;
    unsigned char tail[8] = {};
    std::size_t tail_size = 0;

    void word(std::uint64_t w)
    {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    void add(const char* p, std::size_t n)
    {
        length += n;
        while (tail_size && n) {
            tail[tail_size++] = static_cast<unsigned char>(*p++);
            --n;
            if (tail_size == 8) {
                word(load(tail));
                tail_size = 0;
            }
        }
        for (; n >= 8; p += 8, n -= 8) word(load(p));
        for (; n; --n) tail[tail_size++] = static_cast<unsigned char>(*p++);
    }
    std::uint64_t result()
    {
        std::uint64_t w = 0;
        std::memcpy(&w, tail, tail_size);
        word(w);
        word(length);
        return h;
    }
    static std::uint64_t load(const void* p)
    {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
};

// Where a file's dump goes: stdout, or a memory stream that is hashed a piece at a time.
// The scanner's messages are routed there too, through the log channel, so they stay in order.
FILE* g_sink = nullptr;
bool g_hashing = false;
char* g_mem = nullptr;
std::size_t g_mem_size = 0;
DumpHash g_hash;
std::size_t g_pending = 0;  // bytes put since the last hash (the messages' few aside)

void hash_pending()
{
    std::fflush(g_sink);
    g_hash.add(g_mem, g_mem_size);
    g_pending = 0;
    std::rewind(g_sink);  // the stream's buffer is written over: it stays small
}

void put(std::string_view s)
{
    std::fwrite(s.data(), 1, s.size(), g_sink);
    g_pending += s.size();
    if (!g_hashing)
        std::fflush(g_sink);  // a build that crashes still shows its last line
    else if (g_pending > (1 << 16))
        hash_pending();
}

void add_int(std::string& out, std::int64_t v)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

// Bytes outside 0x21..0x7e as \xHH; the length in front keeps the text unambiguous.
void add_text(std::string& out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    add_int(out, static_cast<std::int64_t>(s.size()));
    out += ':';
    std::size_t run = 0;  // start of the printable run not yet appended
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x21 && c <= 0x7e) continue;
        out.append(s.data() + run, i - run);
        const char esc[4] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
        out.append(esc, 4);
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
}

void add_char(std::string& out, int c)
{
    if (c < 0 || c > 0xFF) {  // no character: shown as a number
        out += '#';
        add_int(out, c);
        return;
    }
    const char b = static_cast<char>(c);
    add_text(out, std::string_view(&b, 1));
}

void add_counters(std::string& out, const FileContext& ctx)
{
    const std::pair<const char*, std::int64_t> fields[] = {
        {" L", ctx.line},         {" P", ctx.phys_lines},    {" C", ctx.code_lines},
        {" B", ctx.comment_bytes}, {" c", ctx.code_on_line}, {" t", ctx.token_on_line},
        {" d", ctx.in_directive},
    };
    for (const auto& [name, value] : fields) {
        out += name;
        add_int(out, value);
    }
    if (ctx.has_pushback) {
        out += " p";
        add_char(out, static_cast<unsigned char>(ctx.pushback));
    } else {
        out += " p-";
    }
    out += '\n';
}

// The line being built; it keeps its room from line to line.
std::string g_line;

// One token line: the reader's result, the class, the text and the word offset.
void print_token(const char* what, int result, const FileContext& ctx)
{
    std::string& line = g_line;
    line.assign(what);
    line += ' ';
    add_int(line, result);
    line += ' ';
    add_int(line, g_token_class);
    line += ' ';
    std::string_view tok = g_token;
    add_text(line, tok);
    line += " @";
    add_int(line, g_ident_offset);
    add_counters(line, ctx);
    put(line);
}

void print_char(const char* what, int c, const FileContext& ctx)
{
    std::string& line = g_line;
    line.assign(what);
    line += ' ';
    add_char(line, c);
    add_counters(line, ctx);
    put(line);
}

bool is_text(std::string_view tok, std::string_view word) { return tok == word; }

std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The token loop of the token streams, with the readers a parser calls between tokens on a
// subset of the tokens picked by a hash of their index (the same subset in both builds).
// Returns the number of tokens read.
std::uint64_t scan_file(FileContext& ctx, Mode mode, const Settings& set)
{
    std::uint64_t index = 0;
    bool after_hash = false;
    int r;
    while ((r = scan_token()) == 1) {
        ++index;
        std::string_view tok = g_token;
        print_token("T", r, ctx);
        if (is_text(tok, "\n")) ctx.in_directive = 0;
        if (after_hash && (is_text(tok, "error") || is_text(tok, "warning"))) {
            const int c = scan_rest_of_line();
            print_char("R", c, ctx);
            if (c == '\n') ctx.in_directive = 0;
            after_hash = false;
            continue;
        }
        const std::uint64_t h = set.probes ? mix(index ^ set.seed) : ~0ull;
        if (after_hash && is_text(tok, "include") && h % 4 != 3) {
            std::string name;
            std::uint8_t quoted = 9;
            const int ir = scan_include_name(name, &quoted);
            std::string& line = g_line;
            line.assign("I ");
            add_int(line, ir);
            line += " q";
            add_int(line, quoted);
            line += ' ';
            add_text(line, name);
            line += '\n';
            put(line);
            print_token("IT", ir, ctx);
            if (ir == -1) break;
            tok = g_token;
            if (is_text(tok, "\n")) ctx.in_directive = 0;
            after_hash = false;
            continue;
        }
        after_hash = tok.size() == 1 && tok[0] == '#';
        if (!set.probes) continue;
        switch ((h >> 8) % 24) {
        case 0: {  // peek at the next character
            const int c = scan_getc();
            print_char("g", c, ctx);
            scan_ungetc(c);
            print_char("u", c, ctx);
            break;
        }
        case 1: {  // peek at the next non-blank
            const int c = scan_getc_nonblank();
            print_char("n", c, ctx);
            scan_ungetc(c);
            print_char("u", c, ctx);
            break;
        }
        case 2: {  // take one character, as a parser reading past a token does
            const int c = scan_getc();
            print_char("G", c, ctx);
            if (c == '\n') ctx.in_directive = 0;
            if (c == '"' || c == '\'') {  // a literal cut open would stop the rest of the file
                scan_ungetc(c);
                print_char("u", c, ctx);
            }
            break;
        }
        case 3:  // give the token's last character back, when the pushback is free
            if (!tok.empty() && !ctx.has_pushback && !(g_token_class & (TC_STRING | TC_CHAR))) {
                const int c = static_cast<unsigned char>(tok.back());
                scan_ungetc(c);
                print_char("U", c, ctx);
            }
            break;
        case 4:
            if (mode == Mode::memory) {
                scan_pass_blank_lines();
                print_char("b", 0, ctx);
            }
            break;
        default:
            break;
        }
    }
    print_token("E", r, ctx);
    return index;
}

bool read_all(const std::string& name, std::string& bytes)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the bytes from DONE on into the pipe's write end and closes it; a reader that stops
// early closes its end, and the write then fails (SIGPIPE is ignored).
void feed(int fd, const std::string* bytes, std::size_t done)
{
    while (done < bytes->size()) {
        const ssize_t n = ::write(fd, bytes->data() + done, bytes->size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// What fits into the pipe goes in at once; a writer thread feeds the rest while the scanner reads.
std::thread start_feeding(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::fcntl(fd, F_SETFL, flags);
    }
    if (done == bytes.size()) {
        ::close(fd);
        return {};
    }
    return std::thread(feed, fd, &bytes, done);
}

const char* mode_name(Mode m)
{
    return m == Mode::memory ? "memory" : m == Mode::stream ? "stream" : "pipe";
}

void run(const std::string& name, Mode mode, const Settings& set, FILE* out)
{
    if (set.digest) {
        g_sink = open_memstream(&g_mem, &g_mem_size);
        g_hashing = true;
        g_hash = DumpHash();
        if (!g_sink) {
            std::perror("open_memstream");
            std::exit(2);
        }
    } else {
        g_sink = out;
        std::fprintf(g_sink, "# file %s mode %s\n", name.c_str(), mode_name(mode));
    }
    g_log_fp = g_sink;
    g_log_echo = 0;

    std::string bytes;
    FileContext ctx;
    ctx_init(&ctx);
    FILE* f = nullptr;
    std::thread writer;
    std::vector<char> iobuf(5000);  // the size of the programs' source buffer
    bool opened = read_all(name, bytes);
    if (opened && mode == Mode::memory) {
        ctx.mem_buffer.assign(bytes.begin(), bytes.end());
        ctx.in_memory = 1;
        ctx.mem_end = ctx.mem_buffer.size();
    } else if (opened && mode == Mode::stream) {
        f = std::fopen(name.c_str(), "rb");
        opened = f != nullptr;
    } else if (opened) {
        int fds[2];
        opened = ::pipe(fds) == 0;
        if (opened) {
            f = ::fdopen(fds[0], "rb");
            writer = start_feeding(fds[1], bytes);
            opened = f != nullptr;
        }
    }
    std::uint64_t tokens = 0;
    if (!opened) {
        put("! cannot open\n");
    } else {
        if (f) {
            std::setvbuf(f, iobuf.data(), _IOFBF, iobuf.size());
            ctx.stream = f;
            ctx.size = file_size_of_stream(f);
        }
        scan_reset();
        g_literal_lenient = set.lenient ? 1 : 0;
        g_cur_file = &ctx;
        try {
            tokens = scan_file(ctx, mode, set);
        } catch (const FileStop&) {
            g_line.assign("S FileStop");
            add_counters(g_line, ctx);
            put(g_line);
        }
        g_cur_file = nullptr;
    }
    if (f) std::fclose(f);
    if (writer.joinable()) writer.join();
    g_log_fp = nullptr;

    if (set.digest) {
        hash_pending();
        std::fclose(g_sink);
        std::free(g_mem);
        g_mem = nullptr;
        g_hashing = false;
        std::fprintf(out, "%s\t%s\t%llu\t%llu\t%016llx\n", name.c_str(), mode_name(mode),
                     static_cast<unsigned long long>(tokens), static_cast<unsigned long long>(g_hash.length),
                     static_cast<unsigned long long>(g_hash.result()));
        std::fflush(out);  // whole lines: parallel runs share one output
    } else {
        std::fprintf(g_sink, "# end %s mode %s tokens %llu\n", name.c_str(), mode_name(mode),
                     static_cast<unsigned long long>(tokens));
    }
    g_sink = nullptr;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: scan_dump [-C++] [-//] [-tabwarn] [-charwarn] [-CPPWARN] [-NOREPLACE] [-ignoflow]\n"
                 "                 [-J CHARS] [-lenient] [-modes memory,stream,pipe] [-digest] [-noprobe]\n"
                 "                 [-seed N] [-list FILE] FILE...\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    Settings set;
    std::vector<std::string> files;
    std::string modes = "memory,stream,pipe";
    g_option_flags_a = g_option_flags_b = g_option_flags_c = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage();
            return argv[++i];
        };
        if (a == "-C++") opt_set(opt_cplusplus);
        else if (a == "-//") opt_set(opt_cpp_comments);
        else if (a == "-tabwarn") opt_set(opt_tab_warn);
        else if (a == "-charwarn") opt_set(opt_char_warn);
        else if (a == "-CPPWARN") opt_set(opt_cpp_warn);
        else if (a == "-NOREPLACE") opt_set(opt_no_replace);
        else if (a == "-ignoflow") opt_set(opt_ignore_overflow);
        else if (a == "-J") {
            g_ident_charset = value();
            opt_set(opt_ident_charset);
        } else if (a == "-lenient") set.lenient = true;
        else if (a == "-modes") modes = value();
        else if (a == "-digest") set.digest = true;
        else if (a == "-noprobe") set.probes = false;
        else if (a == "-seed") set.seed = std::strtoull(value().c_str(), nullptr, 0);
        else if (a == "-list") {
            std::ifstream list(value());
            if (!list) usage();
            for (std::string line; std::getline(list, line);)
                if (!line.empty()) files.push_back(line);
        } else if (!a.empty() && a[0] == '-') usage();
        else files.push_back(a);
    }
    for (std::size_t p = 0; p <= modes.size();) {
        std::size_t q = modes.find(',', p);
        if (q == std::string::npos) q = modes.size();
        const std::string m = modes.substr(p, q - p);
        if (m == "memory") set.memory = true;
        else if (m == "stream") set.stream = true;
        else if (m == "pipe") set.pipe = true;
        else usage();
        p = q + 1;
    }
    g_warn_mask = 0xFFFFFFFFu;
    g_cur_file_name.clear();  // messages name the line only, the same in both builds

    static std::vector<char> outbuf(1 << 16);  // outlives the flush at exit
    std::setvbuf(stdout, outbuf.data(), _IOFBF, outbuf.size());
    for (const std::string& name : files) {
        if (set.memory) run(name, Mode::memory, set, stdout);
        if (set.stream) run(name, Mode::stream, set, stdout);
        if (set.pipe) run(name, Mode::pipe, set, stdout);
    }
    std::fflush(stdout);
    return std::ferror(stdout) ? 1 : 0;
}
