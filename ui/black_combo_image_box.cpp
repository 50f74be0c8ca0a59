#include "ui/black_combo_image_box.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "platform/core/known_folders.h"
#include "platform/gui/dc.h"
#include "ui/black_palette.h"
#include "ui/smooth_graphics.h"

namespace wyl::ui {

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// The name part: after the last separator unless that is the first character.
std::string NamePart(const std::string& t) {
  const size_t p = t.find_last_of("/\\");
  return p != std::string::npos && p > 0 ? t.substr(p + 1) : t;
}
std::filesystem::path& ThumbFolder() {
  static std::filesystem::path f;
  return f;
}
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}
uint32_t Argb32(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
}  // namespace

CBlackComboImageBox::CBlackComboImageBox() {
  m_nItemHeight = 50;
  m_crFace = RGB(60, 60, 60);
  m_crButtonRest = RGB(51, 51, 58);
  m_crDivider = RGB(60, 60, 60);
  m_crChevron = RGB(255, 255, 255);
  m_nVisibleRows = 6;
}

void CBlackComboImageBox::AddFile(const std::string& path) { AddString(path); }

void CBlackComboImageBox::FillFromFolder(const std::string& mask) {
  std::filesystem::path folder(mask);
  if (folder.filename() == "*.*" || folder.filename() == "*") folder = folder.parent_path();
  static const char* kKinds[] = {".jpg", ".bmp", ".png", ".gif", ".tga", ".tif", ".pcx", ".pn1", ".pt1", ".pn0"};
  std::vector<std::string> kept;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name == "." || name == ".." || e.is_directory(ec)) continue;
    const std::string full = e.path().string();
    const std::string tail = Lower(full.size() <= 4 ? full : full.substr(full.size() - 4));
    if (std::find(std::begin(kKinds), std::end(kKinds), tail) != std::end(kKinds)) kept.push_back(full);
  }
  auto key = [](const std::string& p) { return Lower(p.size() <= 4 ? std::string() : p.substr(0, p.size() - 4)); };
  for (size_t pass = 1; pass < kept.size(); ++pass)
    for (size_t i = 0; i + 1 < kept.size(); ++i)
      if (key(kept[i]) > key(kept[i + 1])) std::swap(kept[i], kept[i + 1]);
  for (const std::string& p : kept) AddString(p);
}

std::string CBlackComboImageBox::SelectByName(const std::string& file_name) {
  if (GetCount() == 0) return {};
  const std::string want = Lower(file_name);
  for (int i = 0; i < GetCount(); ++i)
    if (Lower(NamePart(GetLBText(i))) == want) {
      SetCurSel(i);
      return GetLBText(i);
    }
  SetCurSel(0);
  return GetLBText(0);
}

std::string CBlackComboImageBox::GetSelectedText() const {
  return GetCurSel() >= 0 ? GetLBText(GetCurSel()) : std::string();
}

std::string CBlackComboImageBox::GetSelectedFileName() const {
  const std::string t = GetSelectedText();
  const size_t p = t.find_last_of("/\\");
  return p == std::string::npos ? t : t.substr(p + 1);
}

void CBlackComboImageBox::SetSelectionFieldHeight(int h) {
  if (!IsCreated()) return;
  const Rect r = GetRectInParent();
  MoveWindow(Rect(r.left, r.top, r.right, r.top + h + 6), true);
}

// ---- Cache ----------------------------------------------------------------------------

void CBlackComboImageBox::SetThumbnailFolder(const std::filesystem::path& folder) { ThumbFolder() = folder; }

std::filesystem::path CBlackComboImageBox::GetThumbnailFolder() {
  return ThumbFolder().empty() ? GetUserDataFolder() / "Thumbnails" : ThumbFolder();
}

std::filesystem::path CBlackComboImageBox::ThumbnailCacheFile(const std::filesystem::path& image) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(image, ec);
  if (ec) return {};
  const auto time = std::filesystem::last_write_time(image, ec);
  if (ec) return {};
  const std::string key = std::filesystem::absolute(image, ec).string() + "|" + std::to_string(size) + "|" +
                          std::to_string(time.time_since_epoch().count());
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(Fnv1a(key)));
  return GetThumbnailFolder() / name;
}

bool CBlackComboImageBox::LoadItemThumbnail(int index, Bitmap& image) const {
  if (index < 0 || index >= GetCount()) return false;
  const auto file = ThumbnailCacheFile(GetLBText(index));
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return false;
  Bitmap b;
  if (!b.Load(file)) return false;
  image = std::move(b);
  return true;
}

bool CBlackComboImageBox::LoadThumbnailByName(Bitmap& image, const std::string& file_name) const {
  const std::string want = Lower(file_name);
  for (int i = 0; i < GetCount(); ++i)
    if (Lower(NamePart(GetLBText(i))) == want) return LoadItemThumbnail(i, image);
  return false;
}

Bitmap CBlackComboImageBox::MakeThumbnail(const Bitmap& src, const std::string& text) const {
  Bitmap img = src;
  const int w = img.Width(), h = img.Height();
  int nw = w, nh = h;
  if (m_nMaxHeight > 0 && m_nMaxHeight < h) {
    nh = m_nMaxHeight;
    nw = int(m_nMaxHeight / (double(h) / w));
  }
  if (m_nMaxWidth > 0 && m_nMaxWidth < nw) {
    nw = m_nMaxWidth;
    nh = int(double(h) / w * m_nMaxWidth);
  }
  if (nw != w || nh != h) img = img.Scaled(std::max(1, nw), std::max(1, nh), true);
  if (img.Width() != m_nThumbWidth || img.Height() != m_nThumbHeight) {
    Bitmap crop(m_nThumbWidth, m_nThumbHeight);
    const int y0 = m_bCentreCrop ? (img.Height() - m_nThumbHeight) / 2 : 0;
    for (int y = 0; y < m_nThumbHeight; ++y)
      for (int x = 0; x < m_nThumbWidth; ++x) {
        const int sy = y + y0;
        const bool in = x < img.Width() && sy >= 0 && sy < img.Height();
        crop.SetPixel(x, y, in ? (img.GetPixel(x, sy) | 0xFF000000u) : 0xFFFFFFFFu);
      }
    img = std::move(crop);
  }
  if (Lower(text.size() >= 3 ? text.substr(text.size() - 3) : text) == "pn0") {
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        const uint32_t p = img.GetPixel(x, y);
        const int g = std::clamp(int(0.8 * ((p >> 16) & 255) + 0.1 * ((p >> 8) & 255) + 0.1 * (p & 255)), 0, 255);
        img.SetPixel(x, y, Argb32(g, g, g));
      }
  }
  return img;
}

Bitmap CBlackComboImageBox::InvertTones(const Bitmap& b, bool enabled) {
  Bitmap out = b;
  const int dark[3] = {enabled ? 10 : 45, enabled ? 10 : 45, enabled ? 10 : 48};
  const int light[3] = {enabled ? 208 : 133, enabled ? 208 : 133, enabled ? 208 : 133};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const uint32_t p = b.GetPixel(x, y);
      const int f = (int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255)) / 3;
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = (f * dark[k] + (255 - f) * light[k]) / 255;
      out.SetPixel(x, y, Argb32(c[0], c[1], c[2]));
    }
  return out;
}

Bitmap CBlackComboImageBox::Greyed(const Bitmap& b) {
  Bitmap out(b.Width(), b.Height());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const uint32_t p = b.GetPixel(x, y);
      const int a = (int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255)) / 3;
      const int g = 110 * a;
      const int rg = (g + 5402) >> 8, bl = (g + 5548) >> 8;
      out.SetPixel(x, y, Argb32(rg, rg, bl));
    }
  return out;
}

std::optional<Bitmap> CBlackComboImageBox::CachedOrMade(const std::string& text) {
  const auto cache = ThumbnailCacheFile(text);
  std::error_code ec;
  if (!cache.empty() && std::filesystem::exists(cache, ec)) {
    Bitmap b;
    if (b.Load(cache)) return b;
  }
  Bitmap src;
  if (!src.Load(text)) return std::nullopt;
  Bitmap thumb = MakeThumbnail(src, text);
  ++m_nMadeThumbnails;
  if (!cache.empty()) {
    std::filesystem::create_directories(cache.parent_path(), ec);
    thumb.SavePng(cache);  // when it cannot be written the thumbnail is made again next time
  }
  return thumb;
}

void CBlackComboImageBox::DrawThumbnail(Dc& dc, const Rect& R, const std::string& text, bool enabled) {
  Rect box = R;
  box.DeflateRect(1, 1);
  dc.FillSolidRect(box, !enabled ? RGB(45, 45, 48) : m_bInverted ? RGB(10, 10, 10) : RGB(255, 255, 255));
  dc.FrameRect(box, RGB(90, 90, 90));
  if (text.empty() || text == "No Texture" || text == "None") return;
  if (std::optional<Bitmap> img = CachedOrMade(text)) {
    Bitmap pic = m_bInverted ? InvertTones(*img, enabled) : std::move(*img);
    const int x = R.left + R.Width() / 2 - pic.Width() / 2, y = R.top + R.Height() / 2 - pic.Height() / 2;
    dc.DrawBitmap(enabled || m_bInverted ? pic : Greyed(pic), Point(x, y));
  }
  if (m_bShowNames) {
    std::string label = NamePart(text);
    const size_t dot = label.find_last_of('.');
    if (dot != std::string::npos && dot > 0) label = label.substr(0, dot);
    label = " " + label + " ";
    Font f;
    f.face = "Arial";
    f.height = -9;
    dc.SelectFont(f);
    dc.SetBkMode(BkMode::Opaque);
    if (!enabled) dc.SetBkColor(RGB(45, 45, 48)), dc.SetTextColor(RGB(133, 133, 133));
    else if (m_bInverted) dc.SetBkColor(RGB(10, 10, 10)), dc.SetTextColor(RGB(133, 133, 133));
    else dc.SetBkColor(RGB(250, 250, 250)), dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(label, Rect(R.left, R.top, R.right, R.bottom - 2), dt::kCenter | dt::kBottom | dt::kSingleLine | dt::kNoPrefix);
    dc.SetBkMode(BkMode::Transparent);
  }
}

void CBlackComboImageBox::DrawItem(Dc& dc, const DrawItemInfo& item) {
  if (item.index < 0) return;
  const std::string text = item.text.empty() ? std::string("none") : item.text;
  dc.FillSolidRect(item.rect, item.disabled ? RGB(45, 45, 48) : item.selected && !item.in_edit ? kActive : kBack);
  DrawThumbnail(dc, item.rect, text, !item.disabled);
}

void CBlackComboImageBox::PaintState(Dc& dc, int state) {
  CBlackComboBox::PaintState(dc, state);  // records the state
  const Rect R0 = GetClientRect();
  Rect R1 = R0;
  R1.DeflateRect(1, 1);
  const bool en = IsWindowEnabled();
  const Colorref frame = !en ? RGB(70, 70, 74) : state == kStateNormal ? RGB(60, 60, 60) : RGB(0, 0, 0);
  dc.Draw3dRect(R0, frame, frame);
  Rect B = R1;
  B.left = R1.right - kButtonWidth + 2;
  dc.FillSolidRect(B, en ? m_crFace : RGB(37, 37, 38));
  if (en && state != kStateNormal) {
    dc.FillSolidRect(B, state == kStateHot ? kActive : kActiveHot);
    dc.FillSolidRect(Rect(B.left - 1, B.top, B.left, B.bottom), RGB(60, 60, 60));
  } else {
    B.DeflateRect(1, 1);
    dc.FillSolidRect(B, en ? RGB(51, 51, 58) : RGB(45, 45, 48));
  }
  CSmoothGraphics g(dc);
  g.DrawChevron(B, kChevronDown, en ? RGB(255, 255, 255) : RGB(133, 133, 133), 1.4f);
}

}  // namespace wyl::ui
