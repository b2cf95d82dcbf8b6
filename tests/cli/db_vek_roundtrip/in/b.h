/* A one-int structure that reaches a.c by way of a.h. */
struct leaf { int v; };
