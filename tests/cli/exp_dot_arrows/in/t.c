/* S embeds T twice by value, so T has to be complete before it. */
struct T { int x; };
struct S { struct T a; struct T b; int n; };
