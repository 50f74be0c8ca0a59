// The colour-match reference's archive record and reset.
#include "templates/color_match_ref.h"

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
