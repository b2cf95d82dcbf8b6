/* Defines a tag and one int member, without creating an object. */
struct s { int a; };
