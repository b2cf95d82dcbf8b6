/* x comes first, so a pointer to the structure also points to x. */
struct P { int x; int y; };
