// The colour-match reference: taking a reference, applying it to a
// picture, its archive record and reset.
#include "templates/color_match_ref.h"

#include <vector>

#include "imaging/color_match.h"
#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"

namespace wyl {

void CColorMatchRef::Reset() {
  m_thumbnail.bytes.clear();
  m_histogramMatch.bytes.clear();
  m_statsTransfer.Reset();
  m_meanVariance.Reset();
  m_deepTransfer.Reset();
  m_nForceColor = 0;
  m_nCMStrength = 100;
  m_bCMKeepIntensity = 1;
  m_bCMEqualize = 1;
}

bool CColorMatchRef::HasReference() const {
  // The thumbnail record holds pixels when its has-image flag is 1.
  const auto& b = m_thumbnail.bytes;
  return b.size() >= 4 && b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0;
}

bool CColorMatchRef::GetThumbnail(CISImageEx& out) const {
  out.Free();
  if (!HasReference()) return false;
  Archive ar = Archive::BorrowForLoading(m_thumbnail.bytes.data(), m_thumbnail.bytes.size());
  try {
    out.SerializeAsPNG(ar);
  } catch (const ArchiveError&) {
    out.Free();
    return false;
  }
  return out.HasImage();
}

void CColorMatchRef::GetHistogramMatch(CColorMatch& out) const {
  out.Reset();
  if (m_histogramMatch.bytes.empty()) return;
  Archive ar = Archive::BorrowForLoading(m_histogramMatch.bytes.data(), m_histogramMatch.bytes.size());
  out.ReadTables(ar);  // the bytes were checked for their size when read
}

namespace {

template <class Store>
std::vector<uint8_t> StoredBytes(Store&& store) {
  Archive ar = Archive::ForStoring();
  store(ar);
  return ar.TakeBuffer();
}

// The thumbnail's PNG record made from a picture fitted into 200 x 200.
bool ThumbnailRecord(const CISImageEx& image, OpaqueRecord& out) {
  CISImageEx thumb;
  if (thumb.MakeThumbnail(image, 200, 200) != kISOk || !thumb.HasImage()) return false;
  out.bytes = StoredBytes([&](Archive& ar) { thumb.SerializeAsPNG(ar); });
  return true;
}

}  // namespace

void CColorMatchRef::SetReference(const CISImageEx& image) {
  if (!image.HasImage()) {
    Reset();
    return;
  }
  CISImageEx rgb;
  const CISImageEx* src = &image;
  if (image.m_nBits != 24) {
    if (image.ConvertToRGBInto(rgb) != kISOk || rgb.m_nBits != 24) return;
    src = &rgb;
  }
  OpaqueRecord thumb;
  if (!ThumbnailRecord(*src, thumb)) return;
  const int W = static_cast<int>(src->m_nWidth), H = static_cast<int>(src->m_nHeight);
  const uint8_t* px = src->GetPixels();
  CColorMatch match;
  match.SetReferenceImage(*src);
  m_histogramMatch.bytes = StoredBytes([&](Archive& ar) { match.SerializeTables(ar); });
  m_thumbnail = std::move(thumb);
  m_statsTransfer.ComputeStats(px, W, H);
  m_meanVariance.ComputeMeanVariance(px, W, H);
  m_histogramTransfer.ComputeHistograms(px, W, H);
  m_deepTransfer.ComputeStatsLab(px, W, H);
}

void CColorMatchRef::SetThumbnail(const CISImageEx& image) {
  if (!image.HasImage()) return;
  CISImageEx rgb;
  const CISImageEx* src = &image;
  if (image.m_nBits != 24) {
    if (image.ConvertToRGBInto(rgb) != kISOk || rgb.m_nBits != 24) return;
    src = &rgb;
  }
  ThumbnailRecord(*src, m_thumbnail);
}

void CColorMatchRef::Apply(CISImageEx& image) {
  if (!image.HasImage() || image.m_nBits != 24) return;
  Apply(image.GetPixels(), static_cast<int>(image.m_nWidth), static_cast<int>(image.m_nHeight));
}

void CColorMatchRef::Apply(uint8_t* rgb, int width, int height) {
  if (!rgb || width < 1 || height < 1) return;
  const double factor = m_nCMStrength / 100.0;
  if (!HasReference()) m_nForceColor = 0;
  if (m_nForceColor == 4 && !m_deepTransfer.m_bEnabled) {
    // A record from before the deep method: its statistics from the thumbnail.
    CISImageEx thumb;
    if (GetThumbnail(thumb) && (thumb.m_nBits == 24 || thumb.ConvertToRGB() == kISOk) && thumb.m_nBits == 24)
      m_deepTransfer.ComputeStatsLab(thumb.GetPixels(), static_cast<int>(thumb.m_nWidth),
                                     static_cast<int>(thumb.m_nHeight));
  }
  switch (m_nForceColor) {
    case 1: {
      CColorMatch match;
      GetHistogramMatch(match);
      match.MatchImage(rgb, width, height, static_cast<float>(factor), m_bCMKeepIntensity);
      break;
    }
    case 2: m_statsTransfer.ApplyStatsTransfer(rgb, width, height, factor, m_bCMKeepIntensity); break;
    case 3: m_histogramTransfer.ApplyHistogramTransfer(rgb, width, height, factor, m_bCMKeepIntensity); break;
    case 4: m_deepTransfer.ApplyCovarianceTransfer(rgb, width, height, factor, m_bCMKeepIntensity); break;
    default: break;
  }
  if (m_bCMKeepIntensity == 0 && m_bCMEqualize == 1) CColorTransfer::EqualizePooled(rgb, width, height);
}

void CColorMatchRef::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << m_nForceColor << m_nCMStrength << m_bCMKeepIntensity << m_bCMEqualize;
  } else {
    ar >> m_nForceColor >> m_nCMStrength >> m_bCMKeepIntensity >> m_bCMEqualize;
  }
  SerializeImagePngRecord(ar, m_thumbnail);
  if (ar.IsStoring() && m_histogramMatch.bytes.empty()) {
    CColorMatch reset;
    reset.Reset();
    reset.SerializeTables(ar);
  } else {
    SerializeColorMatchTables(ar, m_histogramMatch);
  }
  m_statsTransfer.SerializeStats(ar);
  m_meanVariance.SerializeStats(ar);
  m_histogramTransfer.Serialize(ar);
  if (ar.IsStoring())
    ar << int32_t{0};
  else
    ar.ReadInt32();
}

void CColorMatchRef::SerializeDeep(Archive& ar) { m_deepTransfer.SerializeCovariance(ar); }

}  // namespace wyl
