// CColorMatchRef: a template's colour-match reference (the "Art Tone" colour
// match): method, strength and two switches, the reference thumbnail and the
// reference statistics of the four methods, archived inside the template's
// style settings record. The document holds one as its template colour-match
// block, the template editor another.
#pragma once

#include <cstdint>

#include "imaging/color_transfer.h"
#include "templates/template_record_hooks.h"

namespace wyl {

class Archive;
class CColorMatch;
class CISImageEx;

class CColorMatchRef {
 public:
  CColorMatchRef() = default;

  // Method 0, strength 100, keep intensity 1, equalize 1; the thumbnail, the
  // histogram-match tables, the statistics, the mean and variance and the deep
  // transfer are emptied. The histogram transfer keeps its tables.
  void Reset();
  bool HasReference() const;
  // Takes a new reference: the thumbnail (the image fitted into 200 x 200)
  // and the statistics of every method from the whole image. An image
  // without pixels resets the object. The method is not changed.
  void SetReference(const CISImageEx& image);
  // Replaces only the thumbnail; the statistics stay those of the earlier
  // reference. An image without pixels changes nothing.
  void SetThumbnail(const CISImageEx& image);
  // Moves the colours of a 24-bit image (or of rows of red, green, blue
  // with no gap) towards the reference by the method and strength; without
  // a reference the method falls back to 0. With keep intensity 0 and
  // equalize 1 the result is equalised, whatever the method. A method 4
  // record without Lab statistics gets them from the thumbnail first. An
  // image of another depth is left unchanged.
  void Apply(CISImageEx& image);
  void Apply(uint8_t* rgb, int width, int height);
  // Decodes the stored thumbnail into `out`; false (and `out` empty) when
  // there is none or it does not decode.
  bool GetThumbnail(CISImageEx& out) const;
  // Loads the stored histogram-match tables into `out` (its reset tables
  // when none are stored).
  void GetHistogramMatch(CColorMatch& out) const;
  // The record: the four ints, the thumbnail, the tables, two statistics
  // records, the histogram transfer and a reserved int.
  void Serialize(Archive& ar);
  // The deep (covariance) transfer, stored at its own place in the record.
  void SerializeDeep(Archive& ar);

  int32_t m_nForceColor = 0;        // method
  int32_t m_nCMStrength = 100;      // percent
  int32_t m_bCMKeepIntensity = 1;
  int32_t m_bCMEqualize = 1;

  // The thumbnail's PNG record and the histogram-match tables are kept as
  // their stored bytes, so that the block stays copyable and is written back
  // unchanged; GetThumbnail and GetHistogramMatch decode them.
  OpaqueRecord m_thumbnail;         // PNG image record
  OpaqueRecord m_histogramMatch;    // colour-match tables (empty = reset tables)

  CColorTransfer m_statsTransfer;      // means and deviations (method 2)
  CColorTransfer m_meanVariance;       // means and variances
  CColorTransfer m_histogramTransfer;  // cumulative tables (method 3)
  CColorTransfer m_deepTransfer;       // Lab statistics and covariance (method 4)
};

// The document's name for the same block.
using CTemplateColorMatch = CColorMatchRef;

}  // namespace wyl
