// The image file browser: CMultipleSelectorBrowser, a grid of one folder's
// sub-folders and photos whose thumbnails decode on the browser's own loader
// threads (BrowserThumbnails), with a scroll bar, type-to-search, a preview
// popup and a bottom bar of favourite folders and the collection;
// CMultipleSelBrowserPath, the folder bar beside it (places, the root and the
// tree down to the current folder); and CBrowserDlg, the window that lays
// both over the canvas with its switches along the top.
//
// The grid reports to its parent with horizontal scroll notifications
// (code, position), sender = the grid: 2 "Add to Batch" chosen in the
// preview, 4 a listing filled an output list, 8 a file was double-clicked.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browsers/image_browser_model.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"
#include "ui/black_button.h"

namespace wyl {

class Dc;
class CMultipleSelBrowserPath;

class CMultipleSelectorBrowser : public Window {
 public:
  static constexpr int kControlId = 123456;
  static constexpr int kAddToBatch = 2, kListed = 4, kOpened = 8;
  static constexpr int kSpringTimer = 1;
  static constexpr int kThumbArrivedMsg = 0x0400 + 0x231;

  // Lists folder: empty uses the user data folder; the thumbnail cache folder
  // comes from the user's cache folder.
  explicit CMultipleSelectorBrowser(std::filesystem::path listsFolder = {});
  ~CMultipleSelectorBrowser() override;

  bool CreateInRect(const Rect& r, Window* parent);
  // Computes the thumbnail size and starts the loader (`threads` decoders).
  void Initialize(int threads = 1);
  void UpdateLayout();
  void SetColumns(int n) {
    m_nColumns = std::clamp(n, 1, 8);
    m_bOwnerColumns = true;
  }
  int GetColumns() const { return m_nColumns; }
  void SetFolder(const std::string& path, bool updateBar);
  void GoUp() { SetFolder(m_strCurFolder + "..", false); }
  void Refresh();
  void ClearThumbnails() { m_thumbs.Clear(); }
  void SetFolderBar(CMultipleSelBrowserPath* bar) { m_pBar = bar; }

  // Headless listing into the output lists (no window needed).
  void ListFolderImages(const std::string& folder);
  std::vector<std::string>* m_pFileList = nullptr;
  std::vector<std::string>* m_pFolderList = nullptr;

  int GetCurrentIndex() const { return m_nCurIndex; }
  void GetSelectedFiles(std::vector<std::string>& out) const;
  const std::vector<CBrowserItem>& Items() const { return m_items; }
  const std::string& CurrentFolder() const { return m_strCurFolder; }
  int GetOffset() const { return m_nOffset; }
  void SetOffset(int offset) { m_nOffset = offset; Invalidate(); }
  int MinOffset() const { return m_nMinOffset; }
  bool IsActivated() const { return m_bActivated; }
  const std::string& PreviewPath() const { return m_strPreviewPath; }
  bool IsPreviewOpen() const { return m_preview.HasImage(); }
  const std::string& SearchText() const { return m_strSearch; }

  // Settings of the pane.
  int m_nNominalSize = 150;
  float m_fCellRatio = 0.75f;
  void SetSepia(bool on) { m_thumbs.SetSepia(on); }
  BrowserThumbnails& Thumbnails() { return m_thumbs; }

  // Favourite folders and the collection.
  BrowserLists& Lists() { return m_lists; }
  // `screen`: where the user clicked; the new tab flies in from there.
  void AddFavoriteFolder(const std::string& path, Point screen = Point(-1, -1));
  bool IsFavoriteFolder(const std::string& path) const { return m_lists.IsFavorite(path); }
  void ShowCollection();
  void LeaveCollectionView();
  bool InCollectionView() const { return m_bCollectionView; }
  bool BeginRemoveFavoriteTab(Point pt);
  const BrowserTabAnimation& TabAnimation() const { return m_anim; }
  // The preview badge on the hovered thumbnail (client coordinates; empty
  // when none shows) and the star box of the hovered favourite tab.
  const Rect& BadgeRect() const { return m_rcBadge; }
  const Rect& StarBox() const { return m_rcStarBox; }

  // Keys and wheel from the pane.
  bool OnParentMouseWheel(unsigned keys, int delta);
  void ScrollPageUp();
  void ScrollPageDown();
  void ScrollToEnd();
  void ScrollToStart();
  int HitTest(Point pt) const;
  void OpenPreview(int index);
  void ApplyFilter();
  // A key typed over the control (type-to-search); true when taken.
  bool TypeKey(int vk);

  int CellWidth() const;
  int CellHeight() const;

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnMouseLeave() override;
  void OnTimer(int id) override;
  void OnSize(int cx, int cy) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnDestroy() override;

 private:
  void ScanFolder(const std::string& folder);
  void ListRoot(bool withPlaces);
  void DrawCell(Dc& dc, const Rect& cell, int index);
  void DrawThumbnail(Dc& dc, const Rect& cell, const std::string& path, bool hovered);
  void DrawScrollBar(Dc& dc, const Rect& client);
  void DrawBottomBar(Dc& dc, const Rect& client);
  void DrawPopup(Dc& dc, const Rect& client);
  void DrawSearchLine(Dc& dc, const Rect& client);
  void DrawFolderIcon(Dc& dc, const Rect& r, bool up);
  int TabCount() const;
  void Stored(bool ok, const std::filesystem::path& file);
  void ClosePreview();
  void ToggleCollection();
  void NotifyParent(int code, int pos);
  void ClampOffset();
  void ArmSpring();

  BrowserThumbnails m_thumbs;
  std::shared_ptr<BrowserThumbnailCache> m_cache;
  BrowserLists m_lists;
  std::vector<CBrowserItem> m_items;
  std::string m_strCurFolder;
  std::string m_strHome, m_strPictures;
  CMultipleSelBrowserPath* m_pBar = nullptr;
  int m_nColumns = 4;
  bool m_bOwnerColumns = false;  // the owner fits the columns; a resize keeps them
  int m_nOffset = 0, m_nMinOffset = 10, m_nSavedOffset = 0;
  int m_nHover = -1, m_nCurIndex = 0;
  bool m_bDragging = false, m_bOnScrollBar = false, m_bThumbDrag = false, m_bDragCursor = false;
  int m_nThumbGrab = 0;
  Point m_ptPress, m_ptLast;
  Rect m_rcTrack, m_rcThumb;
  std::string m_strSearch;
  bool m_bSearchSelected = true;
  Rect m_rcSearchClose;
  bool m_bActivated = false;
  bool m_bCollectionView = false;
  int m_nHoverTab = -1;
  BrowserTabAnimation m_anim;
  Bitmap m_folderIcon, m_upFolderIcon;
  Rect m_rcBadge, m_rcStarBox;
  bool m_bOnStarBox = false;
  CISImageEx m_preview;
  std::string m_strPreviewPath, m_strCaption;
  bool m_bInCollection = false;
  Rect m_rcBatch, m_rcCollect;
  std::atomic<bool> m_bArrivalPosted{false};
  NativeHandle m_self = {};
};

// The folder bar: one 16-pixel row per place, the root and every folder on
// the way to the browser's folder with its sub-folders.
class CMultipleSelBrowserPath : public Window {
 public:
  static constexpr int kControlId = 123457;
  static constexpr int kRow = 16;

  CMultipleSelBrowserPath();
  bool CreateInRect(const Rect& r, Window* parent);
  void SetBrowser(CMultipleSelectorBrowser* b) { m_pBrowser = b; }
  void SetPath(const std::string& path);
  void BuildList(const std::string& path);
  void EnsureSelVisible();
  void ClearHover();
  bool OnParentMouseWheel(unsigned keys, int delta);
  int HitTest(Point pt) const { return (pt.y - m_nOffset) / kRow; }

  // The places listed first ("Home", "Pictures"; empty leaves one out) and the
  // top of the tree ("/" unless set).
  void SetPlaces(std::string home, std::string pictures) { m_strHome = std::move(home), m_strPictures = std::move(pictures); }
  void SetTopFolder(const std::string& top) { m_strTop = browser::WithSlash(top); }
  // The volume rows after the top (a volume's entry is kVolumeMark + its folder).
  static constexpr const char* kVolumeMark = "@";
  void SetVolumes(std::vector<std::string> volumes) { m_volumes = std::move(volumes); }
  const std::vector<std::string>& Entries() const { return m_entries; }
  int GetSelection() const { return m_nSel; }
  // The folder a row opens ("Home" and "Pictures" resolve to their folders).
  std::string PathOf(int row) const;

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnTimer(int id) override;

 private:
  int Depth(const std::string& entry) const;
  void ExpandPath(std::string path);
  void InsertSubfolders(int row, const std::string& folder);

  CMultipleSelectorBrowser* m_pBrowser = nullptr;
  std::vector<std::string> m_entries;
  std::string m_strHome, m_strPictures;
  std::vector<std::string> m_volumes;
  std::string m_strTop = "/";
  int m_nSel = -1, m_nHover = -1, m_nOffset = 0, m_nMinOffset = 10;
  bool m_bUnfolded = true, m_bPressed = false;
  int m_nPressedRow = 0;
  Point m_ptPress;
  int m_nLastY = 0;
  Rect m_rcStar;
  bool m_bStarHover = false;
};

// The browser window over the canvas: folder bar on the left, the grid on the
// right, "Folder Up", "Tonal Value", "Large" and a close button on top. It
// keeps the folder and scroll offset in the settings ("browser" section).
class CBrowserDlg : public Window {
 public:
  static constexpr int kFolderUp = 1173, kTonal = 1006, kLarge = 1352, kClose = 1174;
  static constexpr int kBarWidth = 180;
  static constexpr int kFollowTimer = 2;

  explicit CBrowserDlg(std::filesystem::path listsFolder = {});
  ~CBrowserDlg() override;

  bool CreateOver(Window* parent, const Rect& r, int threads = 1);
  // The chosen photo (the window is closed by the owner afterwards).
  std::function<void(const std::string&)> onOpen;
  std::function<void(const std::string&)> onAddToBatch;
  std::function<void()> onClose;

  CMultipleSelectorBrowser& Grid() { return m_grid; }
  CMultipleSelBrowserPath& Bar() { return m_bar; }
  void ShowCollection();
  void FitColumns();
  bool HandleKey(int vk);
  bool HandleWheel(int delta, Point screen);
  int m_bTonal = 0, m_bLarge = 0;

 protected:
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnTimer(int id) override;

 private:
  void SaveState();
  CMultipleSelectorBrowser m_grid;
  CMultipleSelBrowserPath m_bar;
  ui::CBlackButton m_up, m_tonal{ui::BlackButtonKind::CheckBox}, m_large{ui::BlackButtonKind::CheckBox}, m_close;
  int m_nBarWidth = kBarWidth;
  int m_nMadeW = 0, m_nMadeH = 0;
  bool m_bFollowParent = false;  // the thumbnail size the cached thumbnails were made for
};

}  // namespace wyl
