/* The body of other sits in the header, so a source that includes it gets an external definition. */
int other(void);
int other(void) { return helper2(); }
