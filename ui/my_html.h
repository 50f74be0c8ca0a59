// CMyHtml: an HTML view embedded in a host dialog that stays invisible until
// its first page has loaded and then tells the host (a horizontal scroll
// notification, code 8, position 0, sender this view), so a host never
// shows an empty browser area. Later loads notify again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/gui/html_view.h"

namespace wyl::ui {

class CMyHtml : public HtmlView {
 public:
  // Loads a page; on success the load counts as completed.
  bool Navigate(const std::filesystem::path& file, const std::string& anchor = {});
  void SetHtml(std::string_view html, const std::filesystem::path& base_folder = {});
  // Refused (the view stays hidden) until the first load has completed.
  void ShowWindow(bool show);

  int m_bNavigated = 0;
  Window* m_pNotifyWnd = nullptr;  // not owned

 protected:
  void OnNavigateComplete();
  void OnShowWindow(bool shown) override;
};

}  // namespace wyl::ui
