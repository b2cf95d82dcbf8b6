/* tail is a flexible array and must stay the last member of p. */
struct p { int first; int xmember; char tail[]; };
struct q { int v; };
struct r { int w; };
struct s2 { int u; };
