#include "browsers/layer_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace wyl {

int LayerListModel::AddItem(const CISImageEx* thumbnail, const std::string& name, int32_t value) {
  auto row = std::make_unique<CLayerListItem>();
  row->name = name;
  row->value = value;
  if (thumbnail && thumbnail->HasImage()) row->thumbnail.Copy(*thumbnail);
  m_rows.push_back(std::move(row));
  return GetCount() - 1;
}

void LayerListModel::SetItemImage(int pos, const CISImageEx& image) {
  if (auto* r = Item(pos)) {
    if (image.HasImage()) r->thumbnail.Copy(image);
    else r->thumbnail.Free();
  }
}
void LayerListModel::SetItemEnabled(int pos, bool enabled) {
  if (auto* r = Item(pos)) r->dimmed = enabled ? 0 : 1;
}
void LayerListModel::SetItemState(int pos, uint8_t link) {
  if (auto* r = Item(pos)) r->link = link;
}
void LayerListModel::SetItemIcon(int pos, uint8_t icon) {
  if (auto* r = Item(pos)) r->icon = icon;
}
void LayerListModel::SetItemBadge(int pos, const std::string& badge) {
  if (auto* r = Item(pos)) r->badge = badge;
}
int LayerListModel::GetItemValue(int pos) const {
  const auto* r = Item(pos);
  return r ? r->value : -1;
}
std::string LayerListModel::GetItemName(int pos) const {
  const auto* r = Item(pos);
  return r ? r->name : std::string();
}
int LayerListModel::FindIndexByValue(int32_t value) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_rows[size_t(i)]->value == value) return i;
  return 0;
}

int LayerListModel::HitTest(const Rect& client, Point pt) const {
  const Rect a = ItemArea(client);
  const int y = pt.y - m_nOffset - a.top;
  if (y < 0) return m_nSel;
  const int cw = std::max(1, ColumnWidth(client));
  const int x = std::min(pt.x, m_nColumns * cw - 1);
  return (y / std::max(1, m_nRowHeight)) * m_nColumns + std::max(0, x) / cw;
}

Rect LayerListModel::RowRect(const Rect& client, int n) const {
  const Rect a = ItemArea(client);
  const int top = a.top + m_nOffset + n * m_nRowHeight;
  return Rect(a.left, top, a.left + ColumnWidth(client) + 1, top + m_nRowHeight + 1);
}

void LayerListModel::SplitBadge(const std::string& badge, int* number, std::string* text) {
  const size_t dot = badge.find('.');
  const std::string num = dot == std::string::npos || dot == 0 ? badge : badge.substr(0, dot);
  *text = dot == std::string::npos || dot == 0 ? badge : badge.substr(dot + 1);
  *number = std::isdigit(static_cast<unsigned char>(num.empty() ? 'x' : num[0])) ? std::atoi(num.c_str()) : 0;
}

Colorref LayerListModel::BadgeColor(int number) {
  static constexpr Colorref kTable[14] = {RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159),
                                          RGB(186, 166, 225), RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192),
                                          RGB(187, 247, 131), RGB(228, 193, 138), RGB(146, 228, 138), RGB(228, 138, 195),
                                          RGB(131, 241, 247), RGB(247, 152, 131)};
  const Colorref c = kTable[std::max(number, 0) % 14];
  const Colorref b = RGB(45, 45, 48);
  return RGB((GetRValue(c) + GetRValue(b)) / 2, (GetGValue(c) + GetGValue(b)) / 2, (GetBValue(c) + GetBValue(b)) / 2);
}

}  // namespace wyl
