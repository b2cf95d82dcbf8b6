/* Both branches close the structure: the text after the conditional is still read. */
struct header {
    int size;
#ifdef PACKED
};
#else
    int pad;
};
#endif

struct record {
    struct header head;
    char name[8];
};
