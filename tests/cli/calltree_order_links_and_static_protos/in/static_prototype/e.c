/* A static prototype with no body; its q is internal to this file. */
static long q(int);
