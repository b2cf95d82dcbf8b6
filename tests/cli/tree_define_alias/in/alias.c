/* The offset of total depends on the type WORD stands for. */
struct rec {
    WORD size;
    unsigned long total;
};
