// Common dialogs over the toolkit's own (non-native) dialogs.
#include "platform/gui/file_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QPaintEvent>
#include <QVBoxLayout>

#include "platform/gui/dc.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}
}  // namespace

// The preview panel: a plain widget that paints through the dialog's hook.
class FileDialogPreview : public QWidget {
 public:
  FileDialogPreview(FileDialog* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
  std::filesystem::path file;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    auto dc = MakeDc(&p, nullptr, e->rect());
    owner_->OnPreview(*dc, Rect(0, 0, width(), height()), file);
  }

 private:
  FileDialog* owner_;
};

FileDialog::FileDialog(bool open, std::string default_ext, std::filesystem::path file_name,
                       unsigned flags, std::string filter, Window* parent)
    : open_(open), default_ext_(std::move(default_ext)), file_name_(std::move(file_name)),
      flags_(flags), filter_(std::move(filter)), parent_(parent) {}
FileDialog::~FileDialog() = default;

std::string FileDialog::ConvertFilter(const std::string& classic) {
  auto parts = Split(classic, '|');
  std::string out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;
    std::string name = parts[i];
    size_t paren = name.rfind('(');
    if (paren != std::string::npos) name = name.substr(0, paren);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::string pats;
    for (const auto& p : Split(parts[i + 1], ';')) {
      if (p.empty()) continue;
      if (!pats.empty()) pats += ' ';
      pats += (p == "*.*") ? "*" : p;
    }
    if (!out.empty()) out += ";;";
    out += name + " (" + pats + ")";
  }
  return out;
}

int FileDialog::DoModal() {
  QFileDialog d(parent_ ? static_cast<QWidget*>(parent_->GetHandle()) : nullptr);
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (open_) d.setFileMode((flags_ & kMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  else d.setFileMode(QFileDialog::AnyFile);
  if (!open_ && !(flags_ & kOverwritePrompt)) d.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!default_ext_.empty()) d.setDefaultSuffix(ToQ(default_ext_));
  if (!title_.empty()) d.setWindowTitle(ToQ(title_));
  std::string qf = ConvertFilter(filter_);
  QStringList filters;
  if (!qf.empty()) {
    filters = ToQ(qf).split(";;");
    d.setNameFilters(filters);
    if (filter_index_ >= 1 && filter_index_ <= filters.size()) d.selectNameFilter(filters[filter_index_ - 1]);
  }
  if (!folder_.empty()) d.setDirectory(QString::fromStdString(folder_.string()));
  if (!file_name_.empty()) d.selectFile(QString::fromStdString(file_name_.string()));
  // The extra column beside the standard controls: the check box over the
  // preview panel.
  FileDialogPreview* preview = nullptr;
  const bool want_preview = preview_.cx > 0 && preview_.cy > 0;
  if (want_preview || !check_caption_.empty()) {
    if (auto* grid = qobject_cast<QGridLayout*>(d.layout())) {
      auto* column = new QWidget(&d);
      auto* box = new QVBoxLayout(column);
      box->setContentsMargins(0, 0, 0, 0);
      if (!check_caption_.empty()) {
        auto* check = new QCheckBox(ToQ(check_caption_), column);
        check->setObjectName(QStringLiteral("wylFileDialogCheck"));
        check->setChecked(checked_);
        box->addWidget(check);
        QObject::connect(check, &QCheckBox::toggled, column, [this, column](bool on) {
          checked_ = on;
          OnCheckBoxChanged(on);
          // By name: the panel class has no meta-object of its own, so a
          // lookup by type would take the check box for it.
          if (auto* p = column->findChild<QWidget*>(QStringLiteral("wylFileDialogPreview"))) p->update();
        });
      }
      if (want_preview) {
        preview = new FileDialogPreview(this, column);
        preview->setObjectName(QStringLiteral("wylFileDialogPreview"));
        preview->setFixedSize(preview_.cx, preview_.cy);
        box->addWidget(preview);
        QObject::connect(&d, &QFileDialog::currentChanged, preview, [preview](const QString& f) {
          preview->file = f.toStdString();
          preview->update();
        });
      }
      box->addStretch(1);
      grid->addWidget(column, 0, grid->columnCount(), grid->rowCount(), 1);
    }
  }
  // Every way of moving to another folder (typing it, the list, the side
  // bar, back and up) goes through the list's model, which announces its new
  // root; connected only now so the initial folder is not announced.
  if (auto* model = d.findChild<QFileSystemModel*>()) {
    QObject::connect(model, &QFileSystemModel::rootPathChanged, &d,
                     [this](const QString& folder) { OnFolderChanged(folder.toStdString()); });
  } else {
    QObject::connect(&d, &QFileDialog::directoryEntered, &d,
                     [this](const QString& folder) { OnFolderChanged(folder.toStdString()); });
  }
  int accepted = 0;
  {
    ModalLoop modal;
    accepted = d.exec();
  }
  if (accepted != QDialog::Accepted) return IDCANCEL;
  chosen_.clear();
  for (const QString& f : d.selectedFiles()) chosen_.emplace_back(f.toStdString());
  int idx = int(filters.indexOf(d.selectedNameFilter()));
  if (idx >= 0) filter_index_ = idx + 1;
  return chosen_.empty() ? IDCANCEL : IDOK;
}

std::filesystem::path FileDialog::GetPathName() const {
  return chosen_.empty() ? std::filesystem::path() : chosen_.front();
}
std::string FileDialog::GetFileExt() const {
  std::string e = GetPathName().extension().string();
  return e.empty() ? e : e.substr(1);
}

void FileDialog::OnPreview(Dc& dc, const Rect& r, const std::filesystem::path&) {
  dc.FillSolidRect(r, RGB(37, 37, 38));
}

void FileDialog::OnCheckBoxChanged(bool) {}
void FileDialog::OnFolderChanged(const std::filesystem::path&) {}

bool FolderDialog::Browse(Window* owner, const std::string& title, const std::filesystem::path& start,
                          std::filesystem::path* out) {
  ModalLoop modal;
  QString dir = QFileDialog::getExistingDirectory(
      owner ? static_cast<QWidget*>(owner->GetHandle()) : nullptr, ToQ(title),
      QString::fromStdString(start.string()),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (dir.isEmpty()) return false;
  if (out) *out = dir.toStdString();
  return true;
}

bool ColorDialog::Pick(Window* owner, Colorref initial, Colorref* out) {
  ModalLoop modal;
  QColor c = QColorDialog::getColor(ToQColor(initial),
                                    owner ? static_cast<QWidget*>(owner->GetHandle()) : nullptr,
                                    QString(), QColorDialog::DontUseNativeDialog);
  if (!c.isValid()) return false;
  if (out) *out = FromQColor(c);
  return true;
}

}  // namespace wyl
