// A value shared between threads with the lock that guards it beside it:
// every read takes a copy under the lock, every write replaces the value
// under it.
#pragma once

#include <mutex>
#include <utility>

namespace wyl {

template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : m_value(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  T Get() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_value;
  }
  void Set(T value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_value = std::move(value);
  }

 private:
  mutable std::mutex m_lock;
  T m_value{};  // guarded by m_lock
};

}  // namespace wyl
