// Escaping of source texts for HTML, URLs, script strings, RTF, graph and model labels and
// generated C code.
#include <gtest/gtest.h>

#include <string>

#include "report/escape.h"

namespace {

struct Case {
    std::string in;
    std::string out;
};

void check(std::string (*f)(std::string_view), const std::vector<Case>& cases, const char* what)
{
    for (const Case& c : cases) EXPECT_EQ(f(c.in), c.out) << what << ": " << c.in;
}

}  // namespace

TEST(Escape, HtmlTextAndAttributes)
{
    check(html_escape,
          {{"struct S", "struct S"},
           {"<possible error?>", "&lt;possible error?&gt;"},
           {"operator&", "operator&amp;"},
           {"a\"b'c", "a&quot;b&#39;c"},
           {"&amp;", "&amp;amp;"},
           {"", ""}},
          "html");
}

TEST(Escape, UrlsKeepPathCharactersAndEncodeTheRest)
{
    check(url_escape,
          {{"///home/u/src/a.c", "///home/u/src/a.c"},
           {"/my dir/a b.c", "/my%20dir/a%20b.c"},
           {"/x/100%.c", "/x/100%25.c"},
           {"/x/a'b\".c", "/x/a%27b%22.c"},
           {"/x/\xE4.c", "/x/%E4.c"},
           {"C:/a#b?c", "C:/a%23b%3Fc"}},
          "url");
}

TEST(Escape, ScriptStringsCannotBeLeft)
{
    check(js_string_escape,
          {{"abc", "abc"},
           {"a'b", "a\\'b"},
           {"a\\b", "a\\\\b"},
           {"a\"b", "a\\\"b"},
           {"x</script>", "x<\\/script>"},
           {"a\nb\x7F", "a\\x0Ab\\x7F"}},
          "js");
    // The source-view argument inside onClick="...": no quote of either kind survives raw.
    std::string arg = html_script_url("///d/it's \"x\".c");
    EXPECT_EQ(arg, "///d/it%27s%20%22x%22.c");
    EXPECT_EQ(html_script_url("///a&b"), "///a%26b");
}

TEST(Escape, RtfSpecialsAndHighBytes)
{
    check(rtf_escape,
          {{"struct S", "struct S"},
           {"a\\b{c}", "a\\\\b\\{c\\}"},
           {"\xE4\xFF", "\\'e4\\'ff"},
           {"a\tb", "a\\'09b"}},
          "rtf");
}

TEST(Escape, GraphAndModelLabels)
{
    check(graph_label_escape,
          {{"struct S", "struct S"}, {"a\"b\\c", "a\\\"b\\\\c"}, {"a\nb\tc", "a\\nb c"}}, "graph");
    check(model_string_escape,
          {{"struct S", "struct S"}, {"a\"b&c", "a&quot;b&amp;c"}, {"a\\b\nc", "a\\b c"}}, "model");
}

// GML strings are 7-bit ASCII: a UTF-8 character becomes the reference of its code point, and a
// byte outside a well-formed character (stray continuation, overlong form, surrogate, past
// U+10FFFF, cut short) the reference of its own value, read as Latin-1.
TEST(Escape, GmlStringsAreAscii)
{
    check(gml_string_escape,
          {{"struct S", "struct S"},
           {"a\"b&c", "a&quot;b&amp;c"},
           {"a\\b\nc\x7f", "a\\b c "},
           {"Stra\xc3\x9f" "e", "Stra&#223;e"},
           {"\xe2\x82\xac", "&#8364;"},
           {"\xf0\x9f\x98\x80!", "&#128512;!"},
           {"\xef\xbf\xbf", "&#65535;"},
           {"\xf4\x8f\xbf\xbf", "&#1114111;"},
           {"caf\xe9.c", "caf&#233;.c"},
           {"\x80", "&#128;"},
           {"\xc0\xaf", "&#192;&#175;"},
           {"\xe0\x80\xaf", "&#224;&#128;&#175;"},
           {"\xed\xa0\x80", "&#237;&#160;&#128;"},
           {"\xf4\x90\x80\x80", "&#244;&#144;&#128;&#128;"},
           {"\xf5\x80", "&#245;&#128;"},
           {"\xe2\x82", "&#226;&#130;"},
           {"\xe2\x82x", "&#226;&#130;x"},
           {"\xc3\xa9\xe9\xc3\xa9", "&#233;&#233;&#233;"}},
          "gml");
}

TEST(Escape, GeneratedCode)
{
    check(c_string_escape,
          {{"struct S", "struct S"},
           {"a\"b\\c", "a\\\"b\\\\c"},
           {"?\?=", "\\?\\?="},
           {"a\nb\tc", "a\\nb\\tc"},
           {"\x01\xE4" "1", "\\001\\3441"}},
          "c string");
    check(c_comment_escape, {{"a */ b", "a * / b"}, {"/* x", "/ * x"}, {"a*b/c", "a*b/c"}},
          "c comment");
}
