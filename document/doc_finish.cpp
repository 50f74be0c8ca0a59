// The finish of a run, after the stroke cycles: a coverage top-up over what
// the strokes left bare, the output composition, and the output write when
// the run was asked to save (batch and command line).
#include <algorithm>

#include "document/wyl_doc.h"

namespace wyl {

void CWYLDoc::FinishRun(bool completed) {
  EnterRunStage(kStageFinish);
  if (completed && !IsStopRequestedByUser()) {
    CoveragePassArgs a;
    a.errorMap = m_runErrorMap.data();
    a.firstSlot = 2;
    a.endSlot = 2 + m_nRunBrushCount;
    const float side = static_cast<float>(std::max(m_nWorkWidth, m_nWorkHeight));
    int32_t tipLong = 1;
    for (int i = 0; i < m_nRunBrushCount; ++i)
      tipLong = std::max({tipLong, GetImageSlot(2 + i)->width, GetImageSlot(2 + i)->height});
    a.minScale = std::max(0.05f, side / 45.0f / tipLong);
    a.scaleRange = a.minScale;
    a.mixAmount = 230;
    a.useField = 1;
    RunCoveragePass(a);
  }
  // A stopped run keeps what it painted: the output shows the strokes laid.
  ComposeRunOutput();
  if (completed && !m_sRunOutputPath.empty()) {
    std::string saveError;
    if (!WriteOutputFile(m_sRunOutputPath, 0, &saveError)) m_sRunError = saveError;
  }
}

}  // namespace wyl
