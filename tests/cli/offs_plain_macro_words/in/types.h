/* Macro words and attributes beside the names, as plain reading meets them. */
#define FAR
#define __rcu
#define __aligned(x) __attribute__((aligned(x)))
#define ____cacheline_aligned_in_smp __attribute__((aligned(16)))
struct dst { int d; };
typedef struct internal_state {
    int a;
    struct dst __rcu *d;
    int size ____cacheline_aligned_in_smp;
    long x __aligned(8);
    const char *const cp;
    int *volatile vp;
    struct dst FAR *far_d;
} FAR deflate_state;
typedef struct gzFile_s *gzFile;
struct gzFile_s { int g; };
