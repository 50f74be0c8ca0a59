// Morphology and segmentation nodes: separable box erosion and dilation of
// the colour planes, disc shrink and expand of the blue channel made grey,
// Zhang-Suen thinning, the chamfer-distance bevel of Shape Burst, colour
// reduction by binary split or octree, and graph-based segmentation.
#include "engine/nodes/graph_morpho.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/algo/anisotropic_smoothing.h"
#include "engine/algo/my_quantize.h"
#include "engine/algo/octree_quantize.h"
#include "imaging/range_sort.h"
#include "platform/core/parallel.h"
#include "platform/core/crt_rand.h"
#include "engine/nodes/graph_captions.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

namespace {

// Minimum (erode) or maximum (dilate) of each byte over a window of n
// elements along lines of `count` elements `step` bytes apart; erosion spans
// n/2 before and n - n/2 - 1 after, dilation the mirror image.
void WindowLine(const std::vector<uint8_t>& line, uint8_t* out, int count, int step, int n, bool dilate) {
  const int before = dilate ? n - n / 2 - 1 : n / 2;
  const int after = dilate ? n / 2 : n - n / 2 - 1;
  for (int i = 0; i < count; ++i) {
    const int lo = std::max(0, i - before), hi = std::min(count - 1, i + after);
    uint8_t v = line[lo];
    for (int k = lo + 1; k <= hi; ++k) v = dilate ? std::max(v, line[k]) : std::min(v, line[k]);
    out[static_cast<size_t>(i) * step] = v;
  }
}

}  // namespace

int CGraphMorpho::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int n = std::max(1, static_cast<int>(GetParam(1) * m_dZoom));
  if (n == 1) return 1;
  const bool dilate = GetParam(0) >= 1;
  std::vector<uint8_t> line(std::max(w, h));
  uint8_t* px = m_Output.GetData();
  for (int c = 0; c < 3; ++c) {
    for (int x = 0; x < w; ++x) {  // columns
      for (int y = 0; y < h; ++y) line[y] = px[(static_cast<size_t>(y) * w + x) * 4 + c];
      WindowLine(line, px + static_cast<size_t>(x) * 4 + c, h, w * 4, n, dilate);
    }
    for (int y = 0; y < h; ++y) {  // rows
      uint8_t* row = px + static_cast<size_t>(y) * w * 4 + c;
      for (int x = 0; x < w; ++x) line[x] = row[static_cast<size_t>(x) * 4];
      WindowLine(line, row, w, 4, n, dilate);
    }
  }
  return 1;
}

int CGraphThinExpand::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int e = static_cast<int>(GetParam(1) * m_dZoom);
  if (e <= 0) return 1;
  CAnisotropicSmoothing morph;
  if (GetParam(0) < 1)
    morph.ErodeDisc(m_Output.GetData(), w, h, e, 1, 4);
  else
    morph.DilateDisc(m_Output.GetData(), w, h, e, 1, 4);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    uint8_t* p = m_Output.GetData() + i * 4;
    p[1] = p[2] = p[0];
  }
  return 1;
}

int CGraphThining::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const int g = ParamInt(GetParam(3), 0, 1200);
  bool resized = false;
  if (g > 0 && g < std::max(W, H)) {
    const double a = static_cast<double>(W) / H;
    const int nw = W > H ? g : std::max(1, static_cast<int>(g * a));
    const int nh = W > H ? std::max(1, static_cast<int>(g / a)) : g;
    resized = ResizeWithMode(m_Output, nw, nh, 17);
  }
  const int w = m_Output.GetWidth(), h = m_Output.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  const int threshold = ParamInt(GetParam(4), 0, 255);
  const bool white = GetParam(5) >= 1;
  std::vector<uint8_t> bin(n), snap;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = m_Output.GetData() + i * 4;
    const int grey = (p[0] + p[2] + p[1]) / 3;
    bin[i] = white ? grey >= 255 - threshold : grey < threshold;
  }
  if (w >= 3 && h >= 3) {
    bool changed = true;
    std::vector<size_t> remove;
    while (changed) {
      if (Stopped()) return 0;
      changed = false;
      for (int pass = 0; pass < 2; ++pass) {
        remove.clear();
        for (int y = 1; y < h - 1; ++y)
          for (int x = 1; x < w - 1; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (!bin[i]) continue;
            // P2 .. P9 clockwise from the previous stored row.
            const int p[8] = {bin[i - w], bin[i - w + 1], bin[i + 1], bin[i + w + 1],
                              bin[i + w], bin[i + w - 1], bin[i - 1], bin[i - w - 1]};
            const int b = p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7];
            if (b < 2 || b > 6) continue;
            int a = 0;
            for (int k = 0; k < 8; ++k) a += !p[k] && p[(k + 1) & 7];
            if (a != 1) continue;
            if (pass == 0 ? ((p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6]))
                          : ((p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6])))
              continue;
            remove.push_back(i);
          }
        for (size_t i : remove) bin[i] = 0;
        changed = changed || !remove.empty();
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_Output.GetData() + i * 4;
    const uint8_t v = (bin[i] != 0) != white ? 255 : 0;
    p[0] = p[1] = p[2] = v;
  }
  if (resized) ResizeWithMode(m_Output, W, H, 17);
  return 1;
}

int CGraphShapeBurst::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  static const int kDirect = 41, kDiagonal = static_cast<int>(41 * std::sqrt(2.0f)),
                   kKnight = static_cast<int>(41 * std::sqrt(5.0f));
  struct Step {
    int dx, dy, weight;
  };
  static const Step kSteps[16] = {{-1, 0, kDirect},   {1, 0, kDirect},    {0, -1, kDirect},   {0, 1, kDirect},
                                  {-1, -1, kDiagonal}, {1, -1, kDiagonal}, {-1, 1, kDiagonal}, {1, 1, kDiagonal},
                                  {-2, -1, kKnight},  {-1, -2, kKnight},  {1, -2, kKnight},   {2, -1, kKnight},
                                  {-2, 1, kKnight},   {-1, 2, kKnight},   {1, 2, kKnight},    {2, 1, kKnight}};
  std::vector<int> d(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = in.GetData() + i * 4;
    d[i] = (p[0] + p[2] + p[1]) / 3 * 41 / 10;
  }
  int64_t m = 0;
  int64_t v = h;
  auto visit = [&](int x, int y) {
    const size_t i = static_cast<size_t>(y) * w + x;
    if (d[i] <= 0) return;
    if (x >= 2 && y >= 2 && x < w - 2 && y < h - 2) {
      int best = INT32_MAX;
      for (const Step& s : kSteps) best = std::min(best, d[i + static_cast<int64_t>(s.dy) * w + s.dx] + s.weight);
      d[i] = best;
      v = best;
    }
    m = std::max(m, v);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) visit(x, y);
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) visit(x, y);
  const double mm = m == 0 ? 1.0 : static_cast<double>(m);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_Output.GetData() + i * 4;
    uint8_t out = 0;
    if (d[i] > 0) {
      double x = std::clamp(d[i] / mm, 0.0, 1.0);
      x = x * x * (3 - 2 * x);
      out = static_cast<uint8_t>(x * 255);
    }
    p[0] = p[1] = p[2] = out;
  }
  return 1;
}

int CGraphMorphoSegment::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int colours = ParamInt(GetParam(0), 2, 128);
  if (GetParam(2) >= 1) {
    OctreeQuantize(m_Output.GetData(), w, h, colours);
    return 1;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  in.CopyToRGB(rgb.data(), w, h);
  CMyQuantize().Quantize(rgb.data(), w, h, colours);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = &rgb[static_cast<size_t>(h - 1 - y) * w * 3];
    uint8_t* o = PixelAt(m_Output, 0, y);
    for (int x = 0; x < w; ++x, s += 3, o += 4) o[0] = s[2], o[1] = s[1], o[2] = s[0], o[3] = 255;
  }
  return 1;
}

void CGraphSegmentation::UpdateParams(int) { SetNumInputs(IsParamOn(3) ? 2 : 1); }

int CGraphSegmentation::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!CheckTwoInputs(in1, in2, m_sStatus)) return 0;
    if (in1->GetWidth() != in2->GetWidth() || in1->GetHeight() != in2->GetHeight()) return 0;
    if (!StartFrom(in1)) return 0;
    return Segment(*in1, in2);
  });
}

int CGraphSegmentation::Apply(const CQuickBitmap& in) { return Segment(in, nullptr); }

namespace {

// One partition step of [lo, hi] by weight around the middle element; leaves
// [lo, j] and [i, hi] to sort.
void PartitionSegEdges(SegEdge* e, int64_t lo, int64_t hi, int64_t& iOut, int64_t& jOut) {
  const float pivot = e[(lo + hi) / 2].w;
  int64_t i = lo, j = hi;
  while (i <= j) {
    while (e[i].w < pivot) ++i;
    while (e[j].w > pivot) --j;
    if (i <= j) std::swap(e[i++], e[j--]);
  }
  iOut = i;
  jOut = j;
}

}  // namespace

void SortSegEdgesSerial(SegEdge* e, int64_t lo, int64_t hi) {
  if (!e || hi <= lo) return;
  std::vector<std::pair<int64_t, int64_t>> stack{{lo, hi}};
  while (!stack.empty()) {
    std::tie(lo, hi) = stack.back();
    stack.pop_back();
    while (lo < hi) {
      int64_t i, j;
      PartitionSegEdges(e, lo, hi, i, j);
      // Recurse into the smaller side, loop on the larger: the stack stays small.
      if (j - lo < hi - i) {
        if (i < hi) stack.push_back({i, hi});
        hi = j;
      } else {
        if (lo < j) stack.push_back({lo, j});
        lo = i;
      }
    }
  }
}

void SortSegEdges(SegEdge* d, int64_t count) {
  if (!d) return;
  SortInParallel(
      0, count - 1,
      [d](int64_t lo, int64_t hi, int64_t& i, int64_t& j) { PartitionSegEdges(d, lo, hi, i, j); },
      [d](int64_t lo, int64_t hi) { SortSegEdgesSerial(d, lo, hi); });
}

namespace {

struct Forest {
  std::vector<uint32_t> parent, size;
  std::vector<uint8_t> rank;
  std::vector<float> threshold;
  explicit Forest(size_t n, float k) : parent(n), size(n, 1), rank(n, 0), threshold(n, k) {
    for (size_t i = 0; i < n; ++i) parent[i] = static_cast<uint32_t>(i);
  }
  // The root of x. Every node on the way is re-pointed to its grandparent
  // (path halving): roots, ranks and sizes stay what they are, only later
  // walks get shorter.
  uint32_t Find(uint32_t x) {
    while (parent[x] != x) {
      parent[x] = parent[parent[x]];
      x = parent[x];
    }
    return x;
  }
  uint32_t Join(uint32_t a, uint32_t b) {
    if (rank[a] > rank[b]) {
      parent[b] = a;
      size[a] += size[b];
      return a;
    }
    parent[a] = b;
    size[b] += size[a];
    if (rank[a] == rank[b]) ++rank[b];
    return b;
  }
};

}  // namespace

int CGraphSegmentation::Segment(const CQuickBitmap& in, const CQuickBitmap* source) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  const int mode = static_cast<int>(GetParam(0));
  const float k = static_cast<float>(GetParam(2) / 100 * 600 * m_dZoom);
  const double base = mode == 0 ? 1000 : 5000;
  const int64_t min_size = ParamInt(base * GetParam(1) / 100 * m_dZoom * m_dZoom, 0, 5000);
  const bool random = mode == 2;
  const double mix = GetParam(4) / 100;
  const uint8_t* px = m_Output.GetData();
  // Four edges a pixel at most: right, down, down-right and up-right. Every
  // row's edges have a place fixed by the counts of the rows above, so the
  // rows fill the list side by side in the order of one pass over the
  // picture.
  const size_t across = w > 1 ? static_cast<size_t>(w - 1) : 0;
  auto rowStart = [&](int y) -> size_t {
    if (y == 0) return 0;
    // Row 0 has no up-right edges; every row but the last has w down edges.
    return across * 2 + static_cast<size_t>(w) + static_cast<size_t>(y - 1) * (across * 3 + w);
  };
  const size_t m = h > 1 ? rowStart(h - 1) + across * 2 : across;
  std::unique_ptr<SegEdge[]> edges(new SegEdge[m]);
  auto weight = [&](size_t i, size_t j) {
    const float d0 = static_cast<float>(px[i * 4] - px[j * 4]), d1 = static_cast<float>(px[i * 4 + 1] - px[j * 4 + 1]),
                d2 = static_cast<float>(px[i * 4 + 2] - px[j * 4 + 2]);
    return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
  };
  parallel_for(0, h, [&](int64_t yy) {
    const int y = static_cast<int>(yy);
    SegEdge* out = edges.get() + rowStart(y);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      auto add = [&](size_t j) { *out++ = {weight(i, j), static_cast<uint32_t>(i), static_cast<uint32_t>(j)}; };
      if (x < w - 1) add(i + 1);
      if (y < h - 1) add(i + w);
      if (x < w - 1 && y < h - 1) add(i + w + 1);
      if (x < w - 1 && y > 0) add(i - w + 1);
    }
  });
  if (Stopped()) return 0;
  SortSegEdges(edges.get(), static_cast<int64_t>(m));
  if (Stopped()) return 0;
  Forest f(n, k);
  for (size_t q = 0; q < m; ++q) {
    const SegEdge& e = edges[q];
    const uint32_t a = f.Find(e.a), b = f.Find(e.b);
    if (a == b || e.w > f.threshold[a] || e.w > f.threshold[b]) continue;
    const uint32_t r = f.Join(a, b);
    f.threshold[r] = e.w + k / f.size[r];
  }
  for (size_t q = 0; q < m; ++q) {
    const SegEdge& e = edges[q];
    const uint32_t a = f.Find(e.a), b = f.Find(e.b);
    if (a != b && (f.size[a] < min_size || f.size[b] < min_size)) f.Join(a, b);
  }
  // Patches numbered in the order of their root pixels; the edge list and
  // the forest's thresholds are no longer needed.
  edges.reset();
  std::vector<float>().swap(f.threshold);
  std::vector<uint32_t> patch(n);
  uint32_t patches = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = f.Find(static_cast<uint32_t>(i));
    patch[i] = r;
    if (r == i) ++patches;
  }
  {
    // Root pixel -> patch number.
    std::vector<uint32_t> number(n, 0);
    uint32_t next = 0;
    for (size_t i = 0; i < n; ++i)
      if (patch[i] == i) number[i] = next++;
    for (size_t i = 0; i < n; ++i) patch[i] = number[patch[i]];
  }
  std::vector<double> sum(static_cast<size_t>(patches) * 3, 0.0);
  std::vector<uint32_t> count(patches, 0);
  const double d = random ? 1.0 : mix;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = px + i * 4;
    double* s = &sum[static_cast<size_t>(patch[i]) * 3];
    ++count[patch[i]];
    if (source) {
      const uint8_t* q = source->GetData() + i * 4;
      for (int c = 0; c < 3; ++c) s[c] += p[c] * (1 - d) + q[c] * d;
    } else {
      for (int c = 0; c < 3; ++c) s[c] += p[c];
    }
  }
  for (uint32_t k = 0; k < patches; ++k) {
    double* s = &sum[static_cast<size_t>(k) * 3];
    for (int c = 0; c < 3; ++c) s[c] /= count[k];
    if (random)
      for (int c = 0; c < 3; ++c) s[c] = wyl::crt_rand() / 32767.0 * 255 * mix + (1 - mix) * s[c];
  }
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_Output.GetData() + i * 4;
    const double* s = &sum[static_cast<size_t>(patch[i]) * 3];
    for (int c = 0; c < 3; ++c) p[c] = ClampByte(s[c]);
  }
  return 1;
}

void CGraphMorpho::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, GetParam(0) >= 1 ? "Dilate" : "Erode",
                "Basic Morphological Functions");
}
void CGraphThinExpand::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, GetParam(0) >= 1 ? "Shrink" : "Expand", nullptr);
}
void CGraphShapeBurst::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Burst", "Shape Burst");
}

static const NodeParamDecl kMorphoParams[] = {
    {"Erode|Dilate", 0, 0, 1, kKindSelector, 0},
    {"Element Size", 10, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kMorphoType = {
    .type_id = 87,
    .class_name = "CGraphMorpho",
    .display_name = "Morpho Erode/Dilate",
    .keyword = "morpho",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMorphoParams,
    .create = &MakeNode<CGraphMorpho>,
};

static const NodeParamDecl kThinExpandParams[] = {
    {"Expand Black|Shrink Black", 0, 0, 1, kKindSelector, 0},
    {"Pixels", 2, 0, 30, kKindSlider, 0},
};
const NodeTypeInfo kThinExpandType = {
    .type_id = 38,
    .class_name = "CGraphThinExpand",
    .display_name = "Shrink / Expand",
    .keyword = "expandmask",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x689688,
    .caption_color = 0x000000,
    .params = kThinExpandParams,
    .create = &MakeNode<CGraphThinExpand>,
};

static const NodeParamDecl kThiningParams[] = {
    {"Method", 0, 0, 1, kKindSection, 0},
    {"Zhang-Suen", 0, 0, 0, kKindSelector, 0},
    {"Limits", 0, 0, 1, kKindSection, 0},
    {"Max. Calc Size", 600, 0, 1200, kKindInteger, 0},
    {"Threshold", 128, 0, 255, kKindSlider, 0},
    {"Thin Black Patterns|Thin White Patterns", 0, 0, 1, kKindSelector, 0},
};
const NodeTypeInfo kThiningType = {
    .type_id = 114,
    .class_name = "CGraphThining",
    .display_name = "Skeleton",
    .keyword = "skeleton",
    .search_words = "thinning",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 70,
    .height = 50,
    .body_color = 0x663399,
    .caption_color = 0x000000,
    .params = kThiningParams,
    .create = &MakeNode<CGraphThining>,
};

const NodeTypeInfo kShapeBurstType = {
    .type_id = 77,
    .class_name = "CGraphShapeBurst",
    .display_name = "Shape Burst",
    .keyword = "shapeburst",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .create = &MakeNode<CGraphShapeBurst>,
};

static const NodeParamDecl kMorphoSegmentParams[] = {
    {"Colors", 18, 2, 128, kKindSlider, 1},
    {"Filter Mask", 0, 0, 1, kKindSection, 0},
    {"Binary Split |Recursive Octree (slow)", 0, 0, 1, kKindSelector, 0},
};
const NodeTypeInfo kMorphoSegmentType = {
    .type_id = 52,
    .class_name = "CGraphMorphoSegment",
    .display_name = "Reduce Colors",
    .keyword = "reducecol",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMorphoSegmentParams,
    .create = &MakeNode<CGraphMorphoSegment>,
};

static const NodeParamDecl kSegmentationParams[] = {
    {"Quick Segment Fine|Quick Segment Coarse|Random Colours", 0, 0, 2, kKindSelector, 0},
    {"Patch Size", 50, 0, 100, kKindSlider, 0},
    {"Threshold", 50, 0, 100, kKindSlider, 0},
    {"2nd Image Color Source", 0, 0, 1, kKindOnOff, 0},
    {"Color Mix (Random or 2nd)", 50, 0, 100, kKindSlider, 0},
    {"You need to Zoom to 1:1 to correctly see the effect of segmentation", 0, 0, 0, kKindNote, 0},
};
const NodeTypeInfo kSegmentationType = {
    .type_id = 88,
    .class_name = "CGraphSegmentation",
    .display_name = "Segmentation",
    .keyword = "segment",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 80,
    .height = 50,
    .body_color = 0x26BDDB,
    .caption_color = 0x202020,
    .params = kSegmentationParams,
    .create = &MakeNode<CGraphSegmentation>,
};

}  // namespace wyl::engine
