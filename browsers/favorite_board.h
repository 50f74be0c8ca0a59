// The favourite sheet's board without its window: the five pages of the
// favourites file, the current page and tool, the selected and focused
// items, hit testing, and what a press, a drag, a release, a double-click,
// the Delete/Enter/Esc keys and the item menu do to the items. Points are
// board pixels (client point + scroll offset). Text entry and loading a
// preset are the window's: the board asks through the two callbacks.
#pragma once

#include <functional>
#include <string>

#include "browsers/favorite_sheet_file.h"
#include "platform/core/geometry.h"

namespace wyl {

class FavoriteBoard {
 public:
  enum Tool { kArrow = 0, kLargeText = 1, kSmallText = 2, kFilledRect = 3, kOutlinedRect = 5 };
  static constexpr int kBoardSize = 2500;
  static constexpr Colorref kLight = RGB(179, 202, 227), kSemiDark = RGB(35, 89, 150);

  explicit FavoriteBoard(std::string filePath = FavoriteSheetFile::GetFavoritesFilePath());

  bool Load(std::string* error = nullptr);
  bool Save(std::string* error = nullptr) const { return m_file.Save(error); }

  FavoriteSheetFile::Page& Page() { return m_file.m_Pages[size_t(m_nPage)]; }
  FavoriteSheetFile& File() { return m_file; }
  int CurrentPage() const { return m_nPage; }
  void SelectPage(int index);
  int GetTool() const { return m_nTool; }
  void SetTool(int tool) { m_nTool = tool; }

  // A preset item at `where` (the board point under the window centre).
  FavoriteItem* AddPreset(const std::string& presetPath, const std::string& snapshotPath, Point where);
  FavoriteItem* HitTest(Point p);
  bool IsOnPage(const FavoriteItem* item) const;
  int IndexOf(const FavoriteItem* item) const;

  // Mouse and keys (board points). The callbacks: edit a text (true on OK),
  // and choose a preset (name, snapshot).
  std::function<bool(std::string& text)> editText;
  std::function<void(const std::string& name, const std::string& snapshot)> choosePreset;

  void Press(Point p, bool onHandle);  // onHandle: the press is on the resize handle
  void Drag(Point p);
  void Release(Point p);
  void DoubleClick(Point p);
  void RightPress(Point p);
  // Delete: shows the prompt (true when shown); Enter: deletes; Esc: cancels.
  bool DeleteKey();
  void EnterKey();
  void EscapeKey();
  void DeleteFocused();
  // The item menu's commands on the selection: colour, outline, size step.
  void SetColor(Colorref c, bool outlineOnly = false);
  void StepSize(int delta);
  void DeleteSelected();

  FavoriteItem* m_pSelected = nullptr;
  FavoriteItem* m_pFocused = nullptr;
  bool m_bDeletePrompt = false;
  bool m_bMenuHighlight = false;
  bool m_bMoving = false;
  bool m_bButtonDown = false;
  Rect m_rcRubberBand;  // board coordinates
  int m_nNewItemIndex = -1;
  int m_nArrowCountdown = -1;

 private:
  FavoriteItem* Append(int kind, Point at, int w, int h, const std::string& text, Colorref c);
  void Remove(FavoriteItem* item, bool save);
  void EditTextItem(FavoriteItem* item);

  FavoriteSheetFile m_file;
  int m_nPage = 0;
  int m_nTool = kArrow;
  Point m_ptPress, m_ptDragOrigin, m_ptDragOffset;
};

}  // namespace wyl
