// CColorMatch: per-channel histogram matching towards a reference
// picture held as three tables of 256 cumulative values plus a thumbnail;
// colour-match files (magic 12321: thumbnail and tables), the tables record
// stored inside template records, and the making of impression files.
//
// Buffers are 24-bit red, green, blue (channels 0, 1, 2), rows with no gap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "imaging/is_image_ex.h"

namespace wyl {

class Archive;

// The open-file dialog an impression command shows; the callback returns
// the chosen picture, or nothing when the dialog did not end with OK.
struct ImpressionPicker {
  std::string title;         // "Load Source Impression" or "Load New Thumbnail"
  std::string filter;        // the dialog's filter text
  std::string defaultExt;
};
using PickPictureFn = std::function<std::optional<std::filesystem::path>(const ImpressionPicker&)>;

class CColorMatch {
 public:
  static constexpr int32_t kMagic = 12321;
  static constexpr int kThumbWidth = 176;
  static constexpr int kThumbHeight = 118;

  CColorMatch();
  virtual ~CColorMatch() = default;
  CColorMatch(const CColorMatch&) = delete;
  CColorMatch& operator=(const CColorMatch&) = delete;

  // Every table entry k becomes k itself (0.0 .. 255.0).
  void Reset();
  // Entry k of table c = share of pixels whose channel c is at most k. A null
  // buffer leaves the outputs unchanged; no pixels give zeros.
  static void ComputeCumulative(const uint8_t* buf, int width, int height, double* t0,
                                double* t1, double* t2);
  static void ComputeImageCumulative(const CISImageEx& image, double* t0, double* t1,
                                     double* t2);
  void SetReferenceImage(const CISImageEx& image);
  // Matches the buffer in place; strength 0..1; returns 1 (0 for no buffer).
  int MatchImage(uint8_t* buf, int width, int height, float strength, int keepBrightness);
  void MatchBuffers(const uint8_t* ref, int refWidth, int refHeight, uint8_t* target,
                    int width, int height, double strength);

  static int LumaFromRGB(int r, int g, int b);
  // In place: (R, G, B) becomes (Y, Cb, Cr) and back.
  static void RGBToYCbCr(int& a, int& b, int& c);
  static void YCbCrToRGB(int& a, int& b, int& c);
  static void RGBToYUV(int& a, int& b, int& c);
  static void YUVToRGB(int& a, int& b, int& c);
  static int FileExists(const std::filesystem::path& path);

  // Colour-match files. Save writes atomically and reports whether it did;
  // Load and LoadImageOnly return 1, or 0 (object unchanged) for a missing,
  // foreign, truncated or oversized file.
  bool Save(const std::filesystem::path& path, const CISImageEx* image) const;
  int Load(const std::filesystem::path& path);
  int LoadImageOnly(const std::filesystem::path& path);

  // The tables record: 768 doubles (per level k: t0[k], t1[k], t2[k]) and
  // an int 0, 6,148 bytes. ReadTables raises wyl::ArchiveError on a short
  // record and then changes nothing.
  void SerializeTables(Archive& ar);
  void WriteTables(Archive& ar) const;
  void ReadTables(Archive& ar);

  // Impression files: folder / (picture base name + "." + safe name). Each
  // returns true when the file was written.
  bool LoadDroppedReference(const std::filesystem::path& folder, const std::string& name,
                            const std::filesystem::path& picture);
  bool BrowseSourceImpression(const std::filesystem::path& folder, const std::string& name,
                              const PickPictureFn& pick);
  bool BrowseThumbnail(const std::filesystem::path& impression, const PickPictureFn& pick);
  // Thumbnail size of a picture: at most 176 x 118, aspect kept.
  static void FitThumbnail(int width, int height, int& tw, int& th);
  // The name part of an impression file: <>:"/\|?* and spaces become '_'.
  static std::string SafeImpressionName(const std::string& name);
  // The picture's file name after the last separator, cut before its last dot.
  static std::string PictureBaseName(const std::string& path);
  static const char* PickerFilter();

  CISImageEx m_Reference;           // thumbnail of the reference picture
  std::filesystem::path m_strSource;  // file last read by Load
  double m_dTables[3][256];

 private:
  void BuildLuts(const double src[3][256], uint8_t lut[3][256]) const;
  void WriteTableValues(Archive& ar) const;  // the 768 doubles alone
  bool MakeImpression(const std::filesystem::path& folder, const std::string& safeName,
                      const std::filesystem::path& picture);
};

}  // namespace wyl
