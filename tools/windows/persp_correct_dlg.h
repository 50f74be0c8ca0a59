// CPerspecCorrDlg: the grid correction dialog (dialog 260, command 32865). The user drags the
// four corners of a grid over a fitted copy of the picture until the grid
// lies on a plane of the photograph; a second window shows the rectified
// result, and OK rectifies the caller's full-size bitmap in place (its
// height changes with the ratio fix). Two CPerspWnd children draw:
// the grid window (with the transform) and the preview window (without).
#pragma once

#include "imaging/dib_section2.h"
#include "imaging/perspective_trans.h"
#include "platform/gui/window.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"

namespace wyl {

class CPerspecCorrDlg;

class CPerspWnd : public Window {
 public:
  static constexpr int kWindowId = 123456;
  static constexpr int kMargin = 5;  // the grid window draws its picture at (5, 5)

  bool Create(const Rect& rect, CPerspecCorrDlg* parent);

  CPerspecCorrDlg* m_pDlg = nullptr;
  const CDIBSection2* m_pBitmap = nullptr;  // not owned
  CPerspectiveTrans* m_pTrans = nullptr;    // null for the preview window
  int m_bZoom = 0;
  Point m_ptPan{0, 0};
  int m_bPanning = 0;
  Point m_ptLast{0, 0};

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  // Arrows nudge the last dragged corner by a pixel (ten with Shift).
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
};

class CPerspecCorrDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 260, kRatioSlider = 1000, kZoomPreview = 1006, kAllowOutside = 1007, kInterpolation = 1012,
         kHeadGrid = 1034, kHeadPreview = 1035, kGridArea = 1098, kPreviewArea = 1099, kResetAll = 1163 };
  static constexpr int kMsgGridChanged = 2035;

  explicit CPerspecCorrDlg(Window* parent);
  static DialogTemplate MakeTemplate();

  CDIBSection2* m_pSource = nullptr;  // the caller's full-size picture; written only by OK
  bool m_bZoomPreview = false;
  bool m_bAllowOutside = false;
  int m_nInterpolation = 1;  // 0 "Bi-Linear (Good)", 1 "Bi-Cubic (Best)"
  double m_dAspect = 1.0;

  CPerspectiveTrans& Transform() { return m_Trans; }
  CPerspWnd& GridWindow() { return m_GridWnd; }
  CPerspWnd& PreviewWindow() { return m_PreviewWnd; }
  const CDIBSection2& DisplayCopy() const { return m_Display; }
  const CDIBSection2& PreviewBitmap() const { return m_Preview; }
  void UpdatePreview();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;

 private:
  void OnAspectChanged();
  void OnResetAll();

  ui::CBlackComboBox m_Combo;
  CDIBSection2 m_Display, m_Working, m_FirstDest, m_Preview;
  CPerspWnd m_GridWnd, m_PreviewWnd;
  CPerspectiveTrans m_Trans;
};

}  // namespace wyl
