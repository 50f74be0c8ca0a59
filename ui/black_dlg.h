// CBlackDlg: the base of every own dialog and docking-pane content. It drops
// the system frame and paints its own (dark background, a 20-pixel caption
// strip with the title, a close box, a one-pixel border), makes the dark
// button, edit and slider for the template's buttons, client-edge edits and
// sliders (through the dialog's control factory), moves the children 30
// pixels down below the caption and gathers those near the bottom edge on
// one line of a bottom band, drags the window by its caption, and dims
// itself while a modal child runs. A template with ws::kChild is a child
// pane: dark background and dark controls only.
//
// The dialog owns every dark control it made; derived dialogs reach them by
// control id through the access operations below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"

namespace wyl::ui {

class CBlackButton;
class CBlackEdit;
class CBlackSlider;
class DimOverlay;

class CBlackDlg : public Dialog {
 public:
  static constexpr int kCaptionHeight = 20;
  static constexpr int kChildShift = 30;
  static constexpr int kBandReach = 68;     // children below client bottom - 68 go into the band
  static constexpr int kBandLine = 19;      // the band's line lies 19 pixels above the bottom
  static constexpr int kPaneRepaintTimer = 100;

  CBlackDlg(int template_id, Window* parent);
  CBlackDlg(DialogTemplate tmpl, Window* parent);
  ~CBlackDlg() override;

  // Before OnInitDialog: ids that stay standard and are not moved into the band.
  void ExcludeControl(int id);
  bool IsExcluded(int id) const;
  void EnableCloseBox(bool on) { m_bCloseBox = on; }

  Window* FindBlackControl(int id) const;
  Window* GetControl(int id) const;
  int GetControlIdFromHwnd(NativeHandle h) const;
  std::string GetControlText(int id) const;
  void SetControlText(int id, std::string_view text);
  void ShowControl(int id, bool show);
  bool EnableControl(int id, bool on);
  bool SetEditReadOnly(int id, bool on);
  bool SetControlId(int id, int new_id);
  bool EnableSlider(int id, bool on);
  int GetSliderPos(int id) const;
  bool SetSliderPos(int id, int pos);
  bool SetupSlider(int id, int min, int max, int pos, int style);
  bool SetSliderBarMode(int id, bool bar, bool unclamped, float scale);
  bool AddSliderTick(int id, int pos, bool marked);
  bool ClearSliderTicks(int id);
  bool RouteMouseWheelToSlider(int id, unsigned keys, int delta, Point screen);
  bool RouteMouseWheelToEdit(int id, unsigned keys, int delta, Point screen);
  bool LinkSliderAndEdit(int slider_id, int edit_id, double scale, int offset);
  bool SetButtonLook(int id, int scheme, bool highlighted, bool blinking);
  bool SetButtonImage(int id, int bitmap_id, int cell);
  bool SetButtonIcon(int id, const std::string& name, bool invert);
  bool SetButtonRaised(int id, bool on);

  bool IsChildPaneDlg() const { return m_bChildPane != 0; }
  const Rect& GetCloseRect() const { return m_rcClose; }
  bool IsCloseHot() const { return m_bCloseHot != 0; }
  bool HasDimOverlay() const;
  int GetDimAlpha() const;
  const std::vector<Window*>& GetBlackControls() const { return m_arrControls; }

  unsigned char m_nDimAlpha = 128;

 protected:
  bool OnInitDialog() override;
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnEraseBackground(Dc& dc) override;
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnSize(int cx, int cy) override;
  void OnTimer(int id) override;
  void OnEnable(bool enabled) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnDestroy() override;

 private:
  static DialogTemplate Darken(DialogTemplate t);
  template <class T>
  T* Find(int id) const;
  void RemoveDimOverlay();

  std::vector<int> m_arrExcluded;
  int m_bBottomBar = 1;
  Font m_fontCaption;
  Rect m_rcClose;
  int m_bCloseHot = 0;
  int m_bChildPane = 0;
  int m_bCloseBox = 1;
  Size m_sizeLastPaint;
  std::vector<Window*> m_arrControls;  // owned through the dialog's controls
  std::unique_ptr<DimOverlay> m_pDimOverlay;
};

// The largest bottom edge of w's children in w's client coordinates; 0 when none.
int GetChildrenBottom(const Window& w);

}  // namespace wyl::ui
