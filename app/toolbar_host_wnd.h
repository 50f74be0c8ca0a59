// CToolbarHostWnd: the program's own tool bar, a row (or column) of icon
// buttons and thin separators. It lays the buttons out from their icons'
// sizes, draws them with their PNG icons (greyed when disabled), sends a
// clicked button's command to its command target and asks that target for
// every button's enabled and checked state. CWylToolbarBar carries the main
// tool bar's host: 40 pixels high, the dark colours, the 25 entries.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/toolbar_host_layout.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"

namespace wyl {

class CToolbarHostWnd : public Window {
 public:
  bool Create(Window* parent, int id);
  void SetItems(const std::vector<CToolbarItem>& items);
  void SetColors(const CToolbarColors& colors);
  void SetBarHeight(int dip);
  int GetBarThickness() const { return ScaleDip(m_metrics.barHeight, m_metrics.dpi); }
  void SetIconPadding(int dip);
  void SetItemSpacing(int dip);
  void SetEdgePadding(int dip);
  void SetOrientation(int orientation);
  void SetCommandTarget(Window* target) { m_pTarget = target; }
  // Asks the target for every button's state; repaints when one changed.
  void UpdateCommandStates();

  const ToolbarMetrics& Metrics() const { return m_metrics; }
  size_t ItemCount() const { return m_entries.size(); }
  Rect ItemRect(size_t i) const { return i < m_entries.size() ? m_entries[i].rect : Rect(); }
  bool IsItemEnabled(size_t i) const { return i < m_entries.size() && m_entries[i].enabled; }
  bool IsItemChecked(size_t i) const { return i < m_entries.size() && m_entries[i].checked; }
  const std::string& ItemTitle(size_t i) const { return m_entries.at(i).title; }
  const std::string& ItemText(size_t i) const { return m_entries.at(i).text; }
  // The entry of a command's button, -1 none.
  int FindCommand(unsigned commandId) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
      if (m_entries[i].item.kind == 0 && m_entries[i].item.button.commandId == commandId) return int(i);
    return -1;
  }
  // The first shown button under a point, -1 none.
  int HitTest(Point pt) const;
  int HoverIndex() const { return m_nHover; }
  int PressedIndex() const { return m_nPressed; }
  // The icon folder: "resources" of the stock content.
  static std::filesystem::path GetIconFolder();

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnIdleUpdate() override;
  void OnDestroy() override;

 private:
  struct Entry {
    CToolbarItem item;
    Rect rect;
    bool enabled = true, checked = false;
    std::string title, text;
  };
  Window* CommandTarget() const;
  void RecalcItemLayout();
  void ResetVisuals();
  void RebuildToolTips();
  void DrawButton(Dc& dc, const Entry& e, bool hover, bool pressed);
  const Bitmap* LoadIconBitmap(const CToolbarItem& item);
  const Bitmap* GetScaledIcon(const CToolbarItem& item, int height);

  std::vector<Entry> m_entries;
  CToolbarColors m_colors;
  ToolbarMetrics m_metrics;
  Window* m_pTarget = nullptr;
  int m_nHover = -1, m_nPressed = -1;
  std::unordered_map<std::string, Bitmap> m_baseIcons;
  std::unordered_map<std::string, std::map<int, Bitmap>> m_scaledIcons;
};

class CWylToolbarBar : public Window {
 public:
  static constexpr int kHostId = 1;
  // Creates the bar with its host, colours, sizes and the main entries.
  bool Create(Window* parent, int id);
  CToolbarHostWnd& Host() { return m_host; }
  // The bar's height: the host's thickness, else 40.
  int CalcHeight() const;
  void UpdateButtonStates();

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnSize(int cx, int cy) override;

 private:
  CToolbarHostWnd m_host;
};

}  // namespace wyl
