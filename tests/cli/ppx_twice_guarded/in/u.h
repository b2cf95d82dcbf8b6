/* No guard, but C accepts a repeated int declaration without an initializer. */
int u;
