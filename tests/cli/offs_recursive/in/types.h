/* outer embeds inner directly, within value and three times in list, so a change to inner can
   shift the members after it. */
struct inner { char c; double d; };
struct flags { unsigned f:3; int a; unsigned g:2; char tail; };
union value { int i; char *p; double d[3]; struct inner in; };
struct outer {
    char tag;
    int grid[4][2];
    struct inner in;
    union value v;
    short s;
    struct inner list[3];
};
