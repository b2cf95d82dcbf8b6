struct P { int t; };
typedef struct { long a; char *s; } Q;
struct { int x; } anon;
class R : public P { public: R(int n); int get() const; Q q; };
struct __attribute__((packed)) W { int w; char tag[4]; };
struct V { int c = 'a'; char name["ab"]; };
enum E { E1, E2 = 4 };
extern "C" { struct S { short h; }; int cf(int x); }
#if 1
struct U { P p; };
#else
struct U { Q q; };
#endif
#define OF(args) args
int proto OF((int a));
static int helper(int v) { return v + 1; }
static void (*pick(int fmt))(int p) { return 0; }
auto later() -> int { return helper(2); }
int run(struct P *p) { struct L { int l; } l; R r(1); return helper(p->t) + cf(2) + later(); }
const char *msg = "two
lines";
struct Z { int z; };
int after(void) { return run(0); }
