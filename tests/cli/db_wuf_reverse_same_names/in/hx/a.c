/* h is local to this source and does nothing but call x. */
static void h(void) { x(); }
