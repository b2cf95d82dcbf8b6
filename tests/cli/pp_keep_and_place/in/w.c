/* Declares w alone, with one int and no includes. */
struct w { int v; };
