/* What the attribute macros of types.h stand for; only the compiler reads this file, so that
   the plain reader meets the words without their definitions. */
#define __aligned(x) __attribute__((aligned(x)))
#define __counted_by(m)
#define __packed __attribute__((packed))
typedef unsigned int DWORD;
