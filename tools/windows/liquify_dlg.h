// CLiquifyDlg: the "Caricature" dialog. A large canvas (CLiquifyWnd) shows
// the picture fitted to it; a tool strip picks one of six brush modes or a
// zoom command; two rollers set the brush size and strength. After OK the
// caller warps the full-size picture through the canvas member, which
// outlives the dialog's window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "imaging/is_image_ex.h"
#include "tools/windows/liquify_wnd.h"
#include "ui/black_dlg.h"
#include "ui/multi_roller.h"

namespace wyl {

// The dialog's tool strip: 16 x 15 glyph buttons with separators; a click
// sends its command to the parent; the check marks come from a callback.
class CLiquifyToolStrip : public Window {
 public:
  struct Item {
    int command;  // 0: a separator
    const char* tip;
  };
  static constexpr int kButton = 22, kSeparator = 8;
  std::vector<Item> m_Items;
  std::function<bool(int command)> m_fnChecked;
  Rect GetItemRect(int index) const;
  int HitTest(Point pt) const;
  void AddTips();

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;

 private:
  int m_nPressed = -1, m_nHot = -1;
};

class CLiquifyDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 251, kCanvasHolder = 1098, kSizeHolder = 1006, kStrengthHolder = 1099 };
  enum { kPush = 34001, kExpand = 34002, kShrink = 34003, kRestore = 34004, kTurnClockwise = 34005,
         kTurnCounterClockwise = 34006, kZoomIn = 34007, kZoomOut = 34008, kZoom100 = 34009 };
  explicit CLiquifyDlg(Window* parent);
  static DialogTemplate MakeTemplate();

  CISImageEx m_Source;  // the picture to edit; resized to the preview size
  CISImageEx m_Result;  // the canvas output, filled by OK
  CLiquifyWnd m_Canvas;
  ui::CMultiRoller m_SizeRoller, m_StrengthRoller;
  CLiquifyToolStrip m_Tools;

  // The preview size of a w x h picture on a cw x ch canvas.
  static Size PreviewSize(int w, int h, int cw, int ch);
  bool IsToolChecked(int command) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;
};

}  // namespace wyl
