/* The result of helper becomes the program's exit status. */
int main(void) { return helper(); }
