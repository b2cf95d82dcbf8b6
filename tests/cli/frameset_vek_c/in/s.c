/* Its single int member gives the structure the alignment of int. */
struct s { int a; };
