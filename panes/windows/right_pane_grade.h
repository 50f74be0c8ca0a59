// CRightPaneGrade: the "Color Grade" side pane (docking pane 4020). It grades
// the input photograph before it is painted: three colour wheels tint the
// shadows, midtones and highlights and a tone curve reshapes the brightness.
// The values live in the document, which grades the input of the next run
// with them and shows the graded input while the pane is active. The start
// strip under it starts a painting through the Painter pane.
#pragma once

#include "ui/black_dlg.h"
#include "ui/black_profile.h"
#include "ui/color_wheels.h"

namespace wyl {

class CWYLDoc;
class CRightPanelStartDlg;

class CRightPaneGrade : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 323, kPaneId = 4020;
  static constexpr int kShadows = 1366, kMidtones = 1367, kHighlights = 1368, kCurve = 1369;
  static constexpr int kResetColor = 1330, kResetCurves = 1331;
  static constexpr double kCurveTension = 0.1, kWheelExponent = 2.0;

  explicit CRightPaneGrade(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  void SetStartStrip(CRightPanelStartDlg* strip) { m_pStrip = strip; }
  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  // Code 5 with argument 15 (a new input): the curve editor shows the straight line again.
  void OnDocumentEvent(int code, int argument);
  void ReloadValues() {}
  void EnableControls();

  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }
  ui::CColourWheelCtrl& Wheel(int i) { return m_wheel[i]; }
  ui::CBlackProfile& Curve() { return m_curve; }
  // Whether a curve editor's points make the straight line from black to white.
  static bool IsStraightCurve(const ui::CBlackProfile& curve);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  bool MayEdit() const;
  void WheelsFromDocument();
  void ResetCurvePoints();

  CWYLDoc* m_pDoc = nullptr;
  CRightPanelStartDlg* m_pStrip = nullptr;
  ui::CColourWheelCtrl m_wheel[3];
  ui::CBlackProfile m_curve;
  bool m_bCreated = false, m_bActive = false, m_bEnabled = false;
};

}  // namespace wyl
