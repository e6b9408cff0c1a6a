// Work on a thread of its own, beside the run's (the history's look over a
// journal's bytes for what may be marked). One header for every system; the
// build picks thread-posix.cc or thread-win32.cc. Not std::thread, whose
// library brings in functions that every run's start pays to look up.
#ifndef ZR_PLATFORM_THREAD_H_
#define ZR_PLATFORM_THREAD_H_

#include <cstdint>
#include <functional>

namespace zr {

class Beside {
 public:
  Beside() = default;
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;
  // Waits for the work, if any was started.
  ~Beside() { Join(); }

  // Starts `work` on a thread of its own; false when the system gives none,
  // and the caller then does the work itself. At most once. `work` must not
  // throw: it keeps what goes wrong for the caller to find after Join.
  //   Start([] { ... }) -> true; the work runs while the caller goes on
  bool Start(std::function<void()> work);
  // Waits until the work has ended; at once when none was started, or it
  // was waited for before.
  void Join();

 private:
  std::function<void()> work_;
  std::intptr_t handle_ = 0;
  bool started_ = false;
};

}  // namespace zr

#endif  // ZR_PLATFORM_THREAD_H_
