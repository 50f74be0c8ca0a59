#include "ui/my_html.h"

namespace wyl::ui {

bool CMyHtml::Navigate(const std::filesystem::path& file, const std::string& anchor) {
  if (!HtmlView::Navigate(file, anchor)) return false;
  OnNavigateComplete();
  return true;
}

void CMyHtml::SetHtml(std::string_view html, const std::filesystem::path& base_folder) {
  HtmlView::SetHtml(html, base_folder);
  OnNavigateComplete();
}

void CMyHtml::OnNavigateComplete() {
  if (m_pNotifyWnd) m_pNotifyWnd->PostScroll(Orientation::Horizontal, 8, 0, this);
  m_bNavigated = 1;
}

void CMyHtml::ShowWindow(bool show) {
  if (show && !m_bNavigated) return;
  HtmlView::ShowWindow(show);
}

void CMyHtml::OnShowWindow(bool shown) {
  // A show through the base class before the first load is undone.
  if (shown && !m_bNavigated) {
    HtmlView::ShowWindow(false);
    return;
  }
  HtmlView::OnShowWindow(shown);
}

}  // namespace wyl::ui
