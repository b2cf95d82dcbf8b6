// P and Q each name the other as public base, so the inheritance forms a cycle.
class P : public Q {}; class Q : public P {};
