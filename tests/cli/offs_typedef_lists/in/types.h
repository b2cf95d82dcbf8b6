/* Typedef lists of plain types: each declarator has the type that it has in a typedef of its
   own, and a structure's members use each of them. */
typedef long *PL, L;
typedef long L2, PL2[2];
typedef int A, *B, C[3];
typedef const char *PCSTR, CC, CA[5];
typedef short (*FP)(int), S, *PS;
struct rec {
    PL pl; L l; char c1; L2 l2; PL2 pl2; char c2; A a; B b; C c; char c3;
    PCSTR pcstr; CC cc; CA ca; FP fp; S s; PS ps; char end;
};
