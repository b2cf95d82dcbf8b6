/* zlib's OF() prototypes, Lua's parenthesised names and attribute macros before a name */
local void bi_flush OF((int s));
LUA_API int (lua_gettop) (lua_State *L);
__printf(2, 3)
int my_log(int level, const char *fmt, ...)
{
    bi_flush(level);
    return lua_gettop(0);
}
static void ATTR_FMT (2, 3) report(const char *s, ...) { my_log(1, s); }
int twice(void) { first(); }
