/* Maps gz to pick, although a.c gives gz a body. */
#define gz pick
