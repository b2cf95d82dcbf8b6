/* templates.h must come first, as a specialisation follows its primary template; U then embeds the
   v and c of EH<1>, not the general w. */
template <> struct EH<1> { int v; char c; };
template <> class Arr<char, 2> { public: char c[2]; struct In { long l; } in; };
struct U { EH<1> e; int k; };
