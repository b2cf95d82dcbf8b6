/* Ref and Refs hold references, which their constructors must bind; the other types have plain
   data alone. */
struct Info { int i; };
class Ref { public: const Info &info; long n; Ref(); };
typedef struct { int a; } AN;
struct Padded { char c; double d; short s; };
struct Refs { Refs(); char c; int &r; short s; char *&pr; long &&rr; };
