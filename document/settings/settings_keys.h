// The keys through which painting settings flow between the application, the
// template and the knob panel, in their load order.
#pragma once

#include <cstdint>
#include <span>

namespace wyl {

struct PainterSettings;

enum class SettingForm { Integer, UInteger, Switch, Double, Stretch, Colour, Palette, Effect };

struct AppSettingKey {
  const char* key;
  int32_t PainterSettings::*field;
};

struct TemplateSettingKey {
  const char* key;
  SettingForm form;  // how the knob panel reads it back into a variation
};

// The application's 17 painting settings, in load order.
std::span<const AppSettingKey> ApplicationSettingKeys();
// The 139 template settings, in load order (the 13 effect keys last).
std::span<const TemplateSettingKey> TemplateSettingKeys();
// The 12 application keys a variation records, with their read-back forms.
std::span<const TemplateSettingKey> VariationApplicationKeys();

}  // namespace wyl
