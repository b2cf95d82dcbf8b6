// The global Add goes through Dest::Add to helper; the leading :: picks the global helper.
int helper(int);
class Dest { public: static void Add(int d); };
void Dest::Add(int d) { helper(d); }
void Add(int d) { Dest::Add(d); }
void other(void) { Dest::Add(1); ::helper(2); }
