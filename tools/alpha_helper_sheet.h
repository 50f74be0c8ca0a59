// The alpha helper's brush sheet: a square colour map of 10 x 10 brush cells
// (3000 or 6000 pixels a side), an optional second colour map, and the 8-bit
// alpha map whose cells the brush effects fill one brush at a time. Holds
// the cell copies, the composite preview, the commit and lock rule, the fill
// overview, the brush effect run, the effect list names, the check that an
// effect copy made for the sibling editor came back untouched, and the two
// exports (a layered PSD and the alpha map as JPEG).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"

namespace wyl {

class CVFBoxProcess;

class AlphaHelperSheet {
 public:
  static constexpr int kBrushes = 100;
  enum Background { kChecker = 0, kBlack = 1, kWhite = 2 };
  enum Fill { kColourMap = 0, kOptionalMap = 1, kSolidColour = 2 };

  // Loads the colour map and brings it to a template size, giving the
  // label's text; then fits the alpha map and the optional map to it. False,
  // the colour map without pixels, for a file that cannot be read.
  bool LoadColourMap(const std::filesystem::path& path);
  bool LoadOptionalMap(const std::filesystem::path& path);
  // Creates the alpha map (zeros) or resamples it, and resamples the optional
  // map, to the colour map's size. Locks and cells stay.
  void FitMapsToColour();

  static void CellOf(int brush, int& column, int& row) {
    column = brush % 10;
    row = brush / 10;
  }
  // The current brush's colour cells (black without a colour map).
  void ExtractColorCells();
  // Copies a map cell into a cell-size bitmap, top row at the top.
  static void CopyColorCellToBitmap(const CISImageEx& map, CQuickBitmap& cell, int size, int column, int row);
  // The alpha map's cell as a tinted bitmap (blue = green = v, red = v + 64).
  void CopySheetCellToBitmap(CQuickBitmap& cell, int brush) const;
  // Commits the last output into the current brush's alpha cell and locks it;
  // false when nothing was committed (locked, no alpha map, no output, no
  // colour map).
  bool CommitBrush();
  // The composite of a colour cell and its coverage over the background.
  bool ComposePreview(const CQuickBitmap& colour, const CQuickBitmap& alpha, CQuickBitmap& out) const;
  // The overview of all brushes into a top-down RGB square of side S.
  void DrawFillOverview(uint8_t* rgb, int side) const;
  bool AllLocked() const;
  // Runs the loaded effect on the colour cell and takes its output (32-bit,
  // cell size); false when nothing ran (no cell, no effect, brush locked).
  bool RunBrushEffect(CVFBoxProcess& engine);
  // The cell to compose with: the optional cell in fill mode 1 when present.
  const CQuickBitmap& CompositeColourCell() const;

  // Exports. Both write atomically and say why in *error when they fail.
  bool SavePsd(const std::filesystem::path& path, std::string* error = nullptr) const;
  bool SaveAlphaJpg(const std::filesystem::path& path, std::string* error = nullptr) const;
  // The export's guide checkerboard, 24-bit top-down.
  bool MakeGuide(CISImageEx& guide) const;
  // The alpha map as a 24-bit grey image.
  bool AlphaAsGrey(CISImageEx& grey) const;

  CISImageEx m_ColorMap, m_OptionalMap;
  std::vector<uint8_t> m_Alpha;  // top-down, one byte a pixel
  int m_nAlphaW = 0, m_nAlphaH = 0;
  CQuickBitmap m_ColorCell, m_Output, m_OptionalCell;
  int m_nCellSize = 300;
  int m_nCurrent = 0;
  int m_nBrushIndex = 0;
  int m_nBackground = kChecker;
  int m_nFill = kColourMap;
  std::array<uint8_t, kBrushes> m_Locked{};
  std::string m_strLabel = "Load Color";
};

inline constexpr const char* kAlphaNotFinished =
    "The Alpha map is not finished!\nYou probably want to fill all 100 brush positions.\r\n\r\nDo you still want "
    "to continue exporting anyway?";
inline constexpr const char* kSelectEffectText =
    "Select Effect\nNo effect was currently selected.\nPlease select any of the effects from the list of Vortrel "
    "effects.";
inline constexpr const char* kEditEffectHint = "Save the new effect as: Brush_(whatever)";

// A brush effect's listed name begins with "brush" in any case (its display
// name is MakeEffectDisplayName of the effect list).
bool IsBrushEffectName(const std::string& listedName);

// An effect handed to the sibling editor: the CRC-32 of a copy made only
// for the edit, so that an untouched copy can be removed afterwards.
struct EffectEditCheck {
  int copied = 0;
  uint8_t before[4] = {0, 0, 0, 0};
  void Begin(const std::filesystem::path& userCopy, int copiedNow);
  // True when the copy was made for this edit, is unchanged and the stock
  // file exists: the copy is then deleted (and true returned).
  bool RemoveIfUntouched(const std::filesystem::path& userCopy, const std::filesystem::path& stockFile) const;
};

}  // namespace wyl
