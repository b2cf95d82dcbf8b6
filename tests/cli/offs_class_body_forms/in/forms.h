/* Class bodies in which typedefs, nested structures, member-function pointers and braced
   initialisers stand among the data. Typedefs take no room, so PB holds just m_. */
class Err { public: int code; };
class P { public: typedef Err exception_type; exception_type e; int n; };
struct S { typedef struct { int a; } TA; TA m; };
union X final { long m0; };
class PB { typedef double(PB::* PF)() const; int m_; };
class MD { int v_ = {0}; struct { int a; } s_ = {1}; int w_{2}; bool rm_; };
