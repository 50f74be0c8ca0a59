// Private to the window layer: toolkit widget classes with hooks the plain
// toolkit classes lack.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

#include <functional>

namespace wyl {

class ComboWidget : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
  void hidePopup() override;
  std::function<void()> on_drop_down;
  std::function<void()> on_close_up;
};

// Rows of an owner-drawn list or combo box, painted by the control's handler.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  using PaintFn = std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;
  OwnerDrawDelegate(QObject* parent, PaintFn fn, int height)
      : QStyledItemDelegate(parent), fn_(std::move(fn)), height_(height) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    fn_(p, o, i);
  }
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QSize s = QStyledItemDelegate::sizeHint(o, i);
    s.setHeight(height_);
    return s;
  }

 private:
  PaintFn fn_;
  int height_;
};

}  // namespace wyl
