// Thread synchronisation of the core layer: a recursive critical section
// with an RAII lock, and an event (manual or automatic reset) with timed
// waits. The wait that keeps the UI responsive lives in platform/gui.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace wyl {

constexpr int kWaitInfinite = -1;

// A recursive mutex: the thread that holds it may lock it again, and must
// unlock it as often.
class CriticalSection {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }
  bool TryLock() { return mutex_.try_lock(); }
  // Satisfies the standard's Lockable, so std::lock_guard and
  // std::scoped_lock work too.
  void lock() { Lock(); }
  void unlock() { Unlock(); }
  bool try_lock() { return TryLock(); }

 private:
  std::recursive_mutex mutex_;
};

// Holds a critical section for its lifetime.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& cs) : cs_(cs) { cs_.Lock(); }
  ~CriticalSectionLock() { cs_.Unlock(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CriticalSection& cs_;
};

// A signalled/unsignalled flag threads wait on. A manual-reset event stays
// signalled until Reset and releases every waiter; an automatic-reset event
// releases one waiter and returns to unsignalled.
class Event {
 public:
  explicit Event(bool manual_reset = false, bool initially_set = false)
      : manual_(manual_reset), set_(initially_set) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // True when the event was (or became) signalled within timeout_ms
  // (kWaitInfinite: no limit; 0: just test). An automatic-reset event is
  // reset by the wait that takes it.
  bool Wait(int timeout_ms = kWaitInfinite);

 private:
  const bool manual_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
};

// A flag one thread raises and others poll (a stop request, a done mark).
class AtomicFlag {
 public:
  explicit AtomicFlag(bool v = false) : v_(v) {}
  void Set(bool v = true) { v_.store(v, std::memory_order_release); }
  void Clear() { Set(false); }
  bool IsSet() const { return v_.load(std::memory_order_acquire); }
  // Sets the flag; true when this call changed it (it was clear).
  bool TestAndSet() { return !v_.exchange(true, std::memory_order_acq_rel); }

 private:
  std::atomic<bool> v_;
};

}  // namespace wyl
