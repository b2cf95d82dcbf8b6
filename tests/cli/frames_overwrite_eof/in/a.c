/* Two ints of the same type, so no padding is needed between them. */
struct point { int x; int y; };
