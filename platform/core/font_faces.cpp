// The face-to-family table.
#include "platform/core/font_faces.h"

#include "platform/core/text.h"

namespace wyl {

namespace {

constexpr FontFaceMapping kFaceMap[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"arial black", "DejaVu Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"tahoma", "DejaVu Sans"},
    {"ms sans serif", "DejaVu Sans"},
    {"microsoft sans serif", "DejaVu Sans"},
    {"ms shell dlg", "DejaVu Sans"},
    {"ms shell dlg 2", "DejaVu Sans"},
    {"segoe ui", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"calibri", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"georgia", "DejaVu Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"consolas", "DejaVu Sans Mono"},
    {"lucida console", "DejaVu Sans Mono"},
    {"marlett", "DejaVu Sans"},
};

}  // namespace

std::span<const FontFaceMapping> KnownFontFaces() { return kFaceMap; }

const char* KnownFontFamily(const std::string& face) {
  const std::string key = ToLowerAscii(face);
  for (const auto& m : kFaceMap)
    if (key == m.face) return m.family;
  return nullptr;
}

}  // namespace wyl
