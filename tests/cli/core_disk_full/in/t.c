/* A single tentative definition; x has external linkage and starts at zero. */
int x;
