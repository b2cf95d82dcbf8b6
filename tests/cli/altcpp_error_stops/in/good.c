/* A plain struct with no #error, the counterpart to bad.c. */
struct g { int g; };
