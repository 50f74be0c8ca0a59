// Settings snapshots "cst%05d.f01": the Painter settings and the
// mouse-assisted painting values, stored with favourites.
#include <algorithm>
#include <cstdio>

#include "document/settings/state_fields.h"
#include "document/wyl_doc.h"
#include "platform/core/archive.h"

namespace wyl {

std::filesystem::path CWYLDoc::WriteSettingsSnapshot(const std::filesystem::path& folder) {
  std::filesystem::path path;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "cst%05d.f01", n);
    path = folder / name;
    if (!FileExists(path)) break;
  }
  Host().StorePainterSettings();
  PainterSettings& a = App();
  Archive ar = Archive::ForStoring();
  for (const StateField& v : PainterStateFields(a)) ar << static_cast<int32_t>(*v);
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
    for (const StateField& v : PainterStateFields(a)) *v = ar->ReadInt32();
    a.m_sImpression = ar->ReadString();
    a.m_bProtectPortrait = ar->ReadInt32();
    for (int i = 0; i < 100; ++i) {
      banned[i] = ar->ReadInt32() != 0 ? 1 : 0;
      probability[i] = ar->ReadByte();
    }
    opacity = ar->ReadInt32();
    brush = ar->ReadInt32();
    ar->ReadInt32();  // reserved
  } catch (const ArchiveError&) {
    return false;
  }
  // Stored values are brought into their ranges; Non-Stop stays as stored.
  ClampPainterStateFields(a);
  if (a.m_sImpression.find_first_of("/\\") != std::string::npos || a.m_sImpression == "..") a.m_sImpression.clear();
  PainterSettings& app = App();
  const auto src = PainterStateFields(a);
  const auto dst = PainterStateFields(app);
  for (size_t i = 0; i < src.size(); ++i) *dst[i] = *src[i];
  app.m_sImpression = a.m_sImpression;
  app.m_bProtectPortrait = a.m_bProtectPortrait;
  m_bBrushBanned = banned;
  m_nBrushProbability = probability;
  m_nPanelOpacity = std::clamp(opacity, 0, 255);
  m_nPanelBrush = std::clamp(brush, -1, 99);
  Host().RefreshPanesFromSettings();
  return true;
}

}  // namespace wyl
