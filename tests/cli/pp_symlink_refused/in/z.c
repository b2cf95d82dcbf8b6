/* The structure z has a member of the same name, which C allows. */
struct z { int z; };
