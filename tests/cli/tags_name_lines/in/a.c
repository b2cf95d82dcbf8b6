/* Heads written over several lines: each tag names the line of its name. */
struct point
{
    int x;
    int y;
};
typedef struct
{
    long a;
} pair_t;
typedef struct point point_t;
#define PT struct point
enum color
{
    RED, GREEN
};
struct outer
{
    struct inner
    {
        int z;
    } in;
    enum color c;
};
