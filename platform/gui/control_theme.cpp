// ControlTheme over the toolkit's palette (which children inherit) and a
// style sheet for the frames, the one thing the palette cannot set.
#include "platform/gui/control_theme.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {

constexpr const char* kThemeProperty = "wyl_control_theme";

QString Css(Colorref c) {
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(c), 2, 16, QLatin1Char('0'));
}

QPalette ThemePalette(const ControlTheme& t) {
  QPalette pal;
  const QColor text = ToQColor(t.text), bg = ToQColor(t.background), field = ToQColor(t.field),
               field_text = ToQColor(t.field_text), button = ToQColor(t.button),
               button_text = ToQColor(t.button_text), sel = ToQColor(t.selection),
               sel_text = ToQColor(t.selection_text), disabled = ToQColor(t.disabled_text),
               border = ToQColor(t.border);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    pal.setColor(group, QPalette::Window, bg);
    pal.setColor(group, QPalette::WindowText, off ? disabled : text);
    pal.setColor(group, QPalette::Base, field);
    pal.setColor(group, QPalette::AlternateBase, button);
    pal.setColor(group, QPalette::Text, off ? disabled : field_text);
    pal.setColor(group, QPalette::PlaceholderText, disabled);
    pal.setColor(group, QPalette::Button, button);
    pal.setColor(group, QPalette::ButtonText, off ? disabled : button_text);
    pal.setColor(group, QPalette::BrightText, sel_text);
    pal.setColor(group, QPalette::Highlight, off ? button : sel);
    pal.setColor(group, QPalette::HighlightedText, off ? disabled : sel_text);
    pal.setColor(group, QPalette::ToolTipBase, bg);
    pal.setColor(group, QPalette::ToolTipText, text);
    // The bevel colours the style draws frames and grooves with.
    pal.setColor(group, QPalette::Light, border.lighter(130));
    pal.setColor(group, QPalette::Midlight, border);
    pal.setColor(group, QPalette::Mid, border);
    pal.setColor(group, QPalette::Dark, border.darker(130));
    pal.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    pal.setColor(group, QPalette::Link, sel.lighter(130));
  }
  return pal;
}

// Frames only: everything else stays with the palette and the style.
QString ThemeSheet(const ControlTheme& t) {
  return QStringLiteral(
             "QLineEdit[frame=\"true\"], QPlainTextEdit, QTextEdit { border: 1px solid %1; }"
             "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 1px solid %2; }"
             "QGroupBox { border: 1px solid %1; margin-top: 7px; padding-top: 4px; }"
             "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 2px; color: %3; }"
             "QToolTip { color: %3; background: %4; border: 1px solid %1; }")
      .arg(Css(t.border), Css(t.selection), Css(t.text), Css(t.background));
}

}  // namespace

ControlTheme DarkControlTheme() { return ControlTheme{}; }

void ApplyControlTheme(Window& root, const ControlTheme& theme) {
  QWidget* w = WidgetOf(root);
  if (!w) return;
  w->setPalette(ThemePalette(theme));
  w->setAutoFillBackground(true);
  w->setStyleSheet(ThemeSheet(theme));
  w->setProperty(kThemeProperty, true);
  w->update();
}

void ClearControlTheme(Window& root) {
  QWidget* w = WidgetOf(root);
  if (!w || !w->property(kThemeProperty).toBool()) return;
  w->setPalette(QPalette());
  w->setAutoFillBackground(false);
  w->setStyleSheet(QString());
  w->setProperty(kThemeProperty, QVariant());
  w->update();
}

bool HasControlTheme(const Window& root) {
  QWidget* w = WidgetOf(root);
  return w && w->property(kThemeProperty).toBool();
}

}  // namespace wyl
