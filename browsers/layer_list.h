// The layer list's windowless parts: its rows (name, thumbnail, the owner's
// value, dimmed, link mark, icon state, badge), the selection, the row
// geometry and hit testing, and the badge colours. The layers pane fills the
// rows from its stack, the top layer first; the window (CMultipleSelectorLayers)
// paints them and turns the mouse into reports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

struct CLayerListItem {
  std::string name;
  CISImageEx thumbnail;
  int32_t value = 0;
  uint8_t dimmed = 0;
  uint8_t link = 0;  // 0 none, 1..19 joined upwards (2 also downwards), 20 joined downwards
  uint8_t icon = 1;  // 0 none, 1 eye, 2 blend
  std::string badge;
};

class LayerListModel {
 public:
  int AddItem(const CISImageEx* thumbnail, const std::string& name, int32_t value);
  void RemoveAll() { m_rows.clear(); }
  int GetCount() const { return int(m_rows.size()); }
  CLayerListItem* Item(int pos) { return pos >= 0 && pos < GetCount() ? m_rows[size_t(pos)].get() : nullptr; }
  const CLayerListItem* Item(int pos) const { return pos >= 0 && pos < GetCount() ? m_rows[size_t(pos)].get() : nullptr; }
  void SetItemImage(int pos, const CISImageEx& image);
  void SetItemEnabled(int pos, bool enabled);
  void SetItemState(int pos, uint8_t link);
  void SetItemIcon(int pos, uint8_t icon);
  void SetItemBadge(int pos, const std::string& badge);
  int GetItemValue(int pos) const;
  std::string GetItemName(int pos) const;
  int FindIndexByValue(int32_t value) const;  // 0 when none

  // Geometry over a client rectangle.
  static Rect ItemArea(const Rect& client) { return Rect(client.left + 2, client.top + 2, client.right, client.bottom - 9); }
  int ColumnWidth(const Rect& client) const { return (ItemArea(client).Width() - 8) / std::max(1, m_nColumns); }
  int HitTest(const Rect& client, Point pt) const;
  Rect RowRect(const Rect& client, int n) const;

  // The badge's colour number and text ("12.Mul" -> 12, "Mul").
  static void SplitBadge(const std::string& badge, int* number, std::string* text);
  static Colorref BadgeColor(int number);

  int m_nColumns = 1;
  int m_nRowHeight = 30;
  int m_nLinkIndent = 0;
  int m_nSel = 0;
  int m_nOffset = 0;

 private:
  std::vector<std::unique_ptr<CLayerListItem>> m_rows;
};

}  // namespace wyl
