/* The member g and the tag g are separate names in C. */
struct g { int g; };
