// The values of the colour randomizer dialog: the six slider positions of a
// palette's settings and back, the palette files of the "pellix" overlay
// (stock and user folders, the user copy winning), the names shown for
// them and the file name a typed name becomes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "files/user_diff_data.h"

namespace wyl {

class CPellixPalette;

// One slider of the dialog: control id, label, range and the factor that
// turns the setting into a position.
struct PellixSliderInfo {
  int id;
  const char* label;
  int min, max;
  double factor;
};

// In the order of the dialog: "Detail Reduction", "Patch Size", "Edge
// Thickness", "Edge Strength", "Edge Threshold", "Edge Boost".
const std::array<PellixSliderInfo, 6>& PellixSliders();

// The positions of the palette's settings (setting x factor, truncated,
// clamped into the slider's range).
std::array<int, 6> PellixSliderPositions(const CPellixPalette& palette);
// All seven settings from the positions: each setting = position / factor;
// the segmentation sigma goes back to 1.0.
void ApplyPellixSliderPositions(const std::array<int, 6>& pos, CPellixPalette& palette);

// The info texts of the dialog.
std::string PellixHelpText();
std::string PellixLoadedText(int colours);    // "Loaded Source Palette: %d colors"
std::string PellixChosenText(int colours);    // "Source Palette: %d colors"
std::string PellixUnreadableText(const std::string& fileName);

// A typed name made a palette file name: the characters a file name may not
// hold become "_", ".pellix" is added; "" when nothing usable is left.
std::string PellixFileNameFor(const std::string& typed);
// The name shown for a palette file: without extension, first letter upper.
std::string PellixDisplayName(const std::string& fileName);

// The palette files of the overlay.
class PellixPaletteFolder {
 public:
  PellixPaletteFolder();
  // The merged, sorted list of ".pellix" file names.
  std::vector<std::string> List();
  // The user copy when there is one, else the stock copy; "" when none.
  std::string Resolve(const std::string& fileName);
  // Where a palette saved under this file name goes (the folder is made).
  std::string UserPath(const std::string& fileName);
  int Origin(const std::string& fileName) { return m_overlay.GetFileOrigin(fileName); }
  CUserDiffData& Overlay() { return m_overlay; }

 private:
  CUserDiffData m_overlay;
};

}  // namespace wyl
