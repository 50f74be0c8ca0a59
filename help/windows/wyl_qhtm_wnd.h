// CWylQhtmWnd: the child window that shows every local HTML page of the
// program (the guide, the news dialog, the canvas size settings). A page is
// loaded from a file with the dark page colours; a click on a link is
// reported to the parent as notification code 1, whose handler reads the link
// with GetClickedLink() and sets SetLinkResult(1) to have the window open it
// itself (web and mail links, through the desktop). The window follows no
// link on its own and runs nothing: pages are text, pictures and links.
// With the border style it draws a one-pixel dark frame. It scrolls with the
// vertical scroll codes and message 1031, and tells its parent of every
// scroll (message 32839).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/gui/html_view.h"
#include "platform/gui/window.h"

namespace wyl::help {

class CWylQhtmWnd : public Window {
 public:
  static constexpr int kMsgLoadPage = 1044;   // l: const std::filesystem::path*
  static constexpr int kMsgScrolled = 32839;  // posted to the parent after a scroll
  static constexpr int kMsgMargins = 1027;    // w, l: the page's side and top margins in pixels
  static constexpr int kMsgScrollTo = 1031;   // w: the vertical scroll position in pixels
  static constexpr int kNotifyLink = 1;
  static constexpr Colorref kPageColours[4] = {RGB(37, 37, 38), RGB(212, 212, 212), RGB(62, 155, 255),
                                               RGB(124, 192, 255)};

  CWylQhtmWnd();
  ~CWylQhtmWnd() override;
  // Shows a local HTML file (at most 4 MiB); a missing file leaves the
  // initial text. Returns whether the file was read.
  bool LoadPage(const std::filesystem::path& file);
  const std::filesystem::path& GetPagePath() const { return m_page; }
  std::string GetPlainText() const;
  // The margins around the page's text (none until message 1027 sets them).
  int GetSideMargin() const { return m_nSideMargin; }
  int GetTopMargin() const { return m_nTopMargin; }

  // The page's vertical scroll state (pixels): range, page and position.
  HtmlView::ScrollInfo GetVScrollInfo() const;
  // Called when the page's scroll range changes (a page laid out, a resize).
  std::function<void()> m_fnScrollRangeChanged;

  // During the link notification: the link (null when it has no target).
  const std::string* GetClickedLink() const { return m_link ? &*m_link : nullptr; }
  void SetLinkResult(int r) { m_nResult = r; }
  // Simulates a click on a link (what the view reports).
  void ClickLink(const std::string& href);

 protected:
  bool OnCreate() override;
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  // Vertical scroll codes scroll the page as its own bar does; the parent
  // hears of each one (message 32839).
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  class View;
  void Layout();
  std::unique_ptr<View> m_view;
  void ShowHtml();
  std::filesystem::path m_page;
  std::string m_html;  // the page shown, before styling
  int m_nSideMargin = 0, m_nTopMargin = 0;
  std::optional<std::string> m_link;
  int m_nResult = 0;
  bool m_bScrollPosted = false;
};

// Ready HTML of a page file with the dark page colours applied, and the
// margins when they are not 0.
std::string StyledPageHtml(const std::string& body, int sideMargin = 0, int topMargin = 0);

}  // namespace wyl::help
