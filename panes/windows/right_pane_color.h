// CRightPaneColor: the "Color Adjust" side pane (docking pane 4012). It edits
// the document's working post-colour table (levels, colour shifts, sharpen)
// in a parameter panel, shows the finished painting's histogram with the
// levels markers, lets the document preview the table on a crop, and hands
// Apply and Remove from its strip to the document.
#pragma once

#include "imaging/lut_func.h"
#include "panes/windows/right_panel_apply.h"
#include "ui/black_dlg.h"
#include "ui/histo_wnd.h"
#include "ui/multi_control.h"

namespace wyl {

class CWYLDoc;

class CRightPaneColor : public ui::CBlackDlg, public CRightPaneTop {
 public:
  static constexpr int kTemplateId = 284, kPaneId = 4012;
  static constexpr int kPanel = 1195, kHistogram = 1297, kApply = 1258, kRemove = 1264;
  // Rows of the table (CWYLDoc::BuildPostColorSteps).
  static constexpr int kShadowRow = 1, kGammaRow = 2, kHighlightsRow = 3, kAmountRow = 8, kRadiusRow = 9;

  explicit CRightPaneColor(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  void ReloadValues();
  void EnableControls();

  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }
  bool IsPending() const { return m_bPending; }
  ui::CMultiControl& Panel() { return m_panel; }
  ui::CHistoWnd2& Histogram() { return m_histogram; }
  // The middle marker of a gamma value: its dial position (5 - 5 log10 gamma,
  // 0..10) over 10 times 255, truncated.
  static int GammaMarker(double gamma);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnSize(int cx, int cy) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  bool HasPainting() const;
  void ShowHistogram();
  void SetPending(bool on);

  CWYLDoc* m_pDoc = nullptr;
  ui::CMultiControl m_panel;
  ui::CHistoWnd2 m_histogram;
  CLUTfunc m_lut;
  bool m_bCreated = false, m_bActive = false, m_bEnabled = false, m_bPending = false;
};

}  // namespace wyl
