/* The exit status is whatever f returns. */
int main(void) { return f(); }
