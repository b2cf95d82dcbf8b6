/* Has the name of a standard header but declares just one int. */
int my_stdio;
