/* C only: the declarator after a nested structure's body. */
struct maker {
    struct cell { int v; } (*(*make)(int))(void);
    short tail;
};
