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
#include "tools/signature_library.h"

namespace wyl::gen {

// One stock library entry: its name and the signature file's record.
struct SignatureEntry {
  std::string name;
  SignatureFileRecord record;
};

const std::vector<std::string>& SignatureModelNames();
// The strip of one model: `length` columns along the stroke, `width` rows
// across. The pane scales a model by about three for a signature of a few
// hundred pixels, so a strip six rows high paints a line of some 18 pixels.
Picture MakeSignatureModel(const std::string& model, int length = 96, int width = 6);
std::vector<SignatureEntry> StockSignatures();

void WriteSignatures(const fs::path& share);

}  // namespace wyl::gen
