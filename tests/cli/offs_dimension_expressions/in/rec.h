/* Array dimensions written as expressions: parentheses, operators, sizeof and strings. */
#define NAME_LEN 16
struct rec {
    int id;
    char hex[(8*2)+1];
    char ip[sizeof("ffff:1.2.3.4")];
    long tail;
    char words[sizeof(int) * 2];
    char pick[NAME_LEN > 8 ? 4 : 8];
    char half[NAME_LEN > 8 ? NAME_LEN / 2 : NAME_LEN], spare;
    short grid[3][(2)];
    char nested[sizeof(short[3])];
    char quoted[sizeof("]:(")];
    unsigned flag : 3;
    double last;
};
