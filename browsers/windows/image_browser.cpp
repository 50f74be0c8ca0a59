#include "browsers/windows/image_browser.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "browsers/windows/multiple_selector.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr Colorref kBg = RGB(37, 37, 38), kBar = RGB(45, 45, 48), kLine = RGB(60, 60, 60), kText = RGB(212, 212, 212),
                   kBlue = RGB(14, 99, 156), kGrey = RGB(133, 133, 133), kRed = RGB(154, 59, 51);

std::string PicturesFolder() {
  const fs::path home = GetHomeFolder();
  std::error_code ec;
  if (fs::is_directory(home / "Pictures", ec)) return (home / "Pictures").string();
  return {};
}

void Pill(Dc& dc, const Rect& r, Colorref c) {
  CMultipleSelector::FillRoundedPill(dc, r, c, c, false);
}

// A picture of the program's folder (or, installed, of its stock content).
Bitmap ProgramPicture(const char* name) {
  Bitmap b;
  for (const fs::path& dir : {GetProgramFolder(), GetStockContentFolder()}) {
    std::error_code ec;
    if (fs::is_regular_file(dir / name, ec) && b.Load(dir / name)) break;
  }
  return b;
}

// A picture without transparency of its own shows its background (the colour
// of its top-left pixel) as transparent.
Bitmap KeyedOut(Bitmap b) {
  if (b.IsEmpty()) return b;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if ((b.GetPixel(x, y) >> 24) != 0xFF) return b;
  const uint32_t key = b.GetPixel(0, 0);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) == key) b.SetPixel(x, y, 0);
  return b;
}

// At most `side` pixels high, in proportion.
Bitmap AtMost(Bitmap b, int side) {
  if (b.IsEmpty() || b.Height() <= side) return b;
  return b.Scaled(std::max(1, b.Width() * side / b.Height()), side);
}

// The pictures every browser shares: the two star states of the favourite
// tabs and the folder bar, the placeholder of a thumbnail still loading and
// the preview badge of the hovered thumbnail.
struct BrowserPictures {
  Bitmap star1, star2;
  Bitmap placeholder;
  browser::CoverageMask badge;
  BrowserPictures() {
    star1 = AtMost(ProgramPicture("star1.cme"), 16);
    star2 = AtMost(ProgramPicture("star2.cme"), 16);
    // The placeholder: the program's picture when it has one, else a small
    // landscape sign; either way toned down to the grid's darkness.
    placeholder = Resources::LoadBitmap(287);
    if (placeholder.IsEmpty()) {
      placeholder.Create(36, 26);
      placeholder.Fill(0xFF707478);
      for (int y = 2; y < 24; ++y)
        for (int x = 2; x < 34; ++x) {
          const bool hill = y > 16 - std::abs(x - 12) / 2 || y > 19 - std::abs(x - 26) / 3;
          const bool sun = (x - 26) * (x - 26) + (y - 8) * (y - 8) < 12;
          placeholder.SetPixel(x, y, hill ? 0xFF8A9A7C : sun ? 0xFFC8C0A0 : 0xFF9AA8B8);
        }
    }
    for (int y = 0; y < placeholder.Height(); ++y) {
      uint8_t* p = placeholder.Row(y);
      for (int x = 0; x < placeholder.Width(); ++x, p += 4) browser::TintPlaceholderPixel(p[2], p[1], p[0]);
    }
    // The badge: the program's picture (its first byte a pixel is the
    // coverage) when it has one, else the drawn magnifying glass.
    const Bitmap b = Resources::LoadBitmap(314);
    if (!b.IsEmpty()) {
      badge.width = b.Width(), badge.height = b.Height();
      badge.m.resize(size_t(badge.width) * size_t(badge.height));
      for (int y = 0; y < badge.height; ++y)
        for (int x = 0; x < badge.width; ++x) badge.m[size_t(y) * size_t(badge.width) + size_t(x)] = b.Row(y)[x * 4];
    } else {
      badge = browser::MakePreviewBadge();
    }
  }
};

// The grab cursor of the grid and the folder bar while they are dragged.
Cursor DragCursor() {
  Cursor c = Resources::LoadCursor(0x5531);
  return c.IsStock(Cursor::Stock::Arrow) ? Cursor(Cursor::Stock::SizeAll) : c;
}

const BrowserPictures& Pictures() {
  static const BrowserPictures p;
  return p;
}

}  // namespace

// ==== the grid ====================================================================================

CMultipleSelectorBrowser::CMultipleSelectorBrowser(fs::path listsFolder)
    : m_cache(std::make_shared<BrowserThumbnailCache>()), m_lists(std::move(listsFolder)) {
  m_thumbs.SetCache(m_cache);
  m_lists.Load();
  m_strHome = GetHomeFolder().string();
  m_strPictures = PicturesFolder();
}

CMultipleSelectorBrowser::~CMultipleSelectorBrowser() { m_thumbs.Stop(); }

bool CMultipleSelectorBrowser::CreateInRect(const Rect& r, Window* parent) {
  if (IsCreated()) {
    ShowWindow(true);
    return true;
  }
  if (!Create(parent, r, kControlId)) return false;
  m_self = GetHandle();
  return true;
}

int CMultipleSelectorBrowser::CellWidth() const { return (GetClientRect().Width() - 10) / std::max(1, m_nColumns); }
int CMultipleSelectorBrowser::CellHeight() const { return int(CellWidth() * m_fCellRatio); }

void CMultipleSelectorBrowser::Initialize(int threads) {
  const int cw = CellWidth();
  const int tw = cw - 10, th = int(cw * m_fCellRatio) - 20;
  m_thumbs.SetThumbnailSize(tw, th);
  // The folder pictures, fitted into the thumbnail size in proportion.
  m_folderIcon = KeyedOut(ProgramPicture("folder_b.cme"));
  m_upFolderIcon = KeyedOut(ProgramPicture("folder_c.cme"));
  if (!m_folderIcon.IsEmpty() && tw > 0 && th > 0) {
    int w = tw, h = w * m_folderIcon.Height() / std::max(1, m_folderIcon.Width());
    if (h > th) h = th, w = h * m_folderIcon.Width() / std::max(1, m_folderIcon.Height());
    w = std::max(1, w), h = std::max(1, h);
    m_folderIcon = m_folderIcon.Scaled(w, h);
    if (!m_upFolderIcon.IsEmpty()) m_upFolderIcon = m_upFolderIcon.Scaled(w, h);
  }
  if (!m_thumbs.IsRunning()) {
    const NativeHandle self = m_self;
    m_thumbs.Start(threads, [this, self] {
      // One repaint request in flight at a time: a burst of arrivals costs one paint.
      if (!m_bArrivalPosted.exchange(true)) PostMessageTo(self, kThumbArrivedMsg);
    });
  }
}

void CMultipleSelectorBrowser::UpdateLayout() {
  const int w = GetClientRect().Width() - 10;
  if (!m_bOwnerColumns) m_nColumns = std::clamp(int(double(w) / std::max(1, m_nNominalSize)), 1, 8);
  const int cw = w / m_nColumns;
  m_thumbs.SetThumbnailSize(cw - 10, int(cw * m_fCellRatio + 0.5) - 20);
}

void CMultipleSelectorBrowser::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  UpdateLayout();
}

void CMultipleSelectorBrowser::NotifyParent(int code, int pos) {
  if (!IsCreated() || !GetParent()) return;
  GetParent()->PostScroll(Orientation::Horizontal, code, pos, this);
}

void CMultipleSelectorBrowser::ListRoot(bool withPlaces) {
  if (withPlaces) {
    if (!m_strHome.empty()) m_items.push_back({m_strHome, true});
    if (!m_strPictures.empty()) m_items.push_back({m_strPictures, true});
  }
  m_items.push_back({"/", true});
  // Then what stands for the drives: the volumes plugged in or mounted by hand.
  for (auto& v : browser::ListVolumes()) m_items.push_back({v, true});
}

void CMultipleSelectorBrowser::SetFolder(const std::string& pathIn, bool updateBar) {
  m_items.clear();
  m_thumbs.Clear();
  m_bCollectionView = false;
  m_strSearch.clear();
  if (IsCreated()) SetFocus();
  std::string path = browser::ReduceUpPath(pathIn);
  std::error_code ec;
  if (!path.empty() && !fs::is_directory(path, ec)) path.clear();
  if (!path.empty()) {
    if (m_pBar && updateBar) {
      m_pBar->BuildList(path);
      m_pBar->EnsureSelVisible();
    }
    ScanFolder(path);
  } else {
    ListRoot(true);
  }
  m_nOffset = 0;
  m_nCurIndex = -1;
  if (IsCreated()) Invalidate();
}

void CMultipleSelectorBrowser::ScanFolder(const std::string& folder) {
  m_strSearch = ToLowerAscii(m_strSearch);
  m_strCurFolder = browser::WithSlash(folder);
  const browser::FolderListing list = browser::ListFolder(m_strCurFolder, m_strSearch);
  if (m_strSearch.empty() && m_strCurFolder != "/") m_items.push_back({m_strCurFolder + "..", true});
  for (auto& f : list.folders) m_items.push_back({f, true});
  for (auto& f : list.files) m_items.push_back({f, false});
  if (m_strSearch.empty() && list.files.size() >= 51 && m_strCurFolder != "/") m_items.push_back({m_strCurFolder + "..", true});
  if (m_pFolderList) *m_pFolderList = list.folders;
  if (m_pFileList) *m_pFileList = list.files;
  if (m_pFolderList || m_pFileList) NotifyParent(kListed, 0);
}

void CMultipleSelectorBrowser::ListFolderImages(const std::string& folder) {
  const browser::FolderListing list = browser::ListFolder(folder, m_strSearch);
  if (m_pFolderList) m_pFolderList->insert(m_pFolderList->end(), list.folders.begin(), list.folders.end());
  if (m_pFileList) m_pFileList->insert(m_pFileList->end(), list.files.begin(), list.files.end());
}

void CMultipleSelectorBrowser::Refresh() {
  m_items.clear();
  if (m_strCurFolder.ends_with("/..")) m_strCurFolder = browser::WithSlash(browser::ReduceUpPath(m_strCurFolder));
  if (m_strCurFolder.empty()) ListRoot(false);
  else ScanFolder(m_strCurFolder);
}

void CMultipleSelectorBrowser::ApplyFilter() {
  Refresh();
  m_nOffset = 0;
  Invalidate();
}

void CMultipleSelectorBrowser::GetSelectedFiles(std::vector<std::string>& out) const {
  if (m_nCurIndex >= 0 && m_nCurIndex < int(m_items.size()) && !m_items[size_t(m_nCurIndex)].folder)
    out.push_back(m_items[size_t(m_nCurIndex)].path);
}

// ---- the user's lists ---------------------------------------------------------------------------

void CMultipleSelectorBrowser::AddFavoriteFolder(const std::string& path, Point screen) {
  if (path.empty()) return;
  const auto it = std::find(m_lists.favorites.begin(), m_lists.favorites.end(), path);
  if (it != m_lists.favorites.end()) {
    // Already there: its tab's star blinks.
    if (m_anim.StartFlash(int(it - m_lists.favorites.begin())) && IsCreated()) SetTimer(kSpringTimer, 100);
    Invalidate();
    return;
  }
  m_lists.favorites.push_back(path);
  if (IsCreated()) {
    const Point start = screen.x < 0 && screen.y < 0 ? Point(0, 0) : ScreenToClient(screen);
    m_anim.StartFly(start, 0, GetClientRect().Height());
  }
  Stored(m_lists.StoreFavorites(), m_lists.FavoritesFile());
  Invalidate();
}

bool CMultipleSelectorBrowser::BeginRemoveFavoriteTab(Point pt) {
  const Rect c = GetClientRect();
  if (pt.y <= c.bottom - 16) return false;
  const int tab = pt.x / 80;
  if (pt.x < 0 || tab >= int(m_lists.favorites.size())) return false;
  // The tab drops out of the bar in 16 steps and goes at the last one.
  m_anim.StartDrop(tab);
  SetTimer(kSpringTimer, 200);
  Invalidate();
  return true;
}

void CMultipleSelectorBrowser::ShowCollection() {
  if (!m_bCollectionView) m_nSavedOffset = m_nOffset;
  m_items.clear();
  m_thumbs.Clear();
  m_strSearch.clear();
  if (IsCreated()) SetFocus();
  m_bCollectionView = true;
  for (auto& entry : m_lists.collection) {
    if (entry.empty()) continue;
    std::error_code ec;
    if (fs::exists(entry, ec)) m_items.push_back({entry, false});
    else entry.clear();
  }
  m_nOffset = 0;
  m_nCurIndex = -1;
  Invalidate();
}

void CMultipleSelectorBrowser::LeaveCollectionView() {
  if (!m_bCollectionView) return;
  m_bCollectionView = false;
  Refresh();
  m_nOffset = m_nSavedOffset;
  Invalidate();
}

void CMultipleSelectorBrowser::Stored(bool ok, const fs::path& file) {
  // The list stays as it is in memory; the user learns that the file is behind.
  if (ok || !IsCreated()) return;
  MessageBox(this, "Image Browser\nThe list could not be saved to " + file.string() + ".", {}, MB_OK | MB_ICONWARNING);
}

int CMultipleSelectorBrowser::TabCount() const {
  return int(m_lists.favorites.size()) + (m_lists.collection.empty() ? 0 : 1);
}

void CMultipleSelectorBrowser::ToggleCollection() {
  if (m_strPreviewPath.empty()) return;
  if (m_lists.IsInCollection(m_strPreviewPath)) {
    m_lists.RemoveFromCollection(m_strPreviewPath);
    m_bInCollection = false;
  } else {
    m_bInCollection = true;
    m_lists.collection.push_back(m_strPreviewPath);
    // The "Collection" tab flies in from the button.
    m_anim.StartFly(m_rcCollect.TopLeft(), 1, GetClientRect().Height());
  }
  Stored(m_lists.StoreCollection(), m_lists.CollectionFile());
  if (m_bCollectionView) ShowCollection();
}

// ---- scrolling ------------------------------------------------------------------------------------

void CMultipleSelectorBrowser::ClampOffset() {
  m_nOffset = m_nMinOffset >= 0 ? 0 : std::clamp(m_nOffset, m_nMinOffset, 0);
}

void CMultipleSelectorBrowser::ArmSpring() {
  if ((m_nOffset > 0 || m_nOffset < std::min(0, m_nMinOffset)) && !m_bDragging) SetTimer(kSpringTimer, 15);
}

bool CMultipleSelectorBrowser::OnParentMouseWheel(unsigned, int delta) {
  if (!IsCreated()) return false;
  m_nOffset += delta > 0 ? 40 : delta < 0 ? -40 : 0;
  ClampOffset();
  Invalidate();
  return true;
}

bool CMultipleSelectorBrowser::OnMouseWheel(unsigned keys, int delta, Point) { return OnParentMouseWheel(keys, delta); }

void CMultipleSelectorBrowser::ScrollPageUp() {
  const int ch = std::max(2, int(CellWidth() * m_fCellRatio + 0.5));
  const int n = std::max(1, GetClientRect().Height() / ch);
  m_nOffset = (m_nOffset / ch + n) * ch;
  ArmSpring();
  Invalidate();
}

void CMultipleSelectorBrowser::ScrollPageDown() {
  const int ch = std::max(2, int(CellWidth() * m_fCellRatio));
  const int n = std::max(1, GetClientRect().Height() / ch);
  m_nOffset = (m_nOffset / ch - n) * ch;
  ArmSpring();
  Invalidate();
}

void CMultipleSelectorBrowser::ScrollToEnd() {
  m_nOffset = m_nMinOffset - std::max(2, int(CellWidth() * m_fCellRatio));
  ArmSpring();
  Invalidate();
}

void CMultipleSelectorBrowser::ScrollToStart() {
  m_nOffset = std::max(2, int(CellWidth() * m_fCellRatio));
  ArmSpring();
  Invalidate();
}

void CMultipleSelectorBrowser::OnTimer(int id) {
  if (id != kSpringTimer) return Window::OnTimer(id);
  KillTimer(kSpringTimer);
  const int m = m_nMinOffset;
  if (m_nOffset < 0 && m_nOffset < m) {
    const int target = m <= 0 ? m : 0;
    m_nOffset = target - m_nOffset > 4 ? int(m_nOffset + (target - m_nOffset) / 5.0) : target;
  } else if (m_nOffset > 0) {
    m_nOffset = int(m_nOffset / 1.4);
    if (m_nOffset >= 1 && m_nOffset <= 4) m_nOffset = 0;
  }
  // The bottom bar's flight, drop and flash.
  const int remove = m_anim.Step();
  if (remove >= 0 && remove < int(m_lists.favorites.size())) {
    m_lists.favorites.erase(m_lists.favorites.begin() + remove);
    Stored(m_lists.StoreFavorites(), m_lists.FavoritesFile());
    m_nHoverTab = -1;
  }
  Invalidate();
}

int CMultipleSelectorBrowser::HitTest(Point pt) const {
  const int cw = std::max(1, CellWidth()), ch = std::max(1, CellHeight());
  return ((pt.y - m_nOffset) / ch) * m_nColumns + std::min(pt.x, m_nColumns * cw - 1) / cw;
}

// ---- preview ---------------------------------------------------------------------------------------

void CMultipleSelectorBrowser::ClosePreview() {
  m_preview.Free();
  m_rcBatch = m_rcCollect = Rect();
  Invalidate();
}

void CMultipleSelectorBrowser::OpenPreview(int index) {
  if (m_preview.HasImage()) return ClosePreview();
  if (index < 0 || index >= int(m_items.size()) || m_items[size_t(index)].folder) return;
  Rect area = GetClientRect();
  area.DeflateRect(60, 60);
  if (area.Width() < 180 || area.Height() < 40) return;
  const std::string& path = m_items[size_t(index)].path;
  const int32_t type = CISImageEx::GetFileTypeFromExtension(path);
  if (type == 27) return;
  CISImageEx im;
  im.SetLoadSizeHint(area.Width(), area.Height());
  if (im.LoadFile(path, type) != kISOk || !im.HasImage() || im.ConvertToRGB() != kISOk) return;
  const int fullW = im.m_nSrcW > 0 ? im.m_nSrcW : int(im.m_nWidth), fullH = im.m_nSrcH > 0 ? im.m_nSrcH : int(im.m_nHeight);
  const double w = im.m_nWidth, h = im.m_nHeight;
  if (w > area.Width() || h > area.Height()) {
    const double scale = std::max(h / area.Height(), w / area.Width());
    im.Resize(std::max(1, int(w / scale)), std::max(1, int(h / scale)), 17);
  }
  m_preview.TakeOver(im);
  m_strPreviewPath = path;
  m_bInCollection = m_lists.IsInCollection(path);
  m_strCaption = path + " (" + std::to_string(fullW) + "x" + std::to_string(fullH) + ")";
  Invalidate();
}

// ---- mouse and keys -----------------------------------------------------------------------------------

void CMultipleSelectorBrowser::OnLButtonDown(unsigned, Point pt) {
  m_bThumbDrag = false;
  m_nThumbGrab = 0;
  SetFocus();
  if (m_preview.HasImage()) {
    if (m_rcBatch.PtInRect(pt) && !m_strPreviewPath.empty()) {
      ClosePreview();
      m_bActivated = false;
      NotifyParent(kAddToBatch, m_nCurIndex);
    } else if (m_rcCollect.PtInRect(pt)) {
      ToggleCollection();
      ClosePreview();
    } else {
      ClosePreview();
    }
    return;
  }
  if (!m_strSearch.empty() && m_rcSearchClose.PtInRect(pt)) {
    m_strSearch.clear();
    ApplyFilter();
    return;
  }
  if (!m_rcStarBox.IsRectEmpty() && m_rcStarBox.PtInRect(pt)) {
    BeginRemoveFavoriteTab(pt);
    return;
  }
  const Rect c = GetClientRect();
  if (TabCount() > 0 && pt.y > c.bottom - 16) {
    const int tab = pt.x / 80;
    if (tab < int(m_lists.favorites.size())) {
      SetFolder(m_lists.favorites[size_t(tab)], true);
      return;
    }
    if (tab == int(m_lists.favorites.size()) && !m_lists.collection.empty()) {
      if (m_bCollectionView) LeaveCollectionView();
      else ShowCollection();
      return;
    }
  }
  m_bActivated = false;
  if (m_nMinOffset < 0 && m_rcTrack.PtInRect(pt)) {
    m_bOnScrollBar = m_bThumbDrag = true;
    m_nCurIndex = -1;
    const int t = m_rcThumb.Height(), th = m_rcTrack.Height();
    if (m_rcThumb.PtInRect(pt)) m_nThumbGrab = (m_rcThumb.top + m_rcThumb.bottom) / 2 - pt.y;
    else if (th - t > 0) m_nOffset = std::clamp(int(double(pt.y - t / 2) / (th - t) * m_nMinOffset), m_nMinOffset, 0);
  } else {
    m_nCurIndex = m_nHover = HitTest(pt);
    m_bSearchSelected = true;
    // A press on the badge of the hovered photo opens its preview.
    if (!m_rcBadge.IsRectEmpty() && m_rcBadge.PtInRect(pt) && m_nHover >= 0 && m_nHover < int(m_items.size())) {
      OpenPreview(m_nHover);
      return;
    }
  }
  m_bDragging = true;
  m_ptPress = m_ptLast = pt;
  SetCapture();
  Invalidate();
}

void CMultipleSelectorBrowser::OnMouseMove(unsigned, Point pt) {
  if (m_preview.HasImage()) return;
  const Rect c = GetClientRect();
  const bool onStar = !m_rcStarBox.IsRectEmpty() && m_rcStarBox.PtInRect(pt);
  if (!m_bDragging && TabCount() > 0 && pt.y > c.bottom - 16) {
    const int tab = pt.x / 80;
    const int hover = pt.x >= 0 && tab < TabCount() ? tab : -1;
    if (hover != m_nHoverTab || onStar != m_bOnStarBox) m_nHoverTab = hover, m_bOnStarBox = onStar, Invalidate();
    if (hover >= 0) return;
  } else if (m_nHoverTab != -1 || m_bOnStarBox) {
    m_bOnStarBox = false;
    m_nHoverTab = -1;
    Invalidate();
  }
  if (m_bDragging && m_bThumbDrag) {
    const int t = m_rcThumb.Height(), th = m_rcTrack.Height();
    if (th - t > 0) m_nOffset = std::clamp(int(double(m_nThumbGrab + pt.y - t / 2) / (th - t) * m_nMinOffset), m_nMinOffset, 0);
    m_ptLast.y = pt.y;
    if (!m_bDragCursor) SetCursor(DragCursor()), m_bDragCursor = true;
    m_nCurIndex = -1;
    Invalidate();
    return;
  }
  if (m_bDragging) {
    if (std::abs(pt.y - m_ptPress.y) < 5 && m_nCurIndex >= 0) return;
    m_nOffset += pt.y - m_ptLast.y;
    m_ptLast.y = pt.y;
    if (m_nCurIndex != -1 || !m_bDragCursor) SetCursor(DragCursor()), m_bDragCursor = true;
    m_nCurIndex = -1;
    Invalidate();
    return;
  }
  if (m_nMinOffset < 0 && m_rcTrack.PtInRect(pt)) {
    m_nHover = -1;
    if (!m_bOnScrollBar) m_bOnScrollBar = true, Invalidate();
    return;
  }
  if (m_bOnScrollBar) m_bOnScrollBar = false, Invalidate();
  const int hover = HitTest(pt);
  if (hover != m_nHover) {
    m_nHover = hover;
    if (m_pBar) m_pBar->ClearHover();
    Invalidate();
  }
}

void CMultipleSelectorBrowser::OnLButtonUp(unsigned, Point) {
  if (m_bDragCursor) SetCursor(Cursor()), m_bDragCursor = false;
  m_bOnScrollBar = m_bThumbDrag = false;
  ReleaseCapture();
  m_bDragging = false;
  ArmSpring();
  Invalidate();
}

void CMultipleSelectorBrowser::OnLButtonDblClk(unsigned, Point pt) {
  if (m_preview.HasImage()) return;
  if (m_nCurIndex < 0) m_nCurIndex = HitTest(pt);
  if (m_nCurIndex < 0 || m_nCurIndex >= int(m_items.size())) {
    m_bDragging = false;
    Invalidate();
    return;
  }
  m_bActivated = true;
  const CBrowserItem item = m_items[size_t(m_nCurIndex)];
  m_bDragging = false;
  ReleaseCapture();
  if (item.folder) {
    m_strSearch.clear();
    SetFolder(item.path, true);
  } else {
    NotifyParent(kOpened, m_nCurIndex);
  }
}

void CMultipleSelectorBrowser::OnRButtonDown(unsigned, Point pt) {
  if (BeginRemoveFavoriteTab(pt)) return;
  if (m_preview.HasImage()) return ClosePreview();
  const int i = HitTest(pt);
  if (i >= 0 && i < int(m_items.size())) {
    m_nCurIndex = i;
    OpenPreview(i);
  }
}

void CMultipleSelectorBrowser::OnMouseLeave() {
  m_bOnScrollBar = false;
  m_nHover = -1;
  m_nHoverTab = -1;
  Invalidate();
}

bool CMultipleSelectorBrowser::TypeKey(int vk) {
  if (m_bSearchSelected) {
    m_strSearch.clear();
    m_bSearchSelected = false;
  }
  if (vk == vk::kBack) {
    if (!m_strSearch.empty()) m_strSearch.pop_back();
  } else if (vk == vk::kEscape) {
    m_strSearch.clear();
  } else if (((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) && m_strSearch.size() < 11) {
    m_strSearch += char(vk >= 'A' ? vk - 'A' + 'a' : vk);
  }
  ApplyFilter();
  return true;
}

bool CMultipleSelectorBrowser::PreTranslateMessage(const InputMessage& m) {
  if (m.kind != InputMessage::Kind::KeyDown || !IsWindowEnabled()) return Window::PreTranslateMessage(m);
  if (m.keys & MK_CONTROL) return Window::PreTranslateMessage(m);
  switch (m.vk) {
    case vk::kPrior: ScrollPageUp(); return true;
    case vk::kNext: ScrollPageDown(); return true;
    case vk::kEnd: ScrollToEnd(); return true;
    case vk::kHome: ScrollToStart(); return true;
    case vk::kF5: Refresh(); Invalidate(); return true;
    default: break;
  }
  if (!GetWindowRect().PtInRect(GetCursorPos()) && !HasFocus()) return Window::PreTranslateMessage(m);
  return TypeKey(m.vk);
}

intptr_t CMultipleSelectorBrowser::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kThumbArrivedMsg) {
    m_bArrivalPosted.store(false);
    Invalidate(false);
    return 0;
  }
  return Window::OnMessage(message, w, l);
}

void CMultipleSelectorBrowser::OnDestroy() {
  m_thumbs.Stop();
  Window::OnDestroy();
}

// ---- painting ------------------------------------------------------------------------------------------

void CMultipleSelectorBrowser::DrawFolderIcon(Dc& dc, const Rect& r, bool up) {
  // A drawn folder: a tab and a body, or an arrow for the way up.
  const int w = std::min(r.Width() - 20, 90), h = std::min(r.Height() - 26, w * 3 / 4);
  if (w < 12 || h < 10) return;
  const int x = r.left + (r.Width() - w) / 2, y = r.top + (r.Height() - 10 - h) / 2 + 1;
  const Colorref body = up ? RGB(90, 90, 96) : RGB(196, 150, 72), tab = up ? RGB(75, 75, 80) : RGB(166, 122, 52);
  dc.FillSolidRect(Rect(x, y, x + w * 2 / 5, y + h / 6 + 2), tab);
  dc.FillSolidRect(Rect(x, y + h / 6, x + w, y + h), body);
  dc.FillSolidRect(Rect(x, y + h / 6, x + w, y + h / 6 + 2), up ? RGB(110, 110, 116) : RGB(222, 178, 96));
  if (up) {
    const int cx = x + w / 2, cy = y + h / 2 + h / 12, s = std::max(4, h / 4);
    dc.SelectPen(Pen(PenStyle::Solid, 2, kText));
    dc.Line(Point(cx, cy + s), Point(cx, cy - s));
    dc.Line(Point(cx - s, cy), Point(cx, cy - s));
    dc.Line(Point(cx + s, cy), Point(cx, cy - s));
  }
}

void CMultipleSelectorBrowser::DrawThumbnail(Dc& dc, const Rect& cell, const std::string& path, bool hovered) {
  Rect area(cell.left + 4, cell.top + 4, cell.right - 4, cell.bottom - 14);
  const int W = area.Width(), H = area.Height();
  Rect shrunk(cell.left + 5, cell.top + 5, cell.right - 5, cell.bottom - 15);
  const int tw = m_thumbs.ThumbWidth(), th = std::max(1, m_thumbs.ThumbHeight());
  const auto state = m_thumbs.Use(path, [&](const CISImageEx& im) {
    const int iw = int(im.m_nWidth), ih = int(im.m_nHeight);
    if (iw > W || ih > H) {
      const double a = double(tw) / th;
      int fw = W, fh = int(W / a);
      if (fh > H) fh = H, fw = int(H * a);
      const int l = area.left + (W - fw) / 2, t = area.top + (H - fh) / 2 + 1;
      im.StretchDraw(dc, Rect(l, t, l + fw, t + fh));
    } else {
      const Point at(area.left + (W - iw) / 2, area.top + (H - ih) / 2 + 1);
      CISImageEx stamped;
      if (hovered && stamped.Copy(im) == kISOk) {
        // The hovered photo carries the badge that opens its preview.
        const Rect b = browser::StampPreviewBadge(stamped, Pictures().badge);
        if (!b.IsRectEmpty()) m_rcBadge = Rect(b.left + at.x, b.top + at.y, b.right + at.x, b.bottom + at.y);
        stamped.Draw(dc, at);
      } else {
        im.Draw(dc, at);
      }
    }
  });
  if (state == BrowserThumbnails::State::kLoaded) return;
  dc.FillSolidRect(shrunk, state == BrowserThumbnails::State::kPending ? RGB(30, 30, 30) : RGB(0, 0, 0));
  const Bitmap& ph = Pictures().placeholder;
  if (state == BrowserThumbnails::State::kPending && !ph.IsEmpty())
    dc.DrawBitmap(ph, Point(shrunk.left + (shrunk.Width() - ph.Width()) / 2, shrunk.top + (shrunk.Height() - ph.Height()) / 2));
}

void CMultipleSelectorBrowser::DrawCell(Dc& dc, const Rect& cell, int index) {
  const CBrowserItem& item = m_items[size_t(index)];
  if (item.folder) {
    dc.FillSolidRect(cell, kBar);
    dc.FrameRect(cell, RGB(90, 90, 90));
  }
  const std::string label = browser::ItemLabel(item);
  dc.DrawText(label, Rect(cell.left + 2, cell.bottom - 13, cell.right - 2, cell.bottom),
              dt::kCenter | dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
  if (item.folder) {
    const Bitmap& icon = label == ".." ? m_upFolderIcon : m_folderIcon;
    if (icon.IsEmpty()) return DrawFolderIcon(dc, cell, label == "..");
    dc.DrawBitmap(icon, Point(cell.left + (cell.Width() - icon.Width()) / 2, cell.top + (cell.Height() - 10 - icon.Height()) / 2 + 1), true);
    return;
  }
  DrawThumbnail(dc, cell, item.path, index == m_nHover);
  if (browser::IsCameraRawName(item.path)) {
    const Rect box(cell.left + 7, cell.top + 5, cell.left + 35, cell.top + 20);
    dc.FillSolidRect(box, kRed);
    const Colorref old = dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText("RAW", box, dt::kCenter | dt::kSingleLine | dt::kVCenter);
    dc.SetTextColor(old);
  }
}

void CMultipleSelectorBrowser::DrawScrollBar(Dc& dc, const Rect& c) {
  m_rcTrack = Rect(c.right - 10, c.top, c.right, c.bottom - (TabCount() > 0 ? 17 : 0));
  m_rcThumb = Rect();
  if (m_nMinOffset >= 0) return dc.FillSolidRect(m_rcTrack, kBg);
  const bool hot = m_bOnScrollBar || m_bThumbDrag;
  dc.FillSolidRect(m_rcTrack, hot ? kBg : kBar);
  const int th = m_rcTrack.Height();
  const int t = std::max(20, th + m_nMinOffset);
  const int p = int(double(-std::min(0, m_nOffset)) / -m_nMinOffset * (th - t));
  Rect thumb(m_rcTrack.left + 2, m_rcTrack.top + std::max(0, p + 1) + 1, m_rcTrack.right - 2,
             m_rcTrack.top + std::min(th, p + t) - 1);
  Pill(dc, thumb, hot ? kGrey : RGB(90, 90, 90));
  m_rcThumb = Rect(thumb.left - 2, thumb.top - 1, thumb.right + 2, thumb.bottom + 1);
}

void CMultipleSelectorBrowser::DrawBottomBar(Dc& dc, const Rect& c) {
  m_rcStarBox = Rect();
  if (c.Height() <= 1 || TabCount() == 0) return;
  const Rect strip(c.left, c.bottom - 17, c.right, c.bottom);
  dc.FillSolidRect(strip, kBar);
  dc.FrameRect(strip, kLine);
  const int favorites = int(m_lists.favorites.size());
  const int flying = m_anim.flyCount > 0 ? (m_anim.flyKind == 1 ? favorites : favorites - 1) : -1;
  const Bitmap& star1 = Pictures().star1;
  const Bitmap& star2 = Pictures().star2;
  for (int i = 0; i < TabCount(); ++i) {
    const bool coll = i == favorites;
    std::string label = "Collection";
    if (!coll) {
      std::string p = m_lists.favorites[size_t(i)];
      while (p.size() > 1 && p.back() == '/') p.pop_back();
      const size_t s = p.rfind('/');
      label = p == "/" ? "/" : s == std::string::npos ? p : p.substr(s + 1);
    }
    Rect tab(i * 80 + 1, c.bottom - 16, i * 80 + 79, c.bottom);
    tab.OffsetRect(0, m_anim.DropShift(i));
    if (i == flying) {
      // A collection that had entries before keeps its tab in place under the new one.
      if (coll && m_lists.collection.size() > 1) {
        dc.FillSolidRect(tab, kLine);
        const Colorref old = dc.SetTextColor(kText);
        dc.DrawText(label, Rect(tab.left + 15, tab.top, tab.right - 3, tab.bottom),
                    dt::kLeft | dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
        dc.SetTextColor(old);
      }
      tab = m_anim.FlyingTab(tab, c.Height());
      if (coll && m_anim.flyCount > 100) label = "+ " + label;
    }
    const bool hot = i == m_nHoverTab;
    if (hot && !coll) m_rcStarBox = Rect(tab.right - 16, tab.top, tab.right, tab.bottom);
    dc.FillSolidRect(tab, coll ? RGB(92, 59, 59) : hot ? kBlue : RGB(53, 73, 106));
    const Colorref old = dc.SetTextColor(hot ? RGB(255, 255, 255) : kText);
    dc.DrawText(label, Rect(tab.left + 5 + (coll ? 10 : 0), tab.top, tab.right - 3 - (coll ? 0 : 14), tab.bottom),
                dt::kLeft | dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
    dc.SetTextColor(old);
    if (!coll && !star1.IsEmpty()) {
      const Bitmap& star = m_anim.StarIcon(i, hot && m_bOnStarBox) == 2 && !star2.IsEmpty() ? star2 : star1;
      dc.DrawBitmap(star, Point(tab.right - 19 + (19 - star.Width()) / 2, tab.top + (tab.Height() - star.Height()) / 2), true);
    }
    if (hot) dc.FrameRect(tab, coll ? kRed : RGB(17, 119, 187));
  }
}

void CMultipleSelectorBrowser::DrawSearchLine(Dc& dc, const Rect& c) {
  dc.FillSolidRect(Rect(c.left, c.top + 1, c.right - 10, c.top + 18), kBar);
  Pill(dc, Rect(c.left + 1, c.top + 1, c.left + 199, c.top + 17), kLine);
  m_rcSearchClose = Rect(c.left + 167, c.top + 2, c.left + 197, c.top + 16);
  const Rect esc(c.left + 169, c.top + 3, c.left + 195, c.top + 15);
  Pill(dc, esc, kRed);
  dc.SelectFont(CMultipleSelector::CellFont(12));
  Colorref old = dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText("Esc", esc, dt::kCenter | dt::kSingleLine | dt::kVCenter);
  dc.SetTextColor(kGrey);
  dc.DrawText("Search:  ", Rect(c.left + 8, c.top + 1, c.left + 60, c.top + 17), dt::kLeft | dt::kSingleLine | dt::kVCenter);
  const Rect text(c.left + 56, c.top + 1, c.left + 165, c.top + 17);
  if (m_bSearchSelected) {
    const Size s = dc.GetTextExtent(m_strSearch);
    dc.FillSolidRect(Rect(text.left - 2, text.top + 1, text.left + s.cx + 2, text.bottom - 1), kBlue);
    dc.SetTextColor(RGB(255, 255, 255));
  } else {
    dc.SetTextColor(kText);
  }
  dc.DrawText(m_strSearch, text, dt::kLeft | dt::kSingleLine | dt::kVCenter | dt::kNoPrefix);
  dc.SetTextColor(old);
}

void CMultipleSelectorBrowser::DrawPopup(Dc& dc, const Rect& c) {
  const int w = int(m_preview.m_nWidth), h = int(m_preview.m_nHeight);
  const int x = (c.Width() - 10 - w) / 2, y = (c.Height() - h) / 2;
  // Wide enough for the caption and the two buttons under a small picture.
  const int fw = std::min(c.Width() - 20, std::max(w + 20, 440));
  const int fl = (c.Width() - 10 - fw) / 2;
  const Rect frame(fl, y - 10, fl + fw, y + h + 22);
  // A soft shadow: rings darkening towards the frame.
  for (int i = 8; i >= 1; --i) {
    Rect r = frame;
    r.InflateRect(i, i);
    const int v = 37 - (9 - i) * 3;
    dc.FillSolidRect(r, RGB(std::max(0, v), std::max(0, v), std::max(0, v + 1)));
  }
  dc.FillSolidRect(frame, RGB(30, 30, 30));
  dc.FrameRect(frame, kLine);
  m_preview.Draw(dc, Point(x, y));
  dc.FrameRect(Rect(x - 1, y - 1, x + w + 1, y + h + 1), kLine);
  m_rcCollect = Rect(frame.right - 128, frame.bottom - 19, frame.right - 8, frame.bottom - 4);
  m_rcBatch = Rect(m_rcCollect.left - 105, m_rcCollect.top, m_rcCollect.left - 5, m_rcCollect.bottom);
  dc.SelectFont(CMultipleSelector::CellFont(10));
  const Colorref old = dc.SetTextColor(kText);
  dc.DrawText(m_strCaption, Rect(frame.left + 6, frame.bottom - 18, m_rcBatch.left - 4, frame.bottom - 2),
              dt::kLeft | dt::kSingleLine | dt::kVCenter | dt::kPathEllipsis | dt::kNoPrefix);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.FillSolidRect(m_rcBatch, kBlue);
  dc.FrameRect(m_rcBatch, kLine);
  dc.DrawText("Add to Batch", m_rcBatch, dt::kCenter | dt::kSingleLine | dt::kVCenter);
  dc.FillSolidRect(m_rcCollect, m_bInCollection ? kRed : kBlue);
  dc.FrameRect(m_rcCollect, kLine);
  dc.DrawText(m_bInCollection ? "Remove from Collection" : "Add to Collection", m_rcCollect,
              dt::kCenter | dt::kSingleLine | dt::kVCenter);
  dc.SetTextColor(old);
}

void CMultipleSelectorBrowser::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kBg);
  const int cw = CellWidth(), ch = CellHeight();
  if (cw <= 1 || ch <= 1) return;
  const int rows = (int(m_items.size()) - 1) / m_nColumns + 1;
  m_nMinOffset = c.Height() - ch * std::max(1, rows) - (TabCount() > 0 ? 16 : 0);
  ArmSpring();
  if (m_anim.flyCount > 0 || m_anim.removedTab >= 0) SetTimer(kSpringTimer, 35);
  if (m_anim.flashCount > 0) SetTimer(kSpringTimer, 200);
  m_thumbs.ClearWanted();
  m_rcBadge = Rect();
  dc.SelectFont(CMultipleSelector::CellFont(10));
  dc.SetBkMode(BkMode::Transparent);
  Rect hotCell;
  bool hotFolder = false;
  for (int row = 0; row < rows; ++row) {
    const int top = m_nOffset + row * ch;
    if (top + ch < 0) continue;
    if (top > c.bottom) break;
    dc.FillSolidRect(Rect(0, top, m_nColumns * cw, top + ch + 1), kBg);
    for (int col = 0; col < m_nColumns; ++col) {
      const int i = row * m_nColumns + col;
      if (i >= int(m_items.size())) break;
      const Rect cell(col * cw, top, col * cw + cw + 1, top + ch + 1);
      if (i == m_nHover && !m_bOnScrollBar && !m_preview.HasImage()) {
        dc.FillSolidRect(cell, kBlue);
        dc.SetTextColor(RGB(255, 255, 255));
        hotCell = cell;
        hotFolder = m_items[size_t(i)].folder;
      } else {
        dc.FrameRect(cell, kLine);
        dc.SetTextColor(kText);
      }
      DrawCell(dc, cell, i);
    }
  }
  DrawScrollBar(dc, c);
  if (!hotCell.IsRectEmpty()) {
    if (hotFolder) {
      dc.FrameRect(hotCell, kLine);
      Rect in = hotCell;
      in.DeflateRect(1, 1);
      dc.FrameRect(in, kBlue);
    } else {
      dc.FillSolidRect(hotCell, kBlue);
      dc.SetTextColor(RGB(255, 255, 255));
      DrawCell(dc, hotCell, m_nHover);
    }
  }
  DrawBottomBar(dc, c);
  if (m_preview.HasImage()) {
    m_rcBadge = Rect();
    DrawPopup(dc, c);
  } else {
    m_rcSearchClose = Rect();
    if (!m_strSearch.empty()) DrawSearchLine(dc, c);
  }
  dc.FrameRect(Rect(c.left - 1, c.top, c.right + 1, c.bottom), kLine);
}

// ==== the folder bar ================================================================================

CMultipleSelBrowserPath::CMultipleSelBrowserPath() {
  m_strHome = GetHomeFolder().string();
  m_strPictures = PicturesFolder();
  m_volumes = browser::ListVolumes();
}

bool CMultipleSelBrowserPath::CreateInRect(const Rect& r, Window* parent) {
  if (IsCreated()) {
    ShowWindow(true);
    return true;
  }
  return Create(parent, r, kControlId);
}

int CMultipleSelBrowserPath::Depth(const std::string& entry) const {
  if (entry.empty() || entry[0] != '/') return 0;  // places and volumes
  return std::max(0, int(std::count(entry.begin(), entry.end(), '/')) - int(std::count(m_strTop.begin(), m_strTop.end(), '/')));
}

std::string CMultipleSelBrowserPath::PathOf(int row) const {
  if (row < 0 || row >= int(m_entries.size())) return {};
  const std::string& e = m_entries[size_t(row)];
  if (e == "Home") return m_strHome;
  if (e == "Pictures") return m_strPictures;
  if (e.starts_with(kVolumeMark)) return e.substr(1);
  return e;
}

void CMultipleSelBrowserPath::SetPath(const std::string& path) {
  BuildList(path);
  m_nOffset = 0;
  EnsureSelVisible();
  Invalidate();
}

void CMultipleSelBrowserPath::BuildList(const std::string& pathIn) {
  m_entries.clear();
  m_nSel = -1;
  std::string path = pathIn;
  std::error_code ec;
  if (!path.empty() && !fs::is_directory(path, ec)) path = m_strTop;
  if (!m_strHome.empty()) m_entries.push_back("Home");
  if (!m_strPictures.empty()) m_entries.push_back("Pictures");
  m_entries.push_back(m_strTop);
  // The volumes stand where the drives would: one row each, which opens it.
  for (auto& v : m_volumes) m_entries.push_back(kVolumeMark + browser::WithSlash(v));
  if (!path.empty()) ExpandPath(path);
}

void CMultipleSelBrowserPath::ExpandPath(std::string path) {
  path = browser::WithSlash(path);
  // Only the part of the way below the top of the tree is listed.
  if (!path.starts_with(m_strTop)) path = m_strTop;
  for (size_t i = m_strTop.size() - 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    const std::string prefix = path.substr(0, i + 1);
    if (!m_bUnfolded && prefix == path) {
      auto it = std::find(m_entries.begin(), m_entries.end(), prefix);
      if (it != m_entries.end()) m_nSel = int(it - m_entries.begin());
      return;
    }
    auto it = std::find(m_entries.begin(), m_entries.end(), prefix);
    if (it == m_entries.end()) return;
    m_nSel = int(it - m_entries.begin());
    InsertSubfolders(m_nSel, prefix);
  }
}

void CMultipleSelBrowserPath::InsertSubfolders(int row, const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code ec2;
    if (!it->is_directory(ec2)) continue;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || name[0] == '$') continue;
    found.push_back(folder + name + "/");
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); });
  m_entries.insert(m_entries.begin() + row + 1, found.begin(), found.end());
}

void CMultipleSelBrowserPath::EnsureSelVisible() {
  if (m_nSel < 0) {
    m_nOffset = 0;
    return;
  }
  const int h = GetClientRect().Height();
  if (m_nOffset + kRow * m_nSel + kRow > h) m_nOffset = kRow * (3 - m_nSel);
  if (m_nOffset + kRow * m_nSel < 0) m_nOffset = -kRow * m_nSel;
  Invalidate();
}

void CMultipleSelBrowserPath::ClearHover() {
  if (m_nHover == -1) return;
  m_nHover = -1;
  Invalidate();
}

bool CMultipleSelBrowserPath::OnParentMouseWheel(unsigned, int delta) {
  if (!IsCreated()) return false;
  m_nOffset += delta > 0 ? 20 : delta < 0 ? -20 : 0;
  m_nOffset = std::clamp(m_nOffset, std::min(0, m_nMinOffset), 0);
  Invalidate();
  return true;
}

bool CMultipleSelBrowserPath::OnMouseWheel(unsigned keys, int delta, Point) { return OnParentMouseWheel(keys, delta); }

void CMultipleSelBrowserPath::OnTimer(int id) {
  KillTimer(id);
  if (m_nOffset > 0) {
    m_nOffset = int(m_nOffset / 1.4);
    if (m_nOffset >= 1 && m_nOffset <= 4) m_nOffset = 0;
  } else if (m_nMinOffset < 0 && m_nOffset < m_nMinOffset) {
    const int d = m_nMinOffset - m_nOffset;
    m_nOffset = d < 5 ? m_nMinOffset : m_nOffset + d / 5;
  }
  Invalidate();
}

void CMultipleSelBrowserPath::OnLButtonDown(unsigned, Point pt) {
  if (m_rcStar.PtInRect(pt) && HitTest(pt) == m_nSel && m_pBrowser) {
    m_pBrowser->AddFavoriteFolder(PathOf(m_nSel), ClientToScreen(pt));
    Invalidate();
    return;
  }
  m_bPressed = true;
  m_ptPress = pt;
  m_nLastY = pt.y;
  m_nPressedRow = HitTest(pt);
  SetCapture();
}

void CMultipleSelBrowserPath::OnMouseMove(unsigned, Point pt) {
  if (m_bPressed) {
    if (m_nPressedRow != -1 && std::abs(pt.y - m_ptPress.y) < 5) return;
    m_nOffset += pt.y - m_nLastY;
    m_nLastY = pt.y;
    if (m_nPressedRow != -1) SetCursor(DragCursor());
    m_nPressedRow = -1;
    Invalidate();
    return;
  }
  const bool onStar = !m_rcStar.IsRectEmpty() && m_rcStar.PtInRect(pt);
  if (onStar != m_bStarHover) m_bStarHover = onStar, Invalidate();
  const int h = HitTest(pt);
  if (h != m_nHover) m_nHover = h, Invalidate();
}

void CMultipleSelBrowserPath::OnLButtonUp(unsigned, Point pt) {
  ReleaseCapture();
  if (!m_bPressed) return;
  m_bPressed = false;
  if (m_nPressedRow == -1) {
    SetCursor(Cursor());
    if (m_nOffset > 0 || m_nOffset < std::min(0, m_nMinOffset)) SetTimer(1, 15);
    return;
  }
  const int r = HitTest(pt);
  if (r < 0 || r >= int(m_entries.size())) return;
  const std::string path = PathOf(r);
  if (path.empty()) return;
  if (r == m_nSel) {
    m_bUnfolded = !m_bUnfolded;
    if (m_pBrowser) m_pBrowser->LeaveCollectionView();
  } else {
    m_bUnfolded = true;
    if (m_pBrowser) m_pBrowser->SetFolder(path, false);
  }
  const int pressed = r;
  BuildList(path);
  if (m_nSel >= 0) m_nOffset += kRow * (pressed - m_nSel);
  m_nOffset = std::min(m_nOffset, 0);
  Invalidate();
}

void CMultipleSelBrowserPath::OnRButtonDown(unsigned, Point pt) {
  if (HitTest(pt) == m_nSel && m_nSel >= 0 && m_pBrowser) m_pBrowser->AddFavoriteFolder(PathOf(m_nSel), ClientToScreen(pt));
  Invalidate();
}

void CMultipleSelBrowserPath::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kBg);
  dc.SelectFont(CMultipleSelector::CellFont(11));
  dc.SetBkMode(BkMode::Transparent);
  m_nMinOffset = c.bottom - kRow * int(m_entries.size());
  const bool bar = m_nMinOffset < 0;
  m_rcStar = Rect();
  for (int i = 0; i < int(m_entries.size()); ++i) {
    const int top = m_nOffset + kRow * i;
    if (top + kRow < 0 || top > c.bottom) continue;
    const std::string& e = m_entries[size_t(i)];
    const int depth = Depth(e);
    const int d = std::min(8 * depth, 48);
    const Rect row(0, top, c.right - (bar ? 12 : 0), top + kRow);
    Colorref text = kText;
    if (i == m_nSel) {
      dc.FillSolidRect(row, kBlue);
      text = RGB(255, 255, 255);
      m_rcStar = Rect(row.right - 18, top, row.right, top + kRow);
    } else {
      const int base = i == m_nHover ? 45 : 37;
      dc.FillSolidRect(row, RGB(base + d, base + d, base + 1 + d));
    }
    std::string label = e;
    if (label.size() > 1 && label.back() == '/') label.pop_back();
    if (label != "/" && e != m_strTop) {
      const size_t s = label.rfind('/');
      if (s != std::string::npos) label = label.substr(s + 1);
    }
    // Tree lines.
    dc.SelectPen(Pen(PenStyle::Solid, 1, kLine));
    for (int k = 0; k < depth; ++k) {
      const int x = 7 + 10 * k;
      const bool last = k == depth - 1;
      const bool ends = last && (i + 1 >= int(m_entries.size()) || Depth(m_entries[size_t(i + 1)]) < depth);
      dc.Line(Point(x, top), Point(x, ends ? top + 8 : top + kRow));
      if (last) dc.Line(Point(x, top + 8), Point(x + 5, top + 8));
    }
    // The icon: a small folder, a drive or a place.
    const int ix = 10 * depth + 4, iy = top + 3;
    const bool place = e == "Home" || e == "Pictures";
    const bool fav = m_pBrowser && m_pBrowser->IsFavoriteFolder(e);
    if (e == m_strTop || e.starts_with(kVolumeMark)) {
      dc.FillSolidRect(Rect(ix, iy + 2, ix + 16, iy + 9), RGB(150, 150, 156));
      dc.FillSolidRect(Rect(ix + 12, iy + 5, ix + 14, iy + 7), RGB(80, 200, 90));
    } else {
      const Colorref fc = place ? RGB(90, 140, 200) : fav ? RGB(230, 190, 80) : RGB(196, 150, 72);
      dc.FillSolidRect(Rect(ix, iy, ix + 7, iy + 3), fc);
      dc.FillSolidRect(Rect(ix, iy + 2, ix + 16, iy + 10), fc);
    }
    const Colorref old = dc.SetTextColor(text);
    dc.DrawText(label, Rect(10 * depth + 24, top, row.right - (i == m_nSel ? 18 : 2), top + kRow),
                dt::kLeft | dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
    dc.SetTextColor(old);
    if (i == m_nSel && m_pBrowser) {
      // The star that adds the folder to the favourites: lit while the pointer
      // is on it or the folder is one.
      const bool on = m_bStarHover || m_pBrowser->IsFavoriteFolder(e);
      const Bitmap& star1 = Pictures().star1;
      const Bitmap& star2 = Pictures().star2;
      const Bitmap* pic = on && !star1.IsEmpty() ? &star1 : !star2.IsEmpty() ? &star2 : nullptr;
      if (pic) {
        dc.DrawBitmap(*pic, Point(m_rcStar.left + (18 - pic->Width()) / 2, top + (kRow - pic->Height()) / 2), true);
      } else {
        const int cx = m_rcStar.left + 9, cy = top + 8;
        std::vector<Point> star;
        for (int k = 0; k < 10; ++k) {
          const double a = -3.14159265 / 2 + k * 3.14159265 / 5;
          const double rad = (k % 2 == 0) ? 6.0 : 2.6;
          star.push_back(Point(cx + int(std::lround(rad * std::cos(a))), cy + int(std::lround(rad * std::sin(a)))));
        }
        dc.SelectPen(Pen(PenStyle::Solid, 1, on ? RGB(255, 210, 80) : RGB(200, 220, 240)));
        dc.SelectBrush(on ? Brush(RGB(255, 210, 80)) : Brush::Null());
        dc.Polygon(star);
      }
    }
  }
  if (bar) {
    const Rect strip(c.right - 12, 0, c.right, c.bottom);
    dc.FillSolidRect(strip, kBar);
    const int L = std::max(18, c.Height() + m_nMinOffset);
    const int top = std::max(0, int(double(-std::min(0, m_nOffset)) / -m_nMinOffset * (c.Height() - L)));
    Pill(dc, Rect(strip.left + 3, top + 1, strip.right - 3, std::min(c.Height(), top + L) - 1), RGB(90, 90, 90));
  }
  if ((m_nOffset > 0 || (bar && m_nOffset < m_nMinOffset)) && !m_bPressed) SetTimer(1, 15);
}

// ==== the window ===================================================================================

CBrowserDlg::CBrowserDlg(fs::path listsFolder) : m_grid(std::move(listsFolder)) {}

CBrowserDlg::~CBrowserDlg() {
  m_grid.Thumbnails().Stop();
}

bool CBrowserDlg::CreateOver(Window* parent, const Rect& r, int threads) {
  if (!Create(parent, r, 0, "Image Browser")) return false;
  SetBackgroundColor(kBg);
  m_up.Create(this, Rect(4, 3, 90, 23), kFolderUp, "Folder Up");
  m_tonal.Create(this, Rect(100, 3, 200, 23), kTonal, "Tonal Value");
  m_large.Create(this, Rect(206, 3, 280, 23), kLarge, "Large");
  m_close.Create(this, Rect(r.Width() - 28, 1, r.Width() - 4, 25), kClose, "\xc3\x97");
  m_close.SetToolTip("Close the browser");
  Profile& p = Profile::App();
  const std::string start = p.GetProfileString("browser", "init", "");
  const Rect gr(m_nBarWidth, 26, r.Width(), r.Height());
  m_grid.CreateInRect(gr, this);
  m_bar.CreateInRect(Rect(0, 26, m_nBarWidth, r.Height()), this);
  m_bar.SetBrowser(&m_grid);
  m_grid.SetFolderBar(&m_bar);
  m_tonal.SetChecked(m_bTonal, false);
  m_large.SetChecked(m_bLarge, false);
  OnSize(r.Width(), r.Height());
  m_grid.Initialize(threads);
  m_nMadeW = m_grid.Thumbnails().ThumbWidth(), m_nMadeH = m_grid.Thumbnails().ThumbHeight();
  m_grid.SetFolder(start, false);
  m_bar.SetPath(start.empty() ? std::string() : start);
  m_grid.SetOffset(p.GetProfileInt("browser", "offset", 0));
  m_bFollowParent = parent && r == parent->GetClientRect();
  if (m_bFollowParent) SetTimer(kFollowTimer, 250);
  return true;
}

void CBrowserDlg::FitColumns() {
  const int size = m_bLarge ? 250 : 150;
  m_grid.m_nNominalSize = size;
  const int cols = std::clamp(int(double(m_grid.GetClientRect().Width()) / size + 0.5), 1, 8);
  m_grid.SetColumns(cols);
  const int cw = m_grid.CellWidth();
  m_grid.Thumbnails().SetThumbnailSize(cw - 10, int(cw * m_grid.m_fCellRatio + 0.5) - 20);
}

void CBrowserDlg::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  if (!m_grid.IsCreated()) return;
  int barW = kBarWidth <= cx / 2 ? kBarWidth : 0;
  m_nBarWidth = barW;
  const int h = cy < 100 ? 74 : cy - 26;
  m_grid.MoveWindow(Rect(barW, 26, cx, 26 + h));
  m_bar.MoveWindow(Rect(0, 26, std::max(barW, 0), 26 + h));
  m_bar.ShowWindow(barW > 0);
  FitColumns();
  m_close.MoveWindow(Rect(std::max(cx - 24 - 4, 300), 1, std::max(cx - 24 - 4, 300) + 24, 25));
  SetTimer(1, 300);
}

void CBrowserDlg::OnTimer(int id) {
  if (id == kFollowTimer) {
    // Laid over its parent: it follows the parent's size.
    if (m_bFollowParent && GetParent() && GetRectInParent() != GetParent()->GetClientRect())
      MoveWindow(GetParent()->GetClientRect());
    return;
  }
  KillTimer(id);
  // After a resize settles: thumbnails made for another cell size are made again.
  if (m_grid.Thumbnails().ThumbWidth() != m_nMadeW || m_grid.Thumbnails().ThumbHeight() != m_nMadeH) {
    m_nMadeW = m_grid.Thumbnails().ThumbWidth(), m_nMadeH = m_grid.Thumbnails().ThumbHeight();
    m_grid.ClearThumbnails();
  }
  m_grid.Invalidate();
}

void CBrowserDlg::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kBg);
  dc.FillSolidRect(Rect(0, 0, c.right, 26), RGB(45, 45, 48));
  dc.FillSolidRect(Rect(0, 25, c.right, 26), kLine);
  dc.SelectFont(CMultipleSelector::CellFont(12));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(kGrey);
  const std::string where = m_grid.InCollectionView() ? std::string("Collection") : m_grid.CurrentFolder();
  dc.DrawText(where, Rect(292, 0, std::max(292, c.right - 36), 25),
              dt::kLeft | dt::kSingleLine | dt::kVCenter | dt::kPathEllipsis | dt::kNoPrefix);
}

bool CBrowserDlg::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kFolderUp: m_grid.GoUp(); m_bar.SetPath(m_grid.CurrentFolder()); Invalidate(); return true;
    case kTonal:
      m_bTonal = m_tonal.IsChecked();
      m_grid.SetSepia(m_bTonal != 0);
      m_grid.ClearThumbnails();
      m_grid.Invalidate();
      return true;
    case kLarge:
      m_bLarge = m_large.IsChecked();
      FitColumns();
      m_grid.ClearThumbnails();
      m_grid.Invalidate();
      return true;
    case kClose:
      if (onClose) onClose();
      return true;
    default: break;
  }
  return Window::OnCommand(id, code, sender);
}

void CBrowserDlg::SaveState() {
  Profile& p = Profile::App();
  p.WriteProfileString("browser", "init", m_grid.CurrentFolder());
  p.WriteProfileInt("browser", "offset", m_grid.GetOffset());
}

void CBrowserDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_grid) return Window::OnScroll(o, code, pos, sender);
  if (code == CMultipleSelectorBrowser::kAddToBatch) {
    if (onAddToBatch && !m_grid.PreviewPath().empty()) onAddToBatch(m_grid.PreviewPath());
    return;
  }
  if (!m_grid.IsActivated()) return;
  SaveState();
  std::vector<std::string> files;
  m_grid.GetSelectedFiles(files);
  if (!files.empty() && onOpen) onOpen(files.front());
}

bool CBrowserDlg::HandleKey(int vk) {
  switch (vk) {
    case vk::kPrior: m_grid.ScrollPageUp(); return true;
    case vk::kNext: m_grid.ScrollPageDown(); return true;
    case vk::kEnd: m_grid.ScrollToEnd(); return true;
    case vk::kHome: m_grid.ScrollToStart(); return true;
    case vk::kF5: m_grid.Refresh(); m_grid.Invalidate(); Invalidate(); return true;
    default: return false;
  }
}

void CBrowserDlg::OnKeyDown(int vk, bool repeat, unsigned keys) {
  if (!HandleKey(vk)) Window::OnKeyDown(vk, repeat, keys);
}

bool CBrowserDlg::HandleWheel(int delta, Point screen) {
  const Point p = ScreenToClient(screen);
  if (p.x <= 0) return false;
  if (p.x > m_nBarWidth) return m_grid.OnParentMouseWheel(0, delta);
  return m_bar.OnParentMouseWheel(0, delta);
}

bool CBrowserDlg::OnMouseWheel(unsigned, int delta, Point screen_pt) { return HandleWheel(delta, screen_pt); }

void CBrowserDlg::ShowCollection() {
  if (m_grid.IsCreated()) m_grid.ShowCollection();
  Invalidate();
}

}  // namespace wyl
