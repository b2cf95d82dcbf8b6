// Shape leaves draw pure for derived classes to supply. Circle supplies it, overrides area as well
// and keeps radius private by the default of class.
class Shape {
public:
    Shape();
    virtual double area() const;
    virtual void draw()=0;
    int id;
protected:
    double *cache;
private:
    char tag;
};
class Circle : public Shape {
    double radius;
public:
    double area() const;
    void draw();
    Circle &operator =(int v);
    void scale(double f, int n);
    Shape outline;
};
