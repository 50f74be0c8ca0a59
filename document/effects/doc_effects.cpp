// The effect inserts of the run and the outline methods that run effect
// files: each builds one effect stage (document/effects/effect_stage.h) for one
// call, with the run's status texts around it and the template's saved
// effect parameters applied.
#include <cstring>

#include "document/wyl_doc.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"

namespace wyl {
namespace {

// The stage banner code of a running effect.
constexpr int kPaintStateEffect = 11;
// Effect parameters a slot record can set: 1 to 9.
constexpr int kSlotWords = 10;

std::string AfterLastSeparator(const std::string& name) {
  const size_t p = name.find_last_of("/\\");
  return p == std::string::npos ? name : name.substr(p + 1);
}

}  // namespace

bool CEffectInserts::RunEffectInsert(const std::string& effectName, double mainValue, const VEVevEffectSlot* slots,
                              const std::function<void(IEffectStage&)>& setInput,
                              const std::function<void(IEffectStage&)>& copyOut) {
  if (!m_doc.Host().HasEffectEngine() || effectName.empty()) return false;
  DocumentHost& host = m_doc.Host();
  std::unique_ptr<IEffectStage> stage = host.MakeEffectStage(EffectStop());
  if (!stage || stage->IsBusy()) return false;
  setInput(*stage);
  if (!stage->LoadEffectResolved(effectName, mainValue)) return false;
  if (slots && slots->words[0] >= 0) {
    int n = stage->GetNumParams();
    if (n > kSlotWords) n = kSlotWords;
    for (int i = 1; i < n; ++i)
      if (slots->words[i] >= 0) stage->SetParam01(i, slots->words[i] / 255.0);
  }
  host.ShowOverlayText("Vortrel Run...");
  host.StatusLine1("Vortrel");
  host.StatusLine2("Run");
  const int savedState = ExchangeEffectPaintState(kPaintStateEffect);
  m_dwEffectStartTick = GetTickCount();
  m_nEffectProgress = 0;
  m_sRunningEffectName.Set(AfterLastSeparator(effectName));
  m_bEffectStepRunning = 1;
  const bool ran = stage->RunWithMainValue(host.EffectProgress()) == 1;
  if (ran) copyOut(*stage);
  ExchangeEffectPaintState(savedState);
  host.StatusLine1("Continue");
  host.StatusLine2("");
  m_bEffectStepRunning = 0;
  stage.reset();
  // A run reports the failure itself (RunRunInsert).
  if (!ran && !m_doc.m_bRunServesPasses)
    host.ReportEffectFailure("Vortrel\nThe effect \"" + AfterLastSeparator(effectName) +
                             "\" did not run; the painting goes on without it.");
  return ran;
}

bool CEffectInserts::RunVortrelEffectStep(uint8_t* pixels, int32_t width, int32_t height, std::string effectName,
                                   double mainValue, const VEVevEffectSlot* slots) {
  if (!pixels || width <= 0 || height <= 0) return false;
  return RunEffectInsert(
      effectName, mainValue, slots, [&](IEffectStage& s) { s.SetInputImage(pixels, width, height); },
      [&](IEffectStage& s) { s.CopyResultTo(pixels, width, height); });
}

bool CEffectInserts::RunVortrelEffectStepColors(uint32_t* colors, int32_t width, int32_t height, std::string effectName,
                                         double mainValue, const VEVevEffectSlot* slots) {
  if (!colors || width <= 0 || height <= 0) return false;
  return RunEffectInsert(
      effectName, mainValue, slots, [&](IEffectStage& s) { s.SetInputFromColors(colors, width, height); },
      [&](IEffectStage& s) { s.GetResultAsColors(colors, width, height); });
}

StopCheck CEffectInserts::EffectStop() const {
  // Outside a run the stage waits for a busy engine without a stop request.
  if (!m_doc.m_bRunServesPasses) return {};
  return [doc = &m_doc] { return doc->IsStopRequestedByUser(); };
}

int CEffectInserts::ExchangeEffectPaintState(int code) {
  return m_doc.m_bRunServesPasses ? m_doc.PaintRun().ExchangePaintState(code) : m_doc.Host().ExchangePaintState(code);
}

std::string CEffectInserts::GetRunningEffectName() const {
  return m_sRunningEffectName.Get();
}

std::filesystem::path CEffectInserts::GetOutlineEffectFolder() const {
  if (!m_sOutlineEffectFolder.empty()) return m_sOutlineEffectFolder;
  return GetStockContentFolder() / "Outline";
}

bool CEffectInserts::RunOutlineEffect(CISImageEx& source, int32_t method, double d) {
  if (method != 2 && method != 3) return false;
  if (!m_doc.Host().HasEffectEngine() || !source.HasImage() || source.m_nBits != 24 || source.m_nWidth == 0 ||
      source.m_nHeight == 0)
    return false;
  const int w = static_cast<int>(source.m_nWidth), h = static_cast<int>(source.m_nHeight);
  std::unique_ptr<IEffectStage> stage = m_doc.Host().MakeEffectStage(EffectStop());
  if (!stage || stage->IsBusy()) return false;
  const std::filesystem::path file = GetOutlineEffectFolder() / (method == 2 ? "canny.vevev" : "smoothed.vevev");
  stage->SetInputImage(source.GetPixels(), w, h);
  if (!stage->LoadEffect(file.string())) return false;
  const double p0 = method == 2 ? d : 0.0, p1 = method == 2 ? 0.0 : d;
  if (stage->RunWithParams(nullptr, p0, p1) != 1) return false;
  stage->CopyResultTo(source.GetPixels(), w, h);
  return true;
}

}  // namespace wyl
