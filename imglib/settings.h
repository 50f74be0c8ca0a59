// Process-wide settings of the imaging layer: the JPEG decode scale, the JPEG
// output markers and text, the JPEG sampling factors, the PNG output text and
// the JPEG input-marker store.
//
// A caller that sets one of them and then reads or writes with it holds
// LockSettings() across both steps, so that no other thread's setting splits
// the pair. The readers and writers take the same (recursive) lock while they
// read the settings, so a call made without it still sees consistent values.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "imglib/io.h"

namespace wyl::img {

std::unique_lock<std::recursive_mutex> LockSettings();

// JPEG files decode at num/denom of their size (1/1, 1/2, 1/4, 1/8).
void SetJPGDCTScaleFactors(int num, int denom);
void GetJPGDCTScaleFactors(int& num, int& denom);

// Output markers (APPn, COM) and text comments added to every JPEG written.
void ClearJPGOutputMarkers();
void ClearJPGOutputText();
void AddJPGOutputMarker(int marker, const std::vector<uint8_t>& data);
// Replaces every output marker of that code by one with `data`.
void ReplaceJPGOutputMarker(int marker, const std::vector<uint8_t>& data);
void AddJPGOutputText(const std::string& text);

// Sampling factors per component: arrays of 10 (all ten are read); null arrays restore the default
// (2x2 chroma subsampling for colour).
void SetJPGDownsampleFactors(const int* h, const int* v);

void ClearPNGOutputText();
void AddPNGOutputText(const std::string& key, const std::string& text);

// The input-marker store: the markers of a JPEG read with ReadJPGMarkers.
bool ReadJPGMarkers(Source& src, uint32_t flags = 0);
size_t GetJPGInputTextCount();
std::string GetJPGInputText(size_t i);
// Copies the stored input markers (all but APP0 and APP14) to the output markers.
void CopyJPGInputMetadataToOutputMetadata();
// Copies a JPEG losslessly (its DCT coefficients) from src to dst with the
// output markers in place of its own; flag 64 keeps the source's JFIF header.
bool CopyJPGWithNewMarkers(Source& src, Dest& dst, uint32_t flags);

// Internal: what the JPEG codec reads of the settings (taken under the lock).
struct JpegWriteSettings {
  struct Marker { int code; std::vector<uint8_t> data; };
  std::vector<Marker> markers;
  std::vector<std::string> texts;
  int h[10] = {}, v[10] = {};
  bool custom_sampling = false;
};
JpegWriteSettings SnapshotJPGWriteSettings();
std::vector<std::pair<std::string, std::string>> SnapshotPNGOutputText();

}  // namespace wyl::img
