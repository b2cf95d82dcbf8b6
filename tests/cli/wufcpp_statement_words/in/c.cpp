/*
 * Puts macro and coroutine words before calls and declarations. Between run and after, lowerempty
 * loses its definition and EMPTYWORD becomes Word, so the same spellings then read differently.
 */
#define lowerempty
#define EMPTYWORD
void Obj::run(int a)
{
    emit changed(a);
    Q_EMIT ready(a);
    co_return step(a);
    co_await wait(a);
    x = co_yield next(a);
    EM errmsg(a, 2);
    QMutexLocker locker(&m);
    EMPTYWORD later(a);
    lowerempty later2(a);
}
#undef lowerempty
#define EMPTYWORD Word
void Obj::after(int a)
{
    lowerempty kept(a);
    EMPTYWORD kept2(a);
}
