// The templates that the specialisations read by VEK belong to.
template <int N> struct EH { int w; };
template <typename T, int N> class Arr;
