// CPaintBrushPreviewTarget: lets the brush preview control (ui) edit a
// CPaintBrush. The control speaks in size, softness, strength and tip
// choice; the brush keeps them as fields. The preview the brush prepares is
// a device-independent section, which the control cannot draw, so each
// PrepareTip copies it into a bitmap the adapter owns.
//
// The adapter neither owns nor outlives the brush it is given.
#pragma once

#include "imaging/quick_bitmap.h"
#include "tools/paint_brush.h"
#include "ui/brush_size_wnd.h"

namespace wyl {

class CPaintBrushPreviewTarget : public ui::BrushPreviewTarget {
 public:
  explicit CPaintBrushPreviewTarget(CPaintBrush& brush) : m_brush(brush) {}

  void SetSize(int size) override { m_brush.m_nSize = size; }
  void SetSoftness(double softness) override { m_brush.m_dSoftness = softness; }
  void SetStrength(int strength) override { m_brush.m_nStrength = strength; }
  void PrepareTip(int boxWidth) override;
  int GetTipCount() const override { return m_brush.GetTipCount(); }
  int GetSelectedTip() const override { return m_brush.m_nSelectedTip; }
  void SelectTip(int tip) override { m_brush.SelectTip(tip); }
  const CQuickBitmap* GetPreviewBitmap() const override { return m_preview.IsValid() ? &m_preview : nullptr; }
  double GetPreviewScale() const override { return m_brush.m_fPreviewScale; }

  CPaintBrush& Brush() { return m_brush; }

 private:
  CPaintBrush& m_brush;
  CQuickBitmap m_preview;
};

}  // namespace wyl
