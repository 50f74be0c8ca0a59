// Geometry nodes: flips, quarter turns and the polar mapping; declarations of
// Little Planet and Mosaic.
#include "engine/nodes/graph_flip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/nodes/node_types.h"

namespace wyl::engine {

int CGraphFlip::Apply(const CQuickBitmap&) {
  const int w = m_Output.GetWidth(), h = m_Output.GetHeight();
  const int flip = static_cast<int>(GetParam(1));
  if (flip == 1) {
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(PixelAt(m_Output, 0, y));
      std::reverse(row, row + w);
    }
  } else if (flip == 2) {
    std::vector<uint8_t> tmp(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h / 2; ++y) {
      uint8_t* a = PixelAt(m_Output, 0, y);
      uint8_t* b = PixelAt(m_Output, 0, h - 1 - y);
      std::memcpy(tmp.data(), a, tmp.size());
      std::memcpy(a, b, tmp.size());
      std::memcpy(b, tmp.data(), tmp.size());
    }
  }
  const int rotation = static_cast<int>(GetParam(3));
  if (rotation == 0) return 1;
  if (rotation == 3) {
    uint32_t* p = reinterpret_cast<uint32_t*>(m_Output.GetData());
    std::reverse(p, p + static_cast<size_t>(w) * h);
    return 1;
  }
  CQuickBitmap src;
  CopyImage(src, m_Output);
  m_Output.Create(h, w);
  m_Output.CopyTags(src);
  const uint32_t* s = reinterpret_cast<const uint32_t*>(src.GetData());
  uint32_t* d = reinterpret_cast<uint32_t*>(m_Output.GetData());
  // Rows are bottom-up: output stored row ny, column X of the h x w result.
  for (int ny = 0; ny < w; ++ny) {
    for (int x = 0; x < h; ++x) {
      const size_t from = rotation == 1 ? static_cast<size_t>(x) * w + (w - 1 - ny)   // clockwise
                                        : static_cast<size_t>(h - 1 - x) * w + ny;    // counter-clockwise
      d[static_cast<size_t>(ny) * h + x] = s[from];
    }
  }
  return 1;
}

void CGraphPolar::MapPoint(int mode, int x, int y, int width, int height, float& sx, float& sy) {
  const int cx = width / 2, cy = height / 2;
  const float R = static_cast<float>(std::max(cx, cy));
  if (mode == 0) {
    const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
    const float pi = 3.141592653589f, two_pi = 6.283185307179f;
    float t;
    if (x >= cx) {
      if (y > cy)
        t = pi - std::atan(dx / dy);
      else if (y < cy)
        t = std::atan(dx / static_cast<float>(cy - y));
      else
        t = 1.5707964f;
    } else {
      if (y < cy)
        t = two_pi - std::atan(static_cast<float>(cx - x) / static_cast<float>(cy - y));
      else if (y > cy)
        t = pi + std::atan(static_cast<float>(cx - x) / static_cast<float>(y - cy));
      else
        t = 4.712389f;
    }
    const float r = y == cy ? std::fabs(dx) : std::sqrt(dx * dx + dy * dy);
    sx = static_cast<float>((width - 1) - (width - 1) * 0.1591549430919102 * t);
    sy = R > 0 ? height * r / R : 0;
  } else {
    const float t = static_cast<float>(6.283185307179 * (static_cast<float>(x) / width));
    const float rho = (static_cast<float>(y) / height) * R;
    sx = cx - rho * std::sin(t);
    sy = cy - rho * std::cos(t);
  }
}

int CGraphPolar::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sx, sy;
      MapPoint(mode, x, y, w, h, sx, sy);
      const float fxf = std::floor(sx), fyf = std::floor(sy);
      const float a = sx - fxf, b = sy - fyf;
      const int fx = static_cast<int>(std::clamp(fxf, -1.0f, static_cast<float>(w))),
                fy = static_cast<int>(std::clamp(fyf, -1.0f, static_cast<float>(h)));
      const int x0 = std::clamp(fx, 0, w - 1), x1 = std::clamp(fx + 1, 0, w - 1);
      const int y0 = std::clamp(fy, 0, h - 1), y1 = std::clamp(fy + 1, 0, h - 1);
      const uint8_t *p00 = PixelAt(in, x0, y0), *p10 = PixelAt(in, x1, y0), *p01 = PixelAt(in, x0, y1),
                    *p11 = PixelAt(in, x1, y1);
      uint8_t* o = PixelAt(m_Output, x, y);
      for (int c = 0; c < 3; ++c) {
        const float v = (1 - b) * ((1 - a) * p00[c] + a * p10[c]) + b * ((1 - a) * p01[c] + a * p11[c]);
        o[c] = ClampByte(v);
      }
    }
  }
  return 1;
}

static const NodeParamDecl kFlipParams[] = {
    {"Flip", 0, 0, 1, kKindSection, 0},
    {"No Flip|Horizontal Flip|Vertical Flip", 0, 0, 2, kKindSelector, 0},
    {"Simple Rotate", 0, 0, 1, kKindSection, 0},
    {"No Rotation|Clockwise >>|Counter Clockwise <<|Upside Down", 0, 0, 3, kKindSelector, 0},
};
const NodeTypeInfo kFlipType = {
    .type_id = 59,
    .class_name = "CGraphFlip",
    .display_name = "Flip and Rotate",
    .keyword = "flip",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kFlipParams,
    .create = &MakeNode<CGraphFlip>,
};

static const NodeParamDecl kPolarParams[] = {
    {"Rectangular to Polar|Polar to Rectangular", 0, 0, 1, kKindSelector, 0},
};
const NodeTypeInfo kPolarType = {
    .type_id = 76,
    .class_name = "CGraphPolar",
    .display_name = "Polar Coordinates",
    .keyword = "polar",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kPolarParams,
    .create = &MakeNode<CGraphPolar>,
};

static const NodeParamDecl kLittlePlanetParams[] = {
    {"Little Planet|Inverse", 0, 0, 1, kKindSelector, 0},
    {"Zoom", 10, 10, 100, kKindSlider, 0},
    {"Compress Horizon", 0, 0, 1, kKindSlider, 0},
    {"Blend Edges", 30, 0, 100, kKindSlider, 0},
    {"Mirror Edges|Overlap Edges", 1, 0, 1, kKindSelector, 0},
    {"Rotation", 0, 0, 360, kKindSlider, 0},
    {"The effect correctly displays only if the Zoom is in Fit to Screen mode", 0, 0, 100, kKindNote, 0},
};
const NodeTypeInfo kLittlePlanetType = {
    .type_id = 95,
    .class_name = "CGraphLittlePlanet",
    .display_name = "Little Planet",
    .keyword = "planet",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kLittlePlanetParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kMosaicParams[] = {
    {"Squares|Hexagons|Triangles|Octagons|Wedge|Square 45|Random", 1, 0, 6, kKindDropDown, 0},
    {"Cell Settings", 40, 0, 0, kKindSection, 0},
    {"Size", 50, 0, 100, kKindSlider, 0},
    {"Randomize Shape", 0, 0, 100, kKindSlider, 0},
    {"Edge Thickness", 50, 0, 100, kKindSlider, 0},
    {"Solid Edge", 1, 0, 1, kKindOnOff, 7},
    {"Edge Color", 0, 0, 16777215, kKindColor, 9868167},
    {"Smooth Edges|Normal Edges|Sharp Edges", 1, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kMosaicType = {
    .type_id = 99,
    .class_name = "CGraphMosaic",
    .display_name = "Mosaic",
    .keyword = "mosaic",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x0000B9,
    .caption_color = 0x000000,
    .params = kMosaicParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
