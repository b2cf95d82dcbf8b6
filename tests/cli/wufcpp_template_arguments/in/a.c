/* Each function passes its first argument to a short helper and returns the result; checkCond does
   not touch known. */
std::vector<const Token*> astFlatten(const Token* tok, const char* op)
{
    return g(tok);
}
std::pair<bool, bool> PA::checkCond(const Token * tok, bool& known)
{
    return h(tok);
}
std::vector<int> ok(int a)
{
    return k(a);
}
std::map<int, int> two(int a)
{
    return k(a);
}
