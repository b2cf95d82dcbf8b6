// In C++ a class is known by its tag and by its name: one tag line for both.
class Shape
{
public:
    virtual ~Shape();
};
struct Circle : public Shape
{
    double r;
};
enum Mode : unsigned
{
    On, Off
};
typedef Circle Round;
