// The outline pane's preset: the outline settings as the pane's controls
// hold them (combo indexes and slider positions) with the brush's file name;
// its file record (".prs" in the "outline" folders, also the template's own
// outline file) and what reading it sets in the document.
#pragma once

#include <cstdint>
#include <string>

namespace wyl {

class Archive;
class CWYLDoc;

struct OutlinePresetRecord {
  int32_t method = 1;      // 0 none, 1 normalized gradient, 2 connected curved lines, 3 artistic smoothing, 4 flow lines
  int32_t source = 0;      // 0 input image, 1 dry reveal
  int32_t simplify = 50;   // "Simplify" position: simplify x 10
  int32_t density = 250;   // "Density" position: (40 - density) x 10
  int32_t style = 0;       // 0 solid colour, 1 colour, 2 light colour, 3 greyscale from image
  int32_t brushSize = 100; // "Brush Size" position: size x 100
  uint32_t colour = 0;     // COLORREF; stored only for the solid colour style
  int32_t pressure = 127;  // "Pressure" position
  std::string brush;       // file name in the program's Brushes folder
  int32_t mode = 0;        // mixing mode 0..6
  int32_t strength = 255;  // "Strength" position
  int32_t sharpness = 0;   // "Sharpness" position

  void Write(Archive& ar) const;
  // Raises ArchiveError, leaving the record unchanged, for a record that
  // ends early, an index outside its combo, or a brush name with a folder.
  void Read(Archive& ar);
  bool Load(const std::string& path, std::string* error = nullptr);
  bool Save(const std::string& path, std::string* error = nullptr) const;

  // The document's outline settings of the preset, as a load without the
  // pane's window sets them: the brush path becomes programFolder +
  // "/Brushes/" + brush whether or not that file exists.
  void ApplyToDocument(CWYLDoc& doc, const std::string& programFolder) const;
};

}  // namespace wyl
