/* The same external name as in a.c, again without an initialiser. */
int x;
