/*
 * Prints the value of one cell as read by first_value and as summed by cell_sum, passing a count
 * of 1.
 */
#include <stdio.h>
struct cell
{
    char tag;
    int value;
};
int cell_sum(const struct cell *c, int n);
static int first_value(const struct cell *c) { return c->value; }
int main(void)
{
    struct cell c = { 'a', 1 };
    printf("%d %d\n", first_value(&c), cell_sum(&c, 1));
    return 0;
}
