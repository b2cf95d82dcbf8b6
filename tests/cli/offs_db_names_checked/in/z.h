/* A qualifier after the star applies to the pointer: cp itself is const and vp itself is volatile. */
struct z { const char *const cp; int *volatile vp; };
