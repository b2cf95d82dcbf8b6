/* Declares a type with one int member and leaves creating objects to its users. */
struct t { int a; };
