/* Defines B alone; with no guard, include it once per source. */
struct B { int b; };
