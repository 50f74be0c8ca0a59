// The Mask node: its drawn mask stored as a grey 8-bit GIF in the record,
// resampled (and cut to the visible area) into a grey image of the main
// image's size.
#include "engine/nodes/graph_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/record.h"
#include "engine/nodes/node_types.h"
#include "imglib/codecs.h"
#include "imglib/errors.h"
#include "imglib/io.h"
#include "imglib/pixel_ops.h"

namespace wyl::engine {

namespace {

// Nearest-neighbour resampling of a byte plane (a copy when the size matches).
void ResizeMask(CQuickBitmap8& dst, const CQuickBitmap8& src, int w, int h) {
  if (!src.GetData() || src.GetWidth() <= 0 || src.GetHeight() <= 0 || w <= 0 || h <= 0) return;
  dst.Create(w, h);
  if (src.GetWidth() == w && src.GetHeight() == h) {
    std::memcpy(dst.GetData(), src.GetData(), static_cast<size_t>(w) * h);
    return;
  }
  img::ResizeImage(src.GetData(), src.GetWidth(), src.GetHeight(), src.GetWidth(), dst.GetData(), w, h, w, 1, 3);
}

img::Palette GreyPalette() {
  img::Palette pal;
  pal.count = 256;
  for (int i = 0; i < 256; ++i) pal.entry[i][0] = pal.entry[i][1] = pal.entry[i][2] = pal.entry[i][3] = static_cast<uint8_t>(i);
  return pal;
}

}  // namespace

CGraphMask::CGraphMask(const NodeTypeInfo& info) : CEffectNode(info) {}

void CGraphMask::SetMask(const uint8_t* bytes, int width, int height) {
  m_WorkMask.Free();
  if (!bytes || width <= 0 || height <= 0) {
    m_Mask.Free();
    return;
  }
  m_Mask.Create(width, height);
  std::memcpy(m_Mask.GetData(), bytes, static_cast<size_t>(width) * height);
}

int CGraphMask::SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0,
                                 double sx, double sy, double zoom) {
  const bool changed = width != m_nTargetW || height != m_nTargetH || x0 != m_dLeft || y0 != m_dTop ||
                       sx != m_dRight || sy != m_dBottom || zoom != m_dZoom;
  if (!CEffectNode::SetRenderContext(width, height, main_width, main_height, x0, y0, sx, sy, zoom)) return 0;
  if (changed) m_bContextChanged = true;
  return 1;
}

void CGraphMask::RebuildWorkMask(int w, int h) {
  const bool whole = m_dLeft == 0 && m_dTop == 0 && m_dRight == 1 && m_dBottom == 1;
  if (whole) {
    ResizeMask(m_WorkMask, m_Mask, w, h);
  } else {
    CQuickBitmap8 t;
    ResizeMask(t, m_Mask, std::max(1, static_cast<int>(m_Mask.GetWidth() * m_dZoom)),
               std::max(1, static_cast<int>(m_Mask.GetHeight() * m_dZoom)));
    const int m = t.GetWidth(), u = t.GetHeight();
    const int C = static_cast<int>(m * m_dLeft + 0.5);
    const int n = std::max(10, static_cast<int>(m * m_dRight + 0.5) - C);
    const int E = static_cast<int>((1 - m_dBottom) * u);
    const int k = std::max(10, static_cast<int>((1 - m_dTop) * u) - E);
    CQuickBitmap8 crop;
    crop.Create(n, k);
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < n; ++j) {
        const int sx = C + j, sy = E + i;
        crop.GetData()[static_cast<size_t>(i) * n + j] =
            (sx >= 0 && sx < m && sy >= 0 && sy < u) ? t.GetData()[static_cast<size_t>(sy) * m + sx] : 255;
      }
    ResizeMask(m_WorkMask, crop, w, h);
  }
  m_bContextChanged = false;
}

int CGraphMask::Process(CQuickBitmap* in) {
  if (!StartFrom(in)) return 0;
  const int w = in->GetWidth(), h = in->GetHeight();
  uint8_t* px = m_Output.GetData();
  if (!m_Mask.GetData() || m_Mask.GetWidth() <= 0) {
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 0, px[i * 4 + 3] = 255;
    return 1;
  }
  if (m_WorkMask.GetWidth() != w || m_WorkMask.GetHeight() != h || m_bContextChanged) RebuildWorkMask(w, h);
  const uint8_t* mk = m_WorkMask.GetData();
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = mk[i];
    px[i * 4 + 3] = 255;
  }
  return 1;
}

void CGraphMask::SerializeExtra(CRecord& ar, int no_images) {
  if (no_images) return;
  const img::Palette pal = GreyPalette();
  if (ar.IsStoring()) {
    const int w = m_Mask.GetWidth(), h = m_Mask.GetHeight();
    std::vector<uint8_t> gif;
    if (m_Mask.GetData() && w > 0 && h > 0) {
      // A growing destination: the GIF of a small or noisy mask can be longer than w x h.
      auto dest = img::OpenVectorDest(gif);
      if (!img::WriteGIF(*dest, m_Mask.GetData(), w, h, w, 0, -1, 8, &pal, 0) || !dest->Commit()) gif.clear();
    }
    if (gif.empty()) {
      ar.WriteInt(0);
      return;
    }
    ar.WriteInt(2);
    ar.WriteInt(m_nSourceId);
    ar.WriteInt(w);
    ar.WriteInt(h);
    ar.WriteInt(w * h);
    ar.WriteInt(static_cast<int>(gif.size()));
    ar.WriteBytes(gif.data(), gif.size());
    return;
  }
  m_WorkMask.Free();
  const int version = ar.ReadInt();
  if (version <= 0) return;
  if (version == 2) m_nSourceId = ar.ReadInt();
  const int w = ar.ReadInt(), h = ar.ReadInt();
  ar.ReadInt();  // w x h, not used
  const int length = ar.ReadInt();
  if (length < 0 || static_cast<uint64_t>(length) > ar.GetRemaining()) CRecord::Fail("mask record: bad GIF length");
  std::vector<uint8_t> gif(static_cast<size_t>(length));
  ar.ReadBytes(gif.data(), gif.size());
  auto src = img::OpenMemorySource(gif.data(), gif.size());
  uint32_t gw = 0, gh = 0;
  img::Palette read_pal;
  uint8_t* pixels = src ? img::ReadGIF(*src, gw, gh, &read_pal) : nullptr;
  if (pixels && static_cast<int>(gw) == w && static_cast<int>(gh) == h)
    SetMask(pixels, w, h);
  if (pixels) img::FreeBlock(pixels);
}

static const NodeParamDecl kMaskParams[] = {
    {"Edit Mask", 0, 0, 1, kKindButton, 0},
    {"Brush Size", 100, 4, 200, kKindSlider + kKindDisabledOffset, 0},
    {"Brush Softness", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Brush Opacity", 100, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Main Image", 0, 0, 0, kKindDropDown + kKindDisabledOffset, 0},
};
const NodeTypeInfo kMaskType = {
    .type_id = 78,
    .class_name = "CGraphMask",
    .display_name = "Mask",
    .keyword = "mask",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 60,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMaskParams,
    .create = &MakeNode<CGraphMask>,
};

}  // namespace wyl::engine
