// K has to override Valid to be usable as an object, since Base leaves it pure; S starts both its
// ints at 0.
class Base { public: virtual bool Valid() const = 0; virtual ~Base(); };
class K : public Base {
 public:
  // explicit keeps an int from turning into a K without being asked.
  explicit K(int);
  bool Valid() const override;
  using M = int;
  using Base::Valid;
  friend struct Y;
 private:
  int a;
};
struct S { S() : a{}, b{} {} int a; int b; };
struct After { int a; };
