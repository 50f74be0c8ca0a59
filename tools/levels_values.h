// The values of the Levels dialog: per colour channel an input black and
// white point, a gamma and an output black and white point, the lookup
// tables built from them, and the small rules the dialog applies when the
// user types, drags or picks a colour.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/lut_func.h"
#include "platform/core/colorref.h"

namespace wyl {

// Channel index: 0 red, 1 green, 2 blue.
struct LevelsChannel {
  int inBlack = 0, inWhite = 255, outBlack = 0, outWhite = 255;
  double gamma = 1.0;
  bool IsNeutral() const {
    return inBlack == 0 && inWhite == 255 && outBlack == 0 && outWhite == 255 && gamma == 1.0;
  }
};

struct LevelsValues {
  // Stored in the caller's order: the three gammas, then input black R, G,
  // B, input white R, G, B, output black R, G, B, output white R, G, B.
  double gamma[3] = {1.0, 1.0, 1.0};
  int inBlack[3] = {0, 0, 0};
  int inWhite[3] = {255, 255, 255};
  int outBlack[3] = {0, 0, 0};
  int outWhite[3] = {255, 255, 255};

  LevelsChannel Channel(int c) const { return {inBlack[c], inWhite[c], outBlack[c], outWhite[c], gamma[c]}; }
  void SetChannel(int c, const LevelsChannel& v);
  bool operator==(const LevelsValues&) const = default;
};

// The dialog's tabs: 0 "RGB", 1 "Red", 2 "Green", 3 "Blue", 4 "Intensity".
// The channel whose values a tab shows in the sliders (-1: none, "Intensity").
int LevelsChannelShownOnTab(int tab);
// Whether a slider move on the tab writes into channel c.
bool LevelsTabWritesChannel(int tab, int c);
// The five slider values written into the channels the tab covers.
void StoreLevelsFromTab(LevelsValues& v, int tab, const LevelsChannel& ch);

// gamma = 1 / ratio of the middle thumb; 10 for a ratio of 0 or less.
double LevelsGammaFromRatio(double ratio);
// The ratio the middle thumb takes for a typed gamma (10 for 0 or less).
double LevelsRatioFromGamma(double gamma);

// The five edit texts as the dialog reads them: input black and output
// black not below 0, input white and output white not above 255, the gamma
// as a real number. Text that is no number reads as 0.
LevelsChannel ParseLevelsEdits(const std::string& inBlack, const std::string& gamma, const std::string& inWhite,
                               const std::string& outBlack, const std::string& outWhite);
// "%.2lG" of a gamma.
std::string FormatLevelsGamma(double gamma);

// Rebuilds the three tables: identity, then every channel that is not
// neutral from its values.
void BuildLevelsTables(const LevelsValues& v, CLUTfunc& lut);
// Copies the source over the preview (width x height blue, green, red,
// alpha pixels) and maps it through the tables. Null buffers: nothing.
void ApplyLevelsPreview(const CLUTfunc& lut, const uint8_t* source, uint8_t* preview, int width, int height);

// An eyedropper pick: mode 1 sets the input black points, mode 2 the input
// white points of the three channels to the sample's red, green and blue;
// then a channel whose white lies below its black gets black = white - 1.
void ApplyLevelsPick(LevelsValues& v, int mode, Colorref sample);
// The mean of the 3 x 3 centre (x and y 4..6) of a 10 x 10 patch of
// top-down blue, green, red, alpha pixels, per channel with integer division.
Colorref AverageLevelsPatch(const uint8_t* patch10x10);

}  // namespace wyl
