/* Typedef names that share a structure's or union's definition: the names of the type itself,
   and pointers to it, arrays of it and functions returning it, directly or through another
   typedef name. */
typedef struct line { char tag; long pos; struct line *next; } LINE, *PLINE;
typedef struct pt { short x; double y; } PT, PTA[2];
typedef struct pt PTS[4];
typedef union num { char c; double d; int i[3]; } NUM, *PNUM;
typedef struct line LINEFN(int);
typedef struct line (*LINEFP)(int);
typedef LINE LINE2;
typedef PLINE PLINE2;
typedef LINE L1, *PL1;
typedef struct holder { PLINE first; PTA pair; NUM n; LINE2 l; } HOLDER;
