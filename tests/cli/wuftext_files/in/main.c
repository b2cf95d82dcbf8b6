/* The exit status is what api returns for 1. */
int main(void) { return api(1); }
