// State files ".wyl": the current template and the Painter settings, written
// by "Save State...", the auto-backup, and read back by "Load State...". The
// record has no magic or version; a load reads it whole into a copy, checks
// it and only then takes it over, so a short or damaged file changes nothing.
#include <algorithm>

#include "document/settings/state_fields.h"
#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {

// Index in the stored order of "Paint Non-Stop".
constexpr int kNonStopField = 19;

struct FieldRange {
  int32_t low, high;
};
// Ranges in the stored order; {0, 1} marks a switch.
constexpr FieldRange kFieldRanges[kStateFieldCount] = {
    {1, 10000},     // minimum brush size
    {1, 10000},     // maximum brush size
    {0, 10},        // quality
    {0, 255},       // Faithful .. Impress
    {0, 255},       // Smooth .. Wobbly
    {0, 255},       // sharpen
    {1, 7},         // detail brushes
    {0, 255},       // Expressive .. Realistic
    {0, 255},       // Dry .. Wet
    {0, 2000},      // natural borders size
    {0, 1},         // watercolour-type borders
    {0, 255},       // real canvas choice
    {-255, 255},    // colour shift
    {0, 4},         // painting type override
    {0, 1},         // thick paint covers canvas
    {0, 255},       // outline
    {0, 6},         // canvas output size
    {0, 102},       // palette
    {1, 10000000},  // strokes
    {0, 1},         // paint non-stop
    {0, 1},         // clear canvas
    {0, 1},         // real canvas
    {0, 1},         // natural borders
};

std::string PresetNameOf(const std::string& path) {
  std::string name = path;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos && slash > 0) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

std::array<StateField, kStateFieldCount> PainterStateFields(PainterSettings& a) {
  return {&a.m_nMinZoom, &a.m_nMaxZoom, &a.m_nQuality, &a.m_nDynamic, &a.m_nSureal, &a.m_nSharpen,
          &a.m_nDetails, &a.m_nArtsy, &a.m_nWetDry, &a.m_nBorderSize, &a.m_bWatercolorBorders,
          &a.m_nCanvasTexture, &a.m_nColorShift, &a.m_nPaintingTypeOverride, &a.m_bCoverPaint,
          &a.m_nOutline, &a.m_nResolution, &a.m_nPaletteIndex, &a.m_nNumStrokes, &a.m_bNonStop,
          &a.m_bClearCanvas, &a.m_bRealCanvas, &a.m_bBorder};
}

void ClampPainterStateFields(PainterSettings& a) {
  const auto fields = PainterStateFields(a);
  for (int i = 0; i < kStateFieldCount; ++i) {
    const StateField::Value field = *fields[static_cast<size_t>(i)];
    const int32_t v = field;
    const FieldRange r = kFieldRanges[i];
    field = (r.low == 0 && r.high == 1) ? (v != 0 ? 1 : 0) : std::clamp(v, r.low, r.high);
  }
  a.m_bProtectPortrait = a.m_bProtectPortrait != 0 ? 1 : 0;
}

bool WriteStateRecord(PainterSettings& a, const std::filesystem::path& path, std::string* error) {
  Archive ar = Archive::ForStoring();
  ar.WriteString(a.m_sTemplatePath.string());
  for (const StateField& v : PainterStateFields(a)) ar.WriteInt32(*v);
  ar.WriteString(a.m_sImpression);
  ar.WriteInt32(a.m_bProtectPortrait);
  return ar.SaveToFile(path, error);
}

Profile& CWYLDoc::DocProfile() { return m_pProfile ? *m_pProfile : Profile::App(); }

DocStatus CWYLDoc::LoadSaveState(const std::filesystem::path& path, bool load) {
  std::string error;
  if (!load) {
    // The panes' current control values first (on the UI thread only).
    Host().StorePainterSettings();
    const bool written = WriteStateRecord(App(), path, &error);
    return DocStatus::OkIf(written, std::move(error));
  }
  std::optional<Archive> ar = Archive::OpenForLoading(path, &error);
  if (!ar) return DocStatus::Refused(std::move(error));
  PainterSettings a = App();
  std::string templatePath;
  try {
    templatePath = ar->ReadString();
    for (const StateField& v : PainterStateFields(a)) *v = ar->ReadInt32();
    a.m_sImpression = ar->ReadString();
    a.m_bProtectPortrait = ar->ReadInt32();
  } catch (const ArchiveError&) {
    return DocStatus::Damaged("Error\nThe state file is damaged: " + path.string());
  }
  // The impression names a profile file of the stock folder: a name only.
  if (a.m_sImpression.find_first_of("/\\") != std::string::npos || a.m_sImpression == "..")
    a.m_sImpression.clear();
  *PainterStateFields(a)[kNonStopField] = 1;
  ClampPainterStateFields(a);
  // The preset is selected first, so that the values read override what the
  // preset put into the settings.
  Host().SelectPreset(PresetNameOf(templatePath), std::string());
  a.m_sTemplatePath = templatePath;
  PainterSettings& app = App();
  app.m_sTemplatePath = a.m_sTemplatePath;
  const auto src = PainterStateFields(a);
  const auto dst = PainterStateFields(app);
  for (int i = 0; i < kStateFieldCount; ++i) *dst[static_cast<size_t>(i)] = *src[static_cast<size_t>(i)];
  app.m_sImpression = a.m_sImpression;
  app.m_bProtectPortrait = a.m_bProtectPortrait;
  Host().RefreshPanesFromSettings();
  return DocStatus::Ok();
}

namespace {

// The dialog step shared by the two state commands.
bool AskStateFile(CWYLDoc& doc, bool save, std::filesystem::path& chosen) {
  Profile& p = doc.DocProfile();
  const std::filesystem::path start = p.GetProfileString("Document", "WYLPath", "");
  if (!doc.Host().StateFileDialog(save, start, chosen) || chosen.empty()) return false;
  if (chosen.has_parent_path()) p.WriteProfileString("Document", "WYLPath", chosen.parent_path().string());
  return true;
}

}  // namespace

void CWYLDoc::OnLoadState() {
  std::filesystem::path path;
  if (!AskStateFile(*this, false, path)) return;
  if (const DocStatus loaded = LoadSaveState(path, true); !loaded && loaded.HasMessage())
    Host().MessageBox(loaded.Message());
}

void CWYLDoc::OnSaveState() {
  std::filesystem::path path;
  if (!AskStateFile(*this, true, path)) return;
  if (const DocStatus saved = LoadSaveState(path, false); !saved)
    Host().MessageBox(saved.HasMessage() ? saved.Message() : "Error\nThe state file could not be written: " + path.string());
}

}  // namespace wyl
