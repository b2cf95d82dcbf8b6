/* line and box hold points by value, so point has to be defined first. */
struct point {
    int x;
    int y;
};

struct line {
    struct point from;
    struct point to;
};

struct box {
    struct point corner;
    unsigned long area;
};
