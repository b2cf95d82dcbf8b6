/* A file-scope int, visible to other sources because it is not static. */
int x;
