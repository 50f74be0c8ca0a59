// The standard controls over the matching toolkit widgets.
#include "platform/gui/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/native_widgets.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {

template <class T>
T* W(const Window* w) {
  return qobject_cast<T*>(LayerAccess::Of(*w)->w());
}

// A programmatic change in progress: signals then do not notify.
struct Quiet {
  QObject* o;
  bool old;
  explicit Quiet(QObject* obj) : o(obj), old(obj ? obj->property("wylQuiet").toBool() : false) {
    if (o) o->setProperty("wylQuiet", true);
  }
  ~Quiet() {
    if (o) o->setProperty("wylQuiet", old);
  }
};
bool IsQuiet(QObject* o) { return o->property("wylQuiet").toBool(); }

}  // namespace

bool Control::NotifyParent(int code) {
  Window* p = GetParent();
  if (!p) return false;
  return p->SendCommand(GetDlgCtrlID(), code, this);
}

void Control::NotifyScroll(Orientation o, int code, int pos) {
  if (Window* p = GetParent()) p->SendScroll(o, code, pos, this);
}

// ---- Buttons -----------------------------------------------------------------------

void Button::OnNativeCreated() {
  auto* b = W<QAbstractButton>(this);
  if (!b) return;
  QObject::connect(b, &QAbstractButton::clicked, [this] { OnClicked(); });
}
void Button::OnClicked() { NotifyParent(BN_CLICKED); }
void Button::SetDefault(bool on) {
  if (auto* b = W<QPushButton>(this)) b->setDefault(on);
}
bool Button::IsDefault() const {
  auto* b = W<QPushButton>(this);
  return b && b->isDefault();
}
bool Button::IsPushButton() const {
  if (GetNativeKind() != NativeKind::PushButton) return false;
  // A push-like check box is a checkable toolkit button.
  auto* b = W<QPushButton>(this);
  return !b || !b->isCheckable();
}
void Button::Click() {
  if (auto* b = W<QAbstractButton>(this)) b->click();
}
bool Button::IsPushed() const {
  auto* b = W<QAbstractButton>(this);
  return b && b->isDown();
}
bool Button::IsHot() const {
  auto* b = W<QAbstractButton>(this);
  return b && b->underMouse();
}
void Button::SetCheck(int state) {
  if (auto* c = W<QCheckBox>(this)) {
    c->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
  } else if (auto* b = W<QAbstractButton>(this)) {
    b->setCheckable(true);
    b->setChecked(state != 0);
  }
}
int Button::GetCheck() const {
  if (auto* c = W<QCheckBox>(this)) {
    switch (c->checkState()) {
      case Qt::Checked: return 1;
      case Qt::PartiallyChecked: return 2;
      default: return 0;
    }
  }
  auto* b = W<QAbstractButton>(this);
  return b && b->isChecked() ? 1 : 0;
}

void RadioButton::OnClicked() {
  SetCheck(1);
  if (Window* p = GetParent()) {
    // The group: from the nearest sibling at or before this one with
    // ws::kGroup, up to the next sibling with ws::kGroup.
    auto sibs = p->GetChildren();
    size_t me = 0;
    while (me < sibs.size() && sibs[me] != this) ++me;
    size_t first = me;
    while (first > 0 && !(sibs[first]->GetStyle() & ws::kGroup)) --first;
    for (size_t i = first; i < sibs.size(); ++i) {
      if (i > first && (sibs[i]->GetStyle() & ws::kGroup)) break;
      if (sibs[i] == this) continue;
      if (auto* r = dynamic_cast<RadioButton*>(sibs[i])) r->SetCheck(0);
    }
  }
  NotifyParent(BN_CLICKED);
}

void StaticText::SetBitmap(const Bitmap& bmp) {
  if (auto* l = W<QLabel>(this)) l->setPixmap(QPixmap::fromImage(LayerAccess::Of(bmp)->image));
}

// ---- Edit ------------------------------------------------------------------------------

NativeKind Edit::GetNativeKind() const {
  return (LayerAccess::Of(*this)->style & ws::kMultiLine) ? NativeKind::MultiLineEdit : NativeKind::Edit;
}

void Edit::OnNativeCreated() {
  if (auto* e = W<QLineEdit>(this)) {
    QObject::connect(e, &QLineEdit::textChanged, [this] { NotifyParent(EN_CHANGE); });
    QObject::connect(e, &QLineEdit::returnPressed, [this] { NotifyParent(EN_RETURN); });
  } else if (auto* m = W<QPlainTextEdit>(this)) {
    QObject::connect(m, &QPlainTextEdit::textChanged, [this] { NotifyParent(EN_CHANGE); });
  }
  if (LayerAccess::Of(*this)->style & ws::kNumber) SetNumbersOnly(true);
}
void Edit::OnSetFocus() { NotifyParent(EN_SETFOCUS); }
void Edit::OnKillFocus() { NotifyParent(EN_KILLFOCUS); }
void Edit::SetReadOnly(bool on) {
  if (auto* e = W<QLineEdit>(this)) e->setReadOnly(on);
  else if (auto* m = W<QPlainTextEdit>(this)) m->setReadOnly(on);
}
bool Edit::IsReadOnly() const {
  if (auto* e = W<QLineEdit>(this)) return e->isReadOnly();
  if (auto* m = W<QPlainTextEdit>(this)) return m->isReadOnly();
  return false;
}
void Edit::SetLimitText(int chars) {
  if (auto* e = W<QLineEdit>(this)) e->setMaxLength(chars <= 0 ? 32767 : chars);
}
void Edit::SetSel(int start, int end) {
  if (auto* e = W<QLineEdit>(this)) {
    int len = int(e->text().size());
    if (start < 0) {
      e->deselect();
      return;
    }
    if (end < 0 || end > len) end = len;
    e->setSelection(start, end - start);
  } else if (auto* m = W<QPlainTextEdit>(this)) {
    QTextCursor c = m->textCursor();
    int len = int(m->toPlainText().size());
    if (end < 0 || end > len) end = len;
    c.setPosition(std::clamp(start, 0, len));
    c.setPosition(end, QTextCursor::KeepAnchor);
    m->setTextCursor(c);
  }
}
void Edit::GetSel(int* start, int* end) const {
  int s = 0, e2 = 0;
  if (auto* e = W<QLineEdit>(this)) {
    if (e->hasSelectedText()) {
      s = e->selectionStart();
      e2 = s + int(e->selectedText().size());
    } else {
      s = e2 = e->cursorPosition();
    }
  } else if (auto* m = W<QPlainTextEdit>(this)) {
    s = m->textCursor().selectionStart();
    e2 = m->textCursor().selectionEnd();
  }
  if (start) *start = s;
  if (end) *end = e2;
}
void Edit::ReplaceSel(std::string_view text) {
  if (auto* e = W<QLineEdit>(this)) e->insert(ToQ(text));
  else if (auto* m = W<QPlainTextEdit>(this)) m->insertPlainText(ToQ(text));
}
int Edit::GetLineCount() const {
  if (auto* m = W<QPlainTextEdit>(this)) return m->document()->blockCount();
  return 1;
}
void Edit::SetNumbersOnly(bool on) {
  if (auto* e = W<QLineEdit>(this)) {
    if (on) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    else e->setValidator(nullptr);
  }
}

// ---- Combo box --------------------------------------------------------------------------

void ComboBox::OnNativeCreated() {
  auto* c = static_cast<ComboWidget*>(W<QComboBox>(this));
  if (!c) return;
  QObject::connect(c, QOverload<int>::of(&QComboBox::activated), [this, c](int) {
    if (!IsQuiet(c)) NotifyParent(CBN_SELCHANGE);
  });
  QObject::connect(c, &QComboBox::editTextChanged, [this, c](const QString&) {
    if (!IsQuiet(c)) NotifyParent(CBN_EDITCHANGE);
  });
  c->on_drop_down = [this] { NotifyParent(CBN_DROPDOWN); };
  c->on_close_up = [this] { NotifyParent(CBN_CLOSEUP); };
}
int ComboBox::AddString(std::string_view text) {
  auto* c = W<QComboBox>(this);
  if (!c) return -1;
  Quiet q(c);
  c->addItem(ToQ(text));
  return c->count() - 1;
}
int ComboBox::InsertString(int index, std::string_view text) {
  auto* c = W<QComboBox>(this);
  if (!c) return -1;
  Quiet q(c);
  if (index < 0 || index > c->count()) index = c->count();
  c->insertItem(index, ToQ(text));
  return index;
}
int ComboBox::DeleteString(int index) {
  auto* c = W<QComboBox>(this);
  if (!c || index < 0 || index >= c->count()) return -1;
  Quiet q(c);
  c->removeItem(index);
  return c->count();
}
void ComboBox::ResetContent() {
  if (auto* c = W<QComboBox>(this)) {
    Quiet q(c);
    c->clear();
  }
}
int ComboBox::GetCount() const {
  auto* c = W<QComboBox>(this);
  return c ? c->count() : 0;
}
int ComboBox::GetCurSel() const {
  auto* c = W<QComboBox>(this);
  return c ? c->currentIndex() : -1;
}
int ComboBox::SetCurSel(int index) {
  auto* c = W<QComboBox>(this);
  if (!c) return -1;
  Quiet q(c);
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    return -1;
  }
  c->setCurrentIndex(index);
  return index;
}
std::string ComboBox::GetLBText(int index) const {
  auto* c = W<QComboBox>(this);
  if (!c || index < 0 || index >= c->count()) return {};
  return FromQ(c->itemText(index));
}
int ComboBox::FindStringExact(std::string_view text, int start) const {
  auto* c = W<QComboBox>(this);
  if (!c) return -1;
  QString t = ToQ(text);
  int n = c->count();
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (i < 0) i += n;
    if (c->itemText(i).compare(t, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}
int ComboBox::SelectString(std::string_view text) {
  int i = FindStringExact(text);
  if (i >= 0) SetCurSel(i);
  return i;
}
void ComboBox::SetItemData(int index, intptr_t data) {
  if (auto* c = W<QComboBox>(this)) c->setItemData(index, QVariant::fromValue<qlonglong>(data));
}
intptr_t ComboBox::GetItemData(int index) const {
  auto* c = W<QComboBox>(this);
  return c ? intptr_t(c->itemData(index).toLongLong()) : 0;
}
bool ComboBox::GetDroppedState() const {
  auto* c = W<QComboBox>(this);
  return c && c->view() && c->view()->isVisible();
}
void ComboBox::ShowDropDown(bool show) {
  if (auto* c = W<QComboBox>(this)) {
    if (show) c->showPopup();
    else c->hidePopup();
  }
}
void ComboBox::SetOwnerDrawRows(bool on, int item_height) {
  auto* c = W<QComboBox>(this);
  if (!c) return;
  if (!on) {
    c->setItemDelegate(new QStyledItemDelegate(c));
    return;
  }
  c->setItemDelegate(new OwnerDrawDelegate(
      c,
      [this, c](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
        auto dc = MakeDc(p, nullptr, o.rect);
        DrawItemInfo info;
        info.index = i.row();
        info.rect = FromQ(o.rect);
        info.selected = o.state & QStyle::State_Selected;
        info.focused = o.state & QStyle::State_HasFocus;
        info.disabled = !(o.state & QStyle::State_Enabled);
        info.data = intptr_t(c->itemData(i.row()).toLongLong());
        info.text = FromQ(c->itemText(i.row()));
        OnDrawItem(*dc, info);
      },
      item_height));
}
void ComboBox::OnDrawItem(Dc& dc, const DrawItemInfo& item) {
  dc.FillSolidRect(item.rect, item.selected ? RGB(0, 120, 215) : RGB(255, 255, 255));
  dc.SetTextColor(item.selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc.SetBkMode(BkMode::Transparent);
  Rect r = item.rect;
  r.left += 2;
  dc.DrawText(item.text, r, dt::kSingleLine | dt::kVCenter | dt::kNoPrefix);
}

// ---- List box ---------------------------------------------------------------------------

void ListBox::OnNativeCreated() {
  auto* l = W<QListWidget>(this);
  if (!l) return;
  QObject::connect(l, &QListWidget::itemSelectionChanged, [this, l] {
    if (!IsQuiet(l)) NotifyParent(LBN_SELCHANGE);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
    NotifyParent(LBN_DBLCLK);
  });
}
int ListBox::AddString(std::string_view text) {
  auto* l = W<QListWidget>(this);
  if (!l) return -1;
  Quiet q(l);
  auto* item = new QListWidgetItem(ToQ(text));
  l->addItem(item);
  return l->row(item);
}
int ListBox::InsertString(int index, std::string_view text) {
  auto* l = W<QListWidget>(this);
  if (!l) return -1;
  Quiet q(l);
  if (index < 0 || index > l->count()) index = l->count();
  l->insertItem(index, ToQ(text));
  return index;
}
int ListBox::DeleteString(int index) {
  auto* l = W<QListWidget>(this);
  if (!l || index < 0 || index >= l->count()) return -1;
  Quiet q(l);
  delete l->takeItem(index);
  return l->count();
}
void ListBox::ResetContent() {
  if (auto* l = W<QListWidget>(this)) {
    Quiet q(l);
    l->clear();
  }
}
int ListBox::GetCount() const {
  auto* l = W<QListWidget>(this);
  return l ? l->count() : 0;
}
int ListBox::GetCurSel() const {
  auto* l = W<QListWidget>(this);
  if (!l) return -1;
  auto sel = l->selectedItems();
  return sel.isEmpty() ? -1 : l->row(sel.front());
}
int ListBox::SetCurSel(int index) {
  auto* l = W<QListWidget>(this);
  if (!l) return -1;
  Quiet q(l);
  l->clearSelection();
  if (index < 0 || index >= l->count()) return -1;
  l->setCurrentRow(index);
  l->item(index)->setSelected(true);
  return index;
}
std::string ListBox::GetText(int index) const {
  auto* l = W<QListWidget>(this);
  if (!l || index < 0 || index >= l->count()) return {};
  return FromQ(l->item(index)->text());
}
int ListBox::FindStringExact(std::string_view text, int start) const {
  auto* l = W<QListWidget>(this);
  if (!l) return -1;
  QString t = ToQ(text);
  int n = l->count();
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (i < 0) i += n;
    if (l->item(i)->text().compare(t, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}
void ListBox::SetItemData(int index, intptr_t data) {
  auto* l = W<QListWidget>(this);
  if (l && index >= 0 && index < l->count())
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}
intptr_t ListBox::GetItemData(int index) const {
  auto* l = W<QListWidget>(this);
  if (!l || index < 0 || index >= l->count()) return 0;
  return intptr_t(l->item(index)->data(Qt::UserRole).toLongLong());
}
int ListBox::GetTopIndex() const {
  auto* l = W<QListWidget>(this);
  if (!l) return 0;
  QListWidgetItem* it = l->itemAt(2, 2);
  return it ? l->row(it) : 0;
}
void ListBox::SetTopIndex(int index) {
  auto* l = W<QListWidget>(this);
  if (l && index >= 0 && index < l->count())
    l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}
int ListBox::GetItemHeight() const {
  auto* l = W<QListWidget>(this);
  if (!l || l->count() == 0) return 16;
  return l->visualItemRect(l->item(0)).height();
}
Rect ListBox::GetItemRect(int index) const {
  auto* l = W<QListWidget>(this);
  if (!l || index < 0 || index >= l->count()) return Rect();
  QRect r = l->visualItemRect(l->item(index));
  r.translate(l->viewport()->pos());
  return FromQ(r);
}
int ListBox::ItemFromPoint(Point client) const {
  auto* l = W<QListWidget>(this);
  if (!l) return -1;
  QListWidgetItem* it = l->itemAt(ToQ(client) - l->viewport()->pos());
  return it ? l->row(it) : -1;
}
void ListBox::SetOwnerDrawRows(bool on, int item_height) {
  auto* l = W<QListWidget>(this);
  if (!l) return;
  if (!on) {
    l->setItemDelegate(new QStyledItemDelegate(l));
    return;
  }
  l->setItemDelegate(new OwnerDrawDelegate(
      l,
      [this, l](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
        auto dc = MakeDc(p, nullptr, o.rect);
        DrawItemInfo info;
        info.index = i.row();
        info.rect = FromQ(o.rect);
        info.selected = o.state & QStyle::State_Selected;
        info.focused = o.state & QStyle::State_HasFocus;
        info.disabled = !(o.state & QStyle::State_Enabled);
        info.data = intptr_t(l->item(i.row())->data(Qt::UserRole).toLongLong());
        info.text = FromQ(l->item(i.row())->text());
        OnDrawItem(*dc, info);
      },
      item_height));
}
bool ListBox::GetSel(int index) const {
  auto* l = W<QListWidget>(this);
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}
void ListBox::SetSel(int index, bool selected) {
  auto* l = W<QListWidget>(this);
  if (!l) return;
  Quiet q(l);
  if (index < 0) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(selected);
  } else if (index < l->count()) {
    l->item(index)->setSelected(selected);
  }
}
void ListBox::OnDrawItem(Dc& dc, const DrawItemInfo& item) {
  dc.FillSolidRect(item.rect, item.selected ? RGB(0, 120, 215) : RGB(255, 255, 255));
  dc.SetTextColor(item.selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc.SetBkMode(BkMode::Transparent);
  Rect r = item.rect;
  r.left += 2;
  dc.DrawText(item.text, r, dt::kSingleLine | dt::kVCenter | dt::kNoPrefix);
}

// ---- Slider ---------------------------------------------------------------------------------

namespace {
int ActionCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
  }
}

// Wires a toolkit slider or scroll bar to the classic scroll protocol.
void WireScroll(Control* c, QAbstractSlider* s, int end_code) {
  auto orient = [s] {
    return s->orientation() == Qt::Vertical ? Orientation::Vertical : Orientation::Horizontal;
  };
  QObject::connect(s, &QAbstractSlider::actionTriggered, [c, s, orient, end_code](int action) {
    int code = ActionCode(action);
    if (code < 0 || IsQuiet(s)) return;
    // The toolkit has moved the position for the action already.
    c->NotifyScroll(orient(), code, s->sliderPosition());
    if (code != SB_THUMBTRACK) c->NotifyScroll(orient(), end_code, s->sliderPosition());
  });
  QObject::connect(s, &QAbstractSlider::sliderReleased, [c, s, orient, end_code] {
    c->NotifyScroll(orient(), SB_THUMBPOSITION, s->sliderPosition());
    c->NotifyScroll(orient(), end_code, s->sliderPosition());
  });
}
}  // namespace

void Slider::OnNativeCreated() {
  if (auto* s = W<QSlider>(this)) WireScroll(this, s, TB_ENDTRACK);
}
void Slider::SetRange(int mn, int mx, bool) {
  if (auto* s = W<QSlider>(this)) {
    Quiet q(s);
    s->setRange(mn, mx);
  }
}
int Slider::GetRangeMin() const {
  auto* s = W<QSlider>(this);
  return s ? s->minimum() : 0;
}
int Slider::GetRangeMax() const {
  auto* s = W<QSlider>(this);
  return s ? s->maximum() : 0;
}
void Slider::SetPos(int pos) {
  if (auto* s = W<QSlider>(this)) {
    Quiet q(s);
    s->setValue(pos);
  }
}
int Slider::GetPos() const {
  auto* s = W<QSlider>(this);
  return s ? s->value() : 0;
}
void Slider::SetLineSize(int n) {
  if (auto* s = W<QSlider>(this)) s->setSingleStep(n);
}
int Slider::GetLineSize() const {
  auto* s = W<QSlider>(this);
  return s ? s->singleStep() : 1;
}
void Slider::SetPageSize(int n) {
  if (auto* s = W<QSlider>(this)) s->setPageStep(n);
}
int Slider::GetPageSize() const {
  auto* s = W<QSlider>(this);
  return s ? s->pageStep() : 1;
}
void Slider::SetTicFreq(int n) {
  if (auto* s = W<QSlider>(this)) s->setTickInterval(n);
}

// ---- Scroll bar --------------------------------------------------------------------------------

void ScrollBar::OnNativeCreated() {
  if (auto* s = W<QScrollBar>(this)) WireScroll(this, s, SB_ENDSCROLL);
}
void ScrollBar::SetScrollRange(int mn, int mx, bool) {
  SetScrollInfo(mn, mx, GetPage(), GetScrollPos());
}
void ScrollBar::GetScrollRange(int* mn, int* mx) const {
  auto* s = W<QScrollBar>(this);
  if (mn) *mn = s ? s->minimum() : 0;
  if (mx) *mx = s ? s->property("wylMax").toInt() : 0;
}
void ScrollBar::SetScrollPos(int pos, bool) {
  if (auto* s = W<QScrollBar>(this)) {
    Quiet q(s);
    s->setValue(pos);
  }
}
int ScrollBar::GetScrollPos() const {
  auto* s = W<QScrollBar>(this);
  return s ? s->value() : 0;
}
void ScrollBar::SetScrollInfo(int mn, int mx, int page, int pos) {
  auto* s = W<QScrollBar>(this);
  if (!s) return;
  Quiet q(s);
  s->setProperty("wylMax", mx);
  s->setProperty("wylPage", page);
  int last = page > 0 ? std::max(mn, mx - page + 1) : mx;
  s->setRange(mn, last);
  s->setPageStep(std::max(1, page));
  s->setValue(pos);
}
int ScrollBar::GetPage() const {
  auto* s = W<QScrollBar>(this);
  return s ? s->property("wylPage").toInt() : 0;
}

// ---- Spin and progress -------------------------------------------------------------------------------

void Spin::OnNativeCreated() {
  auto* s = W<QSpinBox>(this);
  if (!s) return;
  QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged), [this, s](int v) {
    if (!IsQuiet(s)) NotifyScroll(Orientation::Vertical, SB_THUMBPOSITION, v);
  });
}
void Spin::SetRange(int mn, int mx) {
  if (auto* s = W<QSpinBox>(this)) {
    Quiet q(s);
    s->setRange(std::min(mn, mx), std::max(mn, mx));
  }
}
void Spin::SetPos(int pos) {
  if (auto* s = W<QSpinBox>(this)) {
    Quiet q(s);
    s->setValue(pos);
  }
}
int Spin::GetPos() const {
  auto* s = W<QSpinBox>(this);
  return s ? s->value() : 0;
}

void ProgressBar::SetRange(int mn, int mx) {
  if (auto* p = W<QProgressBar>(this)) p->setRange(mn, mx);
}
void ProgressBar::SetPos(int pos) {
  if (auto* p = W<QProgressBar>(this)) p->setValue(pos);
}
int ProgressBar::GetPos() const {
  auto* p = W<QProgressBar>(this);
  return p ? p->value() : 0;
}
void ProgressBar::SetMarquee(bool on) {
  if (auto* p = W<QProgressBar>(this)) {
    if (on) p->setRange(0, 0);
    else p->setRange(0, 100);
  }
}

// ---- Tab control -----------------------------------------------------------------------------------

void TabControl::OnNativeCreated() {
  auto* t = W<QTabBar>(this);
  if (!t) return;
  QObject::connect(t, &QTabBar::currentChanged, [this, t](int) {
    if (IsQuiet(t)) return;
    if (Window* p = GetParent()) p->Send(msg::kNotify, GetDlgCtrlID(), TCN_SELCHANGE);
  });
}
int TabControl::InsertItem(int index, std::string_view text) {
  auto* t = W<QTabBar>(this);
  if (!t) return -1;
  Quiet q(t);
  return t->insertTab(index, ToQ(text));
}
bool TabControl::DeleteItem(int index) {
  auto* t = W<QTabBar>(this);
  if (!t || index < 0 || index >= t->count()) return false;
  Quiet q(t);
  t->removeTab(index);
  return true;
}
void TabControl::DeleteAllItems() {
  auto* t = W<QTabBar>(this);
  if (!t) return;
  Quiet q(t);
  while (t->count() > 0) t->removeTab(0);
}
int TabControl::GetItemCount() const {
  auto* t = W<QTabBar>(this);
  return t ? t->count() : 0;
}
int TabControl::GetCurSel() const {
  auto* t = W<QTabBar>(this);
  return t ? t->currentIndex() : -1;
}
int TabControl::SetCurSel(int index) {
  auto* t = W<QTabBar>(this);
  if (!t) return -1;
  int old = t->currentIndex();
  if (index < 0 || index >= t->count()) return -1;
  Quiet q(t);
  t->setCurrentIndex(index);
  return old;
}
std::string TabControl::GetItemText(int index) const {
  auto* t = W<QTabBar>(this);
  return t ? FromQ(t->tabText(index)) : std::string();
}
Rect TabControl::GetItemRect(int index) const {
  auto* t = W<QTabBar>(this);
  return t ? FromQ(t->tabRect(index)) : Rect();
}

// ---- Command states of a window's own buttons ---------------------------------------

int Window::UpdateDialogControls(Window* route, bool disable_unhandled) {
  if (!route) route = this;
  int answered = 0;
  std::vector<Window*> stack = GetChildren();
  while (!stack.empty()) {
    Window* w = stack.back();
    stack.pop_back();
    for (Window* c : w->GetChildren()) stack.push_back(c);
    const int id = w->GetDlgCtrlID();
    if (id == 0 || !w->TakesCommandUi()) continue;
    CommandUi ui(id);
    if (!route->RouteCommandUpdate(ui) && !ui.handled()) {
      if (disable_unhandled) w->EnableWindow(false);
      continue;
    }
    ++answered;
    if (ui.enabled()) w->EnableWindow(*ui.enabled());
    if (ui.checked()) {
      if (auto* x = dynamic_cast<ExchangeControl*>(w)) x->SetExchangeValue(*ui.checked());
      else if (auto* b = dynamic_cast<Button*>(w)) b->SetCheck(*ui.checked());
    }
    if (ui.text() && w->GetWindowText() != *ui.text()) w->SetWindowText(*ui.text());
  }
  return answered;
}

}  // namespace wyl
