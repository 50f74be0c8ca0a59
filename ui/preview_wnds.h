// Two small preview windows created over a placeholder of a dialog:
// CPreviewWndSimple shows a 32-bit picture (unchanged or shrunk to fit) with
// optional texts over it: a centred message that replaces the picture, a
// caption band shown for one paint only and a bold red overlay text.
// CPreviewWnd24 shows a picture file shrunk to fit, or a red square after
// Clear (an input in error).
#pragma once

#include <filesystem>
#include <string>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "platform/gui/window.h"

namespace wyl::ui {

constexpr int kPreviewWndId = 1234567;

// The fitted size of a w x h source for a W x H display: one side always
// equals the display's side.
Size PreviewFitSize(int w, int h, int W, int H);

class CPreviewWndSimple : public Window {
 public:
  bool CreateOver(Window* dialog, Window* placeholder);
  bool Create(const Rect& rect, Window* parent);
  void SetImage(const CQuickBitmap* image, bool fit);
  void SetImageRGBA(const uint8_t* rgba, int width, int height, bool fit);
  const CQuickBitmap& GetImage() const { return m_Image; }
  double GetScale() const { return m_dScale; }
  Size GetDisplaySize() const { return m_szDisplay; }

  std::string m_strMessage, m_strCaption, m_strOverlay;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  CQuickBitmap m_Image;
  Size m_szDisplay{0, 0};
  double m_dScale = 1.0;
};

class CPreviewWnd24 : public Window {
 public:
  bool CreateOver(Window* dialog, Window* placeholder);
  bool Create(const Rect& rect, Window* parent);
  bool LoadFile(const std::filesystem::path& file);
  void Clear();
  const CISImageEx& GetImage() const { return m_Image; }
  Colorref m_crBack = RGB(16, 16, 16);

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;

 private:
  CISImageEx m_Image;
};

}  // namespace wyl::ui
