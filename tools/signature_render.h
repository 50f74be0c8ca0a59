// Turning a signature into pixels: cubic curves flattened into segments by
// integer subdivision in 1/16-pixel fixed point, and the whole drawing
// rendered as white strokes on black, either with a plain round pen or with
// a brush texture painted along the path.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"
#include "tools/signature_strokes.h"

namespace wyl {

class CISImageEx;

// The point at `index` in a box of w x h pixels at (ox, oy): (trunc(w x + ox),
// trunc(h y + oy)); (0, 0) outside the list.
Point SignatureToPixel(const CSignatureStrokes& s, int index, double w, double h, double ox, double oy);

// The polyline of n points forming (n - 1) / 3 cubic curves that share end
// points: the first curve's start, then the end of every segment. False
// (and an empty polyline) when n - 1 is not a multiple of 3.
bool FlattenBezier(const Point* pts, int n, std::vector<Point>& out);

// The signature's size in a box of at most maxW x maxH keeping its shape:
// false when a side comes out below one pixel.
bool SignatureRenderSize(const CSignatureStrokes& s, int maxW, int maxH, int* w, int* h);

// White strokes of the pen width on black, margins of a tenth on each side,
// drawn at 8 times the size and shrunk; the image becomes 24-bit w x h.
// False, the image untouched, when the size is below one pixel.
bool RenderSignatureWithPen(const CSignatureStrokes& s, CISImageEx& image, int maxW, int maxH, int pen);
// The brush texture (24-bit RGB, rows top first) painted along the path at
// 4 times the size and shrunk. False, the image untouched, for an empty
// drawing or a size below one pixel.
bool RenderSignatureWithBrush(const CSignatureStrokes& s, CISImageEx& image, int maxW, int maxH,
                              const uint8_t* brush, int brushWidth, int brushHeight);

}  // namespace wyl
