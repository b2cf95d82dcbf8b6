/* Straße embeds Maß by value; the compiler must accept non-ASCII letters in identifiers. */
struct Maß { int a; };
struct Straße { struct Maß m; int n; };
