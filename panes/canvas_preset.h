// The canvas pane's preset: which canvas texture, how strongly it shows and
// how the paint's tenuity weights it, with the custom tenuity profile; its
// file record, how its canvas reference maps to a file of the program
// folder, what loading it sets in the document, and its thumbnail.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "panes/tenuity_profile.h"

namespace wyl {

class Archive;
class CISImageEx;
class CWYLDoc;

// Tenuity types, in the order of the pane's combo.
enum CanvasTenuity : int32_t { kThinLight = 0, kThinDark = 1, kUniformThin = 2, kCustomProfile = 3 };
inline constexpr const char* kCanvasTenuityNames[4] = {"Thin Light paint (default)", "Thin Dark paint",
                                                       "Uniform Thin paint", "Custom Profile"};

// The tension of the canvas pane's profile editor.
inline constexpr double kCanvasProfileTension = 0.1;

// The preset data file (".prs" in the "canvas" folders): the reference, the
// strength, the tenuity type, the profile's points (x and y times 10000),
// the 256-byte tenuity table and a closing 0. No magic, no version.
struct CanvasPresetRecord {
  std::string reference;  // "<folder>\<file>" below the program folder; "" = no canvas
  int32_t strength = 100;  // percent, 0..200
  int32_t tenuity = kThinLight;
  std::vector<uint32_t> pointsX, pointsY;  // 0..10000
  std::array<uint8_t, 256> table = IdentityTable();

  static std::array<uint8_t, 256> IdentityTable();

  void Write(Archive& ar) const;
  // Raises ArchiveError, leaving the record unchanged, for a record that
  // ends early, counts more points than it holds, or carries a value outside
  // its range or a reference that is not "<folder>\<file>".
  void Read(Archive& ar);
  bool Load(const std::string& path, std::string* error = nullptr);
  bool Save(const std::string& path, std::string* error = nullptr) const;

  // The reference of a canvas file: its parent folder's name, a backslash
  // and its file name; a path without a folder stays as it is.
  static std::string ReferenceFromPath(const std::string& path);
  // The canvas file below `programFolder` ("/" separators), "" for no canvas.
  std::string CanvasPath(const std::string& programFolder) const;
  // The profile's points as the curve editor takes them (each value / 10000).
  std::vector<ProfilePoint> ProfilePoints() const;
  // The profile's points from the editor (times 10000, truncated).
  void SetProfilePoints(const std::vector<ProfilePoint>& points);

  // What loading the preset sets in the document's working canvas: strength,
  // tenuity type, the tenuity table, the canvas path; the loaded texture is
  // freed so that the preview reads the new one.
  void ApplyToDocument(CWYLDoc& doc, const std::string& programFolder) const;
  // The record the pane saves: the document's working canvas with the
  // pane's profile points.
  static CanvasPresetRecord FromDocument(const CWYLDoc& doc, const std::vector<ProfilePoint>& profile);
};

// The preset's thumbnail, laid on `sample` (24-bit RGB) in place: each pixel
// is darkened or lightened by the texture's deviation from `level` (its most
// frequent grey), scaled by the strength and weighted by the tenuity, and
// kept off where `mask` (resized to the sample; first byte) is black. With
// the custom profile, `profilePicture` (any size; resized) is blended over
// the result as the mark of a custom profile. A texture without pixels
// leaves the canvas out.
void RenderCanvasPresetThumbnail(CISImageEx& sample, const CISImageEx& mask, const CISImageEx& texture, int level,
                                 const CanvasPresetRecord& preset, const CISImageEx* profilePicture);

// The most frequent value of the texture's first channel.
int CanvasTextureLevel(const CISImageEx& texture);

}  // namespace wyl
