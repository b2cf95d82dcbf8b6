// Line markers of the GNU-derived preprocessor, with the include marker that goes in front of
// the marker of a newly entered file.
#include <cstring>
#include <string>

#include "input/gnucpp/gcpp_internal.h"
#include "input/markers.h"

namespace {

void put_text(GcppFileBuffer* op, const std::string& text)
{
    gcpp_grow_outbuf(op, static_cast<int>(text.size()) + 1);
    std::memcpy(op->bufp, text.data(), text.size());
    op->bufp += text.size();
}

bool at_line_start(const GcppFileBuffer* op) { return op->bufp == op->buf || op->bufp[-1] == '\n'; }

}  // namespace

void gcpp_output_line_marker(GcppFileBuffer* ip, GcppFileBuffer* op, int conditional,
                             int file_change)
{
    if (g_gcpp_opt.no_line_directives || !ip->fname || g_gcpp_opt.no_output) {
        op->lineno = ip->lineno;
        return;
    }
    if (conditional) {
        if (ip->lineno == op->lineno) return;
        // A small gap within the same file is bridged with empty lines.
        if (ip->lineno > op->lineno && ip->lineno < op->lineno + 8) {
            gcpp_grow_outbuf(op, ip->lineno - op->lineno + 1);
            while (ip->lineno > op->lineno) {
                *op->bufp++ = '\n';
                ++op->lineno;
            }
            return;
        }
    }
    // A marker never names line 0 for a text that starts with newlines.
    if (ip->lineno == 0) {
        const GcppUchar* end = ip->buf + ip->length;
        while (ip->bufp < end && *ip->bufp == '\n') {
            ++ip->bufp;
            ++ip->lineno;
        }
    }
    // One buffer for every marker of the process: a run writes thousands of them.
    static std::string text;
    text.clear();
    if (file_change == 1)
        text += format(g_gcpp_opt.put_out_comments ? GNU_INCLUDEFILE_C : GNU_INCLUDEFILE,
                       ip->nominal_fname);
    else if (!at_line_start(op))
        text += '\n';
    text += format(GNU_LINE_MARKER, ip->lineno);
    text += '"';
    text += marker_quote_name(ip->nominal_fname);
    text += '"';
    if (file_change == 1) text += GNU_FLAG_ENTER;
    else if (file_change == 2) text += GNU_FLAG_RETURN;
    if (ip->system_header_p) text += GNU_FLAG_SYSTEM;
    text += '\n';
    put_text(op, text);
    op->lineno = ip->lineno;
}
