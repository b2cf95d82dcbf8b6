// Places calls inside template calls, constructor initializers and conditions, next to
// declarations that merely look like calls.
int lo(int a, int b)
{
  return std::min<int>(a, b) + make_shared<Row>(a) + plain(b);
}
Cell::Cell(int c)
  : v(stamp()), w(mk(c)), x(std::max<int>(c, 1))
{
  body_call();
}
void Task::add()
{
  if (circular(*this)) fail();
  x = count(*this);
}
// Members are initialized in the order the class declares them, whatever the order of this list.
Q2::Q2(int a) : m(a), n{a} { g2(a); }
Q6::Q6(int a) : n{a}, m(a) { g6(a); }
int f(void) {
  // These lines define variables; the parentheses hold their initial values.
  std::string a(x), b(y);
  int i(0), j(1);
  int k = 0, l(2);
  return 0;
}
int cmp(int a, int b, int c, int d)
{
  // The operands are ints, so < and > compare, and g receives two arguments.
  return g(a < b, c < d) + (a < b || c > (d));
}
