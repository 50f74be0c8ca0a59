// CRightPaneFollow: the "Brush Follow" side pane (docking pane 4023). The
// user draws the stroke directions by hand in the view's flow window; the
// pane chooses which of the document's two flow fields (underpaint, detail
// or both) is edited, the editing brush and its size, fills fields with a
// constant angle or from the feature analysis, and loads and saves both
// fields as a brush flow file (".brf"), and sets the painting's own sweep
// paths (smoothness, sensitivity, length, curvature, flowing strokes).
#pragma once

#include <functional>
#include <string>

#include "document/canvas/stroke_canvas.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

namespace follow_id {
constexpr int kCustom = 1006, kUnderpaint = 1040, kDetail = 1041, kBoth = 1107, kBrushSize = 1327, kDensity = 1328,
              kDirectional = 1426, kAuto = 1427, kRandom = 1428, kSet0 = 1015, kSet45 = 1019, kSet90 = 1020,
              kAutomatic = 1016, kLoad = 1423, kSave = 1424, kCustomSweep = 1483, kSmooth = 1473, kSensitivity = 1474,
              kMinLength = 1475, kCurvature = 1476, kFlowing = 1477, kTemplateDefault = 1482, kSmoothLabel = 1478,
              kSensitivityLabel = 1479, kMinLengthLabel = 1480, kCurvatureLabel = 1481;
}

class CRightPaneFollow : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 343;
  explicit CRightPaneFollow(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  int OnDocumentEvent(int source, int event, int argument);
  void ReloadValues();

  int EditedField() const { return m_nEdited; }   // 0 underpaint, 1 detail, 2 both
  int BrushMode() const { return m_nBrushMode; }  // 0 directional, 1 auto, 2 random
  int BrushSize() const { return m_nBrushSize; }
  int PreviewSpacing() const { return m_nSpacing; }
  bool IsActive() const { return m_bActive; }
  bool IsPaintEnabled() const { return m_bPaintEnabled; }
  // Custom sweep may be switched on (editing allowed, the template has
  // aligned brushes and curved strokes) and edited (and it is on).
  bool IsSweepAllowed() const { return m_bSweepAllowed; }
  bool IsSweepEditable() const { return m_bSweepEditable; }

  // The ".brf" file dialogs (tests replace them): the chosen path, false when cancelled.
  std::function<bool(bool save, const std::string& proposal, std::string* path)> m_fnChooseFile;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void UpdateControls();
  void UpdateBrushButtons();
  void UpdateSweepEnables();
  void RefreshSweepControls();
  void UpdateSweepTexts();
  void SetSweep(const CStrokeCanvas::SweepValues& v, int oldSmooth);
  void ShowEdited();
  void ChooseEdited(int field);
  bool ChooseFile(bool save, std::string* path);

  CWYLDoc* m_pDoc = nullptr;
  bool m_bCreated = false, m_bActive = false, m_bPaintEnabled = false;
  bool m_bSweepAllowed = false, m_bSweepEditable = false;
  int m_nEdited = 2, m_nBrushMode = 0, m_nBrushSize = 50, m_nSpacing = 10;
  ui::CHeadStatic m_head[6];
};

}  // namespace wyl
