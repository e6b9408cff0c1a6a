/*
 * Runs the work on a Windows thread that reaches it through a pointer to work_, so the object must
 * stay in place until Join has returned.
 */
#include <windows.h>

#include <utility>

#include "platform/thread.h"

namespace zr {
namespace {

DWORD WINAPI RunWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return 0;
}

}  // namespace

bool Beside::Start(std::function<void()> work) {
  work_ = std::move(work);
  const HANDLE thread = CreateThread(nullptr, 0, RunWork, &work_, 0, nullptr);
  if (thread == nullptr) return false;
  handle_ = reinterpret_cast<std::intptr_t>(thread);
  started_ = true;
  return true;
}

void Beside::Join() {
  if (!started_) return;
  started_ = false;
  const auto thread = reinterpret_cast<HANDLE>(handle_);
  WaitForSingleObject(thread, INFINITE);
  // The end of the thread does not release its handle; this does.
  CloseHandle(thread);
}

}  // namespace zr
