// Impl overrides f from IBase and g from IMore, which leaves no pure function and makes it
// concrete.
interface IBase { virtual void f()=0; };
interface IMore : public IBase { virtual void g()=0; };
class Impl : public IMore { public: void f(); void g(); };
