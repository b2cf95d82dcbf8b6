/* Being in a header, this gives each including source a tentative definition of x. */
int x;
