/* BASE supplies the members a and b, and pending_map becomes eight unsigned longs, as 512 / 64 is
   8. */
#define BASE int a; int b
#define DECLARE_BITMAP(name, bits) unsigned long name[(bits) / 64]
struct s { BASE; int c; DECLARE_BITMAP(pending_map, 512); int d; };
