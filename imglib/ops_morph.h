// Morphology, border detection, rotation by any angle and skew measurement
// of the imaging layer, on 8-bit grey buffers and 1-bit rows (MSB first).
// Every call sets the last error; false on bad arguments.
#pragma once

#include <cstdint>

#include "imglib/ops_image.h"

namespace wyl::img {

// Grey morphology with a size x size element (non-zero cells belong to it;
// size odd). Ops: 0 erosion, 1 dilation, 2 opening, 3 closing, 4 gradient
// (dilation - erosion), 5 white top-hat (src - opening), 6 black top-hat
// (closing - src). The border repeats the nearest pixel.
bool MorphoGray(const uint8_t* src, int32_t w, int32_t h, int32_t row, const int* element, int size, uint8_t* dst,
                int32_t dst_row, int op);
// 1-bit morphology with the same ops 0 to 3, 7 boundary (src AND NOT erosion).
bool Morpho1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                const int* element, int size, int op);
// Hit-or-miss: 1 where every hit cell lies on a 1 and every miss cell on a 0.
bool MorphoHitOrMiss1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                         const int* hit, int hit_size, const int* miss, int miss_size);
// Thinning by `count` pairs of 3 x 3 elements, repeated n times (n <= 0:
// until nothing changes).
bool MorphoThinning1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                        const int (*hits)[9], const int (*misses)[9], int count, int n);
// The inside of a uniform border (inclusive rectangle). One byte and more:
// the border colour is the top-left pixel's, pixels within `tolerance`
// (squared distance) of it belong to the border. 1 bit: the border is
// `value`. False with error kErrNoBorder when no border or nothing inside.
constexpr uint32_t kErrNoBorder = 88;
bool GetBorder(const uint8_t* px, int32_t w, int32_t h, int32_t bits, int32_t row, PaletteEntries pal,
               int tolerance, int value, IRect& inside);
// The size of the picture turned by `angle` radians.
void GetRotatedPixelSize(double angle, int32_t w, int32_t h, int32_t& nw, int32_t& nh);
// Turns src by `angle` radians (counter-clockwise) into the centre of dst,
// which holds the background already: bilinear for 3 and 4 bytes (flag 1:
// nearest), nearest for indices.
bool RotateImage(const ConstView& src, const ImageView& dst, double angle, unsigned flag);
bool RotateOneBitImage(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dw, int32_t dh,
                       int32_t drow, double angle);
// The skew in degrees (within +-max_deg, steps of 1/resolution degree) whose
// rows of foreground pixels (1 bits, or 0 bits when `zero_is_ink`) line up
// best; false when fewer than 2 foreground pixels.
bool FindDeskewAngleOneBit(const uint8_t* px, int32_t w, int32_t h, int32_t row, double& degrees, int resolution,
                           int max_deg, uint32_t max_points, int ones_are_background);

}  // namespace wyl::img
