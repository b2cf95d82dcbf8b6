/* ht_key_t and cmp_fn must be declared before this is included. */
struct s {
    unsigned int x;
    ht_key_t k;
    cmp_fn f;
};
