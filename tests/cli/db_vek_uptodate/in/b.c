/* Embeds the struct s of a.c by value, which takes its complete definition, not just its tag. */
struct b { struct s y; };
