// The colour-match reference's archive record and reset.
#include "templates/color_match_ref.h"

#include "platform/core/archive.h"

namespace wyl {

void CColorMatchRef::Reset() {
  m_thumbnail.bytes.clear();
  m_histogramMatch.bytes.clear();
  m_statsTransfer.bytes.clear();
  m_meanVariance.bytes.clear();
  m_deepTransfer.bytes.clear();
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

void CColorMatchRef::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << m_nForceColor << m_nCMStrength << m_bCMKeepIntensity << m_bCMEqualize;
  } else {
    ar >> m_nForceColor >> m_nCMStrength >> m_bCMKeepIntensity >> m_bCMEqualize;
  }
  SerializeImagePngRecord(ar, m_thumbnail);
  SerializeColorMatchTables(ar, m_histogramMatch);
  SerializeColorTransferStats(ar, m_statsTransfer);
  SerializeColorTransferStats(ar, m_meanVariance);
  SerializeColorTransferTables(ar, m_histogramTransfer);
  if (ar.IsStoring())
    ar << int32_t{0};
  else
    ar.ReadInt32();
}

void CColorMatchRef::SerializeDeep(Archive& ar) { SerializeColorTransferCovariance(ar, m_deepTransfer); }

}  // namespace wyl
