/* Defines storage for a single int and nothing that runs. */
int x;
