/* One structure with one int, and no guard against a second inclusion. */
struct B { int b; };
