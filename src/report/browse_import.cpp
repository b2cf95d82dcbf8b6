// The shared frame of the browse-information imports and the per-file counts they take with
// the lexical scanner.
#include "report/browse_import.h"
#include "report/browse_import_internal.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/text_mode.h"
#include "common/state.h"
#include "input/include.h"
#include "input/scan.h"
#include "platform/fs.h"
#include "report/database.h"

// Runs an import's phases between opening and closing a browse library session, and supplies the
// steps that turn its modules, definitions and instances into file records and texts. Phases
// register files first; bsc_finish then walks the registry list and scans each file for its
// counts. The current place is shared through globals, which the frame resets once the session
// ends. A DbReadError is only noted when caught, so the session is closed and the place cleared
// before the message and FatalStop; other exceptions get the same clean-up and travel on.
void bsc_run_import(void (*phases)(BscHandle))
{
    BscHandle h = nullptr;
    const char* failure = nullptr;
    bool opened = BSCOpen(g_db_read_base.c_str(), &h);
    if (!opened) {
        failure = "opening";
    } else {
        try {
            g_main_record = nullptr;
            phases(h);
        } catch (const DbReadError& e) {
            failure = e.what;
        } catch (...) {
            BSCClose(h);
            db_clear_context();
            g_cur_file = nullptr;
            throw;
        }
        BSCClose(h);
    }
    db_clear_context();
    // db_clear_context leaves g_cur_file pointing at its own empty context, so the null has to
    // come after it.
    g_cur_file = nullptr;
    if (failure) {
        msg_print_err("error %s database - execution stopped\n", failure);
        throw FatalStop{};
    }
}

FileRecord* bsc_register_file(const std::string& name)
{
    std::string drive, dir, file, ext;
    path_split(name, &drive, &dir, &file, &ext);
    std::string d = dir;
    while (!d.empty() && d.back() == '/') d.pop_back();
    if (d == kUserDefinedName) {
        // The pseudo file is registered under the empty name, and its dir carries the marker by
        // which the database code tells it from a real file.
        FileRecord* r = filereg_lookup(std::string());
        r->dir = kUserDefinedName;
        return r;
    }
    std::string path = drive + dir + file + ext;
    if (!fs_exists(path)) inc_find_browse_file(path);
    return filereg_lookup(path);
}

void bsc_read_modules(BscHandle h)
{
    std::uint16_t* mods = nullptr;
    std::uint32_t count = 0;
    if (!BSCGetAllModulesArray(h, &mods, &count)) return;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (!BSCImodInfo(h, mods[i], &name) || strcasecmp(name, "<Unknown>") == 0) continue;
        FileRecord* r = bsc_register_file(name);
        r->SIZE = file_size_by_name(name);
        r->FTIME = file_time_by_name(name);
    }
    if (mods) BSCDisposeArray(h, mods);
}

// Keeps the low 16 bits and counts from one: 0 becomes 1, 0xFFFF becomes 65536 and 0x10004 becomes
// 5.
void bsc_set_place(FileRecord* file, std::uint32_t line) { db_set_context(file, (line & 0xFFFF) + 1); }

FileRecord* bsc_place_definition(BscHandle h, std::uint32_t def)
{
    const char* module = nullptr;
    std::uint32_t line = 0;
    // Without a description the earlier place stays current.
    if (!BSCIdefInfo(h, def, &module, &line)) return nullptr;
    FileRecord* file = bsc_register_file(module);
    file->FLAG |= FILE_SCANNED;
    bsc_set_place(file, line);
    return file;
}

std::vector<std::uint32_t> bsc_take(BscHandle h, bool ok, std::uint32_t* array, std::uint32_t count)
{
    std::vector<std::uint32_t> out;
    if (ok && array) out.assign(array, array + count);
    // Disposal follows the copy and depends on the pointer alone, so an array left by a failed
    // call is released too, while the result stays empty.
    if (array) BSCDisposeArray(h, array);
    return out;
}

bool bsc_instance(BscHandle h, std::uint32_t inst, std::string& name, std::uint32_t& type, std::uint32_t* attr)
{
    const char* decorated = nullptr;
    std::uint32_t t = 0, a = 0;
    // On failure the caller's name, type and attr keep their old values.
    if (!BSCIinstInfo(h, inst, &decorated, &t, &a)) return false;
    name = BSCFormatDname(h, decorated);
    if (name.size() > 399) name.resize(399);
    type = t & 0xFF;
    if (attr) *attr = a;
    return true;
}

void bsc_retrieve_file_metrics(FileRecord* record)
{
    if (!record || record->name.empty()) return;
    const std::string path = record->dir + record->name;
    g_cur_file_name = path;
    // A regular file only, read no further than its size at the open: a device or a FIFO named
    // by the browse information would never end.
    std::uint64_t left = 0;
    FILE* f = fs_fopen_input(path, &left);
    if (!f) return;
    SourceText text;
    unsigned char block[1 << 16];
    // Each read is capped by what is left of the size at the open: 100000 bytes come as 65536 and
    // then 34464. A file that shrank meanwhile ends the loop with a read of 0.
    for (std::size_t n; left > 0 && (n = std::fread(block, 1, std::min<std::uint64_t>(left, sizeof block), f)) > 0; left -= n)
        text.insert(text.end(), block, block + n);
    fclose_quiet(f);
    text.resize(text_mode_filter(reinterpret_cast<char*>(text.data()), text.size()));

    FileContext ctx;
    ctx_init(&ctx);
    ctx.record = record;
    // Taken from the filtered text and before the swap, which moves the text out of this vector.
    ctx.mem_end = text.size();
    ctx.mem_buffer.swap(text);
    ctx.in_memory = 1;
    g_cur_file = &ctx;
    g_top_file = &ctx;
    std::uint32_t saved_mask = g_warn_mask;
    // The mask is zero for this counting pass only; it is put back below, also after a FileStop.
    g_warn_mask = 0;
    try {
        while (scan_token() != -1)
            if (g_token == "\n" && ctx.in_directive) ctx.in_directive = 0;
        record->LINES = ctx.line;
        record->LOC = ctx.code_lines;
        record->CBYTES = ctx.comment_bytes;
        record->PP_LINES = ctx.directive_lines;
        record->PP_COND = ctx.cond_lines;
    } catch (const FileStop&) {
        // An over-long token: the file keeps the counts it had.
    }
    g_warn_mask = saved_mask;
    src_close(&ctx);
    // ctx is a local object, so neither global may still point at it after the return.
    g_cur_file = nullptr;
    g_top_file = nullptr;
}

void bsc_finish(const char* phase_line)
{
    // The first lap closes the reading time before any file is scanned, so the lap at the end
    // covers the metrics pass alone.
    g_time_db_read += clock_lap_ms();
    msg_print("%s", phase_line);
    db_clear_context();
    msg_print_err("retrieving missing file information\n");
    for (FileRecord* r = g_file_list; r; r = r->next) bsc_retrieve_file_metrics(r);
    g_time_analysis += clock_lap_ms();
}
