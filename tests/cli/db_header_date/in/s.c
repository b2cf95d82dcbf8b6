/* A plain structure whose only member sits at offset 0. */
struct s { int a; };
