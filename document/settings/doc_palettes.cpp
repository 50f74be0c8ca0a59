// The template's palette list (.pal), its ZE2 palette record (.ze2) with the
// extraction of an embedded colour map, and the outline record (.oln).
#include <cmath>

#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "platform/core/archive_file.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"

namespace wyl {

namespace {

// A palette entry names a file in the template's own folder: a bare name.
bool IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find(':') == std::string::npos;
}

}  // namespace

std::string CWYLDoc::ReadPaletteFile(const std::filesystem::path& path, int index) {
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return std::string();
  try {
    ar->ReadString();  // header "Wylvora ZEK", not compared
    int32_t n = ar->ReadInt32();
    for (int32_t i = 0; i < n; ++i) {
      std::string entry = ar->ReadString();
      if (i == index) {
        // Entries are joined to the template's folder by the caller: refuse
        // anything that is not a bare file name.
        return IsBareFileName(entry) ? entry : std::string();
      }
    }
  } catch (const ArchiveError&) {
    // A list that breaks off before the entry has no such entry.
  }
  return std::string();
}

std::filesystem::path CWYLDoc::ExtractTemplateData(const std::filesystem::path& path, int index) {
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return std::filesystem::path();
  try {
    return ReadTemplateDataBlock(*ar, index);
  } catch (const ArchiveError&) {
    return std::filesystem::path();
  }
}

std::filesystem::path CWYLDoc::ReadTemplateDataBlock(Archive& ar, int index) {
  if (!ar.IsLoading()) return std::filesystem::path();
  const std::filesystem::path folder =
      HostTempFolder(std::filesystem::temp_directory_path());
  ar.ReadString();  // header "Wylvora ZE2", not compared
  int32_t count = ar.ReadInt32();
  for (int32_t i = 0; i < count; ++i) {
    ar.ReadString();  // palette name
    if (ar.ReadInt32() == 1) {
      int64_t w = ar.ReadInt32(), h = ar.ReadInt32();
      // 64-bit, and only a size that is really there is skipped.
      if (w > 0 && h > 0) ar.Skip(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 3u);
    }
    ar.ReadInt32();  // reserved
    int32_t length = ar.ReadInt32();
    if (length > 0) {
      ar.RequireRemaining(static_cast<uint64_t>(length));
      if (i == index) {
        std::vector<uint8_t> data = ar.ReadBytes(static_cast<size_t>(length));
        std::filesystem::path out = folder / ("zeftmpp" + std::to_string(i) + ".tmp");
        // Either the complete file or nothing.
        if (!AtomicSave(out, data)) return std::filesystem::path();
        return out;
      }
      ar.Skip(static_cast<uint64_t>(length));
    }
    if (ar.ReadInt32() != 255) {
      if (ar.ReadInt32() != 0) ar.ReadString();
      ar.ReadInt32();
    }
  }
  return std::filesystem::path();
}

void CWYLDoc::WriteOutlineSettings(Archive& ar) const {
  if (ar.IsLoading()) return;
  const OutlineSettings& o = m_outline;
  int32_t simplify = static_cast<int32_t>(std::trunc(o.simplify * 10.0));
  int32_t density = static_cast<int32_t>(std::trunc(400.0 - 10.0 * o.density));
  int32_t size = static_cast<int32_t>(std::trunc(o.brushSize * 100.0));
  int32_t colour = o.style == 0 ? static_cast<int32_t>(o.colour) : 0;
  // The brush's file name: the text after the last separator (slash or
  // backslash), unless the path has none or only a leading one.
  std::string brush = o.brushPath;
  size_t bs = brush.find_last_of("\\/");
  if (bs != std::string::npos && bs != 0) brush = brush.substr(bs + 1);
  ar << o.method << o.source << simplify << density << o.style << size << colour << o.pressure;
  ar << brush;
  ar << o.mixMode << o.strength << o.sharpness << int32_t{0};
}

DocStatus CWYLDoc::LoadOutlinePart(const std::filesystem::path& path) {
  if (path.empty() || !FileExists(path))
    return DocStatus::Refused("Error\nThe outline settings file is missing: " + path.string());
  std::string error;
  OutlineSettings o = m_outline;
  const std::filesystem::path program =
      App().m_sProgramFolder.empty() ? GetStockContentFolder() : App().m_sProgramFolder;
  const bool read = ReadArchiveFile(
      path,
      [&](Archive& ar) {
        int32_t method, source, simplify, density, style, size, pressure, mode, strength, sharpness;
        uint32_t colour;
        ar >> method >> source >> simplify >> density >> style >> size >> colour >> pressure;
        std::string brush = ar.ReadString();
        ar >> mode >> strength >> sharpness;
        ar.ReadInt32();
        if (method < 0 || method > 4 || source < 0 || source > 1 || style < 0 || style > 3 || mode < 0 || mode > 6)
          throw ArchiveError("outline settings: a choice out of its range");
        // The brush is a file of the program's brush folder, never a path.
        if (brush.find_first_of("/\\") != std::string::npos || brush == "." || brush == "..")
          throw ArchiveError("outline settings: the brush name holds a folder");
        o.method = method;
        o.source = source;
        o.simplify = simplify / 10.0;
        o.density = 40 - density / 10.0;
        o.style = style;
        o.brushSize = size / 100.0;
        o.colour = colour;
        o.pressure = pressure == 128 ? 127 : pressure;
        o.brushPath = brush.empty() ? std::string() : (program / "Brushes" / brush).string();
        o.mixMode = mode;
        o.strength = std::clamp(strength, 0, 255);
        o.sharpness = sharpness;
      },
      &error);
  if (!read) {
    if (error.rfind("Error", 0) != 0)
      error = "Error\nThe outline settings file is damaged and was not used:\n" + path.string() + "\n" + error;
    return DocStatus::Damaged(std::move(error));
  }
  m_outline = o;
  return DocStatus::Ok();
}

}  // namespace wyl
