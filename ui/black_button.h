// CBlackButton: the owner-drawn dark push button, check box and radio button
// of every dialog and pane. It paints itself completely, keeps its own check
// state, tracks the pointer for its hover look, makes the radio buttons of one
// group exclusive, and tells its parent BN_CLICKED after updating its state.
//
// A check box or radio button created with ws::kPushLike draws its label as a
// filled tag instead of a box and a label.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"

namespace wyl::ui {

enum class BlackButtonKind { Push, CheckBox, RadioButton };

class CBlackButton : public Button {
 public:
  explicit CBlackButton(BlackButtonKind kind = BlackButtonKind::Push);
  ~CBlackButton() override;

  BlackButtonKind GetKind() const { return m_bRadio ? BlackButtonKind::RadioButton
                                          : m_bCheckBox ? BlackButtonKind::CheckBox
                                                        : BlackButtonKind::Push; }
  // Icon button with the PNG "<stock>/resources/<name>[.png]", colours inverted
  // when `invert` (the stock icons are dark on light).
  void SetIcon(const std::string& name, bool invert = true);
  // An image strip: cells of `cell_width` pixels, `mask` the transparent colour.
  void LoadImageStrip(int bitmap_id, int cell_width, Colorref mask);
  void LoadImageStrip(const Bitmap& strip, int cell_width, Colorref mask);
  void SetImageIndex(int index);
  void SetBlinking(bool on);
  // Check boxes and radio buttons only; push buttons keep nothing.
  int SetChecked(int state, bool repaint = true);
  int IsChecked() const { return m_nCheck; }
  void SetCheck(int state) override { SetChecked(state, true); }
  int GetCheck() const override { return m_nCheck; }

  void SetScheme(int scheme);
  void SetHighlighted(bool on);
  void SetRaised(bool on);
  void SetStepNumber(int n);
  void SetBottomBand(bool on);
  bool IsHotLook() const { return m_bHot != 0; }

  // Colour schemes: 0 blue, 1 red, 2 green.
  int m_nScheme = 0;
  int m_bRaised = 0;
  int m_bHighlighted = 0;
  int m_nStepNumber = 0;
  int m_bBottomBand = 0;

 protected:
  virtual void DrawCaption(Dc& dc, const std::string& text, Rect& rect, bool disabled, bool underline);

  bool OnCreate() override;
  bool OnEraseBackground(Dc& dc) override;
  void OnPaint(Dc& dc) override;
  void OnClicked() override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnKillFocus() override;
  void OnEnable(bool enabled) override;
  void OnTimer(int id) override;

 private:
  void ClearHover();
  void PaintPush(Dc& dc, Rect r);
  void PaintCheck(Dc& dc, Rect r);
  void PaintIcon(Dc& dc, Rect r);
  bool PrepareIcon(int size);

  int m_bCheckBox = 0;
  int m_bRadio = 0;
  int m_nCheck = 0;
  int m_bDefault = 0;
  int m_bPressed = 0;
  int m_bFocus = 0;
  int m_bDisabled = 0;
  int m_bHot = 0;
  int m_bIconMode = 0;
  Colorref m_crText = RGB(212, 212, 212);
  int m_bGlyphOnly = 0;
  Bitmap m_imageStrip;
  int m_nCellWidth = 0;
  int m_nImageIndex = -1;
  std::string m_strIcon;
  Bitmap m_icon, m_iconScaled, m_iconGrey;
  int m_nIconSize = -1;
  int m_bIconFailed = 0;
  int m_bInvertIcon = 1;
};

}  // namespace wyl::ui
