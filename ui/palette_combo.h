// CPaletteCombo: the Painter pane's palette drop-down: each 20-pixel row
// shows the palette's name at the left and a picture of its colours at the
// right (never left of x = 90). The combo owns the pictures; picture i
// belongs to item i and may be null.
#pragma once

#include <memory>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/bitmap.h"
#include "ui/black_combo_box.h"

namespace wyl::ui {

class CPaletteCombo : public CBlackComboBox {
 public:
  CPaletteCombo();
  ~CPaletteCombo() override;
  void AddImage(CISImageEx* picture);  // ownership passes to the combo box
  void RemoveAllImages();
  CISImageEx* GetFirstImage() const { return m_images.empty() ? nullptr : m_images.front().get(); }
  void DrawItem(Dc& dc, const DrawItemInfo& item) override;

 private:
  std::vector<std::unique_ptr<CISImageEx>> m_images;
};

// A 24- or 32-bit picture as a bitmap (empty for other depths).
Bitmap PictureToBitmap(const CISImageEx& img);

}  // namespace wyl::ui
