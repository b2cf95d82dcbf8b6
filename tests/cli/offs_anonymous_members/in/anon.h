/* Types whose unnamed unions and structures lend their members to the enclosing type, so lru is
   reached directly on page. Named groups such as shared in vma keep their members to themselves. */
struct vma {
    unsigned long flags;
    union {
        struct { int rb; long last; } shared;
        char *anon_name;
    };
    int after;
};
union mix {
    int a;
    struct { char b; long c; };
    union { short d; double e; };
};
struct page {
    unsigned long flags;
    union {
        struct {
            union {
                long lru;
                /* filler lies over lru, so mlock_count starts one pointer further on: offset 16 in
                   page when longs and pointers take 8 bytes. */
                struct { void *filler; unsigned int mlock_count; };
            };
            void *mapping;
        };
        struct { int pp; char pad[3]; };
    };
    union { int mapcount; unsigned int page_type; };
    int refcount;
};
/* tail is a flexible array that adds no elements to sizeof, so room for it must be allocated on
   top. */
struct msg { short len; char tail[]; };
