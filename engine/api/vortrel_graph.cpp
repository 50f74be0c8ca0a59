// The exports of the graph life cycle, processing, output, published
// parameters, version and the parameter panel.
#include <cstring>
#include <vector>

#include "engine/api/engine_state.h"
#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/host_request.h"
#include "platform/gui/application.h"

using namespace wyl;
using namespace wyl::engine;

namespace {

void ClearAfterFailedLoad(EngineState& s) {
  try {
    if (s.graph) s.graph->Clear();
  } catch (...) {
    s.graph.reset();
    PublishStopToken();
  }
  s.published.RemoveAll();
  if (s.graph) s.graph->m_sCurrentPath.clear();
}

void RefillPanel(EngineState& s) {
  if (!s.panel) return;
  s.published.FillMultiControl(*s.panel);
  s.panel->RequestRepaint();
}

// The panel's window is destroyed only on the UI thread; elsewhere (an
// effect stage ending on the painting worker) the panel keeps its window
// and loses its rows, and goes with the next delete on the UI thread.
void DeletePanel(EngineState& s) {
  if (!s.panel) return;
  if (!s.panel->IsCreated() || Application::IsUiThread()) {
    s.panel.reset();
    return;
  }
  s.panel->SetRowCount(0);
}

bool ValidImage(const unsigned char* px, int w, int h) { return px && w > 0 && h > 0; }

// Exports that change the graph first end a threaded run, so that the worker
// never works on a graph that changes under it.
void StopWorker(CGraphMaster* g) {
  if (g && g->IsRunning()) g->Abort();
}

}  // namespace

// --- graph life cycle -------------------------------------------------------------

VORTREL_API void vortrel_ReInitGraph() {
  VORTREL_GUARD(, {
    EngineState& s = State();
    s.graph.reset();
    PublishStopToken();
    EnsureGraph();
    s.published.RemoveAll();
    ApplyStoredMessages(*s.graph);
  })
}

VORTREL_API int vortrel_LoadVeVev(const char* path) {
  EngineState& s = State();
  try {
    std::unique_lock<std::recursive_mutex> lock(EngineLock());
    CGraphMaster& g = EnsureGraph();
    ApplyStoredMessages(g);
    g.Clear();
    g.m_sCurrentPath.clear();
    s.published.RemoveAll();
    if (!path) return 0;
    std::optional<Archive> ar = Archive::OpenForLoading(std::filesystem::path(path));
    if (!ar) return 0;
    try {
      CRecord rec(*ar);
      CVFBoxHeader header;
      if (SerializeVEVev(rec, &g, &s.published, &header, 0) != EffectFileResult::kOk) {
        // A file of another kind: the host is told (outside the engine's
        // lock, so its message box may call back in), and the load fails.
        ClearAfterFailedLoad(s);
        lock.unlock();
        HostMessageBox("Error\nThis is not Virtual Device compatible file.", kHostMbOk);
        return 0;
      }
    } catch (...) {
      ClearAfterFailedLoad(s);
      return 0;
    }
    g.ResetMainImageParams();
    RefillPanel(s);
    g.m_sCurrentPath = path;
    return 1;
  } catch (...) {
    ClearAfterFailedLoad(s);
    return 0;
  }
}

VORTREL_API void vortrel_CleanMemory() {
  VORTREL_GUARD(, {
    EngineState& s = State();
    s.graph.reset();
    PublishStopToken();
    DeletePanel(s);
  })
}

VORTREL_API void vortrel_DeInitializeIS6() { vortrel_CleanMemory(); }

VORTREL_API const char* vortrel_GetCurrentVFBOXCHAR() {
  VORTREL_GUARD("", {
    EngineState& s = State();
    return ToTextBuffer(s.graph ? s.graph->m_sCurrentPath : std::string());
  })
}

VORTREL_API int vortrel_GetNumObjects() {
  VORTREL_GUARD(0, { return State().graph ? State().graph->GetNodeCount() : 0; })
}

VORTREL_API int vortrel_HasErrors() {
  VORTREL_GUARD(-1, { return State().graph ? State().graph->CountErrors() : -1; })
}

VORTREL_API void vortrel_ReplaceInputCHAR(int n, const char* path) {
  VORTREL_GUARD(, {
    StopWorker(State().graph.get());
    if (State().graph && path) State().graph->ReplaceInput(n, path);
  })
}

VORTREL_API void vortrel_ProcessCleanUpMemory() {
  VORTREL_GUARD(, {
    StopWorker(State().graph.get());
    if (State().graph) State().graph->FreeOutputs();
  })
}

// --- processing ------------------------------------------------------------------

VORTREL_API void vortrel_SetMessages(unsigned finish_id, unsigned abort_id, unsigned start_msg) {
  VORTREL_GUARD(, {
    EngineState& s = State();
    s.finish_id = finish_id;
    s.abort_id = abort_id;
    s.start_msg = start_msg;
    if (s.graph) s.graph->SetMessages(finish_id, abort_id, start_msg);
  })
}

VORTREL_API int vortrel_ProcessFullImage(unsigned char* pixels, int w, int h, const VortrelNotify* notify) {
  VORTREL_GUARD(0, {
    CGraphMaster* g = State().graph.get();
    if (!g || !ValidImage(pixels, w, h)) return 0;
    if (!g->CanStart()) return 0;
    g->FreeOutputs();
    g->SetBusy();
    g->SetInputImage(pixels, w, h);
    g->SetRenderContext(w, h, 0, 0, 1.0, 1.0, 1.0);
    g->StartFull(MakeNotifier(notify));
    g->ClearBusy();
    return 1;
  })
}

VORTREL_API int vortrel_ProcessFullImageNoMT(unsigned char* pixels, int w, int h, const VortrelNotify* notify) {
  VORTREL_GUARD(0, {
    CGraphMaster* g = State().graph.get();
    if (!g || !ValidImage(pixels, w, h)) return 0;
    StopWorker(g);
    g->FreeOutputs();
    g->SetInputImage(pixels, w, h);
    g->SetRenderContext(w, h, 0, 0, 1.0, 1.0, 1.0);
    g->RunFullNoMT(MakeNotifier(notify));
    return g->OutputProducedThisRun() ? 1 : 0;
  })
}

VORTREL_API int vortrel_ProcessQuickImage(unsigned char* pixels, int w, int h, const VortrelNotify* notify, int pw,
                                          int ph, double zoom) {
  VORTREL_GUARD(0, {
    CGraphMaster* g = State().graph.get();
    if (!g || !ValidImage(pixels, w, h)) return 0;
    if (!g->CanStart() || g->IsBusy()) return 0;
    g->SetBusy();
    g->SetInputImage(pixels, w, h);
    const double z = g->GetQuickZoom(zoom, pw, ph);
    g->SetRenderContext(pw, ph, 0, 0, 1.0, 1.0, z);
    g->StartQuick(MakeNotifier(notify));
    g->ClearBusy();
    return 1;
  })
}

static int QuickNoMT(unsigned char* pixels, int w, int h, const VortrelNotify* notify, int pw, int ph, double x0,
                     double y0, double sx, double sy, double zoom) {
  CGraphMaster* g = State().graph.get();
  if (!g || !ValidImage(pixels, w, h)) return 0;
  StopWorker(g);
  g->SetInputImage(pixels, w, h);
  const double z = g->GetQuickZoom(zoom, pw, ph);
  g->SetRenderContext(pw, ph, x0, y0, sx, sy, z);
  g->RunQuickNoMT(MakeNotifier(notify));
  return g->OutputProducedThisRun() ? 1 : 0;
}

VORTREL_API int vortrel_ProcessQuickImageNoMT(unsigned char* pixels, int w, int h, const VortrelNotify* notify,
                                              int pw, int ph, double zoom) {
  VORTREL_GUARD(0, { return QuickNoMT(pixels, w, h, notify, pw, ph, 0, 0, 1.0, 1.0, zoom); })
}

VORTREL_API int vortrel_ProcessQuickImageNoMTEx(unsigned char* pixels, int w, int h, const VortrelNotify* notify,
                                                int pw, int ph, double x0, double y0, double sx, double sy,
                                                double zoom) {
  VORTREL_GUARD(0, { return QuickNoMT(pixels, w, h, notify, pw, ph, x0, y0, sx, sy, zoom); })
}

VORTREL_API int vortrel_TestProcessNoMT() {
  VORTREL_GUARD(0, {
    CGraphMaster* g = State().graph.get();
    if (!g) return 0;
    StopWorker(g);
    std::vector<unsigned char> white(10 * 10 * 4, 255);
    g->SetInputImage(white.data(), 10, 10);
    g->SetRenderContext(10, 10, 0, 0, 1.0, 1.0, 1.0);
    g->RunTestNoMT();
    return 1;
  })
}

VORTREL_API void vortrel_Abort(int wait) {
  try {
    // Reaches a synchronous run that holds the lock on another thread.
    RequestStopOfCurrentGraph();
    if (!wait) return;
    std::lock_guard<std::recursive_mutex> lock(EngineLock());
    if (State().graph) State().graph->Abort();
  } catch (...) {
  }
}

VORTREL_API int vortrel_IsRunning() {
  try {
    std::unique_lock<std::recursive_mutex> lock(EngineLock(), std::try_to_lock);
    // A caller that cannot get the lock is waiting for a synchronous run of
    // another thread: that is a running graph too.
    if (!lock.owns_lock()) return 1;
    return State().graph && State().graph->IsRunning() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

VORTREL_API int vortrel_IsFinalImage() {
  try {
    std::unique_lock<std::recursive_mutex> lock(EngineLock(), std::try_to_lock);
    if (!lock.owns_lock()) return 0;
    return State().graph ? State().graph->IsFinalRun() : 0;
  } catch (...) {
    return 0;
  }
}

// --- output and step preview -------------------------------------------------------

VORTREL_API void vortrel_GetOutputSize(int* w, int* h) {
  int ow = 0, oh = 0;
  try {
    std::lock_guard<std::recursive_mutex> lock(EngineLock());
    CGraphMaster* g = State().graph.get();
    if (g && g->OutputProducedThisRun()) g->GetOutputImage(ow, oh);
  } catch (...) {
    ow = oh = 0;
  }
  if (w) *w = ow;
  if (h) *h = oh;
}

VORTREL_API int vortrel_GetOutputBuffer(unsigned char* pixels, int w, int h) {
  VORTREL_GUARD(0, {
    CGraphMaster* g = State().graph.get();
    if (!g || !g->OutputProducedThisRun() || !pixels) return 0;
    int ow = 0, oh = 0;
    const uint8_t* px = g->GetOutputImage(ow, oh);
    if (!px || ow <= 0 || oh <= 0 || ow != w || oh != h) return 0;
    std::memcpy(pixels, px, static_cast<size_t>(w) * h * 4);
    return 1;
  })
}

VORTREL_API void vortrel_GetStepPreviewSize(int* w, int* h) {
  int pw = 0, ph = 0;
  try {
    std::lock_guard<std::recursive_mutex> lock(EngineLock());
    if (CGraphMaster* g = State().graph.get()) {
      pw = g->GetStepPreview().GetWidth();
      ph = g->GetStepPreview().GetHeight();
    }
  } catch (...) {
  }
  if (w) *w = pw;
  if (h) *h = ph;
}

VORTREL_API void vortrel_GetStepPreview(unsigned char* pixels, int w, int h) {
  VORTREL_GUARD(, {
    CGraphMaster* g = State().graph.get();
    if (!g || !pixels) return;
    CQuickBitmap& p = g->GetStepPreview();
    if (w > 0 && h > 0 && p.IsValid() && p.GetWidth() == w && p.GetHeight() == h)
      std::memcpy(pixels, p.GetData(), static_cast<size_t>(w) * h * 4);
  })
}

// --- published parameters -------------------------------------------------------------

VORTREL_API int vortrel_GetNumParams() { VORTREL_GUARD(0, { return State().published.GetCount(); }) }

VORTREL_API double vortrel_GetParams(int i) { VORTREL_GUARD(0.0, { return State().published.GetValue(i); }) }

VORTREL_API double vortrel_GetParam01(int i) { VORTREL_GUARD(0.0, { return State().published.GetValue01(i); }) }

VORTREL_API void vortrel_GetAllParams(int i, int* kind, double* value, double* min, double* max, double* aux) {
  VORTREL_GUARD(, {
    const CGraphParameter& t = State().published;
    const CGraphParamEntry* e = t.GetEntry(i);
    if (!e) {
      if (kind) *kind = -1;
      if (value) *value = 0;
      if (aux) *aux = 0;
      return;
    }
    double lo = 0, hi = 0;
    t.GetRange(i, lo, hi);
    if (kind) *kind = e->kind;
    if (value) *value = e->value;
    if (min) *min = lo;
    if (max) *max = hi;
    if (aux) *aux = e->aux;
  })
}

VORTREL_API const char* vortrel_GetParamLabelCHAR(int i) {
  VORTREL_GUARD("", { return ToTextBuffer(State().published.GetLabel(i)); })
}

VORTREL_API void vortrel_SetParams(int i, double v) {
  VORTREL_GUARD(, {
    EngineState& s = State();
    s.published.SetValue(i, v);
    StopWorker(s.graph.get());
    if (s.graph) s.graph->ApplyPublishedParam(s.published, i);
  })
}

VORTREL_API void vortrel_SetParam01(int i, double t) {
  VORTREL_GUARD(, {
    EngineState& s = State();
    s.published.SetValue01(i, t);
    StopWorker(s.graph.get());
    if (s.graph) s.graph->ApplyPublishedParam(s.published, i);
  })
}

// --- version and others -------------------------------------------------------------------

VORTREL_API int vortrel_GetVersion() { return 200; }
VORTREL_API int vortrel_IsIS6Static() { return 0; }
VORTREL_API void vortrel_standalone(unsigned char*, int, int, unsigned char*, int, int, int) {}

// --- parameter panel -------------------------------------------------------------------------

VORTREL_API void vortrel_CreateMultiControl(VortrelWindow parent, VortrelRect rect, unsigned back) {
  VORTREL_GUARD(, {
    EngineState& s = State();
    if (s.panel) return;
    auto panel = std::make_unique<CMultiControl>();
    panel->SetRowCount(0);
    if (back >= 2) panel->m_crBack = back;
    if (back == 0) panel->m_crBack = 0xF0F0F0;  // the button-face colour
    panel->m_sTexturesFolder = CUserData("Vortrel").GetFolder("Textures").string();
    // Without a host window (or off the UI thread) the rows live on without one.
    if (parent && Application::IsUiThread()) {
      panel->CreatePanel(parent, Rect(rect.left, rect.top, rect.right, rect.bottom));
    }
    s.published.FillMultiControl(*panel);
    panel->RequestRepaint();
    s.panel = std::move(panel);
  })
}

VORTREL_API void vortrel_DeleteMultiControl() { VORTREL_GUARD(, { DeletePanel(State()); }) }

VORTREL_API void vortrel_ResizeMultiControl(VortrelWindow, VortrelRect rect) {
  VORTREL_GUARD(, {
    CMultiControl* p = State().panel.get();
    if (p && p->IsCreated() && Application::IsUiThread()) {
      p->MoveWindow(Rect(rect.left, rect.top, rect.right, rect.bottom), true);
    }
  })
}

VORTREL_API VortrelWindow vortrel_GetMultiControlHWND() {
  VORTREL_GUARD(nullptr, {
    CMultiControl* p = State().panel.get();
    return p && p->IsCreated() ? p->GetHandle() : nullptr;
  })
}

static void UpdatePanel(CMultiControl& panel, int changed, VortrelWindow host) {
  EngineState& s = State();
  if (!changed) {
    s.published.FillMultiControl(panel);
    panel.RequestRepaint();
    return;
  }
  if (!s.graph) return;
  StopWorker(s.graph.get());
  const int r = panel.GetCurrentRow();
  const double v = r < CMultiControlRows::kMaxRows ? panel.GetValue(r) : 0;
  s.published.ReadFromMultiControl(panel);
  s.graph->PressParamButton(s.published, r, static_cast<int>(v), host);
  s.graph->ApplyPublishedParam(s.published, r);
}

VORTREL_API void vortrel_UpdateMultiControl(int changed, VortrelWindow host) {
  VORTREL_GUARD(, {
    if (State().panel) UpdatePanel(*State().panel, changed, host);
  })
}

VORTREL_API void vortrel_UpdateExtMultiControl(VortrelWindow panel, int changed, VortrelWindow host) {
  VORTREL_GUARD(, {
    // A caller's own panel window is the engine's panel window handed back.
    if (panel && State().panel && panel == vortrel_GetMultiControlHWND()) UpdatePanel(*State().panel, changed, host);
  })
}

VORTREL_API void vortrel_MultiControlLock(int lock) {
  VORTREL_GUARD(, {
    if (State().panel) State().panel->m_bLock = lock;
    if (State().panel) State().panel->RequestRepaint();
  })
}

VORTREL_API void vortrel_SetMultiControlLabelColor(unsigned a, unsigned b) {
  VORTREL_GUARD(, {
    if (State().panel) {
      State().panel->m_crLabel1 = a;
      State().panel->m_crLabel2 = b;
      State().panel->RequestRepaint();
    }
  })
}
