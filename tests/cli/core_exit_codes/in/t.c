/* main hands the result of f back as the exit status; struct s plays no part in it. */
struct s { int a; };
int main(void) { return f(); }
