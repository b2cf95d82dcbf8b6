/*
 * Mixes plain data members with macro words, nested types and pointers to members.
 * IGNORE_DTOR_WARNING expands to nothing, so it leaves no trace in StringHandler.
 */
#define IGNORE_DTOR_WARNING
struct Data { LogSink *sink_; };
class TestSink : public LogSink { int x; };
class conn_t {
  int _ivl;
  NON_COPYABLE (conn_t)
 protected:
  // The pointer is const, not the int: it must be set during construction and cannot be moved
  // afterwards.
  int *const _session;
  int _after;
};
class Foo {
 public:
  Foo();
 private:
  DISALLOW_COPY_AND_ASSIGN(Foo);
  int f_;
};
class StringHandler {
  IGNORE_DTOR_WARNING
 public:
  StringHandler();
  int count;
};
class timers_t {
  typedef unsigned int chunk_t;
  typedef struct timer_t { int timer_id; void *arg; } timer_t;
  chunk_t _n;
  timer_t _t;
};
class engine_t {
  // A pointer to a member function, so a call through it also needs an engine_t object.
  int (engine_t::*_next_msg)(int *msg_);
  void (engine_t::*_cb)();
  int _n;
};
namespace id3 { class Header { public: int size; }; }
namespace mpeg {
class Header {
 public:
  enum ChannelMode { Stereo, Mono };
  struct Frame { int len; };
  ChannelMode mode;
};
}
struct Info { int i; };
// info is a reference: the constructor must bind it, and the Info must outlive the Ref.
class Ref { public: const Info &info; long n; Ref(); };
