// CPanelLayerGUI: the layer page of the quick-tool pane. For the layer the
// Layers pane chose it shows the layer's knobs, or for the three curve
// layers (Curves, Color Equalizer, Hue Shift) a curve editor, under a
// histogram of the composed preview. Edits go straight into the layer, ask
// the document for a live or full preview of the stack, and a finished
// edit leaves one undo snapshot of the stack.
#pragma once

#include "imaging/lut_func.h"
#include "ui/black_dlg.h"
#include "ui/black_profile.h"
#include "ui/head_static.h"
#include "ui/histo_wnd.h"
#include "ui/multi_control.h"

namespace wyl {

class CWYLDoc;
class CLayer;
class CQuickBitmap;

class CPanelLayerGUI : public ui::CBlackDlg {
 public:
  static constexpr int kDialogId = 309;
  static constexpr int kHeadId = 1034, kKnobsId = 1290, kHistogramId = 1289;
  // The layer types edited with a curve.
  static constexpr int kCurvesType = 13, kColorEqualizerType = 14, kHueShiftType = 15;

  explicit CPanelLayerGUI(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  // A document event (source, event, argument): 1/10 shows a layer, 1/11
  // and 1/12 refresh the histogram from the full and the live preview.
  int OnDocEvent(int source, int event, int argument);

  ui::CMultiControl& Knobs() { return m_knobs; }
  ui::CBlackProfile& CurveEditor(int type);
  ui::CHistoWnd2& Histogram() { return m_histogram; }
  ui::CHeadStatic& Header() { return m_head; }
  // The id of the layer shown (-1 before the first).
  int ShownLayerId() const { return m_knobs.GetTag(); }
  // The counts of the last histogram (red, green, blue, luminance), 256 each.
  const CLUTfunc& Counts() const { return m_counts; }

 protected:
  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point pt) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void ShowLayer(int id);
  void ShowHistogram(const CQuickBitmap& image, int step, bool always);
  void OnKnobEdit(int code);
  void OnCurveEdit(int type, ui::CBlackProfile& editor, int code);
  void Snapshot();
  CLayer* TaggedLayer();

  CWYLDoc* m_pDoc = nullptr;
  ui::CMultiControl m_knobs;
  ui::CBlackProfile m_equalizer, m_curves, m_hueShift;
  ui::CHistoWnd2 m_histogram;
  CLUTfunc m_counts;
  ui::CHeadStatic m_head;
  bool m_bBuilt = false;
};

}  // namespace wyl
