// Two empty overloads of f, told apart by their int and double arguments.
void X::f(int a) { }
void X::f(double a) { }
