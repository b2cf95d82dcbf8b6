/* One structure with one int member; nothing else is declared. */
struct s { int a; };
