/*
 * proj_init has to run before the print, because p starts uninitialized.
 */
#include <stdio.h>
#include <proj.h>
int main(void)
{
    struct proj p;
    proj_init(&p);
    printf("%d\n", p.id);
    return 0;
}
