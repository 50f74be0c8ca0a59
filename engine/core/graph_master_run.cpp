// The evaluator: run requests, the sweep loop with its progress and finish
// notifications, group masks, consumer counting, the placeholder, the step
// preview, render contexts, the quick-run zoom and the 300 ms rule.
#include "engine/core/graph_master.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/image_record.h"

namespace wyl::engine {

int CGraphMaster::TickCount() {
  using namespace std::chrono;
  return static_cast<int>(static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()));
}

void CGraphMaster::SendStart(uintptr_t w, intptr_t l) {
  if (m_pNotify) m_pNotify->SendMessage(m_nStartMsg, w, l);
}

void CGraphMaster::SendCommand(unsigned id) {
  if (m_pNotify) m_pNotify->SendCommand(id & 0xFFFF);
}

bool CGraphMaster::MainImageReady() {
  CGraphNode* main = FindNode(m_nMainId);
  return !main || main->GetOutputImage().IsValid();
}

void CGraphMaster::ShowPlaceholder(Colorref a, Colorref b) {
  CGraphNode* out = FindNode(m_nOutputId);
  CGraphNode* main = FindNode(m_nMainId);
  if (!out || !main) return;
  out->Process(&main->GetOutputImage());
  CQuickBitmap& img = out->GetOutputImage();
  if (img.IsValid()) img.FillChecker(img.GetWidth() / 15, a, b);
}

// Common start of every run: ends a run under way, sets the run kind, prepares
// the graph and shows the placeholder. False when the main image is not ready.
bool CGraphMaster::BeginRun(bool final, std::shared_ptr<CNotifyWindow> window) {
  Abort();
  m_bFinalRun = final ? 1 : 0;
  m_bTestMode = 0;
  if (!MainImageReady()) return false;
  if (final) PrepareFullRun();
  else PrepareQuickRun();
  ShowPlaceholder();
  m_pNotify = std::move(window);
  return true;
}

void CGraphMaster::StartFull(std::shared_ptr<CNotifyWindow> window) {
  if (!BeginRun(true, std::move(window))) return;
  SendStart(0, 0);
  Start();
}

void CGraphMaster::RunFullNoMT(std::shared_ptr<CNotifyWindow> window) {
  if (!BeginRun(true, std::move(window))) return;
  ClearStop();
  Run();
}

void CGraphMaster::StartQuick(std::shared_ptr<CNotifyWindow> window) {
  if (!BeginRun(false, std::move(window))) return;
  SendStart(0, 0);
  Start();
}

void CGraphMaster::RunQuickNoMT(std::shared_ptr<CNotifyWindow> window) {
  if (!BeginRun(false, std::move(window))) return;
  SendStart(0, 0);
  ClearStop();
  Run();
}

void CGraphMaster::RunTestNoMT() {
  Abort();
  m_bFinalRun = 0;
  if (!MainImageReady()) return;
  PrepareQuickRun();
  CGraphNode* out = FindNode(m_nOutputId);
  CGraphNode* main = FindNode(m_nMainId);
  if (out && main) out->Process(&main->GetOutputImage());
  m_pNotify.reset();
  m_bTestMode = 1;
  ClearStop();
  Run();
}

void CGraphMaster::PrepareFullRun() {
  m_bTestMode = 0;
  m_bOutputProduced = false;
  for (auto& n : m_Nodes) {
    n->m_nConsumersLastRun = n->m_nConsumersThisRun;
    n->m_nConsumersThisRun = 0;
    n->m_bPerRunFlag = 0;
  }
  for (auto& n : m_Nodes) {
    if (n->GetId() == m_nMainId) continue;
    n->SetErrorStatus(0);
    if (n->GetNumInputs() >= 1) n->GetOutputImage().Free();
    n->SetStatusText("");
    n->m_bNeedsProcessing = 1;
    n->m_bHasOutput = 0;
    n->m_nVisitCount = 0;
    n->m_nMaskMode = 0;
  }
  for (auto& g : m_Groups) g->m_nMaskStatus = 0;
}

void CGraphMaster::PrepareQuickRun() {
  m_bOutputProduced = false;
  for (auto& n : m_Nodes) {
    n->m_nConsumersThisRun = 0;
    n->m_bPerRunFlag = 0;
  }
  for (auto& n : m_Nodes) {
    if (n->GetId() == m_nMainId) continue;
    n->SetErrorStatus(0);
    if (n->GetNumInputs() >= 1 && !n->IsSlow() && !n->IsKeepOutput()) n->GetOutputImage().Free();
    n->SetStatusText("");
    n->m_bNeedsProcessing = 1;
    n->m_bHasOutput = 0;
    n->m_nVisitCount = 0;
    n->m_nMaskMode = 0;
  }
  for (auto& g : m_Groups) g->m_nMaskStatus = 0;
}

namespace {
// trunc(counter / n x 100); it may exceed 100.
uintptr_t Percent(int counter, int n) {
  return static_cast<uintptr_t>(static_cast<int64_t>(static_cast<double>(counter) / n * 100.0));
}
void TakeTags(CQuickBitmap& dst, const CQuickBitmap& src) { dst.CopyTags(src); }

// dst := src resized (bilinear) to width x height, with src's tags. A plain
// 8-bit image is resampled straight from src; only one with a fraction plane
// goes through a full-size copy, which carries the plane along.
void ScaledCopy(CQuickBitmap& dst, const CQuickBitmap& src, int width, int height) {
  if (src.GetHighPrecision() || src.GetFractionData() || width <= 0 || height <= 0) {
    CopyImage(dst, src);
    dst.Resize(width, height);
    return;
  }
  dst.ResizeFrom(src, width, height);
  dst.CopyTags(src);
}
}  // namespace

void CGraphMaster::Run() {
  const int n = GetNodeCount();
  m_StepPreview.Free();
  int progress = 1;
  int run_order = 0;
  const bool final_run = m_bFinalRun != 0;
  const bool test_mode = m_bTestMode != 0;
  CGraphNode* main = FindNode(m_nMainId);
  CQuickBitmap* main_img = main ? &main->GetOutputImage() : nullptr;

  for (int sweep = 0; sweep < n * 100; ++sweep) {
    int done = 0;
    for (int slot = 0; slot < GetNodeCount(); ++slot) {
      if (IsStopRequested()) {
        SendCommand(m_nAbortId);
        m_bTestMode = 0;
        m_nLastStart = TickCount();
        return;
      }
      CGraphNode* node = m_Nodes[slot].get();
      if (!node) continue;

      // Pre-checks.
      if (node->GetId() == m_nMainId) node->m_bNeedsProcessing = 0;
      if (node->IsControl()) {
        if (CGraphNode* s = FindNode(node->m_nSource1)) TakeTags(node->GetOutputImage(), s->GetOutputImage());
        node->m_bNeedsProcessing = 0;
      }
      if (final_run && node->IsPreviewOnly()) node->m_bNeedsProcessing = 0;
      if (node->IsBridgePin() || node->IsPassThrough()) {
        if (CGraphNode* s = FindNode(node->m_nSource1)) TakeTags(node->GetOutputImage(), s->GetOutputImage());
        node->m_bNeedsProcessing = 0;
        node->OnPassThrough();
      }
      if (node->IsPassive()) node->m_bNeedsProcessing = 0;
      if (!node->m_bNeedsProcessing) {
        ++done;
        continue;
      }
      if (++node->m_nVisitCount > 2 * n) {
        node->ClearNeedsProcessing();
        node->SetLoopError();
        continue;
      }

      // Group mask.
      CQuickBitmap* mask_img = nullptr;
      int mask_channel = 0;
      if (CGraphGroup* g = node->m_nGroupId ? FindGroup(node->m_nGroupId) : nullptr; g && g->m_nKind == 1) {
        CGraphNode* mask = g->m_nMaskNodeId ? FindSource(g->m_nMaskNodeId) : nullptr;
        if (!mask) {
          g->m_nMaskStatus = 2;
        } else if (!mask->HasOutput()) {
          g->m_nMaskStatus = 3;
          continue;
        } else {
          g->m_nMaskStatus = 0;
          mask_img = &mask->GetOutputImage();
          mask_channel = g->m_nMaskChannel;
          node->m_nMaskMode = static_cast<uint8_t>(g->m_nMaskChannel + 1);
          mask->CountUse(false);
        }
      }

      const int inputs = node->GetNumInputs();
      if (inputs == 0) {
        if (main_img) TakeTags(node->GetOutputImage(), *main_img);
        if (final_run && main_img) FitStepPreview(m_StepPreview, *main_img, 155, 135);
        const int t0 = TickCount();
        int ok;
        {
          std::lock_guard<std::recursive_mutex> state(m_stateLock);
          ok = node->Process(main_img);
        }
        node->m_nLastRunTime = TickCount() - t0;
        node->m_nRunOrder = run_order++;
        if (main) main->CountUse(final_run);
        if (ok) {
          node->SetDone();
        } else {
          node->ClearNeedsProcessing();
          node->SetInputError();
        }
        continue;
      }
      if (inputs == 1) {
        CGraphNode* src = node->m_nSource1 ? FindSource(node->m_nSource1) : nullptr;
        if (!src) {
          node->ClearNeedsProcessing();
          node->SetInputError();
          continue;
        }
        if (!src->HasOutput()) continue;
        CQuickBitmap& in = src->GetOutputImage();
        if (final_run) FitStepPreview(m_StepPreview, in, 155, 135);
        ++progress;
        SendStart(Percent(progress, n), node->GetId());
        TakeTags(node->GetOutputImage(), in);
        const int t0 = TickCount();
        int ok;
        std::unique_lock<std::recursive_mutex> state(m_stateLock);
        if (test_mode) {
          ok = node->TestProcess(&in);
        } else if (node->m_bBypass) {
          CopyImage(node->GetOutputImage(), in);
          node->OnBypassed();
          ok = 1;
        } else {
          ok = node->Process(&in);
        }
        state.unlock();
        node->m_nLastRunTime = TickCount() - t0;
        node->m_nRunOrder = run_order++;
        if (ok) {
          node->SetDone();
          if (mask_img) {
            const int r = ApplyGroupMask(&in, &node->GetOutputImage(), mask_img, mask_channel);
            if (r == 0) node->SetInputError();
            if (r == 3) node->SetSizeMismatch();
          }
          src->CountUse(final_run);
          if (node->GetId() == m_nOutputId) m_bOutputProduced = node->GetOutputImage().IsValid();
        }
        continue;
      }
      if (inputs == 2) {
        CGraphNode* s1 = node->m_nSource1 ? FindSource(node->m_nSource1) : nullptr;
        CGraphNode* s2 = node->m_nSource2 ? FindSource(node->m_nSource2) : nullptr;
        if (!s1 || !s2) {
          node->ClearNeedsProcessing();
          node->SetInputError();
          continue;
        }
        if (!s1->HasOutput() || !s2->HasOutput()) continue;
        CQuickBitmap* in1 = &s1->GetOutputImage();
        CQuickBitmap* in2 = &s2->GetOutputImage();
        CQuickBitmap resized;
        if (!node->m_bBypass && !node->IsAnyInputSize() &&
            (in1->GetWidth() != in2->GetWidth() || in1->GetHeight() != in2->GetHeight())) {
          node->SetSizeMismatch();
          if (in1->GetWidth() < in2->GetWidth()) {
            ScaledCopy(resized, *in2, in1->GetWidth(), in1->GetHeight());
            in2 = &resized;
          } else {
            ScaledCopy(resized, *in1, in2->GetWidth(), in2->GetHeight());
            in1 = &resized;
          }
        }
        if (final_run) FitStepPreview(m_StepPreview, *in1, 155, 135);
        ++progress;
        SendStart(Percent(progress, n), node->GetId());
        TakeTags(node->GetOutputImage(), *in1);
        const int t0 = TickCount();
        int ok;
        std::unique_lock<std::recursive_mutex> state(m_stateLock);
        if (test_mode) {
          ok = node->TestProcess2(in1, in2);
        } else if (node->m_bBypass) {
          CopyImage(node->GetOutputImage(), *in1);
          node->OnBypassed();
          ok = 1;
        } else {
          ok = node->Process2(in1, in2);
        }
        state.unlock();
        node->m_nLastRunTime = TickCount() - t0;
        node->m_nRunOrder = run_order++;
        if (ok) {
          node->SetDone();
          if (mask_img) {
            const int r = ApplyGroupMask(in1, &node->GetOutputImage(), mask_img, mask_channel);
            if (r == 0) node->SetInputError();
            if (r == 3) node->SetSizeMismatch();
          }
          s1->CountUse(final_run);
          s2->CountUse(final_run);
        }
        continue;
      }
      node->ClearNeedsProcessing();
      node->SetInputError();
    }
    if (done >= n) break;
  }

  for (auto& g : m_Groups)
    if (g->m_nMaskStatus == 3) g->m_nMaskStatus = 1;
  m_bTestMode = 0;
  m_nLastStart = TickCount();
  SendCommand(m_nFinishId);
}

int CGraphMaster::ApplyGroupMask(CQuickBitmap* input, CQuickBitmap* output, CQuickBitmap* mask, int channel) {
  if (!input || !output || !mask || !input->IsValid() || !output->IsValid() || !mask->IsValid()) return 0;
  if (input->GetWidth() != output->GetWidth() || input->GetHeight() != output->GetHeight()) return 1;
  CQuickBitmap scaled;
  int result = 1;
  const CQuickBitmap* m = mask;
  if (mask->GetWidth() != output->GetWidth() || mask->GetHeight() != output->GetHeight()) {
    ScaledCopy(scaled, *mask, output->GetWidth(), output->GetHeight());
    m = &scaled;
    result = 3;
  }
  if (channel != 0 && channel != 1) return result;
  const size_t count = output->PixelCount();
  const uint8_t* in = input->GetData();
  const uint8_t* mp = m->GetData();
  uint8_t* out = output->GetData();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* mpx = mp + i * 4;
    const int mv = channel == 0 ? (mpx[0] + mpx[1] + mpx[2]) / 3 : mpx[3];
    for (int c = 0; c < 3; ++c) {
      const size_t k = i * 4 + c;
      out[k] = static_cast<uint8_t>((in[k] * (255 - mv) + out[k] * mv) >> 8);
    }
  }
  return result;
}

void CGraphMaster::FitStepPreview(CQuickBitmap& preview, const CQuickBitmap& image, int width, int height) {
  if (!image.IsValid()) return;
  if (image.GetWidth() == width && image.GetHeight() == height) {
    preview.CopyFrom(image);
    return;
  }
  if (!preview.IsValid()) {
    const double a = static_cast<double>(image.GetWidth()) / image.GetHeight();
    const int hh = static_cast<int>(width / a);
    int pw = width, ph = height;
    if (height < hh) {
      pw = static_cast<int>(a * height);
      ph = height;
    } else if (height > hh) {
      ph = hh;
    }
    preview.Create(std::max(1, pw), std::max(1, ph));
  }
  // Any smooth resampling serves the preview: the bilinear two-pass one,
  // read straight from the image (a copy of a full-size image would double
  // the run's memory for a thumbnail).
  CQuickBitmap small;
  small.ResizeFrom(image, preview.GetWidth(), preview.GetHeight());
  if (small.GetWidth() == preview.GetWidth() && small.GetHeight() == preview.GetHeight())
    std::memcpy(preview.GetData(), small.GetData(), preview.PixelCount() * 4);
}

int CGraphMaster::CanStart() {
  const int now = TickCount();
  const int diff = now - m_nLastStart;
  m_nLastStart = now;
  if (diff < 300) return 0;
  Abort();
  return 1;
}

void CGraphMaster::AbortNodes() {
  for (auto& n : m_Nodes) n->AbortProcessing();
}

void CGraphMaster::Abort() {
  if (!IsRunning()) {
    Join();
    return;
  }
  AbortNodes();
  Stop();
  while (IsRunning()) WaitForThread(100);
  Join();
}

void CGraphMaster::StopAll() {
  AbortNodes();
  StopQuick();
}

void CGraphMaster::SetRenderContext(int width, int height, double x0, double y0, double sx, double sy,
                                    double zoom) {
  if (m_nMainId == 0) return;
  CGraphNode* main = FindNode(m_nMainId);
  if (!main) return;
  const int mw = main->GetOutputImage().GetWidth();
  const int mh = main->GetOutputImage().GetHeight();
  if (width == 0) width = mw;
  if (height == 0) height = mh;
  for (auto& n : m_Nodes) n->SetRenderContext(width, height, mw, mh, x0, y0, sx, sy, zoom);
}

double CGraphMaster::GetQuickZoom(double zoom, int width, int height) const {
  if (zoom == 1.0) return zoom;
  for (const auto& n : m_Nodes) {
    if (n->GetTypeId() != kTypeScaleIf || !(n->GetParam(5) > 0)) continue;
    const int side = n->GetParam(1) <= 0 ? std::max(width, height) : std::min(width, height);
    const int limit = static_cast<int>(n->GetParam(2));
    if (side > limit) {
      const int scaled = static_cast<int>(side * zoom);
      const int divisor = limit == 0 ? scaled : limit;
      double z = divisor == 0 ? 1.0 : static_cast<double>(scaled) / divisor;
      if (z > 1.0) z = 1.0;
      return z;
    }
    return zoom;
  }
  return zoom;
}

void CGraphMaster::FreeOutputs() {
  for (auto& n : m_Nodes) {
    n->GetOutputImage().Free();
    n->m_bHasOutput = 0;
  }
}

}  // namespace wyl::engine
