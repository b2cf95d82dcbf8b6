/* A single struct, with no function and no include around it. */
struct s { int a; };
