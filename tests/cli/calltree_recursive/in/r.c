/* Multiplies n down to 0 by recursion, so n must not be negative; main returns fact(5), which is
   120. */
int fact(int n) { return n ? n * fact(n - 1) : 1; }
int main() { return fact(5); }
