/* A prototype with no guard, which a source may repeat. */
int once(void);
