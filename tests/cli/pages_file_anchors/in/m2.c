/* main's exit status is whatever zz returns. */
int main() { return zz(); }
