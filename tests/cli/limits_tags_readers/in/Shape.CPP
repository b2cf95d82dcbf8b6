class Shape { public: void draw(); int Area(); };
void Shape::draw() { }
int Shape::Area() { return Alpha(); }
int zeta(void) { return 0; }
