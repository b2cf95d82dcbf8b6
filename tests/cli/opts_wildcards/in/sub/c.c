/* One global int with no initialiser and no function using it here. */
int x;
