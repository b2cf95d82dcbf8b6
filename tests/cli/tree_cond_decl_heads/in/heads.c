/*
 * Conditionals choose the heads of s1, f and the point structure, and each choice shares the one
 * body that follows.
 */
#ifdef __cplusplus
struct s1 : public base
#else
struct s1
#endif
{ int a; };

int
#ifdef __STDC__
f (struct s1 *p)
#else
f (p)
     struct s1 *p;
#endif
{
  return p->a;
}

#ifdef NEW
struct point3
#else
struct point
#endif
{ short x; };

struct s2 { long b; };
