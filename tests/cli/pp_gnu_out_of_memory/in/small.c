/* A global with no initializer, so small starts at zero. */
int small;
