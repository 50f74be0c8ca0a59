// The selector grid's items, search, selection, groups and geometry.
#include "browsers/selector_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/text.h"

namespace wyl {

namespace {

constexpr uint32_t kResizeFilter = 20;

bool Contains(const std::string& hay, const std::string& needle) {
  return hay.find(needle) != std::string::npos;
}

std::string FileNamePart(const std::string& path) {
  const size_t p = path.find_last_of("/\\");
  if (p == std::string::npos || p == 0) return path;
  return path.substr(p + 1);
}

// A 24-bit copy of any image (the pixel rules below read three bytes a pixel).
bool To24(const CISImageEx& src, CISImageEx& out) {
  if (!src.HasImage()) return false;
  if (src.m_nBits == 24) return out.Copy(src) == 0;
  return src.ConvertToRGBInto(out) == 0 && out.m_nBits == 24;
}

}  // namespace

SelectorGrid::SelectorGrid() = default;
SelectorGrid::~SelectorGrid() = default;

std::string SelectorGrid::Lower(const std::string& s) { return ToLowerAscii(s); }

// ---- Items ---------------------------------------------------------------------

const CSelectorItem* SelectorGrid::Item(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_items[size_t(index)].get();
}

CSelectorItem* SelectorGrid::Item(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_items[size_t(index)].get();
}

void SelectorGrid::FitThumbnail(CISImageEx& dst, const CISImageEx& src, bool honour_side_item) {
  if (!src.HasImage()) return;
  if ((honour_side_item && m_nSideItem >= 0) || !HasClient()) {
    dst.Copy(src);
    return;
  }
  Rect area;
  GetItemArea(Rect(0, 0, m_szClient.cx, m_szClient.cy), area);
  const int w = (area.Width() - 8) / Cols();
  const int h = m_bListMode ? m_nRowHeight : int(w * m_dCellRatio);
  const int c = h - 17;
  const double r = double(src.m_nHeight) / double(std::max<uint32_t>(1, src.m_nWidth));
  int tw, th;
  if (HasTileSheet()) {
    tw = w, th = h;
  } else if (c >= int(w * r)) {
    tw = w, th = int(w * r);
  } else {
    th = c, tw = int(c / r);
  }
  if (tw < 1 || th < 1 || dst.ResizeFrom(src, tw, th, kResizeFilter, false, false) != 0) dst.Copy(src);
}

int SelectorGrid::AddItem(const CISImageEx* thumbnail, const std::string& name, const std::string& info,
                          const std::string& path, int value, bool fit, int group_key) {
  m_strSearch.clear();
  auto item = std::make_unique<CSelectorItem>();
  item->name = name;
  item->info = info;
  item->path = path;
  item->value = value;
  item->group_key = group_key;
  if (thumbnail && thumbnail->HasImage()) {
    if (fit) FitThumbnail(item->thumbnail, *thumbnail, true);
    else item->thumbnail.Copy(*thumbnail);
  }
  m_items.push_back(std::move(item));
  return GetCount() - 1;
}

void SelectorGrid::AddSubItem(int index, const std::string& path, const std::string& label) {
  if (CSelectorItem* it = Item(index)) {
    it->sub_paths.push_back(path);
    it->sub_labels.push_back(label);
    it->group_state = 10;
  }
}

void SelectorGrid::RemoveAll() {
  m_strSearch.clear();
  m_items.clear();
  m_visible.clear();
}

void SelectorGrid::SetItemTexts(int index, const std::string& name, const std::string& info,
                                const std::string& path) {
  if (CSelectorItem* it = Item(index)) it->name = name, it->info = info, it->path = path;
}
void SelectorGrid::SetItemInfo(int index, const std::string& info) {
  if (CSelectorItem* it = Item(index)) it->info = info;
}
void SelectorGrid::SetItemNote(int index, const std::string& note) {
  if (CSelectorItem* it = Item(index)) it->note = note;
}
void SelectorGrid::SetItemEnabled(int index, bool enabled) {
  if (CSelectorItem* it = Item(index)) it->disabled = enabled ? 0 : 1;
}
bool SelectorGrid::IsItemEnabled(int index) const {
  const CSelectorItem* it = Item(index);
  return it && !it->disabled;
}
void SelectorGrid::SetItemFlags(int index, uint8_t flags) {
  if (CSelectorItem* it = Item(index)) it->tag_flags = flags;
}
void SelectorGrid::SetSubItemState(int index, uint8_t state) {
  if (CSelectorItem* it = Item(index)) it->group_state = state;
}
uint8_t SelectorGrid::GetSubItemState(int index) const {
  const CSelectorItem* it = Item(index);
  return it ? it->group_state : 0;
}
void SelectorGrid::SetItemOverlayImage(int index, const CISImageEx& image) {
  if (CSelectorItem* it = Item(index)) it->overlay.Copy(image);
}
void SelectorGrid::SetItemImage(int index, const CISImageEx& image, bool fit) {
  CSelectorItem* it = Item(index);
  if (!it) return;
  if (!image.HasImage()) {
    it->thumbnail.Free();
    return;
  }
  if (fit) {
    CISImageEx tmp;
    FitThumbnail(tmp, image, false);
    it->thumbnail.TakeOver(tmp);
  } else {
    it->thumbnail.Copy(image);
  }
}
void SelectorGrid::GetItemImage(int index, CISImageEx& target) const {
  const CSelectorItem* it = Item(index);
  if (it && it->thumbnail.HasImage()) target.Copy(it->thumbnail);
}
int SelectorGrid::GetSubItemPaths(int index, std::vector<std::string>& out) const {
  const CSelectorItem* it = Item(index);
  if (!it) return 0;
  out.insert(out.end(), it->sub_paths.begin(), it->sub_paths.end());
  return int(it->sub_paths.size());
}
int SelectorGrid::GetSubItemPathList(int index, std::vector<std::string>& out) const {
  out.clear();
  return GetSubItemPaths(index, out);
}

void SelectorGrid::CopyItemsTo(SelectorGrid& target) const {
  if (&target == this) return;
  target.RemoveAll();
  for (const auto& it : m_items) {
    const int n = target.AddItem(&it->thumbnail, it->name, it->info, it->path, it->value, false, it->group_key);
    CSelectorItem* t = target.Item(n);
    t->group_state = it->group_state;
    t->sub_paths = it->sub_paths;
    t->sub_labels = it->sub_labels;
  }
}

void SelectorGrid::UpdateItem(int index, const std::string& name, const std::string& info,
                              const std::string& path, const CISImageEx* thumbnail) {
  CSelectorItem* it = Item(index);
  if (!it) return;
  if (!name.empty()) it->name = name;
  if (!info.empty()) it->info = info;
  if (!path.empty()) it->path = path;
  if (thumbnail && thumbnail->HasImage()) it->thumbnail.Copy(*thumbnail);
}

// ---- Tile sheets ------------------------------------------------------------------

void SelectorGrid::SetTileSheet(const uint8_t* pixels, int width, int height, int columns, int rows, int count) {
  RemoveAll();
  m_tile = {};
  if (!pixels || width <= 0 || height <= 0 || columns <= 0 || rows <= 0) return;
  m_tile.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
  m_tile.width = width, m_tile.height = height, m_tile.columns = columns, m_tile.rows = rows;
  m_tile.count = count, m_tile.look = 0;
  for (int n = 0; n < rows * columns && n < count; ++n) {
    CISImageEx tile;
    CutTile(n, 0, tile);
    AddItem(&tile, std::to_string(n + 1), "", "", n, true, -1);
  }
}

bool SelectorGrid::CutTile(int n, int look, CISImageEx& out) const {
  if (!HasTileSheet()) return false;
  const int tw = m_tile.width / m_tile.columns, th = m_tile.height / m_tile.rows;
  if (tw <= 0 || th <= 0 || n < 0) return false;
  if (out.Create(uint32_t(tw), uint32_t(th), 24) != 0) return false;
  const int x0 = (n % m_tile.columns) * tw, y0 = (n / m_tile.columns) * th;
  // A tile lies on the dark backdrop of the lists, unless its paint is dark
  // itself: a sheet's darkest brushes would vanish there, so they lie on a
  // light grey, as on a palette.
  int bg = kTileBackdrop;
  if (look == 0 || look == 3) {
    int64_t luma = 0, weight = 0;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        const uint8_t* s = &m_tile.pixels[(size_t(std::min(y0 + y, m_tile.height - 1)) * m_tile.width +
                                           size_t(std::min(x0 + x, m_tile.width - 1))) * 4];
        if (s[3] <= 4) continue;
        luma += int64_t(s[3]) * (299 * s[2] + 587 * s[1] + 114 * s[0]);
        weight += s[3];
      }
    if (weight > 0 && luma < int64_t(kDarkPaintLuma) * 1000 * weight) bg = kTileBackdropForDarkPaint;
  }
  uint8_t* dst = out.GetPixels();
  const size_t row_bytes = out.GetRowBytes();
  for (int y = 0; y < th; ++y) {
    const int sy = std::min(y0 + y, m_tile.height - 1);
    uint8_t* d = dst + size_t(y) * row_bytes;
    for (int x = 0; x < tw; ++x, d += 3) {
      const int sx = std::min(x0 + x, m_tile.width - 1);
      const uint8_t* s = &m_tile.pixels[(size_t(sy) * m_tile.width + sx) * 4];  // B, G, R, A
      int a = s[3];
      if (a <= 4) a = 0;
      int r, g, b;
      if (look == 1 || look == 2) {
        r = g = b = look == 2 ? a / 2 : a;
      } else {
        r = (s[2] * a + bg * (255 - a)) >> 8;
        g = (s[1] * a + bg * (255 - a)) >> 8;
        b = (s[0] * a + bg * (255 - a)) >> 8;
        if (look == 3) r = g = b = (r + g + b) / 3;
      }
      d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b);
    }
  }
  return true;
}

void SelectorGrid::RecutTiles(int look) {
  if (!HasTileSheet() || m_tile.look == look) return;
  m_tile.look = look;
  for (int n = 0; n < GetCount(); ++n) {
    CISImageEx tile;
    if (CutTile(n, look, tile)) SetItemImage(n, tile, true);
  }
  RequestRepaint();
}

// ---- Queries by position -------------------------------------------------------------

int SelectorGrid::GetItemIndex(int pos) const {
  if (pos < 0) return -1;
  if (m_strSearch.empty()) return pos < GetCount() ? pos : -1;
  if (pos >= int(m_visible.size())) return -1;
  const int idx = int(m_visible[size_t(pos)]);
  return idx < GetCount() ? idx : -1;
}

std::string SelectorGrid::GetItemName(int pos) const {
  const CSelectorItem* it = Item(GetItemIndex(pos));
  return it ? it->name : std::string();
}
std::string SelectorGrid::GetItemInfo(int pos) const {
  const CSelectorItem* it = Item(GetItemIndex(pos));
  return it ? it->info : std::string();
}
std::string SelectorGrid::GetItemPath(int pos) const {
  const CSelectorItem* it = Item(GetItemIndex(pos));
  return it ? it->path : std::string();
}
std::string SelectorGrid::GetItemFileName(int pos) const {
  const CSelectorItem* it = Item(GetItemIndex(pos));
  return it ? FileNamePart(it->path) : std::string();
}
int SelectorGrid::GetItemValue(int pos) const {
  const CSelectorItem* it = Item(GetItemIndex(pos));
  return it ? it->value : -1;
}
bool SelectorGrid::IsFolderItem(int pos) const {
  const CSelectorItem* it = Item(GetItemIndex(pos));
  return it && it->info == kFolderMark;
}

// ---- Selection -----------------------------------------------------------------------------

void SelectorGrid::SetCurSel(int pos) {
  m_strSearch.clear();
  if (pos != m_nSel) OnSelectionChanged();
  m_nSel = pos;
  m_strSelName = GetItemName(pos);
  m_strSelPath = GetItemPath(pos);
  EnsureSelVisible();
}

void SelectorGrid::ClearSelection() {
  m_nSel = -1;
  m_nOffset = 0;
  RequestRepaint();
}

void SelectorGrid::FinishSelect(int index) {
  int pos = -1;
  if (index >= 0) {
    if (m_strSearch.empty()) {
      pos = index;
    } else {
      auto f = std::find(m_visible.begin(), m_visible.end(), unsigned(index));
      if (f != m_visible.end()) pos = int(f - m_visible.begin());
    }
  }
  if (pos >= 0) {
    if (pos != m_nSel) OnSelectionChanged();
    m_nSel = pos;
    m_strSelName = m_items[size_t(index)]->name;
    m_strSelPath = m_items[size_t(index)]->path;
    EnsureSelVisible();
  } else {
    m_nSel = -1;
    m_nOffset = 0;
    RequestRepaint();
  }
}

void SelectorGrid::SelectByValue(int value) {
  int found = -1;
  for (int i = 0; i < GetCount() && found < 0; ++i)
    if (m_items[size_t(i)]->value == value) found = i;
  FinishSelect(found);
}

void SelectorGrid::SelectByPath(const std::string& path) {
  if (m_items.empty()) return;
  FinishSelect(FindItemByPath(path));
}

void SelectorGrid::SelectByName(const std::string& name) {
  if (m_items.empty()) return;
  const std::string l = Lower(name);
  int found = -1;
  for (int i = 0; i < GetCount() && found < 0; ++i)
    if (Lower(m_items[size_t(i)]->name) == l) found = i;
  FinishSelect(found);
}

int SelectorGrid::SelectByFileName(const std::string& path) {
  const std::string want = Lower(FileNamePart(path));
  int found = -1;
  for (int i = 0; i < GetCount() && found < 0; ++i)
    if (Lower(FileNamePart(m_items[size_t(i)]->path)) == want) found = i;
  FinishSelect(found);
  return m_nSel;
}

int SelectorGrid::FindItemByPath(const std::string& path) const {
  const std::string l = Lower(path);
  for (int i = 0; i < GetCount(); ++i)
    if (Lower(m_items[size_t(i)]->path) == l) return i;
  return -1;
}

std::string SelectorGrid::FindItemByPathPrefix(const std::string& text, int* index) const {
  const std::string l = Lower(text);
  for (int i = 0; i < GetCount(); ++i) {
    if (Lower(m_items[size_t(i)]->path).rfind(l, 0) == 0) {
      if (index) *index = i;
      return m_items[size_t(i)]->path;
    }
  }
  if (index) *index = -1;
  return {};
}

int SelectorGrid::FindGroupOfSubItem(const std::string& path) const {
  const std::string want = Lower(FileNamePart(path));
  for (int i = 0; i < GetCount(); ++i)
    for (const auto& p : m_items[size_t(i)]->sub_paths)
      if (Lower(FileNamePart(p)) == want) return i;
  return -1;
}

const CSelectorItem* SelectorGrid::FindItemByValue(int value) const {
  for (const auto& it : m_items)
    if (it->value == value) return it.get();
  return nullptr;
}

int SelectorGrid::FindIndexByValue(int value) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[size_t(i)]->value == value) return i;
  return 0;
}

// ---- Groups ------------------------------------------------------------------------------------

bool SelectorGrid::ToggleSubItems(int index) {
  CSelectorItem* it = Item(index);
  if (!it || it->group_state == 100) return false;
  if (it->group_state == 10) {
    ExpandSubItems(index);
  } else if (it->group_state == 20) {
    CollapseSubItems(index);
    if (CSelectorItem* g = Item(index)) g->group_state = 10;
  }
  if (!m_strSearch.empty()) ApplySearch();
  RequestRepaint();
  return true;
}

void SelectorGrid::ExpandSubItems(int index) {
  CSelectorItem* g = Item(index);
  if (!g) return;
  const int count = int(std::min(g->sub_paths.size(), g->sub_labels.size()));
  std::vector<std::unique_ptr<CSelectorItem>> rows;
  for (int n = 0; n < count; ++n) {
    const int k = count - 1 - n;  // made from the last sub-entry to the first
    auto row = std::make_unique<CSelectorItem>();
    row->path = g->sub_paths[size_t(k)];
    const std::string& label = g->sub_labels[size_t(k)];
    const size_t lf = label.find('\n');
    row->name = lf == std::string::npos ? label : label.substr(0, lf);
    row->info = lf == std::string::npos ? std::string() : label.substr(lf + 1);
    row->value = g->value * 10000 + n;
    row->group_key = g->value;
    row->group_state = 100;
    rows.push_back(std::move(row));
  }
  // rows[count - 1] is the first sub-entry: it goes right after the group.
  std::reverse(rows.begin(), rows.end());
  m_items.insert(m_items.begin() + index + 1, std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
  m_items[size_t(index)]->group_state = 20;
}

void SelectorGrid::CollapseSubItems(int index) {
  if (!Item(index)) return;
  const int value = GetItemValue(m_nSel);
  size_t end = size_t(index) + 1;
  while (end < m_items.size() && m_items[end]->group_state == 100) ++end;
  m_items.erase(m_items.begin() + index + 1, m_items.begin() + long(end));
  m_nSel = FindIndexByValue(value);
  m_strSelName = m_items.empty() ? std::string() : m_items[size_t(m_nSel)]->name;
  m_strSelPath = m_items.empty() ? std::string() : m_items[size_t(m_nSel)]->path;
}

void SelectorGrid::CollapseAllGroups() {
  const int value = GetItemValue(m_nSel);
  std::erase_if(m_items, [](const auto& it) { return it->group_state == 100; });
  for (auto& it : m_items)
    if (it->group_state == 20) it->group_state = 10;
  if (!m_strSearch.empty()) {
    ApplySearch();
  } else {
    m_nSel = m_items.empty() ? -1 : FindIndexByValue(value);
    m_strSelName = GetItemName(m_nSel);
    m_strSelPath = GetItemPath(m_nSel);
  }
  RequestRepaint();
}

// ---- Search ------------------------------------------------------------------------------------------

void SelectorGrid::ApplySearch() {
  m_nOffset = 0;
  m_visible.clear();
  if (!m_strSearch.empty()) {
    m_nSel = -1;
    m_strSearch = Lower(m_strSearch);
    for (int i = 0; i < GetCount(); ++i) {
      const CSelectorItem& it = *m_items[size_t(i)];
      bool vis = Contains(Lower(it.name), m_strSearch) ||
                 Contains(Lower(m_bMultiColumn ? it.path : it.info), m_strSearch);
      for (size_t k = 0; !vis && k < it.sub_labels.size(); ++k) vis = Contains(Lower(it.sub_labels[k]), m_strSearch);
      if (vis) m_visible.push_back(unsigned(i));
    }
  }
  SelectByName(m_strSelName);
}

bool SelectorGrid::SearchKeyDown(int vk, bool shift, bool ctrl, bool alt) {
  if (ctrl || alt) return false;
  if (m_bSearchMarked) {
    m_strSearch.clear();
    m_bSearchMarked = false;
  }
  const size_t limit = (!m_strSearch.empty() && m_strSearch[0] == '#') ? 24 : 10;
  if (vk == 0x08) {
    if (!m_strSearch.empty()) m_strSearch.pop_back();
  } else if (vk == 0x1B) {
    m_strSearch.clear();
  } else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == 0xBC) {
    if (m_strSearch.size() < limit) {
      char c = vk == 0xBC ? ',' : char(vk);
      if (vk == '3' && shift) c = '#';
      m_strSearch.push_back(c);
    }
  }
  ApplySearch();
  RequestRepaint();
  return true;
}

bool SelectorGrid::SearchChar(char c) {
  if (c != '#') return false;
  if (m_bSearchMarked) {
    m_strSearch.clear();
    m_bSearchMarked = false;
  }
  if (m_strSearch.size() < 10) m_strSearch.push_back('#');
  ApplySearch();
  RequestRepaint();
  return true;
}

void SelectorGrid::FindAndMarkText(const std::string& text, bool keep) {
  if (text != m_strMark || !keep) m_strMark = text;
  if (!m_strMark.empty()) {
    m_strMark = Lower(m_strMark);
    const size_t sp = m_strMark.find(' ');
    const std::string word = (sp != std::string::npos && sp >= 2) ? m_strMark.substr(0, sp) : std::string(11, '*');
    const int n = m_strSearch.empty() ? GetCount() : int(m_visible.size());
    for (int pos = 0; pos < n; ++pos) {
      const CSelectorItem* it = Item(GetItemIndex(pos));
      if (!it) continue;
      const std::string name = Lower(it->name);
      if (Contains(name, m_strMark) || Contains(Lower(it->info), m_strMark) || Contains(name, word)) {
        if (m_strSearch.empty()) SetCurSel(pos);
        else m_nSel = pos;
        m_nMarkerCountdown = 80;
        StartMarkerAnimation();
        break;
      }
    }
  }
  RequestRepaint();
}

bool SelectorGrid::IsMarked(int index) const {
  const CSelectorItem* it = Item(index);
  if (!it || m_strMark.empty()) return false;
  return Contains(Lower(it->name), m_strMark) || Contains(Lower(it->info), m_strMark);
}

// ---- Geometry -------------------------------------------------------------------------------------------

void SelectorGrid::GetItemArea(const Rect& client, Rect& out) {
  out = client;
  out.left += 2;
  out.top += (SearchLineShown() || !m_strCaption.empty()) ? 19 : 2;
  out.bottom -= 9;
  m_nAreaTop = out.top;
}

SelectorLayout SelectorGrid::ComputeLayout() {
  SelectorLayout L;
  const Rect client(0, 0, m_szClient.cx, m_szClient.cy);
  GetItemArea(client, L.area);
  const int cols = Cols();
  L.W = (L.area.Width() - 8) / cols;
  L.H = m_bListMode ? m_nRowHeight : int(L.W * m_dCellRatio);
  if (const CSelectorItem* side = Item(m_nSideItem); side && side->thumbnail.HasImage())
    L.S = int(side->thumbnail.m_nWidth) + 6;
  const int n = (!m_strSearch.empty() && !m_visible.empty()) ? int(m_visible.size()) : GetCount();
  L.rows = (n - 1) / cols + 1;
  L.min_offset = L.area.bottom - L.rows * L.H - L.area.top;
  m_nMinOffset = L.min_offset;
  L.bar = Rect(L.area.right - 10, L.area.top, L.area.right, L.area.bottom);
  const int ah = L.area.Height();
  L.thumb_len = std::max(16, ah + L.min_offset);
  if (L.min_offset < 0) {
    const double f = double(m_nOffset) / double(L.min_offset);
    L.thumb_top = L.area.top + int(f * (ah - L.thumb_len));
    L.thumb_top = std::clamp(L.thumb_top, L.area.top, std::max(L.area.top, L.area.bottom - L.thumb_len));
  } else {
    L.thumb_top = L.area.top;
  }
  if (m_nExpandHeight > 0) {
    const int gl = client.Width() / 2 - 14;
    L.grip = Rect(gl, client.bottom - 5, gl + 25, client.bottom);
    L.grip_hit = Rect(gl, client.bottom - 7, gl + 25, client.bottom);
  }
  AdjustLayout(L);
  m_nMinOffset = L.min_offset;
  return L;
}

Rect SelectorGrid::GetCellRect(const SelectorLayout& L, int pos) const {
  const int cols = Cols();
  const int left = L.area.left + L.S + (pos % cols) * L.W;
  const int top = L.area.top + (pos / cols) * L.H + m_nOffset;
  return Rect(left, top, left + L.W + 1, top + L.H + 1);
}

int SelectorGrid::HitTest(Point pt) {
  const SelectorLayout L = ComputeLayout();
  if (L.H <= 0 || L.W <= 0) return m_nSel;
  const int y = pt.y - m_nOffset - L.area.top;
  if (y < 0) return m_nSel;
  const int cols = Cols();
  const int row = y / L.H;
  const int col = std::max(0, std::min(cols * L.W - 1, pt.x)) / L.W;
  const int pos = row * cols + col;
  if (!m_strSearch.empty() && pos >= int(m_visible.size())) return m_nSel;
  return pos;
}

void SelectorGrid::EnsureSelVisible() {
  const SelectorLayout L = ComputeLayout();
  const int s = m_nSel;
  if (s >= 0 && L.H > 0) {
    const int row = s / Cols();
    const int h = L.H;
    if (m_nOffset + h * (row + 1) > L.area.bottom) m_nOffset = L.area.bottom - h * (row + 1) - L.area.top;
    else if (m_nOffset + h * row < 0) m_nOffset = -h * row;
  } else if (s < 0) {
    m_nOffset = 0;
  }
  if (HasWindow()) RequestRepaint();
}

Size SelectorGrid::GetThumbnailArea() {
  if (!HasClient()) return {10, 10};
  const SelectorLayout L = ComputeLayout();
  return {L.W - 8, m_bListMode ? m_nRowHeight : int((L.W - 8) * m_dCellRatio - 13)};
}

Size SelectorGrid::GetCellSize() {
  if (!HasClient()) return {10, 10};
  const SelectorLayout L = ComputeLayout();
  return {L.W, L.H};
}

Size SelectorGrid::GetImageCellSize() {
  if (!HasClient()) return {10, 10};
  const SelectorLayout L = ComputeLayout();
  const int h = m_bListMode ? m_nRowHeight - 10 : int(L.W * m_dCellRatio);
  return {int(h / m_dCellRatio), h};
}

int SelectorGrid::WheelStep() {
  const SelectorLayout L = ComputeLayout();
  const int step = m_bListMode ? m_nRowHeight : int(L.W * m_dCellRatio * 0.75);
  return std::max(1, step);
}

void SelectorGrid::WheelScroll(int delta) {
  const int notches = std::max(1, std::abs(delta) / 120);
  const int step = WheelStep() * notches;
  m_nOffset += delta > 0 ? step : -step;
  if (m_nOffset > 0) m_nOffset = 0;
  if (m_nOffset < m_nMinOffset) m_nOffset = m_nMinOffset > 0 ? 0 : m_nMinOffset;
}

bool SelectorGrid::OffsetOutOfRange() const {
  return m_nOffset > 0 || m_nOffset < std::min(0, m_nMinOffset);
}

bool SelectorGrid::SpringBackStep() {
  const int m = std::min(0, m_nMinOffset);
  if (m_nOffset < m) {
    const int gap = m - m_nOffset;
    if (gap >= 5) m_nOffset += gap / 5;
    else m_nOffset = m;
  } else if (m_nOffset > 0) {
    m_nOffset = int(m_nOffset / 1.4);
    if (m_nOffset >= 1 && m_nOffset <= 4) m_nOffset = 0;
  }
  return OffsetOutOfRange();
}

int SelectorGrid::OffsetForBar(int y, const SelectorLayout& L, int grab) const {
  const int span = L.area.Height() - L.thumb_len;
  if (span <= 0 || L.min_offset >= 0) return m_nOffset;
  const double f = double(y + grab - L.thumb_len / 2 - L.area.top) / double(span);
  const int off = int(f * L.min_offset);
  return std::clamp(off, L.min_offset, 0);
}

void SelectorGrid::FitImageToCell(CISImageEx& image) {
  if (!image.HasImage() || !HasClient()) return;
  const SelectorLayout L = ComputeLayout();
  const int aw = L.W - 8, ah = L.H - 4 - (m_bCompact ? 2 : 10);
  if (aw <= 0 || ah <= 0) return;
  if (int(image.m_nWidth) <= aw && int(image.m_nHeight) <= ah) return;
  const double s = std::min(double(aw) / image.m_nWidth, double(ah) / image.m_nHeight);
  const int w = std::max(1, int(image.m_nWidth * s)), h = std::max(1, int(image.m_nHeight * s));
  CISImageEx tmp;
  if (tmp.ResizeFrom(image, w, h, kResizeFilter, false, false) == 0) image.TakeOver(tmp);
}

// ---- Reorder and drops -----------------------------------------------------------------------------------------

void SelectorGrid::GetReorderPositions(int& source, int& target) const {
  source = m_nReorderSource < 0 ? -1 : GetItemIndex(m_nReorderSource);
  target = m_nReorderTarget < 0 ? -1 : (m_nReorderTarget >= GetCount() ? GetCount() : GetItemIndex(m_nReorderTarget));
}

int SelectorGrid::ReceiveDrop(int value) {
  if (!m_bAcceptDrops) return 1;
  m_nLastDropped = value;
  NotifyParent(kDropReceived, value);
  return 1;
}

int SelectorGrid::ReceiveDragOver(int value) {
  if (m_bAcceptDrops) m_nLastDropped = value;
  return 1;
}

// ---- Helpers ----------------------------------------------------------------------------------------------------

Colorref SelectorGrid::BlendColours(Colorref a, Colorref b, double x) {
  auto ch = [&](int shift) {
    const double va = (a >> shift) & 255, vb = (b >> shift) & 255;
    return uint32_t(int(vb * (1.0 - x) + va * x)) & 255;
  };
  return ch(0) | (ch(8) << 8) | (ch(16) << 16);
}

Colorref SelectorGrid::GetTagColour(int n) {
  static const Colorref kTags[14] = {
      RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159), RGB(186, 166, 225),
      RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192), RGB(187, 247, 131), RGB(228, 193, 138),
      RGB(146, 228, 138), RGB(228, 138, 195), RGB(131, 241, 247), RGB(247, 152, 131)};
  return kTags[n < 0 ? 0 : n % 14];
}

bool SelectorGrid::MakeDisabledLook(const CISImageEx& src, CISImageEx& out) {
  if (!To24(src, out)) return false;
  uint8_t* px = out.GetPixels();
  const size_t rb = out.GetRowBytes();
  for (uint32_t y = 0; y < out.m_nHeight; ++y) {
    uint8_t* d = px + y * rb;
    for (uint32_t x = 0; x < out.m_nWidth; ++x, d += 3) {
      const int a = (d[0] + d[1] + d[2]) / 3;
      d[0] = uint8_t((a + 128) / 2);
      d[1] = uint8_t((a + 138) / 2);
      d[2] = uint8_t((a + 164) / 2);
    }
  }
  return true;
}

bool SelectorGrid::MakeDarkDisabledLook(const CISImageEx& src, CISImageEx& out) {
  if (!To24(src, out)) return false;
  uint8_t* px = out.GetPixels();
  const size_t rb = out.GetRowBytes();
  for (uint32_t y = 0; y < out.m_nHeight; ++y) {
    uint8_t* d = px + y * rb;
    for (uint32_t x = 0; x < out.m_nWidth; ++x, d += 3) {
      const int m = (d[0] + d[1] + d[2]) / 6;
      d[0] = d[1] = uint8_t((110 * m + 5402) >> 8);
      d[2] = uint8_t((110 * m + 5548) >> 8);
    }
  }
  return true;
}

Colorref HsvToColour(float hue, float saturation, float value) {
  const float h = hue / 60.0f;
  const float fi = std::floor(h);
  const float f = h - fi;
  const float p = value * (1 - saturation), q = value * (1 - f * saturation), t = value * (1 - (1 - f) * saturation);
  int i = int(fi) % 6;
  if (i < 0) i += 6;
  float r, g, b;
  switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
  }
  return RGB(int(r * 255), int(g * 255), int(b * 255));
}

bool SelectorGrid::TintImage(const CISImageEx& src, Colorref colour, int amount, CISImageEx& out) {
  if (!To24(src, out)) return false;
  if (amount >= 255) return true;
  const int cr = GetRValue(colour), cg = GetGValue(colour), cb = GetBValue(colour);
  uint8_t* px = out.GetPixels();
  const size_t rb = out.GetRowBytes();
  for (uint32_t y = 0; y < out.m_nHeight; ++y) {
    uint8_t* d = px + y * rb;
    for (uint32_t x = 0; x < out.m_nWidth; ++x, d += 3) {
      const int m = (d[0] + d[1] + d[2]) / 3;
      d[0] = uint8_t((cr * (255 - amount) + amount * ((d[0] + m) / 2)) >> 8);
      d[1] = uint8_t((cg * (255 - amount) + amount * ((d[1] + m) / 2)) >> 8);
      d[2] = uint8_t((cb * (255 - amount) + amount * ((d[2] + m) / 2)) >> 8);
    }
  }
  return true;
}

std::string SelectorGrid::StripName(const std::string& name) {
  std::string s = name;
  const size_t dot = s.rfind('.');
  if (dot != std::string::npos) s.resize(dot);
  const size_t sep = s.find_last_of("/\\");
  if (sep != std::string::npos) s = s.substr(sep + 1);
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

int SelectorGrid::SubEntryNumber(const std::string& path) {
  if (path.size() < 3) return 0;
  int n = 0;
  for (size_t i = path.size() - 3; i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9') return 0;
    n = n * 10 + (path[i] - '0');
  }
  return n;
}

}  // namespace wyl
