/* Just a prototype, which C lets a source repeat. */
int g(void);
