// HtmlView over QTextBrowser.
#include "platform/gui/html_view.h"

#include <QFile>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {
QTextBrowser* B(const Window* w) { return qobject_cast<QTextBrowser*>(LayerAccess::Of(*w)->w()); }

bool InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
  if (folder.empty()) return false;
  std::error_code ec;
  auto f = std::filesystem::weakly_canonical(folder, ec);
  auto p = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  auto rel = p.lexically_relative(f);
  return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

void HtmlView::OnNativeCreated() {
  auto* b = B(this);
  if (!b) return;
  QObject::connect(b, &QTextBrowser::anchorClicked, [this](const QUrl& u) { OnAnchor(u.toString().toStdString()); });
  QScrollBar* bar = b->verticalScrollBar();
  QObject::connect(bar, &QScrollBar::rangeChanged, b, [this](int, int) {
    if (range_handler_) range_handler_();
  });
}

void HtmlView::SetScrollRangeHandler(std::function<void()> fn) { range_handler_ = std::move(fn); }

void HtmlView::SetRootFolder(const std::filesystem::path& folder) { root_ = folder; }

bool HtmlView::Navigate(const std::filesystem::path& file, const std::string& anchor) {
  auto* b = B(this);
  if (!b) return false;
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray data = f.readAll();
  current_ = file;
  base_ = file.parent_path();
  b->document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(base_.string()) + "/"));
  b->setSearchPaths({QString::fromStdString(base_.string())});
  b->setHtml(QString::fromUtf8(data));
  if (!anchor.empty()) b->scrollToAnchor(QString::fromStdString(anchor));
  return true;
}

void HtmlView::SetHtml(std::string_view html, const std::filesystem::path& base_folder) {
  auto* b = B(this);
  if (!b) return;
  current_.clear();
  base_ = base_folder;
  if (!base_folder.empty()) {
    b->document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(base_folder.string()) + "/"));
    b->setSearchPaths({QString::fromStdString(base_folder.string())});
  }
  b->setHtml(ToQ(html));
}

void HtmlView::ScrollToAnchor(const std::string& name) {
  if (auto* b = B(this)) b->scrollToAnchor(QString::fromStdString(name));
}
HtmlView::ScrollInfo HtmlView::GetVScrollInfo() const {
  ScrollInfo info;
  auto* b = B(this);
  if (!b) return info;
  const QScrollBar* bar = b->verticalScrollBar();
  // The toolkit's maximum is the last position; the classic one is the end
  // of the page at that position.
  info.min = bar->minimum();
  info.page = bar->pageStep();
  info.max = bar->maximum() + std::max(0, info.page - 1);
  info.pos = bar->value();
  return info;
}
int HtmlView::SetVScrollPos(int pos) {
  auto* b = B(this);
  if (!b) return 0;
  QScrollBar* bar = b->verticalScrollBar();
  bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
  return bar->value();
}
int HtmlView::ScrollLines(int lines) {
  auto* b = B(this);
  if (!b) return 0;
  QScrollBar* bar = b->verticalScrollBar();
  return SetVScrollPos(bar->value() + lines * bar->singleStep());
}
int HtmlView::ScrollPages(int pages) {
  auto* b = B(this);
  if (!b) return 0;
  QScrollBar* bar = b->verticalScrollBar();
  return SetVScrollPos(bar->value() + pages * bar->pageStep());
}
std::filesystem::path HtmlView::GetCurrentFile() const { return current_; }
std::string HtmlView::GetPlainText() const {
  auto* b = B(this);
  return b ? FromQ(b->toPlainText()) : std::string();
}
void HtmlView::SetLinkHandler(std::function<void(const std::string&)> fn) { handler_ = std::move(fn); }

void HtmlView::OnAnchor(const std::string& href) {
  QUrl u(QString::fromStdString(href));
  if (href.rfind('#', 0) == 0) {
    ScrollToAnchor(href.substr(1));
    return;
  }
  if (u.isRelative() || u.isLocalFile()) {
    std::filesystem::path target =
        u.isLocalFile() ? std::filesystem::path(u.toLocalFile().toStdString())
                        : base_ / u.path().toStdString();
    if (InsideFolder(root_, target) && std::filesystem::is_regular_file(target)) {
      Navigate(target, u.fragment().toStdString());
      return;
    }
  }
  OnLinkClicked(href);
}

void HtmlView::OnLinkClicked(const std::string& href) {
  if (handler_) handler_(href);
}

}  // namespace wyl
