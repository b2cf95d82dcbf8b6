/* CTOR_EXPR stands for constexpr only while Num is being declared and is undefined again at the
   end. */
#define CTOR_EXPR constexpr
class Num {
 public:
  CTOR_EXPR Num();
  CTOR_EXPR Num(long v) : v_(v) {}
  long get() const;
 private:
  long v_;
};
#undef CTOR_EXPR
