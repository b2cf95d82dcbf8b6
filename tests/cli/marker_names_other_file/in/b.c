/* e adds nothing of its own and returns the result of f. */
int e(void){ return f(); }
