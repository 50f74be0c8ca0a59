// Palette record and list, brush graph, objects preview, description file and
// the small variation-name helpers.
#include "templates/template_files.h"

#include <algorithm>
#include <cstring>

#include "imaging/is_image_ex.h"
#include "imglib/io.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/make_zef_model.h"
#include "templates/style_settings_record.h"

namespace wyl {

// --- palette record -------------------------------------------------------------

void StorePaletteRecord(Archive& ar, const std::vector<TemplatePalette>& palettes) {
  ar << kPaletteRecordHeader << static_cast<int32_t>(palettes.size());
  for (const TemplatePalette& p : palettes) {
    ar << p.name;
    const PaletteSwatch& s = p.swatch;
    ar << int32_t{s.present ? 1 : 0};
    if (s.present) {
      ar << s.width << s.height;
      const uint64_t n = (s.width > 0 && s.height > 0) ? uint64_t(s.width) * uint64_t(s.height) * 3 : 0;
      std::vector<uint8_t> px(s.rgb);
      px.resize(n, 0);
      ar.WriteBytes(px);
    }
    ar << int32_t{255};
    if (p.IsReference() || p.colourMap.empty()) {
      ar << int32_t{0};
    } else {
      ar << static_cast<int32_t>(p.colourMap.size());
      ar.WriteBytes(p.colourMap);
    }
    ar << int32_t{0} << int32_t{p.IsReference() ? 1 : 0};
    if (p.IsReference()) ar << p.containerName;
    ar << int32_t{255};
  }
}

std::vector<TemplatePalette> LoadPaletteRecord(Archive& ar) {
  ar.ReadString();  // header, not compared
  const int32_t count = ar.ReadInt32();
  // Each entry holds at least a name prefix and four ints.
  if (count < 0) throw ArchiveError("negative palette count");
  ar.RequireRemaining(uint64_t(count), 17);
  std::vector<TemplatePalette> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TemplatePalette p;
    p.name = ar.ReadString();
    if (ar.ReadInt32() == 1) {
      p.swatch.present = true;
      p.swatch.width = ar.ReadInt32();
      p.swatch.height = ar.ReadInt32();
      if (p.swatch.width > 0 && p.swatch.height > 0) {
        if (p.swatch.width > kMaxSwatchSide || p.swatch.height > kMaxSwatchSide)
          throw ArchiveError("palette swatch too large");
        const uint64_t n = uint64_t(p.swatch.width) * uint64_t(p.swatch.height) * 3;
        ar.RequireRemaining(n);
        p.swatch.rgb = ar.ReadBytes(static_cast<size_t>(n));
      }
    }
    ar.ReadInt32();  // 255
    const int32_t length = ar.ReadInt32();
    if (length > 0) {
      ar.RequireRemaining(uint64_t(length));
      p.colourMap = ar.ReadBytes(static_cast<size_t>(length));
    }
    if (ar.ReadInt32() != 255) {
      if (ar.ReadInt32() != 0) p.containerName = ar.ReadString();
      ar.ReadInt32();  // 255
    }
    out.push_back(std::move(p));
  }
  return out;
}

void StorePaletteList(Archive& ar, const std::vector<TemplatePalette>& palettes) {
  ar << kPaletteListHeader << static_cast<int32_t>(palettes.size());
  for (size_t i = 0; i < palettes.size(); ++i)
    ar << (i > 0 && palettes[i].IsReference() ? palettes[i].containerName : std::string());
}

std::vector<std::string> LoadPaletteList(Archive& ar) {
  ar.ReadString();
  const int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("negative palette count");
  ar.RequireRemaining(uint64_t(count), 1);
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i) out.push_back(ar.ReadString());
  return out;
}

// --- brush graph ----------------------------------------------------------------------

void StoreBrushGraph(Archive& ar, const BrushGraph& g) {
  ar << kBrushGraphHeader << g.enabled << static_cast<int32_t>(g.points.size());
  for (const auto& [t, s] : g.points) ar << t << s;
  ar << int32_t{255};
  ar.WriteBytes(g.curve.data(), g.curve.size());
  ar << int32_t{0} << g.mode << int32_t{0} << g.smartSize << int32_t{255};
}

void LoadBrushGraph(Archive& ar, BrushGraph& out) {
  BrushGraph g;
  g.smartSize = out.smartSize;
  ar.ReadString();
  g.enabled = ar.ReadInt32();
  const int32_t n = ar.ReadInt32();
  if (n < 0) throw ArchiveError("negative point count");
  ar.RequireRemaining(uint64_t(n), 8);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t t = ar.ReadInt32();
    g.points.emplace_back(t, ar.ReadInt32());
  }
  ar.ReadInt32();
  ar.ReadBytes(g.curve.data(), g.curve.size());
  if (ar.GetRemaining() >= 4 && ar.ReadInt32() == 0) {
    g.mode = ar.ReadInt32();
    if (ar.GetRemaining() >= 4 && ar.ReadInt32() == 0) {
      g.smartSize = ar.ReadInt32();
      if (ar.GetRemaining() >= 4) ar.ReadInt32();
    }
  }
  out = std::move(g);
}

// --- objects preview -------------------------------------------------------------------

void StoreObjectsPreview(Archive& ar, int32_t objectCount, CISImageEx& colour, CISImageEx& alpha) {
  ar << objectCount;
  colour.SerializeAsJPG(ar);
  alpha.SerializeAsJPG(ar);
  ar << int32_t{0};
}

namespace {

// A preview picture is small (500 x 500 when written); a record claiming a
// huge one is refused before its pixels are allocated.
constexpr uint32_t kMaxPreviewSide = 4096;

void CheckPreviewRecord(const Archive& ar) {
  const std::span<const uint8_t> all = ar.GetBytes();
  const uint64_t at = ar.GetPosition();
  if (all.size() < at + 12) return;  // the record's own reader reports the cut
  auto get = [&](uint64_t o) {
    const uint8_t* p = all.data() + at + o;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  };
  if (get(0) == 1 && (get(4) > kMaxPreviewSide || get(8) > kMaxPreviewSide))
    throw ArchiveError("objects preview picture too large");
}

}  // namespace

void LoadObjectsPreview(Archive& ar, int32_t& objectCount, CISImageEx& colour, CISImageEx& alpha) {
  objectCount = ar.ReadInt32();
  CheckPreviewRecord(ar);
  colour.SerializeAsJPG(ar);
  CheckPreviewRecord(ar);
  alpha.SerializeAsJPG(ar);
  ar.ReadInt32();
}

namespace {

bool DecodePreviewMap(std::span<const uint8_t> jpeg, CISImageEx& out) {
  out.SetLoadSizeHint(kObjectsPreviewSide, kObjectsPreviewSide);
  if (jpeg.empty() || out.LoadFromMemory(jpeg.data(), jpeg.size(), 0) != kISOk || !out.HasImage())
    return false;
  if (out.m_nBits != 24 && out.ConvertToRGB() != kISOk) return false;
  if (int32_t(out.m_nWidth) != kObjectsPreviewSide || int32_t(out.m_nHeight) != kObjectsPreviewSide)
    if (out.Resize(kObjectsPreviewSide, kObjectsPreviewSide, 1) != kISOk) return false;
  return out.HasImage();
}

}  // namespace

bool MakeObjectsPreview(std::span<const uint8_t> colourJpeg, std::span<const uint8_t> alphaJpeg,
                        int32_t objectCount, std::vector<uint8_t>* record) {
  CISImageEx colour, alpha;
  if (!DecodePreviewMap(colourJpeg, colour) || !DecodePreviewMap(alphaJpeg, alpha)) return false;
  Archive ar = Archive::ForStoring();
  StoreObjectsPreview(ar, objectCount, colour, alpha);
  *record = ar.TakeBuffer();
  return true;
}

bool ReadObjectsPreview(uint8_t* dest, int32_t width, int32_t height, int32_t* objectCount,
                        const std::filesystem::path& path) {
  if (!dest || width <= 0 || height <= 0) return false;
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return false;
  CISImageEx colour, alpha;
  int32_t count = 0;
  try {
    LoadObjectsPreview(*ar, count, colour, alpha);
  } catch (const ArchiveError&) {
    return false;
  }
  for (CISImageEx* im : {&colour, &alpha}) {
    if (!im->HasImage()) return false;
    if (im->m_nBits != 24 && im->ConvertToRGB() != kISOk) return false;
    if (int32_t(im->m_nWidth) != width || int32_t(im->m_nHeight) != height)
      if (im->Resize(width, height, 1) != kISOk) return false;
  }
  const uint8_t* c = colour.GetPixels();
  const uint8_t* a = alpha.GetPixels();
  const uint32_t cr = colour.GetRowBytes(), ar2 = alpha.GetRowBytes();
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* d = dest + (size_t(y) * size_t(width) + size_t(x)) * 4;
      const uint8_t* s = c + size_t(y) * cr + size_t(x) * 3;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = a[size_t(y) * ar2 + size_t(x) * 3];
    }
  if (objectCount) *objectCount = count;
  return true;
}

// --- description file -------------------------------------------------------------------

int32_t ComputeFeatureFlags(const StyleSettingsFields& f) {
  int32_t flags = 0;
  if (f.m_brushEngine.m_bTensorUse) flags = 1;
  if (f.m_brushEngine.m_bSweepEnable) flags = 3;
  if (!f.m_sPellixRandomizer.empty()) flags |= 4;
  const CAdvancedSwitches& s = f.m_advSwitches;
  if ((s.m_bEdgeOn && s.m_nEdgeStrength > 0) || (s.m_bLineOn && s.m_nLineStrength > 0) ||
      (s.m_bSky && s.m_nSkyStrength > 0))
    flags |= 8;
  return flags;
}

void StoreMetaFile(Archive& ar, const MetaFile& m) {
  ar << m.description << m.hd << uint8_t{0} << kMetaMagic << uint8_t{1} << m.flags;
}

MetaFile LoadMetaFile(Archive& ar) {
  MetaFile m;
  m.description = ar.ReadString();
  if (ar.GetRemaining() < 4) return m;
  m.hd = ar.ReadInt32();
  if (ar.GetRemaining() < 1 + 4 + 1 + 4) return m;
  ar.ReadByte();
  if (ar.ReadUInt32() != kMetaMagic) return m;
  ar.ReadByte();  // version
  m.flags = ar.ReadInt32();
  m.hasFlags = true;
  return m;
}

std::filesystem::path MetaFilePath(const std::filesystem::path& templatePath) {
  std::string s = templatePath.string();
  const size_t dot = s.rfind('.');
  const size_t sep = s.rfind('/');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return s + ".meta";
  return s.substr(0, dot) + ".meta";
}

// --- variations -------------------------------------------------------------------------

std::string ReadVariationDescription(const std::filesystem::path& path) {
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return std::string();
  try {
    if (ar->ReadInt32() != kVariationMagic) return std::string();
    return ar->ReadString();
  } catch (const ArchiveError&) {
    return std::string();
  }
}

int GetVariationNumber(const std::string& path) {
  const size_t dot = path.rfind('.');
  std::string ext;
  if (dot == std::string::npos || dot == 0)
    ext = path.size() >= 3 ? path.substr(path.size() - 3) : path;
  else
    ext = path.substr(dot + 1);
  if (ext.size() != 3 || ext[0] < '0' || ext[0] > '9') return -1;
  int v = 0;
  for (char c : ext) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::filesystem::path VariationPath(const std::filesystem::path& templatePath, int number) {
  char ext[8];
  std::snprintf(ext, sizeof ext, ".%03d", std::clamp(number, 0, 999));
  std::filesystem::path p = templatePath;
  p.replace_extension();
  return p.string() + ext;
}

std::filesystem::path VariationLayerPart(const std::filesystem::path& base, const std::string& ext) {
  return base.string() + "." + ext + ".lyr";
}

std::filesystem::path VariationOutlinePart(const std::filesystem::path& base, const std::string& ext) {
  return base.string() + "." + ext + ".oln";
}

// --- parsers over bytes ---------------------------------------------------------------------

bool ParsePaletteRecord(std::span<const uint8_t> bytes, std::vector<TemplatePalette>* out) {
  Archive ar = Archive::BorrowForLoading(bytes.data(), bytes.size());
  try {
    *out = LoadPaletteRecord(ar);
  } catch (const ArchiveError&) {
    return false;
  }
  return true;
}

bool ParseBrushGraph(std::span<const uint8_t> bytes, BrushGraph* out) {
  Archive ar = Archive::BorrowForLoading(bytes.data(), bytes.size());
  try {
    LoadBrushGraph(ar, *out);
  } catch (const ArchiveError&) {
    return false;
  }
  return true;
}

bool ParseMetaFile(std::span<const uint8_t> bytes, MetaFile* out) {
  Archive ar = Archive::BorrowForLoading(bytes.data(), bytes.size());
  try {
    *out = LoadMetaFile(ar);
  } catch (const ArchiveError&) {
    return false;
  }
  return true;
}

}  // namespace wyl
