/* main */
int main(void) {
    /* With the run of u.c, which returns its argument, run(1) is true and control stays in the
       loop. */
    if (run(1)) { while (1) { run(2); } }
    return 0;
}
