#include "panes/canvas_preset.h"

#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"
#include "files/path_functions.h"
#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "platform/core/archive_file.h"

namespace wyl {

namespace {

// "<folder>\<file>" or a bare file name; neither part may climb or be empty.
bool IsPlainReference(const std::string& ref) {
  if (ref.empty()) return true;
  const size_t sep = ref.find_first_of("\\/");
  if (sep != std::string::npos && ref.find_first_of("\\/", sep + 1) != std::string::npos) return false;
  const std::string folder = sep == std::string::npos ? std::string() : ref.substr(0, sep);
  const std::string file = sep == std::string::npos ? ref : ref.substr(sep + 1);
  auto plain = [](const std::string& part) { return !part.empty() && part != "." && part != ".."; };
  return plain(file) && (sep == std::string::npos || plain(folder));
}

// One channel byte of an 8, 24 or 32-bit image.
uint8_t FirstByte(const CISImageEx& img, uint32_t x, uint32_t y) {
  return img.GetPixels()[static_cast<size_t>(y) * img.GetRowBytes() + static_cast<size_t>(x) * (img.m_nBits / 8)];
}

}  // namespace

std::array<uint8_t, 256> CanvasPresetRecord::IdentityTable() { return CWYLDoc::IdentityCurve(); }

void CanvasPresetRecord::Write(Archive& ar) const {
  ar << reference << strength << tenuity << static_cast<int32_t>(pointsX.size());
  for (size_t i = 0; i < pointsX.size(); ++i) ar << pointsX[i] << (i < pointsY.size() ? pointsY[i] : 0u);
  ar.WriteBytes(table.data(), table.size());
  ar << int32_t{0};
}

void CanvasPresetRecord::Read(Archive& ar) {
  CanvasPresetRecord r;
  r.reference = ar.ReadString();
  ar >> r.strength >> r.tenuity;
  if (!IsPlainReference(r.reference)) throw ArchiveError("canvas preset: the canvas reference leaves its folder");
  if (r.strength < 0 || r.strength > 200) throw ArchiveError("canvas preset: strength out of range");
  if (r.tenuity < kThinLight || r.tenuity > kCustomProfile) throw ArchiveError("canvas preset: unknown tenuity type");
  const int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("canvas preset: negative point count");
  ar.RequireRemaining(static_cast<uint64_t>(count), 8);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t x = ar.ReadUInt32(), y = ar.ReadUInt32();
    if (x > 10000 || y > 10000) throw ArchiveError("canvas preset: profile point out of range");
    r.pointsX.push_back(x);
    r.pointsY.push_back(y);
  }
  ar.ReadBytes(r.table.data(), r.table.size());
  ar.ReadInt32();
  *this = std::move(r);
}

bool CanvasPresetRecord::Load(const std::string& path, std::string* error) {
  return ReadArchiveFile(path, [&](Archive& ar) { Read(ar); }, error);
}

bool CanvasPresetRecord::Save(const std::string& path, std::string* error) const {
  return WriteArchiveFile(path, [&](Archive& ar) { Write(ar); }, error);
}

std::string CanvasPresetRecord::ReferenceFromPath(const std::string& path) {
  const size_t sep = path.find_last_of('/');
  if (sep == std::string::npos) return path;
  return files::GetFileNameFromPath(path.substr(0, sep)) + "\\" + path.substr(sep + 1);
}

std::string CanvasPresetRecord::CanvasPath(const std::string& programFolder) const {
  if (reference.empty()) return {};
  std::string rel = reference;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  return files::AddTrailingBackslash(programFolder) + rel;
}

std::vector<ProfilePoint> CanvasPresetRecord::ProfilePoints() const {
  std::vector<ProfilePoint> out;
  for (size_t i = 0; i < pointsX.size() && i < pointsY.size(); ++i) out.push_back({pointsX[i] / 10000.0, pointsY[i] / 10000.0});
  return out;
}

void CanvasPresetRecord::SetProfilePoints(const std::vector<ProfilePoint>& points) {
  pointsX.clear();
  pointsY.clear();
  for (const ProfilePoint& p : points) {
    pointsX.push_back(static_cast<uint32_t>(std::clamp(p.x, 0.0, 1.0) * 10000));
    pointsY.push_back(static_cast<uint32_t>(std::clamp(p.y, 0.0, 1.0) * 10000));
  }
}

void CanvasPresetRecord::ApplyToDocument(CWYLDoc& doc, const std::string& programFolder) const {
  doc.Composer().SetCanvasStrengthLive(strength);
  doc.Composer().SetCanvasModeLive(tenuity);
  doc.Composer().SetCanvasCurveLive(table);
  doc.Composer().SetCanvasTextureLive(CanvasPath(programFolder));
  doc.FreePaneBitmaps();
}

CanvasPresetRecord CanvasPresetRecord::FromDocument(const CWYLDoc& doc, const std::vector<ProfilePoint>& profile) {
  CanvasPresetRecord r;
  r.reference = ReferenceFromPath(doc.Composer().CanvasTextureLive().string());
  r.strength = doc.Composer().CanvasStrengthLive();
  r.tenuity = doc.Composer().CanvasModeLive();
  r.SetProfilePoints(profile);
  r.table = doc.Composer().CanvasCurveLive();
  return r;
}

int CanvasTextureLevel(const CISImageEx& texture) {
  uint64_t hist[256] = {};
  if (texture.HasImage())
    for (uint32_t y = 0; y < texture.m_nHeight; ++y)
      for (uint32_t x = 0; x < texture.m_nWidth; ++x) ++hist[FirstByte(texture, x, y)];
  int best = 0;
  for (int v = 1; v < 256; ++v)
    if (hist[v] > hist[best]) best = v;
  return best;
}

void RenderCanvasPresetThumbnail(CISImageEx& sample, const CISImageEx& mask, const CISImageEx& texture, int level,
                                 const CanvasPresetRecord& preset, const CISImageEx* profilePicture) {
  const uint32_t w = sample.m_nWidth, h = sample.m_nHeight;
  const bool textured = texture.HasImage() && texture.m_nWidth > 0 && texture.m_nHeight > 0;
  const bool masked = mask.HasImage() && mask.m_nWidth == w && mask.m_nHeight == h;
  for (uint32_t y = 0; y < h && textured; ++y) {
    uint8_t* row = sample.GetPixels() + static_cast<size_t>(y) * sample.GetRowBytes();
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = row + static_cast<size_t>(x) * 3;
      const int r = p[0], g = p[1], b = p[2];
      const int tex = FirstByte(texture, x % texture.m_nWidth, y % texture.m_nHeight);
      int amount = static_cast<int>(2.0 * (level - tex) * preset.strength / 100.0);
      amount = CWYLDoc::WeighByTenuity(preset.tenuity, amount, r, g, b, preset.table.data());
      const int m = masked ? FirstByte(mask, x, y) : 0;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((std::clamp(p[c] - amount, 0, 255) * m + p[c] * (255 - m)) >> 8);
    }
  }
  if (preset.tenuity != kCustomProfile || !profilePicture || !profilePicture->HasImage()) return;
  CISImageEx mark;
  if (mark.Copy(*profilePicture) != 0 || mark.ConvertToRGB() != 0 ||
      mark.ResizeBilinear(static_cast<int32_t>(w), static_cast<int32_t>(h)) != 0)
    return;
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* p = sample.GetPixels() + static_cast<size_t>(y) * sample.GetRowBytes();
    const uint8_t* q = mark.GetPixels() + static_cast<size_t>(y) * mark.GetRowBytes();
    for (uint32_t x = 0; x < w; ++x, p += 3, q += 3) {
      const int wt = q[0] >= 131 ? 190 : 130;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * (255 - wt) + q[c] * wt) >> 8);
    }
  }
}

}  // namespace wyl
