/* Returns 0 with external linkage, which lets set_acl in c.c call it. */
int gid(void) { return 0; }
