#include "panes/painter_pane_values.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/profile.h"

namespace wyl {

const std::array<const char*, 6>& OutputSizeNames() {
  static const std::array<const char*, 6> names = {
      "1600px Small and Quick", "2400px Web, Social Media", "3200px Print",
      "4000px Large Print",     "4800px Poster Print",      "5600px Special Extra Large"};
  return names;
}

int SizeLevelFromMax(int maxSize) { return std::clamp(int(255.0 - maxSize / 1000.0 * 255.0), 0, 255); }

int MaxFromSizeLevel(int level) { return std::clamp(int((255 - level) / 255.0 * 1000.0), 50, 1000); }

int PaletteCodeFromIndex(int index, int entries) {
  if (entries >= 3) {
    if (index == entries - 3) return 102;
    if (index == entries - 2) return 100;
    if (index == entries - 1) return 101;
  }
  return std::max(0, index);
}

int PaletteIndexFromCode(int code, int entries) {
  if (code == 102) return std::max(0, entries - 3);
  if (code == 100) return std::max(0, entries - 2);
  if (code == 101) return std::max(0, entries - 1);
  return code;
}

std::vector<std::string> ListCanvasTitles(const std::filesystem::path& folder) {
  std::vector<std::string> titles;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() <= 4 || name[0] == '.') continue;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".jpg") continue;
    titles.push_back(name.substr(0, name.size() - 4));
  }
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::stable_sort(titles.begin(), titles.end(),
                   [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  return titles;
}

int ParseLeadingInt(std::string_view text, bool* ok) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  long v = 0;
  size_t digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 9; ++i, ++digits)
    v = v * 10 + (text[i] - '0');
  if (ok) *ok = digits > 0;
  return int(neg ? -v : v);
}

void PainterPaneValues::ReadFrom(const PainterSettings& s, bool reload) {
  minSize = s.m_nMinZoom, maxSize = s.m_nMaxZoom;
  quality = s.m_nQuality, details = s.m_nDetails, dynamic = s.m_nDynamic, sureal = s.m_nSureal;
  outline = s.m_nOutline, canvasKind = s.m_nCanvasTexture, artsy = s.m_nArtsy, wetDry = s.m_nWetDry;
  strokes = s.m_nNumStrokes, nonStop = s.m_bNonStop.load(), clearCanvas = s.m_bClearCanvas;
  realCanvas = s.m_bRealCanvas, borders = s.m_bBorder;
  outputSize = s.m_nResolution < 0 ? 1 : s.m_nResolution;
  scaleBrushes = s.m_bScaleBr;
  const int code = s.m_nPaletteIndex;
  if (reload)
    paletteIndex = PaletteIndexFromCode(code, paletteEntries);
  else
    paletteIndex = code >= 100 && code <= 102 ? 0 : code;
  if (paletteIndex < 0 || paletteIndex >= paletteEntries) paletteIndex = 0;
}

void PainterPaneValues::SlidersTo(PainterSettings& s) const {
  s.m_nQuality = quality, s.m_nDetails = details, s.m_nDynamic = dynamic, s.m_nSureal = sureal;
  s.m_nOutline = outline, s.m_nCanvasTexture = canvasKind, s.m_nArtsy = artsy, s.m_nWetDry = wetDry;
}

bool PainterPaneValues::CommitTo(PainterSettings& s) {
  const bool swapped = maxSize < minSize;
  if (swapped) std::swap(minSize, maxSize);
  s.m_nMinZoom = minSize, s.m_nMaxZoom = maxSize;
  SlidersTo(s);
  s.m_bClearCanvas = clearCanvas, s.m_nNumStrokes = strokes, s.m_bNonStop = nonStop;
  s.m_bRealCanvas = realCanvas, s.m_bBorder = borders;
  if (outputSize < 0) outputSize = 1;
  s.m_nResolution = outputSize;
  s.m_bScaleBr = scaleBrushes;
  s.m_nPaletteIndex = PaletteCodeFromIndex(paletteIndex, paletteEntries);
  return swapped;
}

void PainterPaneValues::ChangeOutputSize(int newIndex, PainterSettings& s) {
  const int base = strokes / (std::max(0, outputSize) + 1);
  outputSize = newIndex < 0 ? 1 : newIndex;
  s.m_nResolution = outputSize;
  strokes = (outputSize + 1) * base;
  s.m_nNumStrokes = strokes;
}

bool PainterPaneValues::ChangeMaxSizeText(std::string_view text, std::string_view minText, PainterSettings& s,
                                          bool* minChanged) {
  if (minChanged) *minChanged = false;
  bool ok = false;
  const int v = ParseLeadingInt(text, &ok);
  if (!ok || v <= 40 || v == maxSize) return false;
  const int old = maxSize;
  s.m_nMaxZoom = v;
  maxSize = v;
  if (sizeLink && old != 0) {
    const double x = double(v) / double(old);
    if (x != 0.0) {
      const int typed = ParseLeadingInt(minText);
      const int m = std::clamp(int(typed * x), 50, std::max(50, v));
      minSize = m;
      s.m_nMinZoom = m;
      if (minChanged) *minChanged = true;
    }
  }
  return true;
}

bool PainterPaneValues::ChangeStrokesText(std::string_view text, PainterSettings& s) {
  bool ok = false;
  const int v = ParseLeadingInt(text, &ok);
  if (!ok || v < 500 || v > 10000) return false;
  strokes = v;
  s.m_nNumStrokes = v;
  return true;
}

void PainterPaneValues::ToggleSpeedOfLight(PainterSettings& s) {
  quality = s.m_nQuality == 1 ? 4 : 1;
  s.m_nQuality = quality;
}

TemplateBlockLooks LooksFromSettingsBlock(const std::vector<uint8_t>& block) {
  TemplateBlockLooks l;
  if (block.size() > 3) l.sizeLink = block[3] != 0 ? 1 : 0;
  l.detailTick = l.sizeLink ? 4 : 2;
  if (block.size() > 7) l.wetDryTick = std::clamp(int(block[7]), 0, 8);
  return l;
}

void WritePainterCommitSettings(Profile& profile, const PainterSettings& s, int flashback) {
  profile.WriteProfileInt("Settings", "Sharpen", s.m_nSharpen);
  profile.WriteProfileInt("Settings", "Border", s.m_nBorderSize);
  profile.WriteProfileInt("Flashback", "Enable", flashback);
  profile.WriteProfileInt("Settings", "Resolution", s.m_nResolution);
  profile.WriteProfileInt("Settings", "Artsy", s.m_nArtsy);
}

std::vector<PaneControlRule> RunningRules(bool running, bool sizeLink, bool nonStop, bool realCanvas) {
  using namespace painter_id;
  const bool idle = !running;
  return {
      {kOutputSize, false, idle},       {kPalette, false, idle},          {kMinSize, true, idle && !sizeLink},
      {kSizeLink, false, idle},         {kMaxSize, true, idle},           {kClearCanvas, false, idle},
      {kRealCanvas, false, idle},       {kBorders, false, idle},          {kScaleBrushes, false, idle},
      {kStrokes, true, idle && !nonStop}, {kFaithful, false, idle},       {kWobbly, false, idle},
      {kOutline, false, idle},          {kCanvasKind, false, idle && realCanvas},
      {kStrokesSlider, false, idle},    {kMinSlider, false, idle && !sizeLink},
  };
}

std::vector<PaneControlRule> PauseRules(bool paused, bool realCanvas) {
  using namespace painter_id;
  return {{kPalette, false, paused},
          {kFaithful, false, paused},
          {kWobbly, false, paused},
          {kRealCanvas, false, paused},
          {kCanvasKind, false, paused && realCanvas}};
}

}  // namespace wyl
