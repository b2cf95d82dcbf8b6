// MyErr and Alloc each add an int to a base class; Widget has no base, just a macro word before
// its name.
class MyErr : public runtime_error {
  int code;
};
class EXPORT_API
  Widget {
  int w;
};
struct Alloc : std::allocator<int> { int n; };
