// ControlTheme over the toolkit's palette (which children inherit) and the
// layer's style, which draws the frames of themed controls in the border
// colour (the one thing the palette cannot set). No style sheet: a sheet
// would cut the palette's inheritance.
#include "platform/gui/control_theme.h"

#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {

constexpr const char* kThemeProperty = "wyl_control_theme";
constexpr const char* kThemePaletteProperty = "wyl_theme_palette";
constexpr const char* kThemedProperty = "wyl_themed";  // palette set by a theme

// Gives `w` and every widget below it the theme's palette, except those with
// colours of their own (and what lies below them). Set on each widget, not
// only inherited: a style sheet on an ancestor (the frame's bar theme) stops
// the toolkit's palette inheritance.
void PaintTree(QWidget* w, const QPalette* pal) {
  if (w->property(kOwnColorsProperty).toBool()) return;
  if (pal) {
    w->setPalette(*pal);
    w->setProperty(kThemedProperty, true);
  } else if (w->property(kThemedProperty).toBool()) {
    w->setPalette(QPalette());
    w->setProperty(kThemedProperty, QVariant());
  }
  for (QObject* c : w->children())
    if (auto* cw = qobject_cast<QWidget*>(c)) PaintTree(cw, pal);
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

}  // namespace

void ThemeNewWidget(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    QVariant pal = p->property(kThemePaletteProperty);
    if (pal.isValid()) {
      const QPalette palette = pal.value<QPalette>();
      PaintTree(w, &palette);
      return;
    }
    if (p->property(kOwnColorsProperty).toBool()) return;
  }
}

bool ThemedFrameColors(const QWidget* w, QColor* border, QColor* focus) {
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    QVariant b = p->property(kThemeBorderProperty);
    if (b.isValid()) {
      *border = b.value<QColor>();
      *focus = p->property(kThemeFocusProperty).value<QColor>();
      return true;
    }
    if (p->isWindow()) break;
  }
  return false;
}

ControlTheme DarkControlTheme() { return ControlTheme{}; }

void ApplyControlTheme(Window& root, const ControlTheme& theme) {
  QWidget* w = WidgetOf(root);
  if (!w) return;
  InstallLayerStyle();  // a copy of the layer without an Application
  const QPalette pal = ThemePalette(theme);
  w->setProperty(kThemePaletteProperty, QVariant::fromValue(pal));
  PaintTree(w, &pal);
  w->setAutoFillBackground(true);
  w->setProperty(kThemeProperty, true);
  w->setProperty(kThemeBorderProperty, ToQColor(theme.border));
  w->setProperty(kThemeFocusProperty, ToQColor(theme.selection));
  w->update();
}

void ClearControlTheme(Window& root) {
  QWidget* w = WidgetOf(root);
  if (!w || !w->property(kThemeProperty).toBool()) return;
  PaintTree(w, nullptr);
  w->setAutoFillBackground(false);
  w->setProperty(kThemeProperty, QVariant());
  w->setProperty(kThemePaletteProperty, QVariant());
  w->setProperty(kThemeBorderProperty, QVariant());
  w->setProperty(kThemeFocusProperty, QVariant());
  w->update();
}

bool HasControlTheme(const Window& root) {
  QWidget* w = WidgetOf(root);
  return w && w->property(kThemeProperty).toBool();
}

}  // namespace wyl
