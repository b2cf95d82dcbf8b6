/* A plain structure holding one int called v. */
struct w { int v; };
