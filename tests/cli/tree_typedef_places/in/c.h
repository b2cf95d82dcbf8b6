/* other_t is another name for unsigned int. */
typedef unsigned int other_t;
