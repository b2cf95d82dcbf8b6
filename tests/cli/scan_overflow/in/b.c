/* A lone structure with one int named z. */
struct C { int z; };
