/* proj_init takes a pointer, which lets it fill in the caller's structure. */
struct proj { int id; };
int proj_init(struct proj *p);
