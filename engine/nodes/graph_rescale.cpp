// Scaling and margin nodes: sizes from the parameters and the render context,
// resampling through the shared resize modes.
#include "engine/nodes/graph_rescale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nodes/node_types.h"

namespace wyl::engine {

namespace {

// Places `src` on `dst` with its first column at x0 and first stored row at y0,
// all four bytes, clipped to `dst`.
void Paste(CQuickBitmap& dst, const CQuickBitmap& src, int x0, int y0) {
  for (int y = 0; y < src.GetHeight(); ++y) {
    const int dy = y + y0;
    if (dy < 0 || dy >= dst.GetHeight()) continue;
    const int xa = std::max(0, -x0), xb = std::min(src.GetWidth(), dst.GetWidth() - x0);
    if (xb <= xa) continue;
    std::memcpy(PixelAt(dst, xa + x0, dy), PixelAt(src, xa, y), static_cast<size_t>(xb - xa) * 4);
  }
}

void FillColor(CQuickBitmap& b, Colorref c, int alpha) {
  const uint32_t px = (static_cast<uint32_t>(alpha) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  uint32_t* p = reinterpret_cast<uint32_t*>(b.GetData());
  std::fill(p, p + static_cast<size_t>(b.GetWidth()) * b.GetHeight(), px);
}

// canvas_w x canvas_h of colour c (alpha 255) with `src` centred (offsets truncated toward zero).
void CreateCentered(CQuickBitmap& out, int canvas_w, int canvas_h, const CQuickBitmap& src, Colorref c) {
  CQuickBitmap canvas;
  canvas.Create(canvas_w, canvas_h);
  canvas.CopyTags(src);
  FillColor(canvas, c, 255);
  Paste(canvas, src, (canvas_w - src.GetWidth()) / 2, (canvas_h - src.GetHeight()) / 2);
  CopyImage(out, canvas);
}

}  // namespace

int CGraphRescale::OnParamChanged(int index, int) {
  if (index == 4) {
    SetParam(2, m_nTargetW);
    SetParam(3, m_nTargetH);
  }
  return 1;
}

int CGraphRescale::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const int Wp = static_cast<int>(GetParam(2)), Hp = static_cast<int>(GetParam(3));
  const int tw = m_nTargetW, th = m_nTargetH;
  const double A = static_cast<double>(W) / H;
  const int mode = static_cast<int>(GetParam(0));
  const int code = ResizeModeCode(static_cast<int>(GetParam(1)));
  const bool identity = IsIdentityContext();
  int nw = W, nh = H;
  if (mode == 0 || mode == 1 || mode == 4) {
    if (mode == 0) {
      if (identity) nw = Wp, nh = static_cast<int>(Wp / A);
      else if (tw > 0) nw = static_cast<int>(static_cast<double>(W) * Wp / tw), nh = static_cast<int>(static_cast<double>(H) * Wp / tw);
    } else if (mode == 1) {
      if (identity) nw = static_cast<int>(Hp * A), nh = Hp;
      else if (th > 0) nw = static_cast<int>(static_cast<double>(W) * Hp / th), nh = static_cast<int>(static_cast<double>(H) * Hp / th);
    } else {
      if (identity) nw = Wp, nh = Hp;
      else if (tw > 0 && th > 0) nw = static_cast<int>(static_cast<double>(Wp) / tw * W), nh = static_cast<int>(static_cast<double>(Hp) / th * H);
    }
    ResizeWithMode(m_Output, std::max(nw, 1), std::max(nh, 1), code);
    return 1;
  }
  // Fit Inside (2) and Crop (3) need the aspect of the target; before any
  // context has arrived the input's own size stands for the target.
  const int ttw = tw > 0 && th > 0 ? tw : W, tth = tw > 0 && th > 0 ? th : H;
  const double at = (1.0 / tth) * ttw;
  int fw = Wp, fh = static_cast<int>(Wp / at);
  if (mode == 2 ? fh > Hp : fh < Hp) fw = static_cast<int>(Hp * at), fh = Hp;
  int rw, rh, cw, ch;
  if (identity) {
    rw = fw, rh = fh, cw = Wp, ch = Hp;
  } else {
    rw = static_cast<int>(static_cast<double>(W) * fw / ttw), rh = static_cast<int>(static_cast<double>(H) * fh / tth);
    cw = static_cast<int>(static_cast<double>(W) * Wp / ttw), ch = static_cast<int>(static_cast<double>(H) * Hp / tth);
  }
  rw = std::max(rw, 1), rh = std::max(rh, 1), cw = std::max(cw, 1), ch = std::max(ch, 1);
  ResizeWithMode(m_Output, rw, rh, code);
  if (mode == 2 && IsParamOn(5)) return 1;
  CQuickBitmap resized;
  CopyImage(resized, m_Output);
  CreateCentered(m_Output, cw, ch, resized, GetParamColor(6));
  return 1;
}

int CGraphResize::SetRenderContext(int width, int height, int main_width, int main_height, double, double, double,
                                   double, double zoom) {
  if (width == 0 || height == 0 || main_width == 0 || main_height == 0) return 0;
  m_nTargetW = width, m_nTargetH = height, m_nMainW = main_width, m_nMainH = main_height, m_dZoom = zoom;
  return 1;
}

int CGraphResize::OnParamChanged(int index, int) {
  static const int kSecond[3] = {50, 200, 400};
  if (index == 1) SetParam(0, 100);
  if (index == 2) SetParam(0, kSecond[std::clamp(static_cast<int>(GetParam(4)), 0, 2)]);
  return 1;
}

void CGraphResize::UpdateParams(int) {
  const int range = std::clamp(static_cast<int>(GetParam(4)), 0, 2);
  static const double kMin[3] = {10, 100, 100}, kMax[3] = {100, 200, 400};
  static const char* kLabel[3] = {"50% of Main Image", "200% of Main Image", "400% of Main Image"};
  SetParamRange(0, kMin[range], kMax[range]);
  Params().SetLabel(2, kLabel[range]);
  SetParam(0, std::trunc(GetParam(0)));
}

int CGraphResize::Apply(const CQuickBitmap& in) {
  const double p = std::trunc(GetParam(0)) * 0.01;
  const int mw = m_nMainW > 0 ? m_nMainW : in.GetWidth(), mh = m_nMainH > 0 ? m_nMainH : in.GetHeight();
  const int nw = std::max(1, static_cast<int>(mw * p)), nh = std::max(1, static_cast<int>(mh * p));
  const int item = static_cast<int>(GetParam(3));
  if (item == 18) {
    CQuickBitmap out;
    out.Create(nw, nh);
    out.CopyTags(in);
    if (nw == in.GetWidth() && nh == in.GetHeight())
      CopyImage(out, in);
    else
      out.ResizeFrom(in, nw, nh);
    CopyImage(m_Output, out);
    return 1;
  }
  ResizeWithMode(m_Output, nw, nh, ResizeModeCode(item));
  return 1;
}

int CGraphScaleIf::OnParamChanged(int index, int) {
  if (index == 4) {
    const bool larger = GetParam(1) < 1;
    SetParam(2, larger ? std::max(m_nLastW, m_nLastH) : std::min(m_nLastW, m_nLastH));
  }
  return 1;
}

int CGraphScaleIf::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  m_nLastW = W, m_nLastH = H;
  const bool larger = GetParam(1) < 1;
  const bool width_side = larger ? H < W : W < H;
  const int side = width_side ? W : H;
  const int L = static_cast<int>(GetParam(2));
  if (L >= side || L <= 0) return 1;
  const double a = static_cast<double>(W) / H;
  const int nw = width_side ? L : static_cast<int>(L * a);
  const int nh = width_side ? static_cast<int>(L / a) : L;
  ResizeWithMode(m_Output, std::max(nw, 1), std::max(nh, 1), ResizeModeCode(static_cast<int>(GetParam(3))));
  return 1;
}

void CGraphMargin::UpdateParams(int index) {
  if (index == 6) {
    for (int i = 3; i <= 5; ++i) Params().ShowParam(i, !IsParamOn(6));
  }
  if (index == 9) {
    const bool second = IsParamOn(9);
    SetNumInputs(second ? 2 : 1);
    for (int i = 7; i <= 8; ++i) Params().ShowParam(i, !second);
  }
}

void CGraphMargin::Margins(int& left, int& right, int& top, int& bottom) const {
  const bool same = IsParamOn(6);
  // Held to the rows' declared 0..4000 (records can hold any value), so the
  // enlarged frame's size cannot overflow.
  auto px = [&](int i) {
    return static_cast<int>(std::trunc(ParamInt(GetParam(same ? 2 : i), 0, 4000) * std::min(m_dZoom, 1e4)));
  };
  left = px(2), right = px(3), top = px(4), bottom = px(5);
}

int CGraphMargin::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  int l, r, t, b;
  Margins(l, r, t, b);
  const Colorref color = GetParamColor(8);
  const int alpha = IsParamOn(7) ? 255 : 0;
  if (GetParam(1) >= 1) {
    m_Output.Create(W + l + r, H + t + b);
    m_Output.CopyTags(in);
    FillColor(m_Output, color, alpha);
    Paste(m_Output, in, l, b);
    return 1;
  }
  FillColor(m_Output, color, alpha);
  const int rw = W - l - r, rh = H - t - b;
  if (rw > 0 && rh > 0) {
    CQuickBitmap reduced;
    ResizeInto(reduced, in, rw, rh);
    Paste(m_Output, reduced, l, b);
  }
  return 1;
}

int CGraphMargin::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  if (!in1) {
    m_sStatus = "Serious Error";
    return 0;
  }
  if (!in1->IsValid() || !in2 || !in2->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  m_sStatus.clear();
  const int W = in1->GetWidth(), H = in1->GetHeight();
  int l, r, t, b;
  Margins(l, r, t, b);
  if (GetParam(1) >= 1) {
    ResizeInto(m_Output, *in2, W + l + r, H + t + b);
    Paste(m_Output, *in1, l, b);
  } else {
    CopyImage(m_Output, *in2);
    const int rw = W - l - r, rh = H - t - b;
    if (rw > 0 && rh > 0) {
      CQuickBitmap reduced;
      ResizeInto(reduced, *in1, rw, rh);
      Paste(m_Output, reduced, l, b);
    }
  }
  return 1;
}

static const NodeParamDecl kRescaleParams[] = {
    {"Constant Width|Constant Height|Fit Inside W and H|Crop into W and H|Scale to Exact W and H", 2, 0, 4, kKindSelector, 0},
    {"Bicubic|Bilinear|Nearest Neighbor|Box|Triangle|Hamming|Gaussian|Bell|B-Spline|Cubic A|Cubic B|Lanczos 3|Mitchell|Sinc|Hermite|Hanning|Catrom (Size down only)|Area Average", 0, 0, 17, kKindDropDown, 0},
    {"Width", 1250, 0, 8000, kKindInteger, 0},
    {"Height", 800, 0, 8000, kKindInteger, 0},
    {"Set Current W and H", 1, 0, 1, kKindButton, 0},
    {"Transparent BG (Fit Inside)", 1, 0, 1, kKindOnOff, -7},
    {"BG color", 255, 0, 16777215, kKindColor, 9868167},
};
const NodeTypeInfo kRescaleType = {
    .type_id = 60,
    .class_name = "CGraphRescale",
    .display_name = "Scale",
    .keyword = "scale",
    .search_words = "resize",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x663300,
    .caption_color = 0x828282,
    .params = kRescaleParams,
    .create = &MakeNode<CGraphRescale>,
};

static const NodeParamDecl kResizeParams[] = {
    {"% of Main Image", 50, 10, 100, kKindSlider, 0},
    {"100% of Main Image ", 0, 0, 0, kKindButton, 0},
    {"50% of Main Image ", 0, 0, 0, kKindButton, 0},
    {"Bicubic|Bilinear|Nearest Neighbor|Box|Triangle|Hamming|Gaussian|Bell|B-Spline|Cubic A|Cubic B|Lanczos 3|Mitchell|Sinc|Hermite|Hanning|Catrom (Size down only)|Area Average|2 Pass Smooth", 0, 0, 18, kKindDropDown, 0},
    {"Range  10%-100%|Range 100%-200%|Range 100%-400%", 0, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kResizeType = {
    .type_id = 41,
    .class_name = "CGraphResize",
    .display_name = "Resize",
    .keyword = "resize",
    .search_words = "scale resize",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kResizeParams,
    .create = &MakeNode<CGraphResize>,
};

static const NodeParamDecl kScaleIfParams[] = {
    {"Scale Image If", 0, 0, 1, kKindSection, 0},
    {"Larger Size|Smaller Size", 0, 0, 1, kKindSelector, 0},
    {"Is Bigger than", 1080, 0, 4000, kKindInteger, 0},
    {"Bicubic|Bilinear|Nearest Neighbor|Box|Triangle|Hamming|Gaussian|Bell|B-Spline|Cubic A|Cubic B|Lanczos 3|Mitchell|Sinc|Hermite|Hanning|Catrom (Size down only)|Area Average", 0, 0, 17, kKindDropDown, 0},
    {"Set Current Preview Size", 0, 0, 1, kKindButton, 0},
    {"Correlate Effects in Preview", 1, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kScaleIfType = {
    .type_id = 94,
    .class_name = "CGraphScaleIf",
    .display_name = "Scale If",
    .keyword = "Scaleif",
    .search_words = "resize",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 60,
    .height = 50,
    .body_color = 0x7A421F,
    .caption_color = 0x828282,
    .params = kScaleIfParams,
    .create = &MakeNode<CGraphScaleIf>,
};

static const NodeParamDecl kMarginParams[] = {
    {"How to add Margins", 0, 0, 1, kKindSection, 0},
    {"Inside the Frame|Enlarge the Frame (+margins)", 0, 0, 1, kKindSelector, 0},
    {"Margin Left", 50, 0, 4000, kKindInteger, 0},
    {"Margin Right", 50, 0, 4000, kKindInteger, 0},
    {"Margin Top", 50, 0, 4000, kKindInteger, 0},
    {"Margin Bottom", 50, 0, 4000, kKindInteger, 0},
    {"Set Margins the Same size", 0, 0, 1, kKindOnOff, 0},
    {"Solid Background", 1, 0, 1, kKindOnOff, 9},
    {"BG Color", 0, 0, 16777215, kKindColor, 9868167},
    {"Background from 2nd Node", 0, 0, 1, kKindOnOff, 0},
    {"If Enlarging Frame, the margin will not appear on the preview, only on the final export.", 0, 0, 3, kKindNote, 0},
};
const NodeTypeInfo kMarginType = {
    .type_id = 103,
    .class_name = "CGraphMargin",
    .display_name = "Margin",
    .keyword = "margin",
    .search_words = "frame border",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMarginParams,
    .create = &MakeNode<CGraphMargin>,
};

}  // namespace wyl::engine
