/* Macro words with their groups beside member names, a qualifier after a tag, __extension__
   before anonymous unions, and an attribute macro after an anonymous structure. */
struct T { int t; };
struct S { void __aligned(8) *p; int ID __aligned(4); int IV[16] __aligned(8); DWORD __aligned(8) count; void (*fp)(void) __counted_by(n); int after; };
struct ru { long a; __extension__ union { long x; int y; }; __extension__ union { long z; int w; }; };
struct h { char c; struct { short s; long l; } __packed; int x; };
struct U { struct T const *p; char c; struct T const q; };
