/* Defines one zero-initialised integer that other sources could reach with extern. */
int x;
