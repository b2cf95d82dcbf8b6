/* Structure, union and enum tags share one namespace in C, so each tag here must be unique; Zeta
   is a typedef name. */
struct Alpha { int a; };
struct beta { int b; };
union Gamma { int g; };
enum delta { D1 };
struct Epsilon { int e; };
typedef struct zeta { int z; } Zeta;
