// Circle inherits one Shape and holds another as outline, so it has two separate ids.
class Shape {
public:
    int id;
protected:
    double area;
private:
    char tag;
};

class Circle : public Shape {
    double radius;
public:
    Shape outline;
};
