// CPellixPalette: the colour randomizer's palette. Colours are taken from a
// source picture patch by patch (ExtractFromImage) and laid over a target
// picture by luma (Recolor), with edges of a reference picture darkened.
// Palettes are stored in ".pellix" files (64 + 4 * N bytes, no magic).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace wyl {

class Archive;
class CISImageEx;

struct PellixColor {
  uint8_t r = 0, g = 0, b = 0, luma = 0;
};

class CPellixPalette {
 public:
  CPellixPalette() { ResetSettings(); }

  bool HasColors() const { return !m_colors.empty(); }
  int GetColorCount() const { return static_cast<int>(m_colors.size()); }
  const PellixColor& GetColor(int i) const { return m_colors[static_cast<size_t>(i)]; }
  // Appends (r, g, b) with its luma unless a similar colour is present.
  void AddColor(int r, int g, int b);
  // The first colour whose three channels each differ by less than 5, or -1.
  int FindSimilarColor(int r, int g, int b) const;
  // Binary search over the luma-sorted list: the exact match or the last
  // index probed; -1 when empty.
  int FindByLuma(int luma) const;
  // Writes red, green, blue of colour index at buffer + offset; 0 when the
  // index is outside the list.
  int SetPixelFromPalette(int index, uint8_t* buffer, size_t offset) const;
  void RemoveAllColors() { m_colors.clear(); }
  void ResetSettings();

  // Replaces the colours by the picture's palette; settings are kept.
  void ExtractFromImage(const CISImageEx& picture, double detail);
  // Repaints target (24-bit) with the palette and darkens edges found in the
  // reference (or, without one, in the repainted target); strength a mixes
  // the target with the reference, b the reference with the result.
  void Recolor(CISImageEx& target, CISImageEx* reference, int strength, int refStrength) const;
  // Replaces a packed 24-bit buffer by its edge mask (the value in all three
  // bytes of a pixel).
  void MakeEdgeMask(uint8_t* rgb, int width, int height) const;
  // min(255, 2 * max(0, strongest of the eight compass responses)) of a 3x3
  // neighbourhood given row by row.
  static int CompassEdge(const int n[3][3]);
  static uint8_t Luma(int r, int g, int b);

  // Files. A file that cannot be opened, or whose record is damaged (short,
  // a colour count it cannot hold), is refused: false, palette unchanged.
  bool LoadFile(const std::filesystem::path& path);
  bool SaveFile(const std::filesystem::path& path) const;
  // Loading reads the whole record before changing anything; a damaged
  // record raises ArchiveError.
  void Serialize(Archive& ar);

  int32_t m_nReserved = 0;
  double m_dMinRegion = 2.5;       // percent: regions below trunc(v / 100 * 1000) px merge
  double m_dSegThreshold = 20.0;   // percent of the threshold constant 600
  double m_dSegSigma = 1.0;
  double m_dEdgeBlurSigma = 2.5;
  double m_dEdgeStrength = 0.5;
  int32_t m_nEdgeThreshold = 60;
  double m_dEdgeBoost = 1.4;

 private:
  std::vector<PellixColor> m_colors;
};

}  // namespace wyl
