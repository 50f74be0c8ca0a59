#include "painting/pellix_dialog_values.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "painting/pellix_palette.h"

namespace wyl {

const std::array<PellixSliderInfo, 6>& PellixSliders() {
  static const std::array<PellixSliderInfo, 6> s = {{
      {1373, "Detail Reduction", 0, 200, 20.0},
      {1374, "Patch Size", 0, 150, 2.0},
      {1376, "Edge Thickness", 0, 400, 100.0},
      {1377, "Edge Strength", 0, 200, 200.0},
      {1378, "Edge Threshold", 0, 250, 1.0},
      {1379, "Edge Boost", 100, 600, 100.0},
  }};
  return s;
}

std::array<int, 6> PellixSliderPositions(const CPellixPalette& p) {
  const double v[6] = {p.m_dMinRegion, p.m_dSegThreshold, p.m_dEdgeBlurSigma,
                       p.m_dEdgeStrength, double(p.m_nEdgeThreshold), p.m_dEdgeBoost};
  std::array<int, 6> pos{};
  for (size_t i = 0; i < 6; ++i) {
    const PellixSliderInfo& s = PellixSliders()[i];
    // A setting far outside the range (a hand-made file) must not overflow.
    const double scaled = std::clamp(v[i] * s.factor, -1e9, 1e9);
    pos[i] = std::clamp(int(scaled), s.min, s.max);
  }
  return pos;
}

void ApplyPellixSliderPositions(const std::array<int, 6>& pos, CPellixPalette& p) {
  p.m_dMinRegion = pos[0] / 20.0;
  p.m_dSegThreshold = pos[1] * 0.5;
  p.m_dSegSigma = 1.0;
  p.m_dEdgeBlurSigma = pos[2] / 100.0;
  p.m_dEdgeStrength = pos[3] / 200.0;
  p.m_nEdgeThreshold = pos[4];
  p.m_dEdgeBoost = pos[5] / 100.0;
}

std::string PellixHelpText() {
  return "Generates random colors in the spirit of an Impressionist master's works, where every patch of "
         "the picture takes its own shade.\r\nThe colors are matched from predefined palette (another "
         "image)\r\n\r\nSelect Palette";
}

namespace {
std::string WithCount(const char* format, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}
}  // namespace

std::string PellixLoadedText(int colours) { return WithCount("Loaded Source Palette: %d colors", colours); }
std::string PellixChosenText(int colours) { return WithCount("Source Palette: %d colors", colours); }
std::string PellixUnreadableText(const std::string& fileName) {
  return "Palette not loaded:\r\n'" + fileName +
         "' is not a readable palette file (damaged or not a palette). The current palette is kept.";
}

std::string PellixFileNameFor(const std::string& typed) {
  std::string name = typed;
  for (char& c : name)
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32)
      c = '_';
  // Surrounding blanks are not part of a name; a name of dots alone would
  // make a hidden file nobody finds again.
  const size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
  name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
  if (name.find_first_not_of('.') == std::string::npos) return {};
  return name + ".pellix";
}

std::string PellixDisplayName(const std::string& fileName) {
  return files::CapitalizeFirstLetter(files::RemoveFileExtension(files::GetFileNameFromPath(fileName)));
}

PellixPaletteFolder::PellixPaletteFolder() : m_overlay(kUserDiffProduct, "pellix") {}

std::vector<std::string> PellixPaletteFolder::List() {
  std::vector<std::string> out;
  m_overlay.ListFiles("pellix", out);
  return out;
}

std::string PellixPaletteFolder::Resolve(const std::string& fileName) { return m_overlay.ResolvePath(fileName); }

std::string PellixPaletteFolder::UserPath(const std::string& fileName) {
  std::error_code ec;
  std::filesystem::create_directories(m_overlay.GetUserDir(), ec);  // a failure shows when the file is written
  return m_overlay.GetUserFilePath(fileName);
}

}  // namespace wyl
