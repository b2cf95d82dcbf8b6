/* A tentative definition, so repeating it within one C source would be allowed. */
int x;
