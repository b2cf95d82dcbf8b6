/* win_t and struct win name the same type, so either can be used. */
typedef struct win
{
    int x;
}
win_t;
