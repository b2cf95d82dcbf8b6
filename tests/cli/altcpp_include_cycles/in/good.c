/* Includes nothing, so no cycle can arise here, unlike its neighbours. */
int good(void) { return 0; }
