/*
 * Without HAVE_PROC_SERVICE_H this supplies its own lwpid_t and ps_prochandle; after follows
 * either way.
 */
#ifdef HAVE_PROC_SERVICE_H
EXTERN_C_PUSH
#define PS_LOCAL 1
EXTERN_C_POP
#else
typedef unsigned int lwpid_t;
struct ps_prochandle { int a; };
#endif
struct after { long b; };
