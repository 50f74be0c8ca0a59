// CImagePreview: a modeless, resizable "Preview" window showing one picture
// stretched to fit on a dark background, optionally overlaid with a stroke
// direction field as a grid of short lines (red dots where there is none).
// CImageStatic: the thumbnail box of the picture file dialog: loads the
// chosen file (a camera raw file's embedded thumbnail), shrinks it to the box
// and draws it centred; a file without a thumbnail gets a generated pattern
// with the words "No Thumbnail".
#pragma once

#include <filesystem>

#include "imaging/is_image_ex.h"
#include "platform/gui/dialog.h"
#include "platform/gui/window.h"

namespace wyl {
class CBrushFlowField;
}

namespace wyl::ui {

class CImagePreview : public Dialog {
 public:
  static constexpr int kTemplateId = 317;
  static DialogTemplate Template();
  explicit CImagePreview(Window* parent = nullptr);
  bool Create(Window* owner);
  void Refresh();

  CISImageEx m_Image;                       // the owner copies its picture in
  const CBrushFlowField* m_pFlow = nullptr; // not owned

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
};

// The thumbnail box's loading: `thumb` (and `loaded`, the size before
// shrinking) from `file` for a box of `box` pixels; a name without a dot
// loads nothing. False when nothing was loaded.
bool LoadThumbnail(const std::filesystem::path& file, Size box, CISImageEx& thumb, int& noThumbnail,
                   Size& loaded);
// Its drawing over `box`: the dark fill inside a 1-pixel margin left alone,
// the thumbnail centred, "No Thumbnail" over the stand-in pattern.
void DrawThumbnail(Dc& dc, const Rect& box, const CISImageEx& thumb, int noThumbnail);

class CImageStatic : public Window {
 public:
  bool CreateOver(Window* dialog, Window* placeholder);
  void ShowFile(const std::filesystem::path& file) { LoadPreview(file); }
  void LoadPreview(const std::filesystem::path& file);
  void Clear();

  CISImageEx m_Thumbnail;
  int m_bNoThumbnail = 0;
  Size m_szLoaded{0, 0};

 protected:
  void OnPaint(Dc& dc) override;
};

}  // namespace wyl::ui
