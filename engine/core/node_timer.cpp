// The process-wide list of node timers and the pump that runs their ticks.
#include "engine/core/node_timer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/core/process.h"

namespace wyl::engine {

struct CTimerWnd::Entry {
  std::mutex m;  // held by a tick while it runs, and by StopTimer
  bool alive = true;
  int period = 1000;
  uint64_t due = 0;
  std::function<void()> tick;
};

namespace {
std::mutex g_list_mutex;
std::vector<std::weak_ptr<CTimerWnd::Entry>>& List() {
  static std::vector<std::weak_ptr<CTimerWnd::Entry>> list;
  return list;
}
std::function<void()>& Driver() {
  static std::function<void()> d;
  return d;
}
uint64_t Now(uint64_t now) { return now ? now : GetTickCount64(); }
}  // namespace

void SetNodeTimerDriver(std::function<void()> ensure_driver) {
  std::lock_guard lock(g_list_mutex);
  Driver() = std::move(ensure_driver);
}

void CTimerWnd::StartTimer(int period_ms, std::function<void()> tick) {
  StopTimer();
  auto e = std::make_shared<Entry>();
  e->period = std::max(1, period_ms);
  e->due = Now(0) + static_cast<uint64_t>(e->period);
  e->tick = std::move(tick);
  std::function<void()> driver;
  {
    std::lock_guard lock(g_list_mutex);
    List().push_back(e);
    driver = Driver();
  }
  m_pEntry = std::move(e);
  if (driver) driver();
}

void CTimerWnd::StopTimer() {
  std::shared_ptr<Entry> e = std::move(m_pEntry);
  if (!e) return;
  std::lock_guard lock(e->m);  // waits for a tick that runs now
  e->alive = false;
  e->tick = nullptr;
}

int PumpNodeTimers(uint64_t now_ms) {
  const uint64_t now = Now(now_ms);
  std::vector<std::shared_ptr<CTimerWnd::Entry>> due;
  {
    std::lock_guard lock(g_list_mutex);
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    for (const auto& w : list) {
      if (auto e = w.lock()) due.push_back(std::move(e));
    }
  }
  int ran = 0;
  for (const auto& e : due) {
    std::lock_guard lock(e->m);
    if (!e->alive || !e->tick || now < e->due) continue;
    e->due = now + static_cast<uint64_t>(e->period);
    e->tick();
    ++ran;
  }
  return ran;
}

}  // namespace wyl::engine
