// Shape is abstract through its pure area, which Circle overrides; Sq holds one Shape directly and
// another inside Circle.
class Shape { public: virtual double area() const = 0; protected: int id; };
class Circle : public Shape { public: double area() const; private: double r; };
struct Sq : Shape, private Circle { int side; };
