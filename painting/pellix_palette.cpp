// The colour randomizer's palette: extraction, luma lookup, recolouring with
// the compass edge mask, and the ".pellix" record.
#include "painting/pellix_palette.h"

#include <algorithm>
#include <cmath>

#include "imaging/gaussian_rec_blur.h"
#include "imaging/is_image_ex.h"
#include "imaging/segmentation.h"
#include "platform/core/archive.h"

namespace wyl {

uint8_t CPellixPalette::Luma(int r, int g, int b) {
  const double l = 0.7152 * g + 0.2126 * r + 0.0722 * b;
  return static_cast<uint8_t>(std::clamp(static_cast<int>(l), 0, 255));
}

void CPellixPalette::ResetSettings() {
  m_dMinRegion = 2.5;
  m_dSegThreshold = 20.0;
  m_dSegSigma = 1.0;
  m_dEdgeBlurSigma = 2.5;
  m_dEdgeStrength = 0.5;
  m_nEdgeThreshold = 60;
  m_dEdgeBoost = 1.4;
}

int CPellixPalette::FindSimilarColor(int r, int g, int b) const {
  for (size_t i = 0; i < m_colors.size(); ++i) {
    const PellixColor& c = m_colors[i];
    if (std::abs(c.r - r) < 5 && std::abs(c.g - g) < 5 && std::abs(c.b - b) < 5)
      return static_cast<int>(i);
  }
  return -1;
}

void CPellixPalette::AddColor(int r, int g, int b) {
  if (FindSimilarColor(r, g, b) >= 0) return;
  PellixColor c;
  c.r = static_cast<uint8_t>(r);
  c.g = static_cast<uint8_t>(g);
  c.b = static_cast<uint8_t>(b);
  c.luma = Luma(r, g, b);
  m_colors.push_back(c);
}

int CPellixPalette::FindByLuma(int v) const {
  const int count = GetColorCount();
  int lo = 0, hi = count, result = -1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (mid >= count) break;
    result = mid;
    const int l = m_colors[static_cast<size_t>(mid)].luma;
    if (l == v) return mid;
    if (l < v)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return result;
}

int CPellixPalette::SetPixelFromPalette(int index, uint8_t* buffer, size_t offset) const {
  if (index < 0 || index >= GetColorCount() || !buffer) return 0;
  const PellixColor& c = m_colors[static_cast<size_t>(index)];
  buffer[offset] = c.r;
  buffer[offset + 1] = c.g;
  buffer[offset + 2] = c.b;
  return 1;
}

void CPellixPalette::ExtractFromImage(const CISImageEx& picture, double detail) {
  RemoveAllColors();
  if (!picture.HasImage() || picture.m_nWidth == 0 || picture.m_nHeight == 0) return;
  CISImageEx rgb;
  const CISImageEx* src = &picture;
  if (picture.m_nBits != 24) {
    if (picture.ConvertToRGBInto(rgb) != 0) return;
    src = &rgb;
  }
  CISImageEx work;
  if (work.ScaleToFit(*src, 1000, 1000) != 0 || !work.HasImage()) return;
  const int w = static_cast<int>(work.m_nWidth), h = static_cast<int>(work.m_nHeight);
  CSegmentation seg;
  seg.Segment(work.GetPixels(), w, h, detail, 30.0, 1.2);
  const uint8_t* p = work.GetPixels();
  int last = -1;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* q = p + (static_cast<size_t>(y) * w + x) * 3;
      const int key = (q[0] << 16) | (q[1] << 8) | q[2];
      if (key == last) continue;  // AddColor would drop it anyway
      last = key;
      AddColor(q[0], q[1], q[2]);
    }
  }
  std::stable_sort(m_colors.begin(), m_colors.end(),
                   [](const PellixColor& a, const PellixColor& b) { return a.luma < b.luma; });
}

int CPellixPalette::CompassEdge(const int n[3][3]) {
  // The eight neighbours clockwise from the top-left corner; direction i
  // takes the five cells centred on ring[i] against the three opposite.
  const int ring[8] = {n[0][0], n[0][1], n[0][2], n[1][2], n[2][2], n[2][1], n[2][0], n[1][0]};
  int best = 0;
  for (int i = 0; i < 8; ++i) {
    int five = 0, three = 0;
    for (int k = -2; k <= 2; ++k) five += ring[(i + k + 8) % 8];
    for (int k = 3; k <= 5; ++k) three += ring[(i + k) % 8];
    best = std::max(best, five - three - 2 * n[1][1]);
  }
  return std::min(255, 2 * best);
}

void CPellixPalette::MakeEdgeMask(uint8_t* rgb, int w, int h) const {
  if (!rgb || w <= 0 || h <= 0) return;
  const size_t n = static_cast<size_t>(w) * h;
  std::vector<uint8_t> blurred(rgb, rgb + n * 3);
  CGaussianRecBlur blur;
  blur.BlurColor8(blurred.data(), w, h, m_dEdgeBlurSigma, 3);
  std::vector<int> grey(n);
  for (size_t i = 0; i < n; ++i)
    grey[i] = (blurred[i * 3] + blurred[i * 3 + 1] + blurred[i * 3 + 2]) / 3;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int nb[3][3];
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
          nb[j + 1][i + 1] = grey[static_cast<size_t>(std::clamp(y + j, 0, h - 1)) * w +
                                  std::clamp(x + i, 0, w - 1)];
      const int e = CompassEdge(nb);
      int d = static_cast<int>(std::min(255.0, 1.5 * e));
      if (d < 80) d = 0;
      const double f = std::clamp(d / 255.0 * (d / 255.0) * 255.0, 0.0, 255.0);
      const double g = (255 - static_cast<int>(255.0 - f)) * m_dEdgeBoost;
      // The boost and strength are a palette file's numbers: the products
      // are held in range before they become integers (NaN gives 0).
      int m = static_cast<int>(g >= 255.0 ? 255.0 : (g > -1e9 ? g : (g < 0 ? -1e9 : 0.0)));
      if (m < m_nEdgeThreshold) m = 0;
      const double strong = m * m_dEdgeStrength;
      const uint8_t value = static_cast<uint8_t>(strong >= 255.0 ? 255 : (strong > 0.0 ? static_cast<int>(strong) : 0));
      uint8_t* px = rgb + (static_cast<size_t>(y) * w + x) * 3;
      px[0] = px[1] = px[2] = value;
    }
  }
}

void CPellixPalette::Recolor(CISImageEx& target, CISImageEx* reference, int a, int b) const {
  if (!HasColors() || !target.HasImage() || target.m_nBits != 24 || target.m_nWidth == 0 ||
      target.m_nHeight == 0)
    return;
  const bool hasRef = reference && reference->HasImage() && reference->m_nBits == 24 &&
                      reference->m_nWidth > 0 && reference->m_nHeight > 0;
  a = std::clamp(a, 0, 255);
  b = std::clamp(b, 0, 255);
  {
    CSegmentation seg;
    seg.Segment(target.GetPixels(), int(target.m_nWidth), int(target.m_nHeight), m_dMinRegion,
                m_dSegThreshold, m_dSegSigma);
  }
  uint8_t* t = target.GetPixels();
  const size_t tn = static_cast<size_t>(target.m_nWidth) * target.m_nHeight;
  for (size_t i = 0; i < tn; ++i) {
    const int idx = FindByLuma(Luma(t[i * 3], t[i * 3 + 1], t[i * 3 + 2]));
    SetPixelFromPalette(idx, t, i * 3);
  }
  CISImageEx mask;
  if (mask.Copy(hasRef ? *reference : target) != 0) return;
  const int mw = int(mask.m_nWidth), mh = int(mask.m_nHeight);
  MakeEdgeMask(mask.GetPixels(), mw, mh);
  if (int(target.m_nWidth) != mw || int(target.m_nHeight) != mh) {
    if (target.Resize(mw, mh, 17) != 0) return;
  }
  t = target.GetPixels();
  uint8_t* r = hasRef ? reference->GetPixels() : nullptr;
  const uint8_t* u = mask.GetPixels();
  const size_t n = static_cast<size_t>(mw) * mh * 3;
  for (size_t i = 0; i < n; ++i) {
    const int c = std::max(0, t[i] - u[i - i % 3]);
    // Without a reference the repainted target stands in as its own
    // reference, so a strength below 255 mixes the darkening in partly.
    const int ref = r ? r[i] : t[i];
    t[i] = static_cast<uint8_t>(a < 255 ? (ref * (255 - a) + c * a) >> 8 : c);
    if (r && b > 0) r[i] = static_cast<uint8_t>((r[i] * (255 - b) + c * b) >> 8);
  }
}

void CPellixPalette::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(m_nReserved);
    ar.WriteInt32(GetColorCount());
    for (const PellixColor& c : m_colors) {
      ar.WriteByte(c.r);
      ar.WriteByte(c.g);
      ar.WriteByte(c.b);
      ar.WriteByte(c.luma);
    }
    ar.WriteDouble(m_dMinRegion);
    ar.WriteDouble(m_dSegThreshold);
    ar.WriteDouble(m_dSegSigma);
    ar.WriteDouble(m_dEdgeBlurSigma);
    ar.WriteDouble(m_dEdgeStrength);
    ar.WriteInt32(m_nEdgeThreshold);
    ar.WriteDouble(m_dEdgeBoost);
    ar.WriteInt32(0);
    return;
  }
  CPellixPalette in;
  in.m_nReserved = ar.ReadInt32();
  const int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("palette file: negative colour count");
  // The colours and the 56 bytes of settings after them must be there.
  ar.RequireRemaining(static_cast<uint64_t>(count) * 4 + 56);
  in.m_colors.resize(static_cast<size_t>(count));
  for (PellixColor& c : in.m_colors) {
    c.r = ar.ReadByte();
    c.g = ar.ReadByte();
    c.b = ar.ReadByte();
    c.luma = ar.ReadByte();
  }
  in.m_dMinRegion = ar.ReadDouble();
  in.m_dSegThreshold = ar.ReadDouble();
  in.m_dSegSigma = ar.ReadDouble();
  in.m_dEdgeBlurSigma = ar.ReadDouble();
  in.m_dEdgeStrength = ar.ReadDouble();
  in.m_nEdgeThreshold = ar.ReadInt32();
  in.m_dEdgeBoost = ar.ReadDouble();
  ar.ReadInt32();
  *this = std::move(in);
}

bool CPellixPalette::LoadFile(const std::filesystem::path& path) {
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return false;
  try {
    Serialize(*ar);
  } catch (const ArchiveError&) {
    return false;
  }
  return true;
}

bool CPellixPalette::SaveFile(const std::filesystem::path& path) const {
  Archive ar = Archive::ForStoring();
  const_cast<CPellixPalette*>(this)->Serialize(ar);
  return ar.SaveToFile(path);
}

}  // namespace wyl
