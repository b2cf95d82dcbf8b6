// The argument count picks the overload: area(1) gives 1 and area(2, 3) gives 6.
#define SQUARE(x) ((x) * (x))
int area(int w) { return SQUARE(w); }
int area(int w, int h) { return w * h; }
int main() { return area(1) + area(2, 3) + MISSING(4); }
