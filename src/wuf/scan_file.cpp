// WUF's per-file driver: opens one source or include file, hands it to the preprocessor and the
// C/C++ parser or to the assembler scanner, and books its counters in the file registry.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "input/include.h"
#include "input/preprocess.h"
#include "platform/fs.h"
#include "wuf/asm_scan.h"
#include "wuf/func_table.h"
#include "wuf/parser.h"
#include "wuf/wuf_state.h"

namespace {

// The per-file stop at include level 0: every context of the source is closed and popped.
void unwind_source()
{
    state_drop_contexts();
    if (opt_on(opt_preprocess)) cpp_remove_output();
    g_include_level = 0;
    g_top_file = nullptr;
}

// OPENED is the context of FULL, whose size was taken when it was opened. The counts go to the
// file whose text was read, also when a #line in it named another file last.
void store_counters(FileContext* ctx, const std::string& full, const FileContext* opened)
{
    const bool pp = opt_on(opt_preprocess);
    if (!pp || g_cur_record == ctx->record) {
        FileRecord* rec = ctx->record;
        rec->SIZE = ctx == opened ? opened->size : file_size_by_name(full);
        rec->CBYTES = ctx->comment_bytes;
        if (!pp) {
            rec->LOC = ctx->code_lines;
            rec->PP_LINES = ctx->directive_lines;
            rec->PP_COND = ctx->cond_lines;
        }
    } else if (g_top_file) {
        ctx->line = g_top_file->line;
        ctx->comment_bytes = g_top_file->comment_bytes;
    }
    FileRecord* rec = opened->record;
    rec->LINES = cpp_source_lines(pp ? opened : ctx);
    if (rec->LOC > rec->LINES)
        rec->LOC = rec->LINES;
}

bool is_asm_extension(const std::string& name, std::string& ext)
{
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    ext = name.substr(dot);
    return strcasecmp(ext.c_str(), ".ASM") == 0 || strcasecmp(ext.c_str(), ".S") == 0;
}

}  // namespace

int scan_file(const std::string& path)
{
    const bool top = g_include_level == 0;
    if (top)
        g_time_misc += clock_lap_ms();
    IncSourceScope source_scope(top);
    FileContext* ctx = src_push_file(path);
    const FileContext* const opened = ctx;
    g_cur_file = ctx;
    const std::string full = ctx->record->dir + ctx->record->name;
    int result = 0;
    if (ctx->record->FLAG & FILE_SCANNED)
        goto pop;
    if (!cpp_open_source(ctx, full)) {
        int err = file_probe_failed_open(full, false, errno);
        msg_print("error opening %s: %s", full.c_str(), fs_error_text(err).c_str());
        if (err == EMFILE)
            msg_error("include file nesting level too deep");
        goto pop;
    }
    if (g_first_file) {
        msg_print_err("WUF analysis with%s preprocessing\n", opt_on(opt_preprocess) ? "" : "out");
        g_first_file = 0;
    }
    ctx->size = file_size_by_name(full);
    // One text, so that an include read costs one write of the unbuffered error output.
    if (g_include_level)
        msg_print_err("processing %s [include level %u]\n", full.c_str(), g_include_level);
    else
        msg_print_err("processing %s\n", full.c_str());
    g_cur_file_name = full;

    if (g_include_level == 0) {
        func_reset_declared();
    } else if (!opt_on(opt_preprocess)) {
        inc_count_main_include(ctx->record);
        inc_note_read(ctx->record);
    }
    try {
        std::string ext;
        if (is_asm_extension(ctx->record->name, ext) || (g_asm_include && g_include_level != 0)) {
            bool has_dot = ctx->record->name.rfind('.') != std::string::npos;
            if (has_dot && ext.empty())
                ext = ctx->record->name.substr(ctx->record->name.rfind('.'));
            src_load_whole(ctx);
            asm_scan_file(has_dot ? ext.c_str() : nullptr);
        } else if (opt_on(opt_preprocess)) {
            g_top_file = ctx;
            result = cpp_run_preprocessor();
            if (result == 0)
                parse_declarations();
            if (!opt_on(opt_keep_cpp_output) && result != -3) {
                if (ctx->stream)
                    src_close(ctx);
                cpp_remove_output();
            }
            if (opt_on(opt_gnu_cpp) && g_top_file)
                file_bump_list_counts(g_top_file->record);
            inc_return_to_source(ctx);
        } else {
            if (g_include_level == 0)
                g_top_file = ctx;
            src_load_whole(ctx);
            parse_declarations();
            if (g_include_level == 0)
                g_top_file = nullptr;
        }
    } catch (const FileStop&) {
        if (!top)
            throw;
        unwind_source();
        g_time_analysis += clock_lap_ms();
        return 0;
    }
    ctx = g_cur_file;
    if (ctx->stream)
        src_close(ctx);
    store_counters(ctx, full, opened);
    if (result == 0 && g_include_level == 0)
        ctx->record->FLAG |= FILE_SCANNED;
    if ((ctx->brace_depth > 0 || ctx->extern_c_blocks != 0) && warn_level(1))
        msg_warning("unexpected EOF - unbalanced braces");
pop:
    if (g_cur_file && g_cur_file->stream)
        src_close(g_cur_file);
    g_cur_file = src_pop_file();
    g_time_analysis += clock_lap_ms();
    return result;
}
