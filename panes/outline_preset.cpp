#include "panes/outline_preset.h"

#include "document/wyl_doc.h"
#include "files/path_functions.h"
#include "platform/core/archive.h"
#include "platform/core/archive_file.h"

namespace wyl {

void OutlinePresetRecord::Write(Archive& ar) const {
  ar << method << source << simplify << density << style << brushSize;
  ar << (style == 0 ? colour : uint32_t{0}) << pressure << brush << mode << strength << sharpness << int32_t{0};
}

void OutlinePresetRecord::Read(Archive& ar) {
  OutlinePresetRecord r;
  ar >> r.method >> r.source >> r.simplify >> r.density >> r.style >> r.brushSize >> r.colour >> r.pressure;
  ar >> r.brush >> r.mode >> r.strength >> r.sharpness;
  ar.ReadInt32();
  auto index = [](int32_t v, int32_t last, const char* what) {
    if (v < 0 || v > last) throw ArchiveError(std::string("outline preset: unknown ") + what);
  };
  index(r.method, 4, "method");
  index(r.source, 1, "source");
  index(r.style, 3, "style");
  index(r.mode, 6, "mixing mode");
  if (r.brush.find_first_of("/\\") != std::string::npos || r.brush == "." || r.brush == "..")
    throw ArchiveError("outline preset: the brush name holds a folder");
  *this = std::move(r);
}

bool OutlinePresetRecord::Load(const std::string& path, std::string* error) {
  return ReadArchiveFile(path, [&](Archive& ar) { Read(ar); }, error);
}

bool OutlinePresetRecord::Save(const std::string& path, std::string* error) const {
  return WriteArchiveFile(path, [&](Archive& ar) { Write(ar); }, error);
}

void OutlinePresetRecord::ApplyToDocument(CWYLDoc& doc, const std::string& programFolder) const {
  OutlineSettings& o = doc.m_outline;
  o.brushPath = files::AddTrailingBackslash(programFolder) + "Brushes/" + brush;
  o.method = method;
  o.source = source;
  o.style = style;
  o.simplify = simplify / 10.0;
  o.density = 40 - density / 10.0;
  o.brushSize = brushSize / 100.0;
  o.colour = colour;
  o.strength = strength;
  o.mixMode = mode;
  o.sharpness = sharpness;
  // Positions 127 and 128 both mean the neutral pressure.
  o.pressure = pressure == 128 ? 127 : pressure;
}

}  // namespace wyl
