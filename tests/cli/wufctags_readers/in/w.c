int win_fn(void)
{
    return 0;
}
