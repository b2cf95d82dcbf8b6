/* Ends the include chain that starts at h1.h, since it includes nothing further. */
struct z { int q; };
