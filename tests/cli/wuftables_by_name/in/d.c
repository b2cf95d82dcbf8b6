/* main adds api(1) and twice(2); lonely is declared but not called. */
int api(int v);
int lonely(void);
int main(void) { return api(1) + twice(2); }
