/* z_stream names the structure itself and z_streamp a pointer to it; the members of u overlap at
   offset 0. */
struct z_stream_s { char *next_in; unsigned avail_in; };
typedef struct z_stream_s z_stream, *z_streamp;
union u { int a; char b; };
