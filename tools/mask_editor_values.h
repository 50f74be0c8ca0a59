// The values and picture work of the mask editor that need no window: the
// texts of its five modes, the layer picture each mode paints over, the
// composite of layer and background by the mask, the stamp count along a
// mouse segment, the scroll range of one axis, and the mask's file form
// (grey JPEG, black meaning painted).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/dib_section2.h"
#include "imaging/is_image_ex.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

struct MaskEditorTexts {
  const char* caption;
  const char* paintHigh;  // button 1183: tool 2, the mask toward 255
  const char* paintLow;   // button 1184: tool 1, the mask toward 0
  const char* allHigh;    // button 1020
  const char* allLow;     // button 1021
  const char* header;     // header 1036 above the slider; null: header and slider hidden
};

constexpr int kMaskModeDefocus = 0, kMaskModeDetail = 1, kMaskModeRepaint = 2, kMaskModePortrait = 3,
              kMaskModeRemove = 4;

// Mode 0 .. 4; other values read as mode 0.
const MaskEditorTexts& MaskEditorModeTexts(int mode);

// The editor's picture size: fitted to the placeholder keeping its proportions
// (the width decides when the height then fits, else the height), except
// in the removal mode, where the picture keeps its size.
Size MaskEditorPictureSize(int mode, int width, int height, int holderWidth, int holderHeight);

// The layer picture of a mode from the 24-bit picture: 0 the picture
// blurred (recursive Gaussian, sigma amount / 2), 1 and 4 white, 2 the fill
// colour, 3 the picture tinted red. False when it could not be made.
bool BuildMaskLayerImage(int mode, const CISImageEx& picture, int amount, Colorref fill, CISImageEx& layer);

// One composite pixel (blue, green, red) of layer over background with the
// layer's alpha a; showMask tints the unmasked part red at up to half strength.
void CompositeMaskPixel(const uint8_t* layer, const uint8_t* background, int a, bool showMask, uint8_t* out);
// The whole composite; nothing unless all three bitmaps have one size.
void CompositeMask(const CDIBSection2& layer, const CDIBSection2& background, bool showMask, CDIBSection2& out);

// Stamps along a segment of `distance` pixels: max(1, round(distance /
// spacing)) with spaced stamping, else 1.
int StampsForSegment(double distance, int spacing, bool spaced);

// One scroll axis of the paint window: an image larger than the client
// scrolls up to `bar` pixels beyond its edge (offset -(excess + bar) .. 0,
// range excess + bar); a smaller one is centred and the bar hidden.
struct ScrollAxis {
  int offset = 0;
  int range = 0;
  bool shown = false;
};
ScrollAxis ScrollAxisFor(int imageSize, int clientSize, int offset, int bar = 13);

// The mask of a loaded picture at w x h: 255 minus its red channel (black
// loads as 255), the picture resized first when its size differs. Empty
// when the picture has no pixels.
std::vector<uint8_t> MaskFromPicture(const CISImageEx& picture, int w, int h);
// The saved form: 255 - v in all three channels of a 24-bit picture.
bool MaskToPicture(const uint8_t* mask, int w, int h, CISImageEx& out);
// Writes the mask as a JPEG beside `path` and renames it into place; false
// (with a message) when it could not be written, the old file untouched.
bool SaveMaskFile(const uint8_t* mask, int w, int h, const std::filesystem::path& path, std::string* error);

}  // namespace wyl
