typedef int I;
