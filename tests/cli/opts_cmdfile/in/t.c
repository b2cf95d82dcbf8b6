/* A one-member structure; later members would follow a at higher offsets. */
struct s { int a; };
