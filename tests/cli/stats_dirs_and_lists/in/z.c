/* The size of z depends on what type MYINT names. */
struct z { MYINT v; };
