/* Cell has a definite layout only once T is chosen, and Holder embeds one Cell by value. */
template <class T> class Holder { public: struct Cell { T v; int n; }; Cell c; };
