// Raw strings hold quotes, braces and comment marks as plain text; just the matching closing
// delimiter ends them.
const char *q = R"("\"")";
const char *j = R"json({ "a": "}", /* not a comment */
  "b": "// nor this" })json";
struct Config {
  const char *text = u8R"(})";
  int level;
};
const wchar_t *w = LR"--(")--" L"{";
struct After { int a; char b; };
