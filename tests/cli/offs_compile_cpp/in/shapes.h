/* Sets data members among functions, a bit-field, a base class and an embedded object. Ordinary
   functions take no room, but the virtual destructor commonly adds a hidden pointer to each Point. */
class Point {
public:
    Point();
    int x;
    double y;
    int norm() const;
    virtual ~Point();
    char name[5];
    Point &operator=(const Point &other);
    void (*hook)(int);
};
class Labelled : public Point {
public:
    void relabel(int n);
    char label[3];
    short id;
};
struct Mixed {
    unsigned flag:1;
    long total;
    int get() const;
    Point where;
};
