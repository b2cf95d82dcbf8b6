// The text ends at )x", so the earlier )" is still part of it; later prints through show.
static const char *help = R"x(usage: { "x" }
  // not a comment )" )x";
void show(void)
{
  puts(R"--({ "}" /* )--");
  flush();
}
void later(void) { show(); }
