/*
 * Runs the work on a POSIX thread that reaches it through a pointer to work_, so the object must
 * stay in place until Join has returned.
 */
#include <pthread.h>

#include <cstring>
#include <utility>

#include "platform/thread.h"

namespace zr {
namespace {

void* RunWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

bool Beside::Start(std::function<void()> work) {
  work_ = std::move(work);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, RunWork, &work_) != 0) return false;
  static_assert(sizeof thread <= sizeof handle_);
  // POSIX leaves the type of pthread_t open, so its bytes are copied, not cast.
  std::memcpy(&handle_, &thread, sizeof thread);
  started_ = true;
  return true;
}

void Beside::Join() {
  if (!started_) return;
  started_ = false;
  pthread_t thread;
  std::memcpy(&thread, &handle_, sizeof thread);
  pthread_join(thread, nullptr);
}

}  // namespace zr
