/* main calls gnu_entry and ReadFile, neither of them defined in C here. */
int LOG(int v) { return v; }
int main(void) { return gnu_entry() + ReadFile(3); }
