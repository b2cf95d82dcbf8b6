/*
 * Computes a circle's area and adds up areas through virtual calls, so total works for any mix of
 * shapes.
 */
#include "shape.h"
double Circle::area() const
{
    return 3.14159 * square(r);
}
double square(double x) { return x * x; }
double total(Shape **s, int n)
{
    double t = 0;
    // With n at 0 the loop is skipped and the sum is 0; otherwise s needs n valid pointers.
    for (int i = 0; i < n; i++) t += s[i]->area();
    return t;
}
namespace geo {
int hidden(int a) { return helper(a); }
}
