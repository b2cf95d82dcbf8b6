// A class of today's C++ in a namespace: friends with and without a keyword, a member template,
// member functions with a trailing return, a conversion operator, a std::function member, a bit
// field and a static member; a type local to a function body.
#include <functional>
#include <string>

namespace lib {

class Peer;
class Widget;
int peek(const Widget &);

class Widget {
    friend class Peer;
    friend int peek(const Widget &);
    template <typename T> struct Slot { T value; int uses; };
    template <typename T> T as() const { return T(); }
    struct Mark { short line; char tag; };
public:
    Widget();
    auto size() const -> int;
    auto name() const -> std::string;
    std::string str() const;
    operator const std::string &() const;
    std::function<void(int)> on_change;
    Mark mark;
    char flag;
    unsigned kind : 3;
    double weight;
private:
    friend Peer;
    static int count;
    long id;
};

inline int widget_tally(int n)
{
    struct Tally { int n; char c; } t = {n, 'x'};
    return t.n + t.c;
}

}  // namespace lib
