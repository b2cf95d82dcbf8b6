/* fa ends up calling tgt, because the preprocessor rewrites ma before the call is compiled. */
#define ma tgt
int fa(void) { return ma(); }
