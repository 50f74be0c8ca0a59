// CRemoteWnd: the knob panel window that covers the canvas view while the
// knobs pane is the active pane. It draws the knob panel with two windowless
// scroll bars, passes the mouse to the panel, hands changed values on, and
// takes the catalogue entries dragged out of the knobs pane's list: a
// parameter becomes an element, a modulator, randomizer or bypass attaches to
// the element it was dropped on, a group brings all its parameters.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "painting/knob_panel.h"
#include "platform/gui/window.h"
#include "ui/drawn_scroll_bar.h"
#include "ui/h_scroll_strip.h"

namespace wyl {

class CISImageEx;

class CRemoteWnd : public Window, public IKnobEditors {
 public:
  static constexpr int kChildId = 123456;
  static constexpr int kDropMessage = 0x0800;  // a list's drag out ends here
  static constexpr int kTimerMessage = 1;
  static constexpr int kTimerFollow = 2;

  // menuFontHeight <= 0: the system's menu font.
  explicit CRemoteWnd(int menuFontHeight = 0);
  ~CRemoteWnd() override;

  bool Create(const Rect& r, Window* parent);

  // A dropped catalogue key at a client point (the drop handler without the
  // cursor); 1 always.
  int DropKey(const std::string& key, Point client);
  // Panel coordinates of a client point.
  Point ToPanel(Point client) const { return Point(client.x - OffsetX(), client.y - OffsetY()); }
  int OffsetX() const { return m_hScroll.m_nOffset; }
  int OffsetY() const { return m_vScroll.m_nOffset; }
  // The box the main preview is drawn in for an image of w x h inside the
  // element rectangle r.
  static Rect PreviewBox(const Rect& r, int unit, int w, int h);

  int m_nFontHeight = 12;
  int m_nUnit = 22;
  CKnobPanel* m_pPanel = nullptr;      // the own panel until pointed elsewhere
  CKnobPanel* m_pCatalogue = nullptr;  // where dropped keys are looked up
  double m_dScale = 1.0;

  // Hooks of the host (the document's side).
  std::function<bool()> m_fnIsIdle;                    // no painting runs; true when unset
  std::function<void(int id)> m_fnApplyChanged;        // the panel's values into the settings
  std::function<const CISImageEx*()> m_fnPreviewImage;  // the main preview, or null
  // The dialogs (tests replace them): colour, palette and effect choosers.
  std::function<bool(Colorref&)> m_fnChooseColor;
  std::function<bool(std::string&)> m_fnChoosePalette;
  std::function<bool(KnobEffectChoice&)> m_fnChooseEffect;

  // IKnobEditors
  bool ChooseColor(Colorref& colour) override;
  bool ChoosePalette(std::string& fileName) override;
  bool ChooseEffect(KnobEffectChoice& choice) override;
  bool EditRange(KnobRangeProps& props) override;
  bool EditText(KnobTextProps& props) override;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnTimer(int id) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  int Live() const { return !m_fnIsIdle || m_fnIsIdle() ? 1 : 0; }
  void SnapVertical();
  void Paint(Dc& dc);

  std::unique_ptr<CKnobPanel> m_ownPanel;
  ui::CInlineScrollBar m_vScroll;
  ui::CHScrollStrip m_hScroll;
  int m_bMouseDown = 0;
};

}  // namespace wyl
