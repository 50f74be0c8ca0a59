// HtmlView: shows an HTML page or file with its images. Links to files inside
// the root folder (the help folder) are followed, with their anchors; every
// other link is reported to OnLinkClicked (and the link handler).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/window.h"

namespace wyl {

class HtmlView : public Window {
 public:
  // Links inside this folder are followed; none are when it is empty.
  void SetRootFolder(const std::filesystem::path& folder);
  // Shows a local file, scrolled to `anchor` when given; false when unreadable.
  bool Navigate(const std::filesystem::path& file, const std::string& anchor = {});
  // Shows HTML text; relative links and images resolve against base_folder.
  void SetHtml(std::string_view html, const std::filesystem::path& base_folder = {});
  void ScrollToAnchor(const std::string& name);
  std::filesystem::path GetCurrentFile() const;
  std::string GetPlainText() const;
  // The vertical scroll state in pixels, as a classic scroll bar keeps it:
  // range min..max, a page, a position (max - page + 1 is the last one).
  // All 0 before the window exists.
  struct ScrollInfo {
    int min = 0, max = 0, page = 0, pos = 0;
  };
  ScrollInfo GetVScrollInfo() const;
  // Scrolls to `pos`, held inside the range; returns the new position.
  int SetVScrollPos(int pos);
  // Scrolls by lines (negative: up) or pages, as the scroll bar's arrows and
  // track do; returns the new position.
  int ScrollLines(int lines);
  int ScrollPages(int pages);
  // Called whenever the vertical scroll range or page changes (a page laid
  // out, a new width), not for a move of the position.
  void SetScrollRangeHandler(std::function<void()> fn);
  // Called for links the view does not follow itself (after OnLinkClicked).
  void SetLinkHandler(std::function<void(const std::string& href)> fn);

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::HtmlView; }
  void OnNativeCreated() override;
  // A link the view does not follow: the default calls the link handler.
  virtual void OnLinkClicked(const std::string& href);

 private:
  void OnAnchor(const std::string& href);
  std::filesystem::path root_;
  std::filesystem::path current_;
  std::filesystem::path base_;
  std::function<void(const std::string&)> handler_;
  std::function<void()> range_handler_;
};

}  // namespace wyl
