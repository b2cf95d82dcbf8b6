// The macro table of the GNU-derived preprocessor (1403 chains, newest first), its hash
// function, the growth of output buffers and the macro dump of -dM and -dD.
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/probe_table.h"
#include "input/gnucpp/gcpp_internal.h"

std::uint32_t gcpp_hashf(const GcppUchar* name, int len, int hashsize)
{
    std::uint32_t r = 0;
    while (len-- > 0) r = (r << 2) + *name++;
    return (r & 0x7fffffffu) % static_cast<std::uint32_t>(hashsize);
}

namespace {

// Index beside the chains: (chain, name) -> the chain's first node of that name, so a look-up
// does not walk a long chain. The chains stay as they are for every walk and dump. Open
// addressing over (hash, node) slots: the node holds its chain and name, so a slot needs no key.
class MacroIndex {
public:
    GcppHashNode* find(int bucket, std::string_view name) const
    {
        const std::uint32_t h = hash(bucket, name);
        if (!may_hold(h)) return nullptr;
        return table_.find(h, [&](const GcppHashNode* n) { return matches(n, bucket, name); });
    }
    // Makes NODE the entry of its own chain and name.
    void set(GcppHashNode* node)
    {
        int bucket = bucket_of(node);
        std::string_view name = name_of(node);
        const std::uint32_t h = hash(bucket, name);
        seen_[(h >> 16) / 64] |= std::uint64_t(1) << ((h >> 16) % 64);
        table_.slot(h, [&](const GcppHashNode* n) { return matches(n, bucket, name); }) = node;
    }
    // Removes the entry of NODE's chain and name when it is NODE itself; true then.
    bool erase_if(const GcppHashNode* node)
    {
        return table_.erase(hash(bucket_of(node), name_of(node)), [node](const GcppHashNode* n) { return n == node; });
    }
    // Empties the index and keeps its room: every run defines about as many macros as the last.
    void clear()
    {
        table_.reset();
        seen_.fill(0);
    }

private:
    // One bit per value of the hash's upper half, set for every name ever entered in the run
    // (a removed name leaves its bit): most names of a text are no macro, and this answers them
    // from 8 KB instead of the table.
    bool may_hold(std::uint32_t h) const { return (seen_[(h >> 16) / 64] >> ((h >> 16) % 64)) & 1; }
    std::array<std::uint64_t, 1024> seen_{};
    static int bucket_of(const GcppHashNode* hp) { return static_cast<int>(hp->bucket_hdr - g_gcpp_hashtab); }
    static std::string_view name_of(const GcppHashNode* hp)
    {
        return std::string_view(reinterpret_cast<const char*>(hp->name), static_cast<std::size_t>(hp->length));
    }
    static bool matches(const GcppHashNode* hp, int bucket, std::string_view name)
    {
        return bucket_of(hp) == bucket && name_of(hp) == name;
    }
    // Every identifier of the text is looked up, and its chain number already depends on all of
    // its characters: the chain, the length and the first and last eight bytes are mixed.
    static std::uint32_t hash(int bucket, std::string_view name)
    {
        const std::size_t n = name.size();
        std::uint64_t head = 0, tail = 0;
        if (n >= 8) {
            std::memcpy(&head, name.data(), 8);
            std::memcpy(&tail, name.data() + n - 8, 8);
        } else {
            std::memcpy(&head, name.data(), n);
        }
        std::uint64_t h = (static_cast<std::uint64_t>(bucket) << 32 | n) * 0x9E3779B97F4A7C15ull;
        h ^= head * 0xff51afd7ed558ccdull;
        h = (h << 29 | h >> 35) ^ tail * 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<std::uint32_t>(h);
    }
    ProbeTable<GcppHashNode*> table_{4096, 50};  // look-ups of names that are no macro stop soon
};
MacroIndex g_index;

}  // namespace

void gcpp_clear_macro_index() { g_index.clear(); }

static int identifier_length(const GcppUchar* name)
{
    int n = 0;
    while (g_gcpp_is_idchar[name[n]]) ++n;
    return n;
}

GcppHashNode* gcpp_install(const GcppUchar* name, int len, int type, GcppHashValue value,
                           int hash)
{
    if (len < 0) len = identifier_length(name);
    if (hash < 0) hash = static_cast<int>(gcpp_hashf(name, len, GCPP_HASHSIZE));
    auto* hp = static_cast<GcppHashNode*>(
        xmem_malloc(sizeof(GcppHashNode) + static_cast<std::size_t>(len) + 1));
    hp->bucket_hdr = &g_gcpp_hashtab[hash];
    hp->next = g_gcpp_hashtab[hash];
    g_gcpp_hashtab[hash] = hp;
    hp->prev = nullptr;
    if (hp->next) hp->next->prev = hp;
    hp->type = type;
    hp->length = len;
    hp->value = value;
    hp->name = reinterpret_cast<GcppUchar*>(hp + 1);
    std::memcpy(hp->name, name, static_cast<std::size_t>(len));
    hp->name[len] = 0;
    // The newest node of a name is its entry: an older node of that name may be freed first.
    g_index.set(hp);
    return hp;
}

GcppHashNode* gcpp_lookup(const GcppUchar* name, int len, int hash)
{
    if (len < 0) len = identifier_length(name);
    if (hash < 0) hash = static_cast<int>(gcpp_hashf(name, len, GCPP_HASHSIZE));
    return g_index.find(hash, std::string_view(reinterpret_cast<const char*>(name), static_cast<std::size_t>(len)));
}

// The definition stays allocated until the run's clean-up: an expansion in progress may still
// read it.
void gcpp_delete_macro(GcppHashNode* hp)
{
    if (g_index.erase_if(hp)) {
        for (GcppHashNode* older = hp->next; older; older = older->next) {
            if (older->length == hp->length &&
                std::memcmp(older->name, hp->name, static_cast<std::size_t>(hp->length)) == 0) {
                g_index.set(older);
                break;
            }
        }
    }
    if (hp->prev) hp->prev->next = hp->next;
    if (hp->next) hp->next->prev = hp->prev;
    if (hp == *hp->bucket_hdr) *hp->bucket_hdr = hp->next;
    xmem_free(hp);
}

void gcpp_grow_outbuf(GcppFileBuffer* obuf, int needed)
{
    std::int64_t used = obuf->bufp - obuf->buf;
    if (obuf->length - used > needed) return;
    std::int64_t size = static_cast<std::int64_t>(obuf->length) * 2;
    std::int64_t minsize = (3 * static_cast<std::int64_t>(needed)) / 2 + used;
    if (minsize > size) size = minsize;
    // The buffer's length is a 32-bit field: a text that would outgrow it is refused.
    if (size > INT32_MAX) gcpp_memory_full();
    auto* p = static_cast<GcppUchar*>(xmem_realloc(obuf->buf, static_cast<std::size_t>(size)));
    if (!p) {
        obuf->buf = obuf->bufp = nullptr;
        obuf->length = 0;
        gcpp_memory_full();
    }
    obuf->length = static_cast<std::int32_t>(size);
    obuf->bufp = p + used;
    obuf->buf = p;
}

// ---- macro dump ----

// The end of the string or character literal that starts at p, not beyond limit.
static const GcppUchar* skip_literal(const GcppUchar* p, const GcppUchar* limit)
{
    GcppUchar quote = *p++;
    while (p < limit) {
        GcppUchar c = *p++;
        if (c == '\\' && p < limit) ++p;
        else if (c == quote) break;
    }
    return p;
}

static void gcpp_dump_defn_1(const GcppUchar* base, int start, int length, FILE* of)
{
    const GcppUchar* p = base + start;
    const GcppUchar* limit = p + length;
    if (g_gcpp_opt.traditional) {
        std::fwrite(p, 1, static_cast<std::size_t>(length), of);
        return;
    }
    while (p < limit) {
        if (*p == '"' || *p == '\'') {
            const GcppUchar* p1 = skip_literal(p, limit);
            std::fwrite(p, 1, static_cast<std::size_t>(p1 - p), of);
            p = p1;
        } else {
            if (*p != '\n') std::fputc(*p, of);
            ++p;
        }
    }
}

static void gcpp_dump_arg_n(const GcppDefinition* defn, int argnum, FILE* of)
{
    const GcppUchar* p = defn->argnames;
    if (!p) return;
    for (int i = 0; i < argnum; ++i) {
        const GcppUchar* comma = reinterpret_cast<const GcppUchar*>(
            std::strchr(reinterpret_cast<const char*>(p), ','));
        if (!comma) return;
        p = comma + 1;
        while (*p == ' ') ++p;
    }
    while (*p && *p != ',') std::fputc(*p++, of);
}

static const char* sharp_spelling(int code, bool after)
{
    switch (code) {
    case GCPP_SHARP_TOKEN: return "##";
    case GCPP_WHITE_SHARP_TOKEN: return after ? " ##" : "## ";
    case GCPP_PERCENT_COLON_TOKEN: return "%:%:";
    case GCPP_WHITE_PERCENT_COLON_TOKEN: return after ? " %:%:" : "%:%: ";
    default: return "";
    }
}

void gcpp_dump_single_macro(GcppHashNode* hp, FILE* of)
{
    const GcppDefinition* defn = hp->value.defn;
    std::fprintf(of, "#define %s", reinterpret_cast<const char*>(hp->name));
    if (defn->nargs >= 0) {
        std::fputc('(', of);
        for (int i = 0; i < defn->nargs; ++i) {
            gcpp_dump_arg_n(defn, i, of);
            if (i + 1 < defn->nargs) std::fputs(", ", of);
        }
        std::fputc(')', of);
    }
    std::fputc(' ', of);
    int offset = 0;
    bool concat = false;
    for (const GcppReflist* ap = defn->pattern; ap; ap = ap->next) {
        gcpp_dump_defn_1(defn->expansion, offset, ap->nchars, of);
        offset += ap->nchars;
        if (!g_gcpp_opt.traditional) {
            if (ap->nchars != 0) concat = false;
            switch (ap->stringify) {
            case GCPP_SHARP_TOKEN: std::fputs("#", of); break;
            case GCPP_WHITE_SHARP_TOKEN: std::fputs("# ", of); break;
            case GCPP_PERCENT_COLON_TOKEN: std::fputs("%:", of); break;
            case GCPP_WHITE_PERCENT_COLON_TOKEN: std::fputs("%: ", of); break;
            default: break;
            }
            if (ap->raw_before) {
                if (!concat) std::fputs(sharp_spelling(ap->raw_before, false), of);
                else if (ap->raw_before == GCPP_WHITE_SHARP_TOKEN ||
                         ap->raw_before == GCPP_WHITE_PERCENT_COLON_TOKEN)
                    std::fputc(' ', of);
            }
            concat = false;
        }
        gcpp_dump_arg_n(defn, ap->argno, of);
        if (!g_gcpp_opt.traditional && ap->raw_after) {
            std::fputs(sharp_spelling(ap->raw_after, true), of);
            concat = true;
        }
    }
    gcpp_dump_defn_1(defn->expansion, offset, defn->length - offset, of);
    std::fputc('\n', of);
}

void gcpp_dump_all_macros()
{
    for (int bucket = 0; bucket < GCPP_HASHSIZE; ++bucket)
        for (GcppHashNode* hp = g_gcpp_hashtab[bucket]; hp; hp = hp->next)
            if (hp->type == GCPP_T_MACRO) gcpp_dump_single_macro(hp, g_gcpp_out_file);
}
