/* Defines C alone, without a guard or further includes. */
struct C { int c; };
