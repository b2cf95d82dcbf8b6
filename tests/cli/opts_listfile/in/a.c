/* Defines x at file scope; b.c defines the same external name. */
int x;
