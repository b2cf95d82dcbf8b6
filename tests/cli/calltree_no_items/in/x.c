/* Defines no function, so no call can start from this file. */
int x;
