// The selector grid without its window: the item records, the settings, the
// visible list of a search, the selection, groups with their sub-entry rows,
// the geometry of cells, hit testing, scrolling rules and the owner
// notification codes. The window class (browsers/windows/multiple_selector.h)
// derives from it and adds painting and input; everything here runs headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

// One entry of a selector; the selector owns it.
struct CSelectorItem {
  std::string name;
  std::string info;  // "[FOLDER]" marks a folder entry
  std::string path;
  std::string note;
  CISImageEx thumbnail;
  int32_t value = 0;
  int32_t group_key = -1;
  uint8_t disabled = 0;
  uint8_t group_state = 0;  // 0 plain, 1/2 tree levels, 10 folded, 20 unfolded, 100 sub-entry row
  uint8_t tag_flags = 0;
  std::vector<std::string> sub_paths;
  std::vector<std::string> sub_labels;  // name, optionally "\n" and its info
  CISImageEx overlay;
};

// Geometry of one paint (integers; divisions truncate).
struct SelectorLayout {
  Rect area;       // the item area
  int W = 0;       // cell width
  int H = 0;       // cell height
  int S = 0;       // side offset
  int rows = 0;
  int min_offset = 10;
  Rect bar;        // the scroll bar (at the right of the area)
  int thumb_len = 16;
  int thumb_top = 0;
  Rect grip;       // empty when there is no grip
  Rect grip_hit;
};

// The colour of a variation chip: hue in degrees, saturation and value 0..1.
Colorref HsvToColour(float hue, float saturation, float value);

class SelectorGrid {
 public:
  // Notification codes posted to the owner.
  static constexpr int kChosen = 8, kHover = 4, kDragStarted = 5, kDropReceived = 2;
  static constexpr int kControlId = 123456;
  static constexpr const char* kFolderMark = "[FOLDER]";

  SelectorGrid();
  virtual ~SelectorGrid();
  SelectorGrid(const SelectorGrid&) = delete;
  SelectorGrid& operator=(const SelectorGrid&) = delete;

  // ---- Settings (set by the owner before the window is made) -------------
  std::string m_strSearch;
  int m_nColumns = 4;
  double m_dCellRatio = 0.75;
  bool m_bListMode = false;
  int m_nRowHeight = 60;
  int m_nPopSize = 2;
  bool m_bKeyboardSearch = true;
  bool m_bShowSearchLine = false;
  bool m_bFocusOnHover = true;
  bool m_bDragOut = false;
  bool m_bAcceptDrops = false;
  void* m_hDropTarget = nullptr;  // native handle of the live drop target window
  bool m_bHoverNotify = false;
  int m_nItemMenu = 0;
  int m_nFolderMenu = 0;
  bool m_bBorder = false;
  bool m_bCompact = false;
  bool m_bTwoLine = false;
  bool m_bMultiColumn = false;
  bool m_bColouredRows = false;
  bool m_bGroups = false;
  bool m_bSubNumbering = false;
  bool m_bStripNames = false;
  int m_nIndent = 0;
  bool m_bFixedIndent = false;
  int m_nNoThumbState = -1;
  int m_nHeaderState = -1;
  int m_nProgressBar = 0;
  bool m_bFlatFills = false;
  int m_nSideItem = -1;
  bool m_bReorder = false;
  std::string m_strEmptyText;
  std::string m_strCaption;
  int m_nExpandHeight = 0;

  // ---- State -----------------------------------------------------------------
  int m_nSel = 0;
  std::string m_strSelName, m_strSelPath;
  int m_nHover = -1;
  int m_nOffset = 0;
  int m_nMinOffset = 10;
  std::string m_strDragPayload;
  int m_nLastDropped = -1;
  int m_bExpandZoneClick = 0;
  int m_bDoubleClick = 0;
  int m_nReorderSource = -1, m_nReorderTarget = -1;
  bool m_bRemoveGesture = false;
  bool m_bSearchMarked = false;  // a click marks the search text: the next key replaces it
  std::string m_strMark;         // the mark text of FindAndMarkText
  int m_nMarkerCountdown = -1;

  void SetColumnCount(int n) { m_nColumns = n < 1 ? 1 : n; }
  // Cells per row in force: list mode has one.
  int Cols() const { return m_bListMode ? 1 : (m_nColumns < 1 ? 1 : m_nColumns); }
  void SetExpandHeight(int px) { m_nExpandHeight = px; }
  // The client size of the window (0 x 0 until it exists).
  void SetClientSize(int cx, int cy) { m_szClient = {cx, cy}; }
  Size GetClientSize() const { return m_szClient; }
  bool HasClient() const { return m_szClient.cx > 0 && m_szClient.cy > 0; }

  // ---- Items ---------------------------------------------------------------------
  int AddItem(const CISImageEx* thumbnail, const std::string& name, const std::string& info,
              const std::string& path, int value, bool fit = false, int group_key = -1);
  void AddSubItem(int index, const std::string& path, const std::string& label);
  void RemoveAll();
  void SetItemTexts(int index, const std::string& name, const std::string& info, const std::string& path);
  void SetItemInfo(int index, const std::string& info);
  void SetItemNote(int index, const std::string& note);
  void SetItemEnabled(int index, bool enabled);
  bool IsItemEnabled(int index) const;
  void SetItemFlags(int index, uint8_t flags);
  void SetSubItemState(int index, uint8_t state);
  uint8_t GetSubItemState(int index) const;
  void SetItemOverlayImage(int index, const CISImageEx& image);
  void SetItemImage(int index, const CISImageEx& image, bool fit);
  void GetItemImage(int index, CISImageEx& target) const;
  int GetSubItemPaths(int index, std::vector<std::string>& out) const;
  int GetSubItemPathList(int index, std::vector<std::string>& out) const;
  void CopyItemsTo(SelectorGrid& target) const;
  void UpdateItem(int index, const std::string& name, const std::string& info, const std::string& path,
                  const CISImageEx* thumbnail);
  int GetCount() const { return int(m_items.size()); }
  int GetItemCount() const { return GetCount(); }
  // The record at an item index, or null.
  const CSelectorItem* Item(int index) const;
  CSelectorItem* Item(int index);

  // Tile sheets: 32-bit BGRA pixels, top-down rows.
  void SetTileSheet(const uint8_t* pixels, int width, int height, int columns, int rows, int count);
  void RefreshTileThumbnails() { RecutTiles(0); }
  void GreyTileThumbnails() { RecutTiles(3); }
  void MaskTileThumbnails() { RecutTiles(1); }
  void DimMaskTileThumbnails() { RecutTiles(2); }
  bool HasTileSheet() const { return !m_tile.pixels.empty(); }
  int GetTileLook() const { return m_tile.look; }
  // The grey a tile's paint is laid on, and the lighter one for a tile whose
  // paint is darker on the average than kDarkPaintLuma.
  static constexpr int kTileBackdrop = 16, kTileBackdropForDarkPaint = 168, kDarkPaintLuma = 80;
  // Cuts tile n in a look (0 colour, 1 mask, 2 dim mask, 3 grey) into a 24-bit image.
  bool CutTile(int n, int look, CISImageEx& out) const;

  // ---- Queries by position -------------------------------------------------------------
  int GetCurSel() const { return m_nSel; }
  int GetItemIndex(int pos) const;
  std::string GetItemName(int pos) const;
  std::string GetItemLabel(int pos) const { return GetItemName(pos); }
  std::string GetItemInfo(int pos) const;
  std::string GetItemPath(int pos) const;
  std::string GetItemFileName(int pos) const;
  int GetItemValue(int pos) const;
  bool IsFolderItem(int pos) const;
  bool SearchActive() const { return !m_strSearch.empty(); }
  const std::vector<unsigned>& VisibleList() const { return m_visible; }

  // ---- Selection -----------------------------------------------------------------------------
  void SetCurSel(int pos);
  void ClearSelection();
  void SelectByValue(int value);
  void SelectByPath(const std::string& path);
  void SelectByName(const std::string& name);
  int SelectByFileName(const std::string& path);
  int FindItemByPath(const std::string& path) const;
  std::string FindItemByPathPrefix(const std::string& text, int* index) const;
  int FindGroupOfSubItem(const std::string& path) const;
  const CSelectorItem* FindItemByValue(int value) const;
  int FindIndexByValue(int value) const;

  // ---- Groups ------------------------------------------------------------------------------------
  bool ToggleSubItems(int index);
  void ExpandSubItems(int index);
  void CollapseSubItems(int index);
  void CollapseAllGroups();

  // ---- Search ------------------------------------------------------------------------------------------
  virtual void ApplySearch();
  // A key down while the control has the focus (type-to-search): true when
  // consumed. vk is a key code ('0'-'9', 'A'-'Z', 0xBC comma, 0x08, 0x1B).
  bool SearchKeyDown(int vk, bool shift, bool ctrl, bool alt);
  // A typed '#' that did not come with a consumed key down.
  bool SearchChar(char c);
  void FindAndMarkText(const std::string& text, bool keep);
  bool IsMarked(int index) const;

  // ---- Geometry -------------------------------------------------------------------------------------------
  bool SearchLineShown() const { return !m_strSearch.empty() || m_bShowSearchLine; }
  virtual void GetItemArea(const Rect& client, Rect& out);
  // Computes the layout of the current state (also updates the minimum offset).
  SelectorLayout ComputeLayout();
  virtual Rect GetCellRect(const SelectorLayout& L, int pos) const;
  virtual int HitTest(Point pt);
  virtual void EnsureSelVisible();
  Size GetThumbnailArea();
  Size GetCellSize();
  Size GetImageCellSize();
  int WheelStep();
  // One wheel turn of `delta` (120ths): the offset moves and is clamped.
  void WheelScroll(int delta);
  // One spring-back step; true while the offset is still out of range.
  bool SpringBackStep();
  bool OffsetOutOfRange() const;
  // The thumb position of an offset (for the current layout).
  int OffsetForBar(int y, const SelectorLayout& L, int grab) const;
  // Resizes an image in place to fit the cell's image area (only when it does not fit).
  void FitImageToCell(CISImageEx& image);

  // ---- Reorder -----------------------------------------------------------------------------------------------
  void GetReorderPositions(int& source, int& target) const;
  bool HasReorderTarget() const {
    return m_bReorder && ((m_nReorderSource >= 0 && m_nReorderTarget >= 0) || m_bRemoveGesture);
  }
  bool IsRemoveGesture() const { return m_bRemoveGesture; }

  // ---- Drops from other selectors ---------------------------------------------------------------------------------
  // The value and path of a drop; returns 1 when taken (accept drops on).
  int ReceiveDrop(int value);
  int ReceiveDragOver(int value);

  // ---- Helpers ----------------------------------------------------------------------------------------------------
  static Colorref BlendColours(Colorref a, Colorref b, double x);
  static Colorref GetTagColour(int n);
  // The cool grey disabled look into a 24-bit copy.
  static bool MakeDisabledLook(const CISImageEx& src, CISImageEx& out);
  // The brush kind's dark look: switched-off tips sink into the background.
  static bool MakeDarkDisabledLook(const CISImageEx& src, CISImageEx& out);
  // The tint of DrawTintedImage into a copy.
  static bool TintImage(const CISImageEx& src, Colorref colour, int amount, CISImageEx& out);
  // The shown form of a name with strip names on.
  static std::string StripName(const std::string& name);
  static std::string Lower(const std::string& s);
  // The number of the last three characters of a path (0 when not digits).
  static int SubEntryNumber(const std::string& path);

 protected:
  // The window side: a repaint is wanted; a notification goes to the owner.
  virtual void RequestRepaint() {}
  virtual void NotifyParent(int code, int number) {}
  virtual bool HasWindow() const { return HasClient(); }
  // The selection reset animation hook (the window restarts its pop).
  virtual void OnSelectionChanged() {}
  // The found-marker arrow starts counting down (the window runs its timer).
  virtual void StartMarkerAnimation() {}
  // A kind's own geometry on top of the grid's (rows of other heights, a
  // wider bar); it may change every field and the minimum offset.
  virtual void AdjustLayout(SelectorLayout& L) {}

  void FinishSelect(int index);  // the shared ending of the select-by operations
  void FitThumbnail(CISImageEx& dst, const CISImageEx& src, bool honour_side_item);

  std::vector<std::unique_ptr<CSelectorItem>> m_items;
  std::vector<unsigned> m_visible;
  Size m_szClient{0, 0};
  int m_nAreaTop = 0;

  struct TileSheet {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, columns = 0, rows = 0, count = 0, look = 0;
  } m_tile;
  void RecutTiles(int look);
};

}  // namespace wyl
