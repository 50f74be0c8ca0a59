#include "browsers/favorite_board.h"

#include <algorithm>
#include <cstdlib>

namespace wyl {

namespace {
bool Inside(const FavoriteItem& it, Point p, int inset = 0) {
  return p.x >= it.x + inset && p.y >= it.y + inset && p.x < it.x + it.width - inset && p.y < it.y + it.height - inset;
}
bool IsRectKind(int kind) { return kind == FavoriteItem::kFilledRect || kind == FavoriteItem::kOutlinedRect; }
bool IsTextKind(int kind) { return kind == FavoriteItem::kLargeText || kind == FavoriteItem::kSmallText; }
}  // namespace

FavoriteBoard::FavoriteBoard(std::string filePath) : m_file(std::move(filePath)) {}

bool FavoriteBoard::Load(std::string* error) { return m_file.Load(error); }

void FavoriteBoard::SelectPage(int index) {
  m_pSelected = nullptr;
  m_nPage = std::clamp(index, 0, FavoriteSheetFile::kPageCount - 1);
}

bool FavoriteBoard::IsOnPage(const FavoriteItem* item) const { return item && IndexOf(item) >= 0; }

int FavoriteBoard::IndexOf(const FavoriteItem* item) const {
  const auto& page = m_file.m_Pages[size_t(m_nPage)];
  for (size_t i = 0; i < page.size(); ++i)
    if (page[i].get() == item) return int(i);
  return -1;
}

FavoriteItem* FavoriteBoard::Append(int kind, Point at, int w, int h, const std::string& text, Colorref c) {
  auto item = std::make_unique<FavoriteItem>();
  item->m_nKind = kind;
  item->x = at.x, item->y = at.y, item->width = w, item->height = h;
  item->m_sTextOrPath = text;
  item->m_crColor = item->m_crOutline = c;
  FavoriteItem* raw = item.get();
  Page().push_back(std::move(item));
  return raw;
}

FavoriteItem* FavoriteBoard::AddPreset(const std::string& presetPath, const std::string& snapshotPath, Point where) {
  FavoriteItem* it = Append(FavoriteItem::kPreset, where, 54, 50, presetPath, kLight);
  it->m_sSnapshotPath = snapshotPath;
  FavoriteSheetFile::LoadThumbnail(presetPath, it->m_Thumbnail);
  m_nNewItemIndex = IndexOf(it);
  m_nArrowCountdown = 100;
  return it;
}

FavoriteItem* FavoriteBoard::HitTest(Point p) {
  FavoriteItem* hit = nullptr;
  for (auto& it : Page())
    if (IsRectKind(it->m_nKind) && Inside(*it, p) && (it->m_nKind == FavoriteItem::kFilledRect || !Inside(*it, p, 5)))
      hit = it.get();
  for (auto& it : Page())
    if (!IsRectKind(it->m_nKind) && Inside(*it, p)) hit = it.get();
  return hit;
}

void FavoriteBoard::Remove(FavoriteItem* item, bool save) {
  if (!item) return;
  if (m_pSelected == item) m_pSelected = nullptr;
  if (m_pFocused == item) m_pFocused = nullptr;
  if (save) {
    m_file.DeleteItem(m_nPage, item);
  } else {
    auto& page = Page();
    std::erase_if(page, [&](const auto& p) { return p.get() == item; });
  }
}

void FavoriteBoard::DeleteFocused() {
  if (IsOnPage(m_pFocused)) Remove(m_pFocused, true);
  m_pFocused = nullptr;
  m_bDeletePrompt = false;
}

void FavoriteBoard::Press(Point p, bool onHandle) {
  m_rcRubberBand = Rect();
  m_pSelected = nullptr;
  m_bMenuHighlight = m_bMoving = m_bDeletePrompt = false;
  m_nNewItemIndex = -1;
  m_ptPress = m_ptDragOrigin = p;
  m_bButtonDown = true;
  if ((m_nTool == kFilledRect || m_nTool == kOutlinedRect) && onHandle && IsOnPage(m_pFocused)) {
    m_pSelected = m_pFocused;
    m_pSelected->width = p.x - m_pSelected->x;
    m_pSelected->height = p.y - m_pSelected->y;
    m_ptDragOrigin = Point(p.x - m_pSelected->width, p.y - m_pSelected->height);
    m_rcRubberBand = Rect(m_pSelected->x, m_pSelected->y, m_pSelected->x + m_pSelected->width, m_pSelected->y + m_pSelected->height);
    return;
  }
  m_pFocused = nullptr;
  FavoriteItem* hit = HitTest(p);
  m_pSelected = m_pFocused = hit;
  if (!hit || m_nTool != kArrow) {
    if (m_nTool == kFilledRect || m_nTool == kOutlinedRect) {
      m_pSelected = m_pFocused = Append(m_nTool, p, 0, 0, "Rect", kSemiDark);
    }
  } else {
    m_rcRubberBand = Rect(hit->x, hit->y, hit->x + hit->width, hit->y + hit->height);
    m_ptDragOffset = Point(p.x - hit->x, p.y - hit->y);
  }
}

void FavoriteBoard::Drag(Point p) {
  if (!m_bButtonDown || !m_pSelected) return;
  if (m_nTool == kArrow) {
    m_pSelected->x = p.x - m_ptDragOffset.x;
    m_pSelected->y = p.y - m_ptDragOffset.y;
  } else if (m_nTool == kFilledRect || m_nTool == kOutlinedRect) {
    m_pSelected->width = p.x - m_ptDragOrigin.x;
    m_pSelected->height = p.y - m_ptDragOrigin.y;
  } else {
    return;
  }
  const FavoriteItem& s = *m_pSelected;
  m_rcRubberBand = Rect(s.x, s.y, s.x + s.width, s.y + s.height);
}

void FavoriteBoard::EditTextItem(FavoriteItem* item) {
  std::string text = item->m_sTextOrPath;
  if (editText && editText(text)) item->m_sTextOrPath = text;
}

void FavoriteBoard::Release(Point) {
  m_bButtonDown = m_bMoving = false;
  const int tool = m_nTool;
  m_nTool = kArrow;
  if ((tool == kLargeText || tool == kSmallText) && m_pSelected && IsTextKind(m_pSelected->m_nKind)) {
    EditTextItem(m_pSelected);
    m_pSelected = nullptr;
    return;
  }
  if (tool == kLargeText || tool == kSmallText) {
    const bool large = tool == kLargeText;
    const std::string initial = large ? "Large Text" : "Small Text";
    FavoriteItem* it = Append(tool, Point(m_ptPress.x, m_ptPress.y - (large ? 10 : 5)), 10, 10, initial, kLight);
    m_pSelected = it;
    std::string text = initial;
    if (editText && editText(text)) {
      it->m_sTextOrPath = text;
      m_pFocused = it;
    } else {
      Remove(it, false);
      m_pSelected = m_pFocused = nullptr;
    }
    m_pSelected = nullptr;
    return;
  }
  if ((tool == kFilledRect || tool == kOutlinedRect) && m_pSelected) {
    FavoriteItem& s = *m_pSelected;
    if (std::abs(s.width) < 5 && std::abs(s.height) < 5) {
      Remove(&s, true);
      m_pSelected = m_pFocused = nullptr;
      m_rcRubberBand = Rect();
    } else {
      if (s.width < 0) s.x += s.width, s.width = -s.width;
      if (s.height < 0) s.y += s.height, s.height = -s.height;
      s.width = std::max(s.width, 5), s.height = std::max(s.height, 5);
    }
  }
  m_pSelected = nullptr;
}

void FavoriteBoard::DoubleClick(Point p) {
  m_pSelected = HitTest(p);
  if (!m_pSelected) return;
  m_bMoving = true;
  m_ptDragOffset = Point(p.x - m_pSelected->x, p.y - m_pSelected->y);
  if (m_nTool != kArrow) return;
  if (IsTextKind(m_pSelected->m_nKind)) {
    EditTextItem(m_pSelected);
    m_pSelected = nullptr;
  } else if (m_pSelected->m_nKind == FavoriteItem::kPreset) {
    const std::string& path = m_pSelected->m_sTextOrPath;
    const size_t cut = path.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (!name.empty() && choosePreset) choosePreset(name, m_pSelected->m_sSnapshotPath);
  }
}

void FavoriteBoard::RightPress(Point p) {
  m_pSelected = m_pFocused = nullptr;
  m_bDeletePrompt = false;
  m_rcRubberBand = Rect();
  m_pSelected = HitTest(p);
  m_bMenuHighlight = m_pSelected != nullptr;
}

bool FavoriteBoard::DeleteKey() {
  if (IsOnPage(m_pFocused)) m_bDeletePrompt = true;
  return m_bDeletePrompt;
}

void FavoriteBoard::EnterKey() {
  if (m_bDeletePrompt && m_pFocused) DeleteFocused();
}

void FavoriteBoard::EscapeKey() {
  if (m_bDeletePrompt && m_pFocused) m_pFocused = nullptr, m_bDeletePrompt = false;
}

void FavoriteBoard::SetColor(Colorref c, bool outlineOnly) {
  if (!m_pSelected) return;
  if (!outlineOnly) m_pSelected->m_crColor = c;
  m_pSelected->m_crOutline = c;
}

void FavoriteBoard::StepSize(int delta) {
  if (m_pSelected) m_pSelected->m_nSizeStep += delta;
}

void FavoriteBoard::DeleteSelected() {
  if (m_pSelected) Remove(m_pSelected, true);
  m_pSelected = nullptr;
}

}  // namespace wyl
