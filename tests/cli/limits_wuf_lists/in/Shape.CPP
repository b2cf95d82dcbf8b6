class Shape { public: void draw(); };
void Shape::draw() { tick(); }
