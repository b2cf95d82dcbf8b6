/* T3 is another name for int; C11 and later let this typedef be repeated. */
typedef int T3;
