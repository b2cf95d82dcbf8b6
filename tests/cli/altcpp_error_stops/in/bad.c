/*
 * The #error comes ahead of the struct, so preprocessing fails before it.
 */
#error stop here
struct b { int b; };
