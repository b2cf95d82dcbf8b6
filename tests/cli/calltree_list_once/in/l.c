/* x and y call the same two functions, in different orders and with repeats. */
void f() {}
void g() {}
void x() { f(); g(); g(); }
void y() { g(); f(); g(); }
