// The signature pane's windowless rules: how big the signature mask is for
// the output and the pane's size sliders, and the pen width of the plain
// ("Basic") model.
#pragma once

namespace wyl {

struct SignatureMaskBox {
  int width = 0, height = 0;
  int longer = 0;  // the side the brush and pen scale with
};

// S is the "Signature Size" position (0..100), a the signature's height-to-width ratio
// (height / width), Wo x Ho the output: the longer side of the signature is
// between 2.5% and 27.5% of the output's matching side.
SignatureMaskBox SignatureMaskBoxFor(int S, double ratio, int Wo, int Ho);
// The "Basic" pen width for the brush size position B (0..100): at least 1.
int SignaturePenWidth(int B, int longer);
// The scale of a brush model's texture.
double SignatureBrushScale(int B, int longer);

}  // namespace wyl
