// CEffectInserts: the document's part that runs the template's effect files
// over working images, one effect stage (document/effects/effect_stage.h) per call,
// made by the host's MakeEffectStage. The calls run on the caller's thread
// (the painting worker) and block it for the engine run; the running state
// below is read by the view from the UI thread, hence atomic or guarded.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "imaging/is_image_ex.h"
#include "painting/stop_check.h"
#include "platform/core/guarded.h"
#include "painting/knob_panel.h"
#include "document/effects/effect_stage.h"

namespace wyl {

class CWYLDoc;

class CEffectInserts {
 public:
  explicit CEffectInserts(CWYLDoc& doc) : m_doc(doc) {}
  CEffectInserts(const CEffectInserts&) = delete;
  CEffectInserts& operator=(const CEffectInserts&) = delete;

  // pixels: top-down 24-bit RGB; colors: top-down 0x00RRGGBB. True only when
  // the effect loaded and ran; otherwise the buffer is unchanged (a failed
  // run is also reported through the host's ReportEffectFailure outside a run).
  bool RunVortrelEffectStep(uint8_t* pixels, int32_t width, int32_t height, std::string effectName,
                            double mainValue, const VEVevEffectSlot* slots);
  bool RunVortrelEffectStepColors(uint32_t* colors, int32_t width, int32_t height, std::string effectName,
                                  double mainValue, const VEVevEffectSlot* slots);
  // Outline methods 2 ("canny.vevev", parameter 0 = d, 1 = 0) and 3
  // ("smoothed.vevev", 0 = 0, 1 = d) of the outline effect folder on a 24-bit
  // image in place; false (image unchanged) when the effect is missing or fails.
  bool RunOutlineEffect(CISImageEx& source, int32_t method, double d);
  // m_sOutlineEffectFolder, else <stock>/Outline.
  std::filesystem::path GetOutlineEffectFolder() const;
  void SetOutlineEffectFolder(const std::filesystem::path& folder) { m_sOutlineEffectFolder = folder; }
  std::string GetRunningEffectName() const;
  bool IsEffectStepRunning() const { return m_bEffectStepRunning.load() != 0; }
  // A new run starts with no effect running.
  void ResetRunState() {
    m_bEffectStepRunning = 0;
    m_nEffectProgress = 0;
  }
  // The stop a stage is made with: the run's while it goes, else none.
  StopCheck EffectStop() const;

 private:
  // The stage banner code of a running effect: the run's while it goes,
  // else the host's.
  int ExchangeEffectPaintState(int code);
  bool RunEffectInsert(const std::string& effectName, double mainValue, const VEVevEffectSlot* slots,
                       const std::function<void(IEffectStage&)>& setInput,
                       const std::function<void(IEffectStage&)>& copyOut);

  CWYLDoc& m_doc;
  std::filesystem::path m_sOutlineEffectFolder;
  std::atomic<int32_t> m_bEffectStepRunning{0};
  std::atomic<int32_t> m_nEffectProgress{0};
  std::atomic<uint32_t> m_dwEffectStartTick{0};
  Guarded<std::string> m_sRunningEffectName;
};

}  // namespace wyl
