/* A file-scope integer without an initialiser, so it starts at zero. */
int util;
