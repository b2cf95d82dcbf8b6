// VEK's per-file driver: opens one file, preprocesses or reads it, runs the declaration parser
// and books the file's counters; at include level 0 it is also the per-file recovery point.
#include <cerrno>
#include <cstdio>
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
#include "vek/decl.h"
#include "vek/vek_database.h"

// Books the counters of the file just read; OPENED is the context of FULL, whose size was taken
// when it was opened. The counts go to the file whose text was read, also when a #line in it
// named another file last.
static void store_counters(const std::string& full, const FileContext* opened)
{
    FileContext* cur = g_cur_file;
    bool pp = opt_on(opt_preprocess);
    if (!pp || g_cur_record == cur->record) {
        FileRecord* r = cur->record;
        r->SIZE = cur == opened ? opened->size : file_size_by_name(full);
        r->CBYTES = cur->comment_bytes;
        if (!pp) {
            r->LOC = cur->code_lines;
            r->PP_LINES = cur->directive_lines;
            r->PP_COND = cur->cond_lines;
        }
    } else if (g_top_file) {
        cur->line = g_top_file->line;
        cur->comment_bytes = g_top_file->comment_bytes;
    }
    FileRecord* r = opened->record;
    r->LINES = cpp_source_lines(pp ? opened : cur);
    if (r->LOC > r->LINES) r->LOC = r->LINES;
}

// Reads and parses the open file; the result is 0 when the text was parsed.
static int read_file(FileContext* ctx)
{
    int result = 0;
    if (opt_on(opt_preprocess)) {
        g_top_file = ctx;
        result = cpp_run_preprocessor();
        if (result == 0) decl_parse_file();
        if (!opt_on(opt_keep_cpp_output) && result != -3) {
            if (ctx->stream) src_close(ctx);
            cpp_remove_output();
        }
        if (opt_on(opt_gnu_cpp) && g_top_file) file_bump_list_counts(g_top_file->record);
        inc_return_to_source(ctx);
    } else {
        if (g_include_level == 0) g_top_file = ctx;
        src_load_whole(ctx);
        decl_parse_file();
        if (g_include_level == 0) g_top_file = nullptr;
    }
    return result;
}

// The per-file stop: every context of this source is closed and dropped.
static void abandon_source()
{
    state_drop_contexts();
    if (opt_on(opt_preprocess)) cpp_remove_output();
    g_include_level = 0;
    g_time_analysis += clock_lap_ms();
}

int scan_file(const std::string& path)
{
    if (g_include_level == 0) g_time_misc += clock_lap_ms();
    IncSourceScope source_scope(g_include_level == 0);
    FileContext* ctx = src_push_file(path);
    g_cur_file = ctx;
    std::string full = ctx->record->dir + ctx->record->name;
    int result = 0;

    if (!(ctx->record->FLAG & FILE_SCANNED)) {
        if (!cpp_open_source(ctx, full)) {
            int err = file_probe_failed_open(full, false, errno);
            msg_print("error opening %s: %s", full.c_str(), fs_error_text(err).c_str());
            if (err == EMFILE) {
                // Reported at the #include that asked for the file, not at line 1 of the file
                // that could not be opened.
                if (ctx->prev) g_cur_file = ctx->prev;
                msg_error("include file nesting level too deep");
                g_cur_file = ctx;
            }
        } else {
            if (g_first_file) {
                msg_print_err("VEK analysis with%s preprocessing\n", opt_on(opt_preprocess) ? "" : "out");
                g_first_file = 0;
            }
            g_db_loaded = 0;
            ctx->size = file_size_by_name(full);
            if (g_include_level != 0)
                msg_print_err("processing %s [include level %u]\n", full.c_str(), g_include_level);
            else
                msg_print_err("processing %s\n", full.c_str());
            g_cur_file_name = full;

            if (g_include_level == 0) {
                try {
                    result = read_file(ctx);
                } catch (const FileStop&) {
                    abandon_source();
                    return 0;
                }
            } else {
                if (!opt_on(opt_preprocess)) {
                    inc_count_main_include(ctx->record);
                    inc_note_read(ctx->record);
                }
                result = read_file(ctx);
            }

            if (!g_cur_file) g_cur_file = ctx;
            if (g_cur_file->stream) src_close(g_cur_file);
            store_counters(full, ctx);
            if (result == 0 && g_include_level == 0) g_cur_file->record->FLAG |= FILE_SCANNED;
            if (g_cur_file->brace_depth > 0 && warn_level(1))
                msg_warning("unexpected EOF - unbalanced braces");
        }
    }

    g_cur_file = src_pop_file();
    g_time_analysis += clock_lap_ms();
    return result;
}
