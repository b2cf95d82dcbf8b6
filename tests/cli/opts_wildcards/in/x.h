/* A header that defines x itself, since the line has no extern. */
int x;
