// CVFBoxProcess: the engine hold (one process-wide recursive hold of the
// program's side, always taken before the engine's own lock), the graph
// ownership mark and the forwarders to the exported functions.
#include "effects_bridge/vf_box_process.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "imaging/quick_bitmap.h"

namespace wyl {
namespace {

// The hold: the thread that holds the engine (none when free) and its
// nesting depth, under one plain mutex; waiters sleep on the condition. The
// holder id is also kept in an atomic for IsEngineBusy.
struct HoldState {
  std::mutex mutex;
  std::condition_variable freed;
  std::thread::id holder;
  int depth = 0;
};
HoldState& Hold() {
  static auto* s = new HoldState();
  return *s;
}
std::atomic<std::thread::id> g_holder{};
// Serial numbers of the wrappers; the owner is the serial of the wrapper that
// last reset or loaded the engine's graph (0: nobody's).
std::atomic<uint64_t> g_nextSerial{1};
std::atomic<uint64_t> g_graphOwner{0};

bool LockEngine(int waitMs, const std::function<bool()>& stop) {
  HoldState& s = Hold();
  const std::thread::id me = std::this_thread::get_id();
  std::unique_lock<std::mutex> lock(s.mutex);
  auto isFree = [&] { return s.depth == 0 || s.holder == me; };
  if (!isFree()) {
    if (waitMs == 0) return false;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      // Waits in slices (on the system clock, which every sanitizer knows)
      // so that the stop request and the time limit are seen.
      if (s.freed.wait_until(lock, std::chrono::system_clock::now() + std::chrono::milliseconds(50), isFree))
        break;
      if (stop) {
        lock.unlock();
        const bool stopNow = stop();
        lock.lock();
        if (stopNow && !isFree()) return false;
        if (isFree()) break;
      }
      if (waitMs > 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(waitMs)) return false;
    }
  }
  if (s.depth++ == 0) {
    s.holder = me;
    g_holder.store(me);
  }
  return true;
}

void UnlockEngine() {
  HoldState& s = Hold();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.depth <= 0 || s.holder != std::this_thread::get_id()) return;
  if (--s.depth == 0) {
    s.holder = std::thread::id();
    g_holder.store(std::thread::id());
    s.freed.notify_all();
  }
}

// Holds the engine for one static call.
class StaticHold {
 public:
  explicit StaticHold(int waitMs) : ok_(LockEngine(waitMs, {})) {}
  ~StaticHold() {
    if (ok_) UnlockEngine();
  }
  StaticHold(const StaticHold&) = delete;
  StaticHold& operator=(const StaticHold&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace

// Holds the engine for one call of an object; with needGraph the call also
// needs the engine's graph to be the object's own.
class CVFBoxProcess::CallHold {
 public:
  CallHold(CVFBoxProcess& p, bool needGraph) : locked_(LockEngine(p.m_nCallWait, {})) {
    p.m_bRefused = !locked_;
    usable_ = locked_ && (!needGraph || p.OwnsGraph());
  }
  ~CallHold() {
    if (locked_) UnlockEngine();
  }
  CallHold(const CallHold&) = delete;
  CallHold& operator=(const CallHold&) = delete;
  explicit operator bool() const { return usable_; }

 private:
  bool locked_;
  bool usable_ = false;
};

CVFBoxProcess::CVFBoxProcess() : m_nSerial(g_nextSerial.fetch_add(1)) {
  if (LockEngine(0, {})) {
    vortrel_ReInitGraph();
    TakeGraph();
    UnlockEngine();
  }
}

CVFBoxProcess::~CVFBoxProcess() {
  if (LockEngine(0, {})) {
    if (OwnsGraph()) {
      vortrel_CleanMemory();
      g_graphOwner.store(0);
    }
    UnlockEngine();
  }
  while (m_nHolds > 0) Release();
}

bool CVFBoxProcess::Acquire(int waitMs, const std::function<bool()>& stop) {
  if (!LockEngine(waitMs, stop)) {
    m_bRefused = true;
    return false;
  }
  m_bRefused = false;
  ++m_nHolds;
  return true;
}

void CVFBoxProcess::Release() {
  if (m_nHolds <= 0) return;
  --m_nHolds;
  UnlockEngine();
}

bool CVFBoxProcess::IsEngineBusy() {
  const std::thread::id holder = g_holder.load();
  return holder != std::thread::id() && holder != std::this_thread::get_id();
}

bool CVFBoxProcess::OwnsGraph() const { return g_graphOwner.load() == m_nSerial; }

void CVFBoxProcess::TakeGraph() { g_graphOwner.store(m_nSerial); }

// --- methods with logic of their own -------------------------------------------

int CVFBoxProcess::Load(const std::string& file) {
  CallHold hold(*this, false);
  if (!hold) return 0;
  const int r = vortrel_LoadVeVev(file.c_str());
  TakeGraph();
  // A failed load leaves the engine's reset graph: no path names it.
  path = r ? file : std::string();
  return r ? 1 : 0;
}

std::string CVFBoxProcess::GetParamLabel(int index) {
  CallHold hold(*this, true);
  if (!hold) return {};
  const char* s = vortrel_GetParamLabelCHAR(index);
  return s ? std::string(s) : std::string();
}

void CVFBoxProcess::GetOutputSize(int& width, int& height) {
  width = height = 0;
  CallHold hold(*this, true);
  if (!hold) return;
  vortrel_GetOutputSize(&width, &height);
}

int CVFBoxProcess::EnsureLoaded() {
  CallHold hold(*this, false);
  if (!hold) return 0;
  if (path.empty()) {
    vortrel_ReInitGraph();
    TakeGraph();
    return 0;
  }
  if (OwnsGraph()) {
    const char* current = vortrel_GetCurrentVFBOXCHAR();
    if (current && path == current) return 1;
  }
  return Load(path);
}

void CVFBoxProcess::Reset() {
  CallHold hold(*this, false);
  if (!hold) return;
  vortrel_ReInitGraph();
  TakeGraph();
  path.clear();
}

int CVFBoxProcess::RunStatic(uint8_t* pixels, int width, int height, const VortrelNotify* notify, bool quick,
                             double zoom, int waitMs) {
  if (!pixels || width <= 0 || height <= 0) return 0;
  StaticHold hold(waitMs);
  if (!hold.ok()) return 0;
  if (!vortrel_TestProcessNoMT()) return 0;
  const int ran = quick ? vortrel_ProcessQuickImageNoMT(pixels, width, height, notify, width, height, zoom)
                        : vortrel_ProcessFullImageNoMT(pixels, width, height, notify);
  if (!ran) return 0;
  int outW = 0, outH = 0;
  vortrel_GetOutputSize(&outW, &outH);
  if (outW <= 0 || outH <= 0) return 0;
  CQuickBitmap temp;
  temp.Create(outW, outH);
  if (!temp.IsValid() || !vortrel_GetOutputBuffer(temp.GetData(), outW, outH)) return 0;
  if (outW != width || outH != height) temp.Resize(width, height);
  if (temp.GetWidth() != width || temp.GetHeight() != height) return 0;
  std::memcpy(pixels, temp.GetData(), static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  return 1;
}

int CVFBoxProcess::RunFull(uint8_t* pixels, int width, int height, const VortrelNotify* notify, int waitMs) {
  return RunStatic(pixels, width, height, notify, false, 1.0, waitMs);
}

int CVFBoxProcess::RunQuick(uint8_t* pixels, int width, int height, const VortrelNotify* notify, double zoom,
                            int waitMs) {
  return RunStatic(pixels, width, height, notify, true, zoom, waitMs);
}

bool CVFBoxProcess::GrabCurrentNode(const VortrelSurface* dc, uint8_t* pixels, int width, int height,
                                    unsigned nodeId, unsigned background, int x, int y) {
  StaticHold hold(0);
  if (!hold.ok() || !pixels || width <= 0 || height <= 0) return false;
  vortrel_GrabCurrentNode(dc, pixels, width, height, nodeId, background, x, y);
  return true;
}

// --- one-to-one forwarders --------------------------------------------------------

int CVFBoxProcess::GetNumParams() {
  CallHold hold(*this, true);
  return hold ? vortrel_GetNumParams() : 0;
}

void CVFBoxProcess::GetAllParams(int index, int& kind, double& value, double& minimum, double& maximum,
                                 double& extra) {
  CallHold hold(*this, true);
  if (!hold) {
    kind = -1;
    value = minimum = maximum = extra = 0;
    return;
  }
  vortrel_GetAllParams(index, &kind, &value, &minimum, &maximum, &extra);
}

double CVFBoxProcess::GetParam01(int index) {
  CallHold hold(*this, true);
  return hold ? vortrel_GetParam01(index) : 0.0;
}

double CVFBoxProcess::GetParams(int index) {
  CallHold hold(*this, true);
  return hold ? vortrel_GetParams(index) : 0.0;
}

int CVFBoxProcess::SetParam01(int index, double value01) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_SetParam01(index, value01);
  return 1;
}

int CVFBoxProcess::SetParams(int index, double value) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_SetParams(index, value);
  return 1;
}

int CVFBoxProcess::TestProcessNoMT() {
  CallHold hold(*this, true);
  return hold ? vortrel_TestProcessNoMT() : 0;
}

int CVFBoxProcess::SetMessages(unsigned finishId, unsigned abortId, unsigned startMsg) {
  CallHold hold(*this, false);
  if (!hold) return 0;
  vortrel_SetMessages(finishId, abortId, startMsg);
  return 1;
}

int CVFBoxProcess::ProcessFullImageNoMT(uint8_t* pixels, int width, int height, const VortrelNotify* notify) {
  CallHold hold(*this, true);
  return hold ? vortrel_ProcessFullImageNoMT(pixels, width, height, notify) : 0;
}

int CVFBoxProcess::ProcessQuickImageNoMT(uint8_t* pixels, int width, int height, const VortrelNotify* notify,
                                         double zoom) {
  CallHold hold(*this, true);
  return hold ? vortrel_ProcessQuickImageNoMT(pixels, width, height, notify, width, height, zoom) : 0;
}

int CVFBoxProcess::ProcessFullImage(uint8_t* pixels, int width, int height, const VortrelNotify* notify) {
  CallHold hold(*this, true);
  return hold ? vortrel_ProcessFullImage(pixels, width, height, notify) : 0;
}

int CVFBoxProcess::ProcessQuickImage(uint8_t* pixels, int width, int height, const VortrelNotify* notify,
                                     double zoom) {
  CallHold hold(*this, true);
  return hold ? vortrel_ProcessQuickImage(pixels, width, height, notify, width, height, zoom) : 0;
}

int CVFBoxProcess::GetOutputBuffer(uint8_t* pixels, int width, int height) {
  CallHold hold(*this, true);
  return hold ? vortrel_GetOutputBuffer(pixels, width, height) : 0;
}

int CVFBoxProcess::IsFinalImage() {
  CallHold hold(*this, true);
  return hold ? vortrel_IsFinalImage() : 0;
}

int CVFBoxProcess::IsRunning() { return vortrel_IsRunning(); }

void CVFBoxProcess::GetDrawSize(int& width, int& height) {
  width = height = 0;
  CallHold hold(*this, true);
  if (hold) vortrel_GetDrawSize(&width, &height);
}

int CVFBoxProcess::GetDrawFlow(uint8_t* pixels, int width, int height) {
  CallHold hold(*this, true);
  if (!hold || !pixels || width <= 0 || height <= 0) return 0;
  vortrel_GetDrawFlow(pixels, width, height);
  return 1;
}

void CVFBoxProcess::GetStepPreviewSize(int& width, int& height) {
  width = height = 0;
  CallHold hold(*this, true);
  if (hold) vortrel_GetStepPreviewSize(&width, &height);
}

int CVFBoxProcess::GetStepPreview(uint8_t* pixels, int width, int height) {
  CallHold hold(*this, true);
  if (!hold || !pixels) return 0;
  vortrel_GetStepPreview(pixels, width, height);
  return 1;
}

int CVFBoxProcess::HasErrors() {
  CallHold hold(*this, true);
  return hold ? vortrel_HasErrors() : -1;
}

int CVFBoxProcess::GetNumObjects() {
  CallHold hold(*this, true);
  return hold ? vortrel_GetNumObjects() : 0;
}

int CVFBoxProcess::ProcessCleanUpMemory() {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_ProcessCleanUpMemory();
  return 1;
}

int CVFBoxProcess::ReplaceInput(int n, const std::string& file) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_ReplaceInputCHAR(n, file.c_str());
  return 1;
}

int CVFBoxProcess::CleanMemory() {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_CleanMemory();
  g_graphOwner.store(0);
  path.clear();
  return 1;
}

void CVFBoxProcess::Abort(int wait) {
  if (!wait) {
    vortrel_Abort(0);
    return;
  }
  CallHold hold(*this, true);
  vortrel_Abort(hold ? 1 : 0);
}

int CVFBoxProcess::Draw(const VortrelSurface* dc, int x, int y, VortrelRect clip, float zoom, int flags) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_Draw(dc, x, y, clip, zoom, flags);
  return 1;
}

int CVFBoxProcess::DrawMessage(const VortrelSurface* dc, const std::string& text, int x, int y, unsigned fill,
                               unsigned textColor) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_DrawMessageCHAR(dc, text.c_str(), x, y, fill, textColor);
  return 1;
}

int CVFBoxProcess::CreateMultiControl(VortrelWindow parent, VortrelRect rect, unsigned background) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_CreateMultiControl(parent, rect, background);
  return 1;
}

int CVFBoxProcess::DeleteMultiControl() {
  CallHold hold(*this, false);
  if (!hold) return 0;
  vortrel_DeleteMultiControl();
  return 1;
}

int CVFBoxProcess::ResizeMultiControl(VortrelWindow parent, VortrelRect rect) {
  CallHold hold(*this, false);
  if (!hold) return 0;
  vortrel_ResizeMultiControl(parent, rect);
  return 1;
}

int CVFBoxProcess::UpdateMultiControl(int changed, VortrelWindow host) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_UpdateMultiControl(changed, host);
  return 1;
}

int CVFBoxProcess::UpdateExtMultiControl(VortrelWindow panel, int changed, VortrelWindow host) {
  CallHold hold(*this, true);
  if (!hold) return 0;
  vortrel_UpdateExtMultiControl(panel, changed, host);
  return 1;
}

VortrelWindow CVFBoxProcess::GetMultiControlHWND() {
  CallHold hold(*this, false);
  return hold ? vortrel_GetMultiControlHWND() : nullptr;
}

int CVFBoxProcess::SetMultiControlLabelColor(unsigned a, unsigned b) {
  CallHold hold(*this, false);
  if (!hold) return 0;
  vortrel_SetMultiControlLabelColor(a, b);
  return 1;
}

}  // namespace wyl
