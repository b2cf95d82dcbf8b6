/* A complete structure with one int, needing no other declaration. */
struct small { int a; };
