#include "browsers/windows/favorite_sheet.h"

#include <algorithm>

#include "browsers/windows/multiple_selector.h"
#include "imaging/windows/quick_bitmap_draw.h"
#include "platform/gui/dc.h"
#include "platform/gui/font.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resources.h"
#include "ui/my_color_dlg.h"

namespace wyl {

namespace {

constexpr Colorref kBg = RGB(37, 37, 38), kRedFrame = RGB(161, 19, 44);

void Frame(Dc& dc, Rect r, Colorref c, int n) {
  for (int i = 0; i < n; ++i, r.DeflateRect(1, 1)) dc.FrameRect(r, c);
}

// The mark of a preset that carries a settings snapshot: the program's small
// document-list picture (magenta is transparent), else a drawn sheet with lines.
void DrawSnapshotMark(Dc& dc, Point at) {
  static const Bitmap icon = [] {
    Bitmap b = Resources::LoadBitmap(285);
    if (b.IsEmpty()) return b;
    b = b.Copy(Rect(0, 0, std::min(16, b.Width()), std::min(16, b.Height())));
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if ((b.GetPixel(x, y) & 0xFFFFFF) == 0xFF00FF) b.SetPixel(x, y, 0);
    return b;
  }();
  if (!icon.IsEmpty()) return dc.DrawBitmap(icon, at, true);
  const Rect page(at.x + 2, at.y + 1, at.x + 13, at.y + 15);
  dc.FillSolidRect(page, RGB(236, 238, 242));
  dc.FrameRect(page, RGB(40, 44, 52));
  dc.FillSolidRect(Rect(page.right - 4, page.top, page.right, page.top + 4), RGB(150, 158, 170));
  for (int k = 0; k < 3; ++k) dc.FillSolidRect(Rect(page.left + 2, page.top + 5 + 3 * k, page.right - 2, page.top + 6 + 3 * k), RGB(14, 99, 156));
}

struct MenuColor {
  int id;
  Colorref c;
};
constexpr MenuColor kColors[] = {{32909, RGB(179, 202, 227)}, {32914, RGB(75, 129, 190)}, {32912, RGB(35, 89, 150)},
                                 {32908, RGB(14, 37, 62)},     {32910, RGB(75, 89, 150)},  {32911, RGB(35, 129, 150)},
                                 {32913, RGB(122, 168, 146)},  {32915, RGB(179, 37, 62)},  {32916, RGB(14, 202, 62)},
                                 {32917, RGB(179, 202, 62)}};

}  // namespace

// ==== the text dialog ================================================================================

CFavoriteText::CFavoriteText()
    : CBlackDlg(DialogTemplate{275, "Enter Text", Size(280, 95), "MS Sans Serif", 8, 0,
                            {ControlTemplate(ControlKind::Edit, 1001, Rect(7, 7, 273, 54), "",
                                             ws::kVisible | ws::kTabStop | ws::kMultiLine | ws::kWantReturn | ws::kClientEdge),
                             ControlTemplate(ControlKind::PushButton, 1, Rect(162, 74, 214, 88), "OK",
                                             ws::kVisible | ws::kTabStop | ws::kDefaultButton),
                             ControlTemplate(ControlKind::PushButton, 2, Rect(221, 74, 273, 88), "Cancel",
                                             ws::kVisible | ws::kTabStop)}},
                nullptr) {
  ExcludeControl(1001);  // the text field keeps its place above the buttons
}

bool CFavoriteText::OnInitDialog() {
  BindText(1001, &m_sText);
  return CBlackDlg::OnInitDialog();
}

// ==== the board =======================================================================================

CFavoritesWnd::CFavoritesWnd(std::string filePath) : m_board(std::move(filePath)) {
  m_board.editText = [](std::string& text) {
    CFavoriteText dlg;
    dlg.m_sText = text;
    if (dlg.DoModal() != IDOK) return false;
    text = dlg.m_sText;
    return true;
  };
}

CFavoritesWnd::~CFavoritesWnd() {
  if (IsCreated() && !m_bSaved) m_board.Save();
}

bool CFavoritesWnd::SaveAndReport() {
  std::string error;
  m_bSaved = true;
  if (m_board.Save(&error)) return true;
  MessageBox(this, "Favorite Sheet\nThe favorite sheet could not be saved to " + m_board.File().m_sFilePath + ".\n" + error,
             {}, MB_OK | MB_ICONWARNING);
  return false;
}

bool CFavoritesWnd::CreateIn(Window* parent, const Rect& r) {
  if (!Create(parent, r, kControlId)) return false;
  m_VBar.m_bHorizontal = 0;
  m_HBar.Create(this, Rect(), 1, {}, ws::kChild | ws::kVisible);
  m_VBar.Create(this, Rect(), 2, {}, ws::kChild | ws::kVisible | ws::kVertical);
  m_board.Load();
  UpdateScrollLimits();
  return true;
}

void CFavoritesWnd::UpdateScrollLimits() {
  ClampScroll();
  const Rect c = GetClientRect();
  const int maxX = std::max(0, FavoriteBoard::kBoardSize - (c.Width() - kBar));
  const int maxY = std::max(0, FavoriteBoard::kBoardSize - (c.Height() - kBar));
  if (!m_HBar.IsCreated() || !m_VBar.IsCreated()) return;
  m_VBar.MoveWindow(Rect(c.right - kBar, 0, c.right, std::max(0, c.bottom - kBar)), true);
  m_HBar.MoveWindow(Rect(0, std::max(0, c.bottom - kBar), c.right, c.bottom), true);
  m_HBar.SetScrollInfo(0, maxX, 0, m_nScrollX);
  m_VBar.SetScrollInfo(0, maxY, 0, m_nScrollY);
  m_HBar.EnableWindow(true);
  m_VBar.EnableWindow(true);
  m_HBar.Invalidate();
  m_VBar.Invalidate();
}

void CFavoritesWnd::OnScroll(Orientation o, int code, int pos, Window* sender) {
  ui::CBlackScrollBar& bar = o == Orientation::Horizontal ? m_HBar : m_VBar;
  if (sender != &bar) return Window::OnScroll(o, code, pos, sender);
  const std::optional<int> p = bar.ScrolledTo(code, bar.GetScrollPos(), pos);
  if (!p) return;
  (o == Orientation::Horizontal ? m_nScrollX : m_nScrollY) = *p;
  bar.SetScrollPos(*p);
  Invalidate(false);
}

void CFavoritesWnd::AddPreset(const std::string& presetPath, const std::string& snapshotPath) {
  const Rect c = GetClientRect();
  m_board.AddPreset(presetPath, snapshotPath, ToBoard(Point(c.Width() / 2, c.Height() / 2)));
  SetTimer(kArrowTimer, 100);
  Invalidate();
}

void CFavoritesWnd::UpdateCursor() {
  // The drawing tools aim with a thin cross; the arrow tool keeps the arrow.
  const int tool = m_board.GetTool();
  if (tool == m_nCursorTool) return;
  m_nCursorTool = tool;
  if (tool == FavoriteBoard::kArrow) return SetCursor(Cursor());
  Cursor cross = Resources::LoadCursor(21822);
  SetCursor(cross.IsStock(Cursor::Stock::Arrow) ? Cursor(Cursor::Stock::Cross) : cross);
}

void CFavoritesWnd::SetTool(int tool) {
  m_board.SetTool(tool);
  UpdateCursor();
  if (GetParent()) GetParent()->Invalidate();
  Invalidate();
}

void CFavoritesWnd::SelectPage(int index) {
  m_board.SelectPage(index);
  m_rcHandle = Rect();
  Invalidate();
}

void CFavoritesWnd::ClampScroll() {
  const Rect c = GetClientRect();
  const int maxX = std::max(0, FavoriteBoard::kBoardSize - (c.Width() - kBar));
  const int maxY = std::max(0, FavoriteBoard::kBoardSize - (c.Height() - kBar));
  m_nScrollX = std::clamp(m_nScrollX, 0, maxX);
  m_nScrollY = std::clamp(m_nScrollY, 0, maxY);
}

void CFavoritesWnd::ScrollTo(int x, int y) {
  m_nScrollX = x, m_nScrollY = y;
  ClampScroll();
  if (m_HBar.IsCreated()) m_HBar.SetScrollPos(m_nScrollX);
  if (m_VBar.IsCreated()) m_VBar.SetScrollPos(m_nScrollY);
  Invalidate();
}

void CFavoritesWnd::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  UpdateScrollLimits();
}

bool CFavoritesWnd::OnMouseWheel(unsigned keys, int delta, Point) {
  if (keys & MK_SHIFT) ScrollTo(m_nScrollX - delta / 2, m_nScrollY);
  else ScrollTo(m_nScrollX, m_nScrollY - delta / 2);
  return true;
}

Rect CFavoritesWnd::ToClient(const FavoriteItem& it) const {
  return Rect(it.x - m_nScrollX, it.y - m_nScrollY, it.x + it.width - m_nScrollX, it.y + it.height - m_nScrollY);
}

void CFavoritesWnd::OnTimer(int id) {
  if (id != kArrowTimer) return Window::OnTimer(id);
  KillTimer(kArrowTimer);
  int& c = m_board.m_nArrowCountdown;
  c -= std::max(5, c / 3);
  if (c >= 0) SetTimer(kArrowTimer, 60);
  Invalidate();
}

void CFavoritesWnd::OnLButtonDown(unsigned, Point pt) {
  if (m_board.m_bDeletePrompt && m_rcPrompt.PtInRect(pt)) {
    m_board.DeleteFocused();
    m_board.m_pSelected = nullptr;
    m_board.m_bButtonDown = false;
    Invalidate();
    return;
  }
  SetCapture();
  SetFocus();
  m_board.Press(ToBoard(pt), m_rcHandle.PtInRect(pt));
  Invalidate();
}

void CFavoritesWnd::OnMouseMove(unsigned, Point pt) {
  if (!m_board.m_bButtonDown) return;
  m_board.Drag(ToBoard(pt));
  Invalidate();
}

void CFavoritesWnd::OnLButtonUp(unsigned, Point pt) {
  ReleaseCapture();
  if (!m_board.m_bButtonDown) return;
  m_board.Release(ToBoard(pt));
  UpdateCursor();
  if (GetParent()) GetParent()->Invalidate();
  Invalidate();
}

void CFavoritesWnd::OnLButtonDblClk(unsigned, Point pt) {
  m_board.DoubleClick(ToBoard(pt));
  Invalidate();
}

void CFavoritesWnd::OnRButtonDown(unsigned, Point pt) {
  m_board.RightPress(ToBoard(pt));
  Invalidate();
}

Menu CFavoritesWnd::ItemMenu() {
  auto color = [](int id, const char* text) { return MenuItem(id, text); };
  return Menu({MenuItem(kDeleteItem, "Delete Item"), MenuItem::Separator(),
               MenuItem::Popup("Change Color",
                               {color(32909, "Light"), color(32914, "Semi Light"), color(32912, "Semi Dark"),
                                color(32908, "Dark"), MenuItem::Separator(), color(32910, "Red Dim"),
                                color(32911, "Green Dim"), color(32913, "Yellow Dim"), MenuItem::Separator(),
                                color(32915, "Red Bright"), color(32916, "Gren Bright"), color(32917, "Yellow Bright"),
                                MenuItem::Separator(), MenuItem(kCustomColor, "Custom Color..."),
                                MenuItem(kSetOutline, "Set Outline...")}),
               MenuItem::Popup("Text Size", {MenuItem(kIncrease, "Increase"), MenuItem(kDecrease, "Decrease")})});
}

void CFavoritesWnd::OnRButtonUp(unsigned, Point pt) {
  if (!m_board.m_pSelected) return;
  // The menu belongs to the sheet; its choice comes back without being sent.
  Menu menu = ItemMenu();
  const int command = m_fnTrackMenu ? m_fnTrackMenu(menu) : menu.TrackPopup(GetParent() ? GetParent() : this, ClientToScreen(pt));
  RunItemCommand(command);
}

bool CFavoritesWnd::PickColor(Colorref* c) {
  if (m_fnPickColor) return m_fnPickColor(c);
  ui::CMyColorDlg dlg(this);
  dlg.SetColor(*c);
  if (dlg.DoModal() != IDOK) return false;
  *c = dlg.GetColor();
  return true;
}

void CFavoritesWnd::RunItemCommand(int command) {
  if (command == kDeleteItem) m_board.DeleteSelected();
  for (const auto& mc : kColors)
    if (mc.id == command) m_board.SetColor(mc.c);
  if ((command == kCustomColor || command == kSetOutline) && m_board.m_pSelected) {
    // Both start at the item's colour; the first sets colour and outline, the second the outline only.
    Colorref c = m_board.m_pSelected->m_crColor;
    if (PickColor(&c)) m_board.SetColor(c, command == kSetOutline);
  }
  if (command == kIncrease) m_board.StepSize(1);
  if (command == kDecrease) m_board.StepSize(-1);
  m_board.m_bButtonDown = false;
  m_board.m_pSelected = nullptr;
  m_board.m_bMenuHighlight = false;
  Invalidate();
}

void CFavoritesWnd::OnKeyDown(int vk, bool repeat, unsigned keys) {
  if (vk == vk::kDelete) m_board.DeleteKey();
  else if (vk == vk::kReturn) m_board.EnterKey();
  else if (vk == vk::kEscape) m_board.EscapeKey();
  else return Window::OnKeyDown(vk, repeat, keys);
  Invalidate();
}

void CFavoritesWnd::DrawItems(Dc& dc) {
  m_rcHandle = Rect();
  const int tool = m_board.GetTool();
  auto& page = m_board.Page();
  for (auto& up : page) {
    const FavoriteItem& it = *up;
    if (it.m_nKind != FavoriteItem::kFilledRect && it.m_nKind != FavoriteItem::kOutlinedRect) continue;
    const Rect r = ToClient(it);
    if (it.m_nKind == FavoriteItem::kOutlinedRect) {
      Frame(dc, r, it.m_crColor, 3);
    } else {
      dc.FillSolidRect(r, it.m_crColor);
      if (it.m_crOutline != it.m_crColor) Frame(dc, r, it.m_crOutline, 2);
    }
    Rect g = r;
    g.InflateRect(3, 3);
    if (&it == m_board.m_pSelected && m_board.m_bMenuHighlight) Frame(dc, g, kRedFrame, 2);
    g.InflateRect(2, 2);
    if (m_board.m_bDeletePrompt && &it == m_board.m_pFocused) Frame(dc, g, kRedFrame, 2);
    if (&it == m_board.m_pFocused && (tool == FavoriteBoard::kFilledRect || tool == FavoriteBoard::kOutlinedRect))
      m_rcHandle = Rect(r.right - 5, r.bottom - 5, r.right + 5, r.bottom + 5);
  }
  int index = -1;
  for (auto& up : page) {
    ++index;
    FavoriteItem& it = *up;
    if (it.m_nKind == FavoriteItem::kFilledRect || it.m_nKind == FavoriteItem::kOutlinedRect) continue;
    const Rect r = ToClient(it);
    if (it.m_nKind == FavoriteItem::kLargeText || it.m_nKind == FavoriteItem::kSmallText) {
      const bool large = it.m_nKind == FavoriteItem::kLargeText;
      it.m_nSizeStep = std::max(it.m_nSizeStep, large ? -10 : -2);
      dc.SelectFont(CMultipleSelector::CellFont((large ? 20 : 12) + it.m_nSizeStep, large ? FW_BOLD : FW_NORMAL));
      dc.SetTextColor(it.m_crColor);
      Rect m(r.left, r.top, r.left + 4000, r.top + 4000);
      dc.DrawText(it.m_sTextOrPath, m, dt::kCalcRect | dt::kNoPrefix);
      it.width = m.Width(), it.height = m.Height();
      dc.DrawText(it.m_sTextOrPath, Rect(r.left, r.top, r.left + it.width + 10, r.top + it.height), dt::kLeft | dt::kTop | dt::kNoPrefix);
    } else if (it.m_nKind == FavoriteItem::kPreset) {
      if (m_board.m_nArrowCountdown >= 0 && index == m_board.m_nNewItemIndex) {
        Rect g = r;
        g.InflateRect(5, 5);
        dc.FillSolidRect(g, RGB(150, 51, 87));
        const int c = m_board.m_nArrowCountdown, mid = (r.top + r.bottom) / 2;
        const int L = r.left - c - 50, R = r.left - c, T = mid - 25, B = mid + 25, H = B - T;
        dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(45, 45, 48)));
        dc.SelectBrush(Brush(RGB(255, 0, 0)));
        dc.Polygon({Point(R, T + H / 2), Point(R - H / 2, T), Point(R - H / 2, T + H / 2 - H / 5), Point(L, T + H / 2 - H / 5),
                    Point(L, T + H / 2 + H / 5), Point(R - H / 2, T + H / 2 + H / 5), Point(R - H / 2, B)});
      }
      int t = r.top + 34;
      if (it.m_Thumbnail.IsValid()) {
        qbdraw::Draw(it.m_Thumbnail, dc, r.left, r.top);
        t = r.top + it.m_Thumbnail.GetHeight();
        if (!it.m_sSnapshotPath.empty()) DrawSnapshotMark(dc, Point(r.right - 11, r.top + 20));
      } else {
        dc.FrameRect(r, it.m_crColor);
      }
      it.m_nSizeStep = std::max(it.m_nSizeStep, -1);
      dc.SelectFont(CMultipleSelector::CellFont(10 + it.m_nSizeStep));
      dc.SetTextColor(it.m_crColor);
      dc.DrawText(FavoriteSheetFile::PresetLabel(it.m_sTextOrPath), Rect(r.left - 40, t - 30, r.right + 40, r.bottom + 30),
                  dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
    }
    Rect g = r;
    g.InflateRect(5, 5);
    if (&it == m_board.m_pSelected && m_board.m_bMenuHighlight) Frame(dc, g, kRedFrame, 2);
    else if (&it == m_board.m_pSelected && m_board.m_bMoving) {
      Rect s = g;
      s.DeflateRect(1, 1);
      Frame(dc, s, RGB(28, 72, 121), 2);
    }
    if (m_board.m_bDeletePrompt && &it == m_board.m_pFocused) Frame(dc, g, kRedFrame, 2);
  }
  m_rcPrompt = Rect();
  if (m_board.m_bDeletePrompt && m_board.IsOnPage(m_board.m_pFocused)) {
    const Rect r = ToClient(*m_board.m_pFocused);
    const Point c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    m_rcPrompt = Rect(c.x, c.y, c.x + 150, c.y + 25);
    dc.FillSolidRect(m_rcPrompt, RGB(45, 45, 48));
    dc.FrameRect(m_rcPrompt, RGB(19, 20, 23));
    Rect in = m_rcPrompt;
    in.DeflateRect(2, 2);
    dc.FillSolidRect(in, RGB(124, 191, 255));
    dc.FrameRect(in, RGB(19, 20, 23));
    dc.SelectFont(CMultipleSelector::CellFont(12));
    dc.SetTextColor(RGB(30, 30, 30));
    dc.DrawText("Delete Item (Enter/Esc)", m_rcPrompt, dt::kCenter | dt::kVCenter | dt::kSingleLine);
  } else if (!m_board.m_rcRubberBand.IsRectEmpty() || m_board.m_rcRubberBand.left != m_board.m_rcRubberBand.right) {
    Rect rb = m_board.m_rcRubberBand;
    rb.NormalizeRect();
    rb.OffsetRect(-m_nScrollX, -m_nScrollY);
    rb.InflateRect(5, 5);
    dc.SelectPen(Pen(PenStyle::Dot, 1, RGB(68, 127, 195)));
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(rb);
    if (!m_rcHandle.IsRectEmpty()) {
      dc.FillSolidRect(m_rcHandle, RGB(150, 51, 87));
      dc.FrameRect(m_rcHandle, RGB(19, 20, 23));
    }
  }
}

void CFavoritesWnd::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kBg);
  const int W = FavoriteBoard::kBoardSize, H = FavoriteBoard::kBoardSize;
  Rect board(10 - m_nScrollX, 10 - m_nScrollY, W - 10 - m_nScrollX, H - 10 - m_nScrollY);
  dc.FillSolidRect(board, kBg);
  dc.FrameRect(board, RGB(60, 60, 60));
  dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(45, 45, 48)));
  const int xEnd = 50 + 15 * ((W - 100) / 15), yEnd = 70 + 15 * ((H - 120) / 15);
  for (int x = 50; x <= xEnd; x += 15) {
    const int cx = x - m_nScrollX;
    if (cx > c.left && cx < c.right) dc.Line(Point(cx, std::max(70 - m_nScrollY, 0)), Point(cx, std::min(yEnd - m_nScrollY, c.bottom)));
  }
  for (int y = 70; y < H - 50; y += 15) {
    const int cy = y - m_nScrollY;
    if (cy > c.top && cy < c.bottom) dc.Line(Point(std::max(50 - m_nScrollX, 0), cy), Point(std::min(xEnd - m_nScrollX, c.right), cy));
  }
  dc.SetBkMode(BkMode::Transparent);
  DrawItems(dc);
  dc.FrameRect(c, RGB(21, 22, 26));
}

// ==== the sheet ==========================================================================================

CFavoriteSheet::CFavoriteSheet(std::string filePath) : m_board(std::move(filePath)) {}

CFavoriteSheet::~CFavoriteSheet() {
  // Written while the whole sheet still stands, so a failure can be told.
  if (m_board.IsCreated()) m_board.SaveAndReport();
}

bool CFavoriteSheet::ShowOver(Window* view) {
  const Rect r = view->GetClientRect();
  if (!Create(view, r, 0, "Favorite Sheet")) return false;
  SetBackgroundColor(kBg);
  const struct { int id; const char* icon; const char* tip; } tools[5] = {
      {kToolArrow, "mask_arrow", "Select and move"}, {kToolLargeText, "mask_text_large", "Large text"},
      {kToolSmallText, "mask_text", "Small text"},   {kToolRect, "mask_rect", "Filled rectangle"},
      {kToolOutline, "mask_rect_outline", "Outlined rectangle"}};
  int y = 6;
  for (int i = 0; i < 5; ++i) {
    if (i == 1 || i == 3) y += 6;
    m_tools[i].Create(this, Rect(6, y, 6 + 40, y + 40), tools[i].id, "");
    m_tools[i].SetRaised(true);
    m_tools[i].SetIcon(tools[i].icon, false);
    m_tools[i].SetToolTip(tools[i].tip);
    y += 41;
  }
  m_tabs.m_bNotifyOwner = 1;
  m_tabs.Create(this, 2, 4011);
  const char* pages[5] = {"Favorites", "Sheet 1", "Sheet 2", "Sheet 3", "Notes"};
  for (int i = 0; i < 5; ++i) m_tabs.AddTab(pages[i], kFirstPage + i, -1, 0);
  m_tabs.AddTab("Close", kClose, -1, 3);
  m_board.CreateIn(this, Rect(kToolWidth, 20, r.Width(), r.Height()));
  OnSize(r.Width(), r.Height());
  RefreshTools();
  m_bFollowParent = true;
  SetTimer(2, 250);
  return true;
}

void CFavoriteSheet::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  if (!m_board.IsCreated()) return;
  m_tabs.MoveWindow(Rect(kToolWidth, 0, cx, 20));
  m_board.MoveWindow(Rect(kToolWidth, 20, cx, cy));
}

void CFavoriteSheet::OnTimer(int id) {
  if (id == 2 && m_bFollowParent && GetParent() && GetRectInParent() != GetParent()->GetClientRect())
    MoveWindow(GetParent()->GetClientRect());
}

void CFavoriteSheet::RefreshTools() {
  const int tool = m_board.Board().GetTool();
  const int ids[5] = {kToolArrow, kToolLargeText, kToolSmallText, kToolRect, kToolOutline};
  const int codes[5] = {0, 1, 2, 3, 5};
  for (int i = 0; i < 5; ++i)
    if (m_tools[i].IsCreated()) m_tools[i].SetHighlighted(codes[i] == tool);
  (void)ids;
}

void CFavoriteSheet::SelectTool(int command) {
  switch (command) {
    case kToolOutline: m_board.SetTool(5); break;
    case kToolArrow: m_board.SetTool(0); break;
    case kToolSmallText: m_board.SetTool(2); break;
    case kToolRect: m_board.SetTool(3); break;
    case kToolLargeText: m_board.SetTool(1); break;
    default: break;
  }
  RefreshTools();
}

bool CFavoriteSheet::OnCommand(int id, int code, Window* sender) {
  SelectTool(id);
  if (id >= kFirstPage && id < kFirstPage + 5) {
    m_board.SelectPage(id - kFirstPage);
    return true;
  }
  if (id == kClose) {
    if (onClose) onClose();
    return true;
  }
  if (id >= kToolOutline && id <= kToolLargeText) return true;
  return Window::OnCommand(id, code, sender);
}

void CFavoriteSheet::OnPaint(Dc& dc) {
  RefreshTools();
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kBg);
  dc.FillSolidRect(Rect(0, 0, kToolWidth, c.bottom), RGB(45, 45, 48));
  dc.FillSolidRect(Rect(kToolWidth - 1, 0, kToolWidth, c.bottom), RGB(60, 60, 60));
}

}  // namespace wyl
