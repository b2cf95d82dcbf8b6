/* grüß calls maß and discards the 0 it returns. */
int maß(void) { return 0; }
void grüß(void) { maß(); }
