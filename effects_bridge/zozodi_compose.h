// CZOzodiCompose: how the step tool dresses the step pictures a preset graph
// writes. Each step holds only the paint added in that step (transparent
// elsewhere); composing flattens them into cumulative pictures, masks all but
// the new paint, or leaves them transparent, and can stamp registration marks
// in the corners and add a band of swatches of the step's colours. The step
// tool's dialog owns one and sets its options from its controls.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

struct StepPaletteEntry {
  uint8_t r = 0, g = 0, b = 0;
  int32_t count = 0;
};

class CZOzodiCompose {
 public:
  enum Style { kStepLayers = 0, kMaskPrevious = 1, kTransparentOverlay = 2 };
  enum MaskColor { kMaskRedHatch = 0, kMaskWhite = 1, kMaskBlack = 2 };

  CZOzodiCompose() = default;
  ~CZOzodiCompose() { ClearPalette(); }
  CZOzodiCompose(const CZOzodiCompose&) = delete;
  CZOzodiCompose& operator=(const CZOzodiCompose&) = delete;

  // Options, as the dialog's controls give them.
  int m_nStyle = kStepLayers;
  bool m_bSwatches = false;
  bool m_bRegistrationMarks = false;
  int m_nMaskColor = kMaskRedHatch;
  bool m_bExportPending = false;
  // Told "Processing File <n>" before step n (1-based) while an export is
  // pending; the dialog redraws its preview with it.
  std::function<void(const std::string&)> m_fnPreviewMessage;

  // Dresses the steps (32-bit, red, green, blue, alpha, all of one size) in
  // place, first to last. False when the stop request ended it early.
  bool ComposeSteps(std::span<CISImageEx* const> steps, const std::function<bool()>& stop = {});

  // Each colour byte := trunc(background x (1 - f) + step x f) with
  // f = alpha / 255, over white without a background; alpha := 255. A
  // background of another size changes nothing.
  static void FlattenOver(CISImageEx& step, const CISImageEx* background);
  // Pixels with alpha / 255 >= 0.1 keep their colour, the others get the
  // mask colour; every alpha := 255.
  void MaskPrevious(CISImageEx& step, const CISImageEx& composite) const;
  // The step's colours on a 200 x 200 copy, most used first.
  void ExtractPalette(const CISImageEx& step);
  int AddPaletteColor(uint8_t r, uint8_t g, uint8_t b);
  // The nearest entry closer than squared distance 1200, or -1.
  int FindPaletteColor(uint8_t r, uint8_t g, uint8_t b) const;
  // A white band of two swatch columns (cells of height / 20) on the right.
  void AddColorSwatches(CISImageEx& step) const;
  // "registration.png" of the step tool's content folder, blended into the
  // four corners at a twentieth of the width. False when the mark is missing.
  bool AddRegistrationMarks(CISImageEx& step) const;
  static void BlendMark(CISImageEx& target, const CISImageEx& mark, int x, int y);
  void ClearPalette() { m_Palette.clear(); }

  const std::vector<StepPaletteEntry>& GetPalette() const { return m_Palette; }

 private:
  std::vector<StepPaletteEntry> m_Palette;
  CISImageEx m_Composite;
};

}  // namespace wyl
