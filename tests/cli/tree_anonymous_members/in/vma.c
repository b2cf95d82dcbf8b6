/* The unnamed union's members are used as vma's own, and shared and anon_name occupy the same
   storage. */
struct vma {
    unsigned long flags;
    union {
        struct { int rb; } shared;
        char *anon_name;
    };
    /* x is stored inside vma, while y is just a pointer to the same unnamed type. */
    struct { int a; } x, *y;
    int after;
};
