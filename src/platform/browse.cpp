// The browse-information calls over the installed provider; the built-in provider opens nothing,
// since browse files cannot be read on Linux.
#include "platform/browse.h"
#include "platform/browse_internal.h"

#include <cstring>

namespace {

// Forwards each browse call to the one installed provider and turns its C++ results into plain
// pointers and counts. Until another provider is set, the built-in one answers: it refuses every
// query and hands a decorated name back unchanged. Lists are filled into a local vector and copied
// by hand_out into a heap array, which the caller owns and gives back through BSCDisposeArray.
// Texts stay in file-level strings instead, so a returned pointer holds only until the next call
// of the same kind, whatever the handle. That shared state has no locking.
class NoBrowseLibrary : public BrowseProvider {
public:
    bool open(const std::string&, BscHandle*) override { return false; }
    void close(BscHandle) override {}
    bool modules(BscHandle, std::vector<std::uint16_t>&) override { return false; }
    bool module_name(BscHandle, std::uint16_t, std::string&) override { return false; }
    bool overloads(BscHandle, const std::string&, std::uint32_t, std::vector<std::uint32_t>&) override
    {
        return false;
    }
    bool instance_info(BscHandle, std::uint32_t, std::string&, std::uint32_t&, std::uint32_t&) override
    {
        return false;
    }
    std::string format_name(BscHandle, const std::string& decorated) override { return decorated; }
    bool definitions(BscHandle, std::uint32_t, std::vector<std::uint32_t>&) override { return false; }
    bool definition_info(BscHandle, std::uint32_t, std::string&, std::uint32_t&) override { return false; }
    bool used_by(BscHandle, std::uint32_t, std::uint32_t, std::vector<std::uint32_t>&) override { return false; }
    bool uses(BscHandle, std::uint32_t, std::uint32_t, std::vector<std::uint32_t>&) override { return false; }
    bool bases(BscHandle, std::uint32_t, std::vector<std::uint32_t>&) override { return false; }
    bool references(BscHandle, std::uint32_t, std::vector<std::uint32_t>&) override { return false; }
    bool reference_info(BscHandle, std::uint32_t, std::string&, std::uint32_t&) override { return false; }
};

NoBrowseLibrary g_none;
// Never null: it starts at the built-in provider and bsc_set_provider maps null back to it, so the
// calls below use it without a test.
BrowseProvider* g_provider = &g_none;

// The texts the calls hand out, one per kind of call.
std::string g_module_text, g_inst_text, g_format_text, g_def_text, g_ref_text;

// Copies a provider's list into an array for the caller. The count is in elements, not bytes:
// three 16-bit items take 6 bytes and give a count of 3. Both outputs are cleared first, so a
// failed query leaves null and 0.
template <class T>
bool hand_out(bool ok, const std::vector<T>& items, T** array, std::uint32_t* count)
{
    *array = nullptr;
    *count = 0;
    if (!ok) return false;
    // An empty list is still a success, with a null array and a count of 0; only the return value
    // tells it from a failure.
    if (!items.empty()) {
        // Raw bytes, so that one dispose call frees arrays of either element width.
        unsigned char* bytes = new unsigned char[items.size() * sizeof(T)];
        std::memcpy(bytes, items.data(), items.size() * sizeof(T));
        *array = reinterpret_cast<T*>(bytes);
    }
    *count = static_cast<std::uint32_t>(items.size());
    return true;
}

}  // namespace

// The provider is not owned or copied, so it must outlive its use here. Open handles are not
// closed by the switch, and later calls pass them to the new provider; close them first.
void bsc_set_provider(BrowseProvider* provider) { g_provider = provider ? provider : &g_none; }

// The handle is nulled before the provider is asked, so it stays null when a provider refuses
// without touching it. A null name is passed on as an empty string.
bool BSCOpen(const char* name, BscHandle* handle)
{
    *handle = nullptr;
    return g_provider->open(name ? name : "", handle);
}

// The provider's close reports nothing, so the result is true in every case.
bool BSCClose(BscHandle handle)
{
    g_provider->close(handle);
    return true;
}

bool BSCGetAllModulesArray(BscHandle h, std::uint16_t** array, std::uint32_t* count)
{
    std::vector<std::uint16_t> items;
    // The vector goes to hand_out by reference, so its contents are read only after the provider
    // has filled it, in whatever order the arguments are evaluated. The other array calls rely on
    // this too.
    return hand_out(g_provider->modules(h, items), items, array, count);
}

bool BSCImodInfo(BscHandle h, std::uint16_t module, const char** name)
{
    // On failure *name is left untouched, but the text behind an earlier result may already have
    // been changed by the provider.
    if (!g_provider->module_name(h, module, g_module_text)) return false;
    *name = g_module_text.c_str();
    return true;
}

bool BSCGetOverloadArray(BscHandle h, const char* pattern, std::uint32_t mask, std::uint32_t** array,
                         std::uint32_t* count)
{
    std::vector<std::uint32_t> items;
    return hand_out(g_provider->overloads(h, pattern ? pattern : "", mask, items), items, array, count);
}

// Each output may be null when the caller does not want it. The numbers go through locals, so on
// failure none of the caller's variables is written.
bool BSCIinstInfo(BscHandle h, std::uint32_t inst, const char** name, std::uint32_t* type, std::uint32_t* attr)
{
    std::uint32_t t = 0, a = 0;
    if (!g_provider->instance_info(h, inst, g_inst_text, t, a)) return false;
    if (name) *name = g_inst_text.c_str();
    if (type) *type = t;
    if (attr) *attr = a;
    return true;
}

const char* BSCFormatDname(BscHandle h, const char* decorated)
{
    // The argument is copied into a temporary string before g_format_text is replaced, so a
    // pointer returned by an earlier call may be passed in again.
    g_format_text = g_provider->format_name(h, decorated ? decorated : "");
    return g_format_text.c_str();
}

bool BSCGetDefArray(BscHandle h, std::uint32_t inst, std::uint32_t** array, std::uint32_t* count)
{
    std::vector<std::uint32_t> items;
    return hand_out(g_provider->definitions(h, inst, items), items, array, count);
}

// Here module and line must both be valid pointers, unlike the outputs of BSCIinstInfo. They are
// written only on success.
bool BSCIdefInfo(BscHandle h, std::uint32_t def, const char** module, std::uint32_t* line)
{
    std::uint32_t l = 0;
    if (!g_provider->definition_info(h, def, g_def_text, l)) return false;
    *module = g_def_text.c_str();
    *line = l;
    return true;
}

bool BSCGetUsedByArray(BscHandle h, std::uint32_t inst, std::uint32_t mask, std::uint32_t** array,
                       std::uint32_t* count)
{
    std::vector<std::uint32_t> items;
    return hand_out(g_provider->used_by(h, inst, mask, items), items, array, count);
}

bool BSCGetUsesArray(BscHandle h, std::uint32_t inst, std::uint32_t mask, std::uint32_t** array,
                     std::uint32_t* count)
{
    std::vector<std::uint32_t> items;
    return hand_out(g_provider->uses(h, inst, mask, items), items, array, count);
}

bool BSCGetBaseArray(BscHandle h, std::uint32_t inst, std::uint32_t** array, std::uint32_t* count)
{
    std::vector<std::uint32_t> items;
    return hand_out(g_provider->bases(h, inst, items), items, array, count);
}

bool BSCGetRefArray(BscHandle h, std::uint32_t inst, std::uint32_t** array, std::uint32_t* count)
{
    std::vector<std::uint32_t> items;
    return hand_out(g_provider->references(h, inst, items), items, array, count);
}

// Works as BSCIdefInfo does but keeps its own text, so a module name from a definition stays valid
// while references are looked up.
bool BSCIrefInfo(BscHandle h, std::uint32_t ref, const char** module, std::uint32_t* line)
{
    std::uint32_t l = 0;
    if (!g_provider->reference_info(h, ref, g_ref_text, l)) return false;
    *module = g_ref_text.c_str();
    *line = l;
    return true;
}

// The type must match the new[] in hand_out, which allocates unsigned char whatever the element
// type. A null array, as an empty list gives, is accepted, and the handle plays no part, so an
// array can be freed after its handle is closed.
void BSCDisposeArray(BscHandle, void* array)
{
    delete[] static_cast<unsigned char*>(array);
}
