// CEffectListWnd: the list of effect files of the effect chooser and of the
// step tool's presets: one column of 30-pixel rows, each a thumbnail, the
// display name and a state mark (modified stock file, user-only file), with
// a search text that narrows the shown rows. A click chooses a row and tells
// the parent like a slider's end of change (horizontal scroll, code 8,
// position the item's index); the wheel scrolls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imaging/quick_bitmap.h"
#include "platform/gui/window.h"

namespace wyl {

class CEffectListWnd : public Window {
 public:
  static constexpr int kControlId = 123456;
  static constexpr int kRowHeight = 30;
  static constexpr int kChosenCode = 8;

  struct Item {
    std::string name;   // shown
    std::string info;
    std::string path;   // the listed file name
    int mark = 0;       // 1 modified, 2 user only
    std::shared_ptr<CQuickBitmap> thumbnail;  // null: none
  };

  bool Create(const Rect& rect, Window* parent);
  bool CreateOver(Window* parent, Window* placeholder);

  void RemoveAll();  // also clears the search text
  int AddItem(const std::string& name, const std::string& info, const std::string& path,
              const CQuickBitmap* thumbnail, int mark);
  void SetThumbnail(int item, const CQuickBitmap& thumbnail);
  int GetCount() const { return int(m_arrItems.size()); }
  const Item& GetItem(int i) const { return m_arrItems[size_t(i)]; }

  // Case-insensitive substring of name, info or path; empty shows all.
  void SetSearchText(const std::string& text);
  const std::string& GetSearchText() const { return m_strSearch; }
  int GetShownCount() const { return int(m_arrShown.size()); }
  // Item index of a shown row, -1 outside.
  int GetShownItem(int row) const;
  int FindPath(const std::string& path) const;

  int GetCurSel() const { return m_nSelected; }
  void SetCurSel(int item);        // no notification; scrolled into view
  // Chooses an item as a click does (selects and notifies).
  void ChooseItem(int item);
  // The rectangle of a shown row in client coordinates (may lie outside).
  Rect GetRowRect(int row) const;
  int GetScroll() const { return m_nScroll; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;

 private:
  void Refilter();
  void ClampScroll();
  int MaxScroll() const;
  std::vector<Item> m_arrItems;
  std::vector<int> m_arrShown;
  std::string m_strSearch;
  int m_nSelected = -1;
  int m_nScroll = 0;  // pixels
};

}  // namespace wyl
