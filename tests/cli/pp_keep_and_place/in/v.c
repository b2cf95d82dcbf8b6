/* The tag v and the member v do not clash in C. */
struct v { int v; };
