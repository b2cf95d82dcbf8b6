// One structure with one int, and no base class.
struct Top { int y; };
