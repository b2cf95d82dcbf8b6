// Static data members have no place in the object; templates have no one layout; the members
// of anonymous aggregates are laid out in their owner only.
class Counter {
public:
    static int instances;
    static const int limit = 4;
    int value;
    static int next();
    union { int i; float f; };
    struct { short a, b; } pair;
    char label[sizeof("counter:") + 1];
    double weight;
};
template <class T> class Box { public: T item; int n; };
template <class T> struct Pair { T first, second; };
struct Holder { Box<int> *box; Counter c; };
