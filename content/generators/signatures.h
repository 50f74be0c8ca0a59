// The signature pane's stock content: the brush models of "BrushesSig" (PNG
// strips the signature's path is painted with, one texture variant in each
// colour channel, ink dark on white) and the stock entries of the
// "Signature" library (.sig records with their .ppg thumbnails and the
// library's fallback thumbnail "_default_.ppg").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl {
class Archive;
}

namespace wyl::gen {

struct SignaturePathPoint {
  double x = 0, y = 0;  // 0..1 of the signature's box
  uint8_t type = 0;     // 6 move, 2 line, 4 curve (with two points of code 0 after it)
};

// One library entry: the strokes and the pane's settings.
struct SignatureEntry {
  std::string name;
  double aspect = 1.0;  // box height / width
  std::vector<SignaturePathPoint> points;
  int32_t size = 30, brushSize = 50, x = 15, y = 10, corner = 0, blend = 0, opacity = 50;
  uint32_t colour = 0;  // COLORREF
  std::string model = "Basic";
  void Write(Archive& ar) const;
  // A record of another kind (wrong magic) or a damaged one raises ArchiveError.
  void Read(Archive& ar);
};

inline constexpr int32_t kSignatureMagic = 334411;

const std::vector<std::string>& SignatureModelNames();
// The strip of one model: `length` columns along the stroke, `width` rows
// across. The pane scales a model by about three for a signature of a few
// hundred pixels, so a strip six rows high paints a line of some 18 pixels.
Picture MakeSignatureModel(const std::string& model, int length = 96, int width = 6);
std::vector<SignatureEntry> StockSignatures();

void WriteSignatures(const fs::path& share);

}  // namespace wyl::gen
