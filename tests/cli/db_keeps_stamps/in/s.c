/* One int member; the definition declares a type and reserves no storage. */
struct s { int a; };
