/* set_acl is private to this source and returns what gid gives, 0 with the definition in w.c. */
static int set_acl(void) { return gid(); }
