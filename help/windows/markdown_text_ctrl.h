// CMarkdownTextCtrl: a read-only viewer of markdown text. It lays the text out
// (help/markdown_layout.h), paints it double-buffered, scrolls with its own
// vertical scroll bar, the wheel and the keys, and lets the user select text
// with the mouse and copy it as plain text. The whole client area of the help
// window.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "help/markdown_layout.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/window.h"

namespace wyl::help {

struct TextPos {
  int line = -1;
  int ch = 0;
  friend bool operator==(const TextPos&, const TextPos&) = default;
};

class CMarkdownTextCtrl : public Window {
 public:
  static constexpr int kMsgCreateScrollBar = 0x8068;
  static constexpr int kAutoScrollTimer = 44449;
  static constexpr int kCmdCopy = 0xE001;
  static constexpr int kCmdSelectAll = 0xE002;

  CMarkdownTextCtrl();
  ~CMarkdownTextCtrl() override;

  void SetText(const std::string& text);
  const std::string& GetText() const { return m_sText; }
  void SetTextColor(Colorref c);
  void SetBkColor(Colorref c);
  // 8 to 72 pixels at 96 DPI; other sizes are ignored.
  void SetFontSize(int px);
  int GetFontSize() const { return m_nFontSize; }
  void Copy();
  void SelectAll();
  bool HandleNavigationKey(int vk);

  // State a test or the owner reads.
  int GetScrollPosition() const { return m_nScrollPos; }
  int GetContentHeight() { EnsureLayout(); return m_nContentHeight; }
  const std::vector<FormattedLine>& GetLines() { EnsureLayout(); return m_lines; }
  std::string GetSelectedText();
  bool HasSelection() const;
  bool IsScrollBarShown() const;
  TextPos HitTest(Point client);

 protected:
  bool OnCreate() override;
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc& dc) override { return true; }
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnTimer(int id) override;
  void OnContextMenu(Window* where, Point screen_pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  void OnDestroy() override;

 private:
  class FontMeasurer;
  int ScaleForScreen(int n) const;
  void CreateFonts();
  void MeasureLineHeight();
  void EnsureLayout();
  void ParseMarkdown();
  void UpdateScrollBar();
  void CreateScrollBar();
  void ScrollTo(int pos);
  void ScrollBy(int delta) { ScrollTo(m_nScrollPos + delta); }
  void ClearSelection();
  void GetOrderedSelection(TextPos* start, TextPos* end) const;
  void SelectWordAt(TextPos p);
  void UpdateAutoScroll(Point pt);
  void EndDrag();
  Rect GetTextRect() const;
  int GetLineLeft(int indent) const;
  std::vector<int> GetSegmentPositions(const FormattedLine& l);
  int XFromChar(const FormattedLine& l, const std::vector<int>& xs, int c);
  int CharFromX(const TextSegment& s, int x);
  const Font& SegmentFont(const TextSegment& s) const;

  std::string m_sText;
  Colorref m_crText = RGB(255, 255, 255);
  Colorref m_crBack = RGB(0, 0, 0);
  std::array<Font, kMarkdownFontCount> m_fonts;
  std::unique_ptr<FontMeasurer> m_measurer;
  int m_nScrollPos = 0;
  int m_nContentHeight = 0;
  int m_nLineHeight = 0;
  Rect m_rcClient;
  std::vector<FormattedLine> m_lines;
  bool m_bLayoutStale = true;
  ScrollBar m_scrollBar;
  int m_nFontSize = 16;
  MarkdownMargins m_margins;
  std::vector<int> m_lineTops;
  TextPos m_anchor, m_caret;
  bool m_bDragging = false;
  Point m_ptLastMouse;
  int m_nAutoScrollTimer = 0;
  long long m_lastClickTime = 0;
  Point m_ptLastClick;
  bool m_bHadClick = false;
  int m_nWheelRemainder = 0;
};

}  // namespace wyl::help
