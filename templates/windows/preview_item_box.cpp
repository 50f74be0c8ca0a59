#include "templates/windows/preview_item_box.h"

#include <algorithm>

#include "platform/gui/dc.h"
#include "templates/template_list.h"
#include "ui/black_palette.h"

namespace wyl {

void CPreviewItemBox::SetItem(const Bitmap& thumb, const std::string& name, const std::string& info,
                              const std::string& path, const std::string& note) {
  m_thumb = thumb.Width() > 0 ? thumb.Copy(Rect(0, 0, thumb.Width(), thumb.Height())) : Bitmap();
  m_note = note;
  SetText(name, info, path);
}

void CPreviewItemBox::SetText(const std::string& name, const std::string& info, const std::string& path) {
  m_name = name;
  m_info = info;
  m_path = path;
  if (IsCreated()) Invalidate();
}

void CPreviewItemBox::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, ui::kRaised);
  dc.FrameRect(c, ui::kLine);
  const Rect pic(c.left + 4, c.top + 4, c.left + 58, c.bottom - 4);
  dc.FillSolidRect(pic, RGB(28, 28, 28));
  if (m_thumb.Width() > 0)
    dc.DrawBitmap(m_thumb, Point(pic.left + (pic.Width() - m_thumb.Width()) / 2,
                                 pic.top + std::max(0, (pic.Height() - m_thumb.Height()) / 2)));
  dc.SetBkMode(BkMode::Transparent);
  Font bold = GetFont();
  bold.weight = FW_BOLD;
  const int x = pic.right + 8, right = c.right - (m_note.empty() ? 6 : 46);
  const int line = std::max(12, (c.Height() - 8) / 3);
  dc.SelectFont(bold);
  dc.SetTextColor(ui::kText);
  dc.DrawText(m_name, Rect(x, c.top + 4, right, c.top + 4 + line), dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
  dc.SelectFont(GetFont());
  dc.SetTextColor(RGB(170, 170, 170));
  dc.DrawText(m_info, Rect(x, c.top + 4 + line, right, c.top + 4 + 2 * line),
              dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
  dc.SetTextColor(RGB(130, 170, 210));
  dc.DrawText(m_path, Rect(x, c.top + 4 + 2 * line, right, c.top + 4 + 3 * line),
              dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
  if (!m_note.empty()) {
    const Rect badge(c.right - 42, c.top + 6, c.right - 6, c.top + 20);
    dc.FillSolidRect(badge, RGB(200, 90, 40));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(m_note, badge, dt::kSingleLine | dt::kVCenter | dt::kCenter | dt::kNoPrefix);
  }
}

Bitmap LoadPreviewThumbnail(const std::filesystem::path& file) {
  Bitmap b;
  if (file.empty() || !b.Load(file) || b.Width() < 1 || b.Height() < 1) return Bitmap();
  int w = 54, h = 54;
  ListThumbnailSize(b.Width(), b.Height(), &w, &h);
  return b.Scaled(w, h);
}

}  // namespace wyl
