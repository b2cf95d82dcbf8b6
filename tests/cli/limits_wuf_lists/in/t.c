/* The body is empty, so a call returns at once. */
void tick(void) { }
