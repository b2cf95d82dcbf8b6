/* There is no guard, so include this once per source file. */
struct ha { int x; };
