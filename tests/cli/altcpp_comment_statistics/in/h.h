/* header comment */
int g(void);
