// Histogram and local tone nodes: Histogram Equalize (50), Histogram
// Auto-Stretch (20), Dramatic Tone (45, contrast-limited adaptive histogram
// equalisation of the luminance), Local Contrast (71) and Tone Mapper (108,
// base layer from the image or from a second input). Alpha stays as copied.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/algo/gaussian_rec_blur.h"
#include "engine/algo/local_contrast.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"
#include "imaging/float_img.h"
#include "imaging/histogram.h"

namespace wyl::engine {

// --- Histogram Equalize ------------------------------------------------------------

class CGraphHistoEqualize : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Histo EQ";
    DrawWithIcon(dc, ox, oy, sel, zoom);
    m_sName = "Histogram Equalize";
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const int w = m_Output.GetWidth(), h = m_Output.GetHeight();
    CFloatImg f;
    f.AssignFromBGRA(m_Output.GetData(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (f.IsEmpty()) return 1;
    float m = 0;
    const float M = *f.MinMax(m);
    const float lo = m + (M - m) * static_cast<float>(GetParam(0)) / 255.0f;
    const float hi = m + (M - m) * static_cast<float>(GetParam(1)) / 255.0f;
    f.Equalize(256, lo, hi);
    f.CopyToBGRA(m_Output.GetData(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    return 1;
  }
};

// --- Histogram Auto-Stretch ------------------------------------------------------

class CGraphHistoStretch : public CEffectNode {
 public:
  explicit CGraphHistoStretch(const NodeTypeInfo& info) : CEffectNode(info) { m_bHistogramIcon = 1; }
  int SetRenderContext(int w, int h, int mw, int mh, double, double, double, double, double) override {
    m_bFullSize = (w == mw && h == mh) ? 1 : 0;
    return 0;
  }
  void ResetParams() override {
    SetParam(0, 2.5);
    SetParam(1, 2.5);
  }
  int OnParamChanged(int index, int) override {
    if (index == 2) ResetParams();
    return 1;
  }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Auto-Stretch";
    DrawWithPicture(dc, ox, oy, sel, zoom);
  }
  int GetLow() const { return m_nLow; }
  int GetHigh() const { return m_nHigh; }

 protected:
  int Apply(const CQuickBitmap&) override {
    uint8_t* data = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    int64_t hist[256] = {};
    int levels = 0;
    for (int64_t i = 0; i < n; ++i) {
      const uint8_t* p = data + i * 4;
      if (hist[(p[0] + p[1] + p[2]) / 3]++ == 0) ++levels;
    }
    const int64_t e = static_cast<int64_t>(n * GetParam(0) / 100);
    const int64_t t = static_cast<int64_t>((1 - GetParam(1) / 100) * n);
    int lo = -1, hi = -1;
    int64_t sum = 0;
    for (int b = 0; b < 256; ++b) {
      sum += hist[b];
      if (lo < 0 && sum >= e) {
        lo = b;
        continue;
      }
      if (sum >= t) {
        hi = b;
        break;
      }
    }
    if (GetParam(0) == 0) lo = 0;
    if (GetParam(1) == 0) hi = 255;
    lo = std::clamp(lo, 0, 255);
    hi = std::clamp(hi, 0, 255);
    m_nLow = std::min(lo, hi);
    m_nHigh = std::max(lo, hi);
    m_HistoMarks[0] = m_nLow;
    m_HistoMarks[1] = m_nHigh;
    m_HistoMarks[2] = 0;
    m_HistoMarks[3] = 0;
    if (!m_bFullSize) DrawHistogramIcon(m_Output, 190, 96);
    // An image of a single grey level has nothing to stretch; the scan would
    // move every grey to 0 and turn it black.
    if (levels <= 1) return 1;
    const double scale = m_nHigh == m_nLow ? 0 : 255.0 / (m_nHigh - m_nLow);
    int T[256];
    for (int j = 0; j < 256; ++j) T[j] = std::clamp(static_cast<int>((j - m_nLow) * scale), 0, 255);
    for (int64_t i = 0; i < n; ++i) {
      uint8_t* p = data + i * 4;
      const int g = (p[0] + p[1] + p[2]) / 3;
      const int d = g - T[g];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::clamp(p[k] - d, 0, 255));
    }
    return 1;
  }

 private:
  int m_bFullSize = 0;
  int m_nLow = 0, m_nHigh = 255;
};

// --- Dramatic Tone -----------------------------------------------------------------

class CGraphDramaticTone : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Dramatic";
    DrawWithIcon(dc, ox, oy, sel, zoom);
    m_sName = "Dramatic Tone";
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const int W = m_Output.GetWidth(), H = m_Output.GetHeight();
    uint8_t* data = m_Output.GetData();
    // Luminance with rows top-down.
    std::vector<float> Y(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
      const uint8_t* row = data + static_cast<int64_t>(H - 1 - y) * W * 4;
      for (int x = 0; x < W; ++x) {
        const uint8_t* p = row + x * 4;
        Y[static_cast<size_t>(y) * W + x] = static_cast<float>(0.299 * (p[2] / 255.0) + 0.587 * (p[1] / 255.0) +
                                                               0.114 * (p[0] / 255.0));
      }
    }
    const auto [mn_it, mx_it] = std::minmax_element(Y.begin(), Y.end());
    const float m = *mn_it, M = *mx_it;
    // Constant luminance: nothing to equalise (the normalisation would divide by zero).
    if (!(M > m)) return 1;
    for (float& v : Y) {
      v = (v - m) / (M - m);
      if (!(v > 0)) v = 0;
    }
    const double x = std::max(1.0, GetParam(1));
    double th = H / x, tw = W / x;
    if (static_cast<int>(th) == 0) th = H;
    if (static_cast<int>(tw) == 0) tw = W;
    int ny = std::max(1, static_cast<int>(H / th));
    if (H > ny * th) ++ny;
    int nx = std::max(1, static_cast<int>(W / tw));
    if (W > nx * tw) ++nx;
    const float strength = static_cast<float>(GetParam(0) / 100);
    std::vector<CHistogram> maps(static_cast<size_t>(nx) * ny);
    for (int a = 0; a < ny; ++a)
      for (int b = 0; b < nx; ++b) {
        CHistogram hist;
        hist.Create(500, 0, 1);
        hist.Fill(0);
        for (int k = 0; k < th; ++k) {
          const int yy = static_cast<int>(a * th + k);
          if (yy >= H) break;
          for (int l = 0; l < tw; ++l) {
            const int xx = static_cast<int>(b * tw + l);
            if (xx >= W) break;
            hist.AddValue(Y[static_cast<size_t>(yy) * W + xx], 1);
          }
        }
        hist.ClipAndRedistribute(5.0f);
        CHistogram& map = maps[static_cast<size_t>(a) * nx + b];
        map.BuildMapping(hist, 0, 1);
        map.BlendWithIdentity(strength);
      }
    // Bands: a half band, ny - 1 full bands between tile rows, then half bands.
    struct Band {
      int start, size, t0, t1;
    };
    auto bands = [](double t, int n, int limit) {
      std::vector<Band> out;
      int pos = 0;
      const int half = static_cast<int>(t / 2), full = static_cast<int>(t);
      out.push_back({pos, half, 0, 0});
      pos += half;
      for (int j = 1; j < n; ++j) {
        out.push_back({pos, full, j - 1, j});
        pos += full;
      }
      out.push_back({pos, half, n - 1, n - 1});
      pos += half;
      out.push_back({pos, std::max(half, limit - pos), n - 1, n - 1});
      return out;
    };
    const std::vector<Band> rows = bands(th, ny, H), cols = bands(tw, nx, W);
    std::vector<float> Yo(Y.size(), 0.0f);
    for (const Band& rb : rows) {
      if (rb.size <= 0) continue;
      for (const Band& cb : cols) {
        if (cb.size <= 0) continue;
        const CHistogram& fTL = maps[static_cast<size_t>(rb.t0) * nx + cb.t0];
        const CHistogram& fTR = maps[static_cast<size_t>(rb.t0) * nx + cb.t1];
        const CHistogram& fBL = maps[static_cast<size_t>(rb.t1) * nx + cb.t0];
        const CHistogram& fBR = maps[static_cast<size_t>(rb.t1) * nx + cb.t1];
        const double G = rb.size, L = cb.size;
        for (int l = 0; l < rb.size; ++l) {
          const int yy = rb.start + l;
          if (yy >= H) break;
          for (int k = 0; k < cb.size; ++k) {
            const int xx = cb.start + k;
            if (xx >= W) break;
            const size_t idx = static_cast<size_t>(yy) * W + xx;
            const float v = Y[idx];
            const double tl = fTL.MapValue(v), tr = fTR.MapValue(v), bl = fBL.MapValue(v), br = fBR.MapValue(v);
            Yo[idx] = static_cast<float>(((k * br + (L - k) * bl) * l + (k * tr + (L - k) * tl) * (G - l)) / (G * L));
          }
        }
      }
    }
    for (int y = 0; y < H; ++y) {
      uint8_t* row = data + static_cast<int64_t>(H - 1 - y) * W * 4;
      for (int xx = 0; xx < W; ++xx) {
        const size_t idx = static_cast<size_t>(y) * W + xx;
        const double r = Y[idx] == 0 ? 0 : Yo[idx] / Y[idx];
        uint8_t* p = row + xx * 4;
        for (int c = 0; c < 3; ++c) p[c] = ClampByte((p[c] / 255.0) * r * 255.0);
      }
    }
    return 1;
  }
};

// --- Local Contrast ------------------------------------------------------------------

class CGraphLocal : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void ResetParams() override {
    const double v[6] = {50, 50, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) SetParam(i, v[i]);
  }
  int OnParamChanged(int index, int) override {
    if (index == 6) ResetParams();
    return 1;
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const int w = m_Output.GetWidth(), h = m_Output.GetHeight();
    CLocalContrast lc;
    lc.SetImage(m_Output.GetData(), w, h);
    lc.SetMode(static_cast<int>(GetParam(4)));
    lc.SetChannelSmoothing(0);
    lc.SetRadius(static_cast<float>(GetParam(1) * m_dZoom * 4.5));
    lc.SetStrength(static_cast<float>(GetParam(0) / 100));
    lc.SetHaloRadius(static_cast<float>(GetParam(5) * m_dZoom * 4.5));
    lc.SetRecovery(static_cast<float>(GetParam(2) * 0.005), static_cast<float>(GetParam(3) * 0.005));
    lc.Process();
    lc.WriteResult(m_Output.GetData(), w, h);
    lc.ReleaseMaps();
    return 1;
  }
};

// --- Tone Mapper --------------------------------------------------------------------

class CGraphToneMapBlender : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void UpdateParams(int) override { SetNumInputs(IsParamOn(4) ? 2 : 1); }
  int Process2(CQuickBitmap* in, CQuickBitmap* mask) override {
    if (!in || !mask) {
      m_sStatus = "Serious Error";
      return 0;
    }
    if (!in->IsValid() || !mask->IsValid()) {
      m_sStatus = "No Valid Input";
      return 0;
    }
    if (mask->GetWidth() != in->GetWidth() || mask->GetHeight() != in->GetHeight()) {
      m_sStatus = "No Valid Input";
      return 0;
    }
    if (!StartFrom(in)) return 0;
    return Map(*mask);
  }

 protected:
  int Apply(const CQuickBitmap& in) override { return Map(in); }

 private:
  int Map(const CQuickBitmap& mask_source) {
    const double s = GetParam(0), c = GetParam(1) / 10, d = GetParam(2), r = GetParam(3) * m_dZoom;
    const double u = 1 + 0.2 * (s - 1), w = 1 + 0.2 * (d - 1);
    const int W = m_Output.GetWidth(), H = m_Output.GetHeight();
    CQuickBitmap base;
    CopyImage(base, mask_source);
    if (!base.IsValid()) return 0;
    if (5 * r > 1) CGaussianRecBlur().BlurDeriche(base.GetData(), W, H, 5 * r, 5 * r, 4);
    uint8_t* o = m_Output.GetData();
    const uint8_t* b = base.GetData();
    const int64_t n = static_cast<int64_t>(W) * H;
    for (int64_t i = 0; i < n; ++i, o += 4, b += 4) {
      const float K = static_cast<float>((o[0] + o[1] + o[2]) / 3) / 255.0f;
      const float L = std::max(0.01f, static_cast<float>((b[0] + b[1] + b[2]) / 3) / 255.0f);
      const float T = std::pow(K / L, static_cast<float>(w)) * std::pow(L, static_cast<float>(1 / u));
      const float Hh = (1 - K) * ((1 - L) * K) * ((1 - L) * K);
      const float f = (Hh * static_cast<float>(c) + (1 - static_cast<float>(c))) * T / std::max(K, 0.001f);
      for (int k = 0; k < 3; ++k) {
        const float v = o[k] * f;
        o[k] = v <= 0 ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(v);
      }
    }
    return 1;
  }
};

// --- declarations ------------------------------------------------------------------------

static const NodeParamDecl kHistoEqParams[] = {
    {"Low Threshold", 0, 0, 255, kKindSlider, 0},
    {"high Threshold", 255, 0, 255, kKindSlider, 0},
};
static const NodeParamDecl kHistoStretchParams[] = {
    {"Shadow Tolerance", 2.5, 0, 10, kKindSlider, 0},
    {"Highlight Tolerance", 2.5, 0, 10, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kDramaticParams[] = {
    {"Dramatic Tone ", 25.625, 0, 100, kKindSlider, 0},
    {"Radius", 5.5, 3, 12, kKindSlider, 0},
};
static const NodeParamDecl kLocalParams[] = {
    {"Strength", 50, 0, 100, kKindSlider, 0},
    {"Radius", 50, 0, 100, kKindSlider, 0},
    {"Shadow Recovery", 0, 0, 100, kKindSlider, 0},
    {"Highlight Recovery", 0, 0, 100, kKindSlider, 0},
    {"Apply to Intensity|Apply to RGB channels", 0, 0, 1, kKindSelector, 0},
    {"Halo Reduction", 0, 0, 50, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
static const NodeParamDecl kToneMapperParams[] = {
    {"Shadow Recovery", 3.5, 0, 10, kKindSlider, 0},
    {"Highlights Compression", 2, 0, 10, kKindSlider, 0},
    {"Detail", 8, 0, 10, kKindSlider, 0},
    {"Radius", 4.5, 0.1, 250, kKindLog, 0},
    {"Use 2nd Input as Mask", 0, 0, 1, kKindOnOff, 0},
};

const NodeTypeInfo kHistoEqualizeType = {
    .type_id = 50, .class_name = "CGraphHistoEqualize", .display_name = "Histogram Equalize",
    .keyword = "histoeq", .description = "Histogram Equalize", .category = 0, .inputs = 1, .outputs = 1,
    .flags = 0, .width = 70, .height = 50, .body_color = 0x483D38, .params = kHistoEqParams,
    .create = &MakeNode<CGraphHistoEqualize>,
};
const NodeTypeInfo kHistoStretchType = {
    .type_id = 20, .class_name = "CGraphHistoStretch", .display_name = "Histogram Auto-Stretch",
    .keyword = "histostretch",
    .description = "Automatically Stretch Histogram to remove gaps from the left and right side determined by "
                   "the threshold. A simple tool for automatic image correction.",
    .category = 0, .inputs = 1, .outputs = 1, .flags = 0, .width = 80, .height = 60, .body_color = 0x510027,
    .params = kHistoStretchParams, .create = &MakeNode<CGraphHistoStretch>,
};
const NodeTypeInfo kDramaticToneType = {
    .type_id = 45, .class_name = "CGraphDramaticTone", .display_name = "Dramatic Tone", .keyword = "tonemap",
    .description = "Creates dramatic look by changing local histograms", .category = 0, .inputs = 1,
    .outputs = 1, .flags = 0, .width = 70, .height = 50, .body_color = 0x000000, .params = kDramaticParams,
    .create = &MakeNode<CGraphDramaticTone>,
};
const NodeTypeInfo kLocalType = {
    .type_id = 71, .class_name = "CGraphLocal", .display_name = "Local Contrast", .keyword = "local",
    .description = "Apply local contrast to the image", .category = 0, .inputs = 1, .outputs = 1,
    .flags = kNodeStoredMark, .width = 100, .height = 50, .body_color = 0x800080, .params = kLocalParams,
    .create = &MakeNode<CGraphLocal>,
};
const NodeTypeInfo kToneMapBlenderType = {
    .type_id = 108, .class_name = "CGraphToneMapBlender", .display_name = "Tone Mapper", .keyword = "tonemapper",
    .search_words = "tonemapper", .description = "Fast tone mapper that can be also driven by an external mask",
    .category = 0, .inputs = 1, .outputs = 1, .flags = 0, .width = 100, .height = 60, .body_color = 0x483D38,
    .params = kToneMapperParams, .create = &MakeNode<CGraphToneMapBlender>,
};

}  // namespace wyl::engine
