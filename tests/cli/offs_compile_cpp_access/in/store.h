/* Store and its nested types spread their data over public, protected and private sections, which
   control who may name a member, not how large it is. */
class Store {
public:
    struct Entry {
        int key;
        double weight;
    };
    Store();
    int size() const;
    Entry first;
protected:
    short flags;
    struct Slot {
        char tag;
        class Mark {
            long stamp;
            char c;
        } mark;
    } slot;
private:
    char name[6];
    Entry *entries;
    unsigned bits:3;
    long total;
};
class Base {
private:
    int a;
    char b;
};
/* Base ends in padding after b, and an ABI may put c there: at offset 5 instead of 8 with 4-byte
   ints. */
class Derived : public Base {
public:
    char c;
};
