// CInkPreviewWnd: the "Ink" sheet's preview of the flow ink and sky vortex on
// the document's image. It shows the result fitted to its size (proportions kept)
// or at 1:1, where a picture larger than the window is panned by dragging;
// without a picture it shows a one-line message. A double click asks the
// owner to switch between the two.
#pragma once

#include <functional>
#include <string>

#include "imaging/is_image_ex.h"
#include "platform/gui/window.h"

namespace wyl {

class CInkPreviewWnd : public Window {
 public:
  CInkPreviewWnd();
  ~CInkPreviewWnd() override;
  bool CreateAt(Window* owner, const Rect& r, int id);
  void SetMessage(const std::string& text);
  void SetImage(const CISImageEx& image);
  void SetOneToOne(bool on);

  bool IsOneToOne() const { return m_bOneToOne; }
  Point Pan() const { return m_pan; }
  const CISImageEx& Image() const { return m_Image; }
  const std::string& Message() const { return m_sMessage; }
  // A double click in the window.
  std::function<void()> m_fnDoubleClick;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;

 private:
  void ClampPan();
  CISImageEx m_Image, m_FitImage;
  Size m_fitFor{0, 0};
  std::string m_sMessage;
  bool m_bOneToOne = false;
  Point m_pan{0, 0};
  bool m_bDragging = false;
  Point m_dragStart{0, 0}, m_panAtStart{0, 0};
};

}  // namespace wyl
