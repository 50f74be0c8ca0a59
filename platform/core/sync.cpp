#include "platform/core/sync.h"

#include <chrono>

namespace wyl {

void Event::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  if (manual_) cv_.notify_all();
  else cv_.notify_one();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(mutex_);
  return set_;
}

bool Event::Wait(int timeout_ms) {
  std::unique_lock lock(mutex_);
  auto ready = [&] { return set_; };
  bool ok;
  if (timeout_ms < 0) {
    cv_.wait(lock, ready);
    ok = true;
  } else {
    ok = cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
  }
  if (ok && !manual_) set_ = false;
  return ok;
}

}  // namespace wyl
