// CVFBoxStage: input conversions, the resolved effect load, the three runs
// over one checked sequence, the read-back at the input's size and the copy
// out.
#include "effects_bridge/vf_box_stage.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "files/user_diff_data.h"
#include "platform/core/known_folders.h"

namespace wyl {
namespace {

// The document's progress receiver behind the engine's notification.
void SendMessageTo(void* context, unsigned msg, uintptr_t wparam, intptr_t lparam) {
  static_cast<IEffectProgress*>(context)->OnEffectMessage(msg, wparam, lparam);
}
void SendCommandTo(void* context, unsigned id) { static_cast<IEffectProgress*>(context)->OnEffectCommand(id); }

VortrelNotify NotifyOf(IEffectProgress* p) { return VortrelNotify{p, &SendMessageTo, &SendCommandTo}; }

}  // namespace

CVFBoxStage::CVFBoxStage(int waitMs, const std::function<bool()>& stop) {
  // The hold lasts until the destructor; the reset makes the graph ours even
  // when the engine was busy while the wrapper was built.
  if (process.Acquire(waitMs, stop)) process.Reset();
}

CVFBoxStage::~CVFBoxStage() {
  // The wrapper frees the engine's graph (ours) and gives back the hold.
  if (process.HoldsEngine()) process.CleanMemory();
}

void CVFBoxStage::SetInputImage(const uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0) {
    image.Free();
    return;
  }
  image.SetFromRGB(rgb, width, height);
}

void CVFBoxStage::SetInputFromColors(const uint32_t* colors, int width, int height) {
  if (!colors || width <= 0 || height <= 0) {
    image.Free();
    return;
  }
  image.Create(width, height);
  if (!image.IsValid()) return;
  uint8_t* bits = image.GetData();
  for (int i = 0; i < height; ++i) {
    const uint32_t* s = colors + static_cast<size_t>(i) * width;
    uint8_t* d = bits + static_cast<size_t>(height - 1 - i) * width * 4;  // rows are bottom-up
    for (int j = 0; j < width; ++j, d += 4) {
      const uint32_t v = s[j];
      d[0] = static_cast<uint8_t>(v);
      d[1] = static_cast<uint8_t>(v >> 8);
      d[2] = static_cast<uint8_t>(v >> 16);
      d[3] = 255;
    }
  }
}

void CVFBoxStage::SetInputImageRGBA(const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) {
    image.Free();
    return;
  }
  image.SetFromRGBA(rgba, width, height);
}

std::string CVFBoxStage::EffectFileName(const std::string& name) {
  const size_t p = name.find_last_of("/\\");
  std::string file = p == std::string::npos ? name : name.substr(p + 1);
  if (file.empty() || file == "." || file == "..") return {};
  return file;
}

int CVFBoxStage::FileExists(const std::string& filePath) {
  struct stat st {};
  return !filePath.empty() && ::stat(filePath.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int CVFBoxStage::LoadEffectResolved(const std::string& name, double value) {
  effectPath = name;
  mainValue = value;
  m_bLoaded = false;
  if (IsBusy()) return 0;
  // Only the file name counts: a stored name never reaches outside the two
  // effect folders.
  const std::string file = EffectFileName(name);
  if (file.empty()) return 0;
  CUserDiffData overlay(kUserDiffProduct, "Vortrel");
  const std::string first = overlay.ResolvePath(file);
  if (FileExists(first)) return m_bLoaded = process.Load(first) == 1, m_bLoaded ? 1 : 0;
  const std::string second = (GetProgramFolder() / "Vortrel" / file).string();
  if (FileExists(second)) return m_bLoaded = process.Load(second) == 1, m_bLoaded ? 1 : 0;
  return 0;
}

int CVFBoxStage::LoadEffect(const std::string& filePath) {
  effectPath = filePath;
  mainValue = 0.5;
  m_bLoaded = false;
  if (IsBusy() || !FileExists(filePath)) return 0;
  m_bLoaded = process.Load(filePath) == 1;
  return m_bLoaded ? 1 : 0;
}

void CVFBoxStage::ApplyEffectSlot(const int32_t* words) {
  if (!words || words[0] < 0) return;
  int n = process.GetNumParams();
  if (n > kEffectSlotWords) n = kEffectSlotWords;
  for (int i = 1; i < n; ++i)
    if (words[i] >= 0) process.SetParam01(i, words[i] / 255.0);
}

int CVFBoxStage::Run(RunKind kind, const VortrelNotify* notify, double value0, double value1) {
  if (IsBusy() || !m_bLoaded || !image.IsValid()) return 0;
  switch (kind) {
    case RunKind::kMainValue:
      if (!process.SetParam01(0, mainValue)) return 0;
      break;
    case RunKind::kTwoValues:
      if (!process.SetParam01(0, value0) || !process.SetParam01(1, value1)) return 0;
      break;
    case RunKind::kAsIs:
      break;
  }
  if (!process.TestProcessNoMT()) return 0;
  if (!process.SetMessages(kStageFinishCommand, kStageAbortCommand, kStageStartMessage)) return 0;
  if (!process.ProcessFullImageNoMT(image.GetData(), image.GetWidth(), image.GetHeight(), notify)) return 0;
  return FetchOutput();
}

int CVFBoxStage::FetchOutput() {
  int outW = 0, outH = 0;
  process.GetOutputSize(outW, outH);
  if (outW <= 0 || outH <= 0) return 0;
  const int inW = image.GetWidth(), inH = image.GetHeight();
  CQuickBitmap out;
  out.Create(outW, outH);
  if (!out.IsValid() || !process.GetOutputBuffer(out.GetData(), outW, outH)) return 0;
  if (outW != inW || outH != inH) out.Resize(inW, inH);
  if (out.GetWidth() != inW || out.GetHeight() != inH) return 0;
  image.CopyFrom(out);
  return 1;
}

int CVFBoxStage::RunWithMainValue(IEffectProgress* notify) {
  VortrelNotify n = NotifyOf(notify);
  return Run(RunKind::kMainValue, notify ? &n : nullptr, 0, 0);
}

int CVFBoxStage::RunWithMainValue(const VortrelNotify* notify) { return Run(RunKind::kMainValue, notify, 0, 0); }

int CVFBoxStage::RunWithParams(IEffectProgress* notify, double value0, double value1) {
  VortrelNotify n = NotifyOf(notify);
  return Run(RunKind::kTwoValues, notify ? &n : nullptr, value0, value1);
}

int CVFBoxStage::RunAsIs(IEffectProgress* notify) {
  VortrelNotify n = NotifyOf(notify);
  return Run(RunKind::kAsIs, notify ? &n : nullptr, 0, 0);
}

void CVFBoxStage::CopyResultTo(uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0 || !image.IsValid()) return;
  if (width != image.GetWidth() || height != image.GetHeight()) image.Resize(width, height);
  image.CopyToRGB(rgb, width, height);
}

void CVFBoxStage::GetResultAsColors(uint32_t* colors, int width, int height) {
  if (!colors || width <= 0 || height <= 0 || !image.IsValid()) return;
  if (width != image.GetWidth() || height != image.GetHeight()) image.Resize(width, height);
  if (width != image.GetWidth() || height != image.GetHeight()) return;
  const uint8_t* bits = image.GetData();
  for (int i = 0; i < height; ++i) {
    const uint8_t* s = bits + static_cast<size_t>(height - 1 - i) * width * 4;
    uint32_t* d = colors + static_cast<size_t>(i) * width;
    for (int j = 0; j < width; ++j, s += 4) d[j] = s[0] | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16);
  }
}

EffectStageFactory MakeVFBoxStageFactory() {
  return [](const std::function<bool()>& stop) -> std::unique_ptr<IEffectStage> {
    return std::make_unique<CVFBoxStage>(CVFBoxProcess::kWaitForever, stop);
  };
}

}  // namespace wyl
