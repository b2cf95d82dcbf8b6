// The layout of the fixture's classes as the compiler sees it, compiled, as the offset program
// is, with access checking off.
#include <cstddef>
#include <cstdio>
#include "widget.h"

using namespace lib;

#define TYPE(name) std::printf("type %s\n", name)
#define MEMBER(t, m) std::printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) std::printf("total %lu\n", (unsigned long)sizeof(t))
#define MARK(name) TYPE(name); MEMBER(Widget::Mark, line); MEMBER(Widget::Mark, tag); TOTAL(Widget::Mark)
#define WIDGET(name) TYPE(name); MEMBER(Widget, on_change); MEMBER(Widget, mark); MEMBER(Widget, flag); \
    MEMBER(Widget, weight); MEMBER(Widget, id); TOTAL(Widget)

int main()
{
    WIDGET("class Widget");
    MARK("struct Mark");
    return 0;
}
