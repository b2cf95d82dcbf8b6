/*
 * Shape is abstract, so a concrete class must define area; the virtual destructor allows deleting
 * through a Shape pointer.
 */
#include <string>
class Shape
{
public:
    virtual ~Shape() {}
    virtual double area() const = 0;
    std::string name;
};
class Circle : public Shape
{
public:
    double area() const override;
    double r;
};
