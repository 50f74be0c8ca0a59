// CDryRevealTuneDlg: "Dry Reveal Adjust (Last finished painting)": the user
// tunes the dry reveal's two sets of four values (Normal and Portrait) while
// its preview window, CDryRevealWnd, blends the last run's underpaint and
// dry-reveal layers (the named temporary images "wyltemp_up.tmp" and
// "wyltemp_dr.tmp") with the values being edited. "Apply" returns all eight
// values; "Close" returns none.
//
// Value order, in the dialog and the window alike: Portrait darken, lighten,
// overlay, strength, then Normal darken, lighten, overlay, strength.
#pragma once

#include "imaging/quick_bitmap.h"
#include "platform/gui/window.h"
#include "ui/black_dlg.h"
#include "ui/multi_roller_inline.h"

namespace wyl {

class CDryRevealTuneDlg;

class CDryRevealWnd : public Window {
 public:
  static constexpr int kComposeTimer = 0;
  // The strip's rows: three rollers, the unused strength roller, the set switch.
  enum { kRowOverlay, kRowDarken, kRowLighten, kRowStrength, kRowControlSet };
  enum { kPortraitDarken, kPortraitLighten, kPortraitOverlay, kPortraitStrength, kNormalDarken, kNormalLighten,
         kNormalOverlay, kNormalStrength };

  bool CreateOverControl(CDryRevealTuneDlg* parent, Window* placeholder);
  bool CreatePreview(const Rect& r, CDryRevealTuneDlg* parent);
  // Reads both layers from the temporary-image store; false when either is missing.
  bool LoadLayers();
  void FitToWindow();
  void Compose();

  // The value of the shown set (0 Normal, 1 Portrait).
  int ActiveValue(int normal, int portrait) const { return m_nControlSet == 1 ? m_nValues[portrait] : m_nValues[normal]; }
  void SetActiveValue(int normal, int portrait, int v) { (m_nControlSet == 1 ? m_nValues[portrait] : m_nValues[normal]) = v; }
  int Strength() const { return ActiveValue(kNormalStrength, kPortraitStrength); }

  CQuickBitmap m_Result, m_Underpaint, m_DryReveal;
  int m_nControlSet = 0;
  ui::CMultiRollerInline m_Rollers;
  int m_nValues[8] = {};
  int m_nNormalMarker = 0, m_nPortraitMarker = 0;
  Rect m_rcBar;
  Rect m_rcRollers;
  int m_bBarDrag = 0;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnTimer(int id) override;

 private:
  int BarValue(int x) const;
  void LoadRollers();
  void TakeRollers();
  CDryRevealTuneDlg* m_pParent = nullptr;
};

class CDryRevealTuneDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 330, kPlaceholder = 1053, kZoom = 1015 };
  explicit CDryRevealTuneDlg(Window* parent);
  static DialogTemplate MakeTemplate();

  int m_nValues[8] = {};  // in and out (Apply)
  int m_bZoom = 0;
  CDryRevealWnd& Preview() { return m_wndPreview; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void OnApply();
  void OnZoom();
  CDryRevealWnd m_wndPreview;
};

}  // namespace wyl
