/* Repeating this prototype is valid C, so including the header again does no harm. */
int thrice(void);
