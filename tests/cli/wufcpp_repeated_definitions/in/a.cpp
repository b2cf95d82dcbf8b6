// main returns one's result, and helper returns its argument unchanged.
int main(void) { return one(); }
int helper(int a) { return a; }
