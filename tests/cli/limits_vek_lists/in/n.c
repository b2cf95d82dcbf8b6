/* counter starts at zero, being a file-scope object without an initialiser. */
int counter;
