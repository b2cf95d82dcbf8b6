/* r(3) counts down to 0, so the sum is f's result alone. */
int main(void) { return f() + r(3); }
