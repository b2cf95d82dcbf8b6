// The exit status is whatever two returns.
int main(void) { return two(); }
