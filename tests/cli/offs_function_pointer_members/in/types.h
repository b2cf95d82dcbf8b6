/* Members that point to functions returning pointers, arrays of function pointers and
   pointers to arrays: each is a data member named by its identifier. */
struct handlers {
    int id;
    void (*(*sig)(int, void (*)(int)))(int);
    int (*(*fp)(void))[3];
    int (*table[4])(int);
    int (*(*afp[2])(void))(int);
    int (*(*pa)[3])(long);
    char *(*name)(void);
    int (**pp)(int);
    short tail;
};
