// The paint brush: the round tip (a disc, a Gaussian edge, cropped to its
// coverage), sampled tips scaled by size / 50, the preview, and the tip cache.
#include "tools/paint_brush.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "imaging/gaussian_rec_blur.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/temp_folder.h"

namespace wyl {

namespace {

std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

constexpr Colorref kPreviewGrey = RGB(212, 212, 212);
constexpr Colorref kPreviewBackground = RGB(37, 37, 38);

}  // namespace

CPaintBrush::CPaintBrush() = default;

CPaintBrush::~CPaintBrush() { ClearTips(); }

void CPaintBrush::SetMessageHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }

void CPaintBrush::Message(const std::string& text, std::string* out) const {
  if (out) *out = text;
  if (Hook()) Hook()(text);
}

int CPaintBrush::GetSpacing() const {
  if (m_nSize == 1) return 1;
  return std::max(1, static_cast<int>(GetTipWidth() * m_dSpacing));
}

void CPaintBrush::SelectTip(int index) {
  if (index == -1) {
    m_nTipKind = 0;
    m_nSelectedTip = -1;
  } else if (index >= 0 && index < GetTipCount()) {
    m_nTipKind = 2;
    m_nSelectedTip = index;
  } else {
    return;
  }
  PrepareTip(0);
}

void CPaintBrush::SetColor(Colorref colour) {
  m_Tip.Fill(colour, -1);
  m_Color = colour;
}

void CPaintBrush::ClearTips() { m_Tips.clear(); }

void CPaintBrush::AddTip(const std::string& name, int width, int height, const uint8_t* coverage) {
  auto tip = std::make_unique<CPaintBrushTip>();
  tip->name = name;
  tip->width = std::max(0, width);
  tip->height = std::max(0, height);
  const size_t n = static_cast<size_t>(tip->width) * tip->height;
  tip->coverage.assign(coverage, coverage + (coverage ? n : 0));
  tip->coverage.resize(n, 0);
  m_Tips.push_back(std::move(tip));
}

const CPaintBrushTip* CPaintBrush::GetTip(int index) const {
  return index >= 0 && index < GetTipCount() ? m_Tips[index].get() : nullptr;
}

void CPaintBrush::BuildRoundTip() {
  const int W = m_Tip.GetWidth(), H = m_Tip.GetHeight(), s = m_nSize;
  // On a square bitmap the disc has radius max(s / 2, 1) x sqrt 2.
  if (m_nTipKind == 0)
    m_Tip.MakeDiscMask(s, s);
  else
    m_Tip.MakeRectMask(s, s);
  if (m_dSoftness == 0.0) return;
  std::vector<uint8_t> alpha(static_cast<size_t>(W) * H);
  uint8_t* px = m_Tip.GetBits();
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
  CGaussianRecBlur().BlurGray8(alpha.data(), W, H, m_dSoftness);
  // The box of covered pixels (storage rows), starting as the centre pixel,
  // with one pixel of margin before the covered area.
  int x0 = W / 2, x1 = W / 2, y0 = H / 2, y1 = H / 2;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t a = alpha[static_cast<size_t>(y) * W + x];
      px[(static_cast<size_t>(y) * W + x) * 4 + 3] = a;
      if (a) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  x0 = std::max(x0 - 1, 0);
  y0 = std::max(y0 - 1, 0);
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  if ((bw < W || bh < H) && bw > 0 && bh > 0) m_Tip.Crop(x0, H - 1 - y1, bw, bh);
}

float CPaintBrush::PrepareTip(int previewSide) {
  const CPaintBrushTip* tip = GetTip(m_nSelectedTip);
  if (m_nSelectedTip == -1) {
    const int side = static_cast<int>((2.0 * m_dSoftness + m_nSize) * 3.0);
    m_Tip.Recreate(std::max(side, 1), std::max(side, 1));
    std::memset(m_Tip.GetBits(), 0, static_cast<size_t>(m_Tip.GetWidth()) * m_Tip.GetHeight() * 4);
    SetColor(m_Color);
    BuildRoundTip();
    m_bTintedTip = 0;
  } else {
    if (tip && tip->width > 0 && tip->height > 0) {
      m_Tip.Recreate(tip->width, tip->height);
      uint8_t* px = m_Tip.GetBits();
      std::memset(px, 0, static_cast<size_t>(tip->width) * tip->height * 4);
      // Coverage row i goes to storage row i: the first row read becomes the
      // bottom row of the bitmap.
      for (size_t i = 0; i < tip->coverage.size(); ++i) px[i * 4 + 3] = tip->coverage[i];
      const double factor = std::max(0.01, m_nSize / 50.0);
      m_Tip.Resize(static_cast<int>(tip->width * factor), static_cast<int>(tip->height * factor));
    }
    if (!m_Tip.IsEmpty()) SetColor(m_Color);
  }
  float scale = 1.0f;
  if (previewSide > 0 && !m_Tip.IsEmpty()) {
    const int W = m_Tip.GetWidth(), H = m_Tip.GetHeight();
    if (W <= previewSide && H <= previewSide) {
      m_Preview.CopyCroppedFrom(&m_Tip, previewSide, previewSide, 1);
      m_Preview.Fill(kPreviewGrey, -1);
      m_Preview.FlattenOnColor(kPreviewBackground);
    } else {
      const int m = std::min(W, H);
      Rect r;
      r.left = (W - m) / 2;
      r.top = (H - m) / 2;
      r.right = r.left + m;
      r.bottom = r.top + m;
      m_Preview.CopyRectFrom(&m_Tip, r);
      m_Preview.Fill(kPreviewGrey, -1);
      m_Preview.Resize(previewSide, previewSide);
      m_Preview.FlattenOnColor(kPreviewBackground);
      scale = m_Preview.GetWidth() > 0 ? static_cast<float>(W) / static_cast<float>(m_Preview.GetWidth()) : 1.0f;
    }
    if (m_bTintedTip) {
      m_Preview.TintFromGray(RGB(255, 0, 0));
      m_Preview.FlattenOnColor(kPreviewBackground);
    }
  }
  m_fPreviewScale = previewSide > 0 ? scale : 1.0f;
  return m_fPreviewScale;
}

// --- tip cache -----------------------------------------------------------------------

std::filesystem::path CPaintBrush::CachePath() { return GetTempFolder() / "tovmira.brush"; }

void CPaintBrush::SerializeTips(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(GetTipCount());
    ar.WriteInt32(m_nSelectedTip);
    for (const auto& t : m_Tips) {
      ar.WriteInt32(t->width);
      ar.WriteInt32(t->height);
      ar.WriteString(t->name);
      ar.WriteBytes(t->coverage.data(), t->coverage.size());
    }
    ar.WriteInt32(-1);
    return;
  }
  // Read everything first: a damaged record changes nothing.
  const int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("bad tip count");
  ar.RequireRemaining(static_cast<uint64_t>(count), 12);
  const int32_t selected = ar.ReadInt32();
  std::vector<std::unique_ptr<CPaintBrushTip>> tips;
  for (int32_t i = 0; i < count; ++i) {
    auto t = std::make_unique<CPaintBrushTip>();
    t->width = ar.ReadInt32();
    t->height = ar.ReadInt32();
    if (t->width < 0 || t->height < 0) throw ArchiveError("bad tip size");
    t->name = ar.ReadString();
    const uint64_t n = static_cast<uint64_t>(t->width) * static_cast<uint64_t>(t->height);
    ar.RequireRemaining(n);
    t->coverage = ar.ReadBytes(static_cast<size_t>(n));
    tips.push_back(std::move(t));
  }
  ar.ReadInt32();  // end marker
  m_Tips = std::move(tips);
  m_nSelectedTip = selected;
}

bool CPaintBrush::CacheTips(int load) {
  const std::filesystem::path path = CachePath();
  if (load) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::optional<Archive> ar = Archive::OpenForLoading(path);
    if (!ar) return false;
    try {
      SerializeTips(*ar);
    } catch (const ArchiveError&) {
      return false;
    }
    return true;
  }
  if (m_Tips.empty()) return false;
  Archive ar = Archive::ForStoring();
  SerializeTips(ar);
  const std::vector<uint8_t> bytes = ar.TakeBuffer();
  return AtomicSave(path, std::span<const uint8_t>(bytes));
}

}  // namespace wyl
