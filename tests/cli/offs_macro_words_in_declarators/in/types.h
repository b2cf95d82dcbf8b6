/* Macro words after a member's stars, before a tag, before and after a member's name, as plain
   reading meets them. */
#define FAR
#define __rcu
#define __percpu
#define API_CALL
#define WINAPI
#define __aligned(x) __attribute__((aligned(x)))
#define __deprecated(m) __attribute__((deprecated(m)))
#define DEPRECATED_API(m) __attribute__((deprecated(m)))
struct a1 { char * __rcu m5; char * FAR m3; char FAR * FAR m4; struct a1 * __rcu next; };
struct s0 { int z; };
struct __aligned(8) s4 { char w; };
struct b {
    char c;
    __aligned(8) char m1;
    long __aligned(16) m3;
    long __deprecated("(") m4;
    int m6 __rcu __percpu;
    struct s0 m7 API_CALL WINAPI;
    void (*freeProc)(char *p) DEPRECATED_API("x");
    struct Later;
    struct s4 s;
};
