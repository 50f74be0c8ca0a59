// Settings snapshots "cst%05d.f01": the Painter settings and the
// mouse-assisted painting values, stored with favourites.
#include <cstdio>

#include "document/wyl_doc.h"
#include "platform/core/archive.h"

namespace wyl {

namespace {

// Rows 1 to 25 (the same order as the document's state file), as one list.
template <class S>
auto SnapshotInts(S& a) {
  return std::array<int32_t*, 23>{
      &a.m_nMinZoom, &a.m_nMaxZoom, &a.m_nQuality, &a.m_nDynamic, &a.m_nSureal, &a.m_nSharpen,
      &a.m_nDetails, &a.m_nArtsy, &a.m_nWetDry, &a.m_nBorderSize, &a.m_bWatercolorBorders,
      &a.m_nCanvasTexture, &a.m_nColorShift, &a.m_nPaintingTypeOverride, &a.m_bCoverPaint,
      &a.m_nOutline, &a.m_nResolution, &a.m_nPaletteIndex, &a.m_nNumStrokes, &a.m_bNS,
      &a.m_bClearCanvas, &a.m_bRealCanvas, &a.m_bBorder};
}

}  // namespace

std::filesystem::path CWYLDoc::WriteSettingsSnapshot(const std::filesystem::path& folder) {
  std::filesystem::path path;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "cst%05d.f01", n);
    path = folder / name;
    if (!FileExists(path)) break;
  }
  if (m_host.storePainterSettings) m_host.storePainterSettings();
  PainterSettings& a = App();
  Archive ar = Archive::ForStoring();
  for (int32_t* v : SnapshotInts(a)) ar << *v;
  ar << a.m_sImpression << a.m_bProtectPortrait;
  for (int i = 0; i < 100; ++i) ar << int32_t{m_bBrushBanned[i] ? 1 : 0} << m_nBrushProbability[i];
  ar << m_nPanelOpacity << m_nPanelBrush << int32_t{0};
  if (!ar.SaveToFile(path)) return std::filesystem::path();
  return path;
}

bool CWYLDoc::ApplySettingsSnapshot(const std::filesystem::path& path) {
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return false;
  PainterSettings a = App();
  std::array<uint8_t, 100> banned{}, probability{};
  int32_t opacity = 0, brush = 0;
  try {
    for (int32_t* v : SnapshotInts(a)) *v = ar->ReadInt32();
    a.m_sImpression = ar->ReadString();
    a.m_bProtectPortrait = ar->ReadInt32();
    for (int i = 0; i < 100; ++i) {
      banned[i] = ar->ReadInt32() != 0 ? 1 : 0;
      probability[i] = ar->ReadByte();
    }
    opacity = ar->ReadInt32();
    brush = ar->ReadInt32();
  } catch (const ArchiveError&) {
    return false;
  }
  App() = a;
  m_bBrushBanned = banned;
  m_nBrushProbability = probability;
  m_nPanelOpacity = opacity;
  m_nPanelBrush = brush;
  return true;
}

}  // namespace wyl
