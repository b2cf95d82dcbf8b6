/* One structure with one int, and no further includes. */
struct B { int b; };
