// The companion records of a template beside its container: the palette
// record ("ze2"), the palette list ("pal"), the brush graph ("grf"), the
// objects preview ("preview") and the description file (".meta"), plus the
// variation description reader. Each record is parsed into a value first and
// handed to the caller only when it was read whole; each save is atomic.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace wyl {

class Archive;
class CISImageEx;
struct StyleSettingsFields;

// --- palette record ---------------------------------------------------------

// A palette's swatch picture: 24-bit pixels, rows top to bottom, R G B.
struct PaletteSwatch {
  bool present = false;  // item b: 1 when a swatch follows
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes
  friend bool operator==(const PaletteSwatch&, const PaletteSwatch&) = default;
};

// One palette of the template. Entry 0 is the template itself ("Default").
struct TemplatePalette {
  std::string name;
  PaletteSwatch swatch;
  std::vector<uint8_t> colourMap;  // embedded palette: the colour-map JPEG whole
  std::string containerName;       // reference: a ".zek"/".hdzek" file beside the template
  bool IsReference() const { return !containerName.empty(); }
  friend bool operator==(const TemplatePalette&, const TemplatePalette&) = default;
};

inline constexpr const char* kPaletteRecordHeader = "Wylvora ZE2";
inline constexpr const char* kPaletteListHeader = "Wylvora ZEK";
inline constexpr const char* kBrushGraphHeader = "Graph ZE2";

// Largest swatch a record may hold (a swatch is a small strip).
inline constexpr int32_t kMaxSwatchSide = 8192;

void StorePaletteRecord(Archive& ar, const std::vector<TemplatePalette>& palettes);
// Throws ArchiveError on a record cut short or a count, size or swatch that
// does not fit what remains.
std::vector<TemplatePalette> LoadPaletteRecord(Archive& ar);
// The palette list: for each palette its container name (entry 0 and every
// embedded palette an empty text).
void StorePaletteList(Archive& ar, const std::vector<TemplatePalette>& palettes);
std::vector<std::string> LoadPaletteList(Archive& ar);

// --- brush graph --------------------------------------------------------------

struct BrushGraph {
  int32_t enabled = 0;
  std::vector<std::pair<int32_t, int32_t>> points;  // time (1/10000 of the painting), size value
  std::array<uint8_t, 256> curve{};
  int32_t mode = 0;
  int32_t smartSize = 0;  // the smart brush size switch
  friend bool operator==(const BrushGraph&, const BrushGraph&) = default;
};

void StoreBrushGraph(Archive& ar, const BrushGraph& g);
// Reads a graph; a record without the mode or smart-size items leaves the
// mode 0 and `g.smartSize` as it was. Throws ArchiveError when cut short.
void LoadBrushGraph(Archive& ar, BrushGraph& g);

// --- objects preview -----------------------------------------------------------

inline constexpr int32_t kObjectsPreviewSide = 500;

// Writes the preview record: the count, both maps as JPEG image records and
// an int 0. The images are written as given (the template save reduces the
// maps to 500 x 500 first, see MakeObjectsPreview).
void StoreObjectsPreview(Archive& ar, int32_t objectCount, CISImageEx& colour, CISImageEx& alpha);
// Reads the record into the two images. Throws ArchiveError when damaged.
void LoadObjectsPreview(Archive& ar, int32_t& objectCount, CISImageEx& colour, CISImageEx& alpha);
// The record from two map JPEGs: each decoded with a 500 x 500 size hint and
// resized to 500 x 500. False when either map does not decode.
bool MakeObjectsPreview(std::span<const uint8_t> colourJpeg, std::span<const uint8_t> alphaJpeg,
                        int32_t objectCount, std::vector<uint8_t>* record);
// Reads a preview file into a 32-bit buffer of width x height (bytes 0..2 the
// colour image's samples, byte 3 the alpha image's first). False (buffer
// untouched) when the file is missing or damaged.
bool ReadObjectsPreview(uint8_t* dest, int32_t width, int32_t height, int32_t* objectCount,
                        const std::filesystem::path& path);

// --- description file -------------------------------------------------------------

inline constexpr uint32_t kMetaMagic = 0x464C5957;  // the bytes "WYLF"

// Feature flags of a template for the browsers: bit 0 tensor field (3 for
// the sweep engine), 4 colour randomizer, 8 ink or sky.
int32_t ComputeFeatureFlags(const StyleSettingsFields& f);

struct MetaFile {
  std::string description;  // stored text, "description|keywords" with keywords
  int32_t hd = 0;
  int32_t flags = 0;
  bool hasFlags = false;    // false for the older layout without magic and flags
  friend bool operator==(const MetaFile&, const MetaFile&) = default;
};

void StoreMetaFile(Archive& ar, const MetaFile& m);
// Reads item 1 and, when present, HD, magic, version and flags. A record that
// ends after the text or the HD flag is the older layout (flags 0).
MetaFile LoadMetaFile(Archive& ar);
// The description file of a template: the path up to its last dot + ".meta".
std::filesystem::path MetaFilePath(const std::filesystem::path& templatePath);

// --- variations -------------------------------------------------------------------

// Description of a variation file, or empty when it does not start with the
// variation magic, cannot be read or is damaged.
std::string ReadVariationDescription(const std::filesystem::path& path);
// The variation number of a path: the three digits after its last dot
// (".007" gives 7); -1 for anything else.
int GetVariationNumber(const std::string& path);
// Path of variation `number` of a template: the template path without its
// extension, a dot and three digits.
std::filesystem::path VariationPath(const std::filesystem::path& templatePath, int number);
// The layer and outline parts of a variation: base + "." + ext + ".lyr"/".oln".
std::filesystem::path VariationLayerPart(const std::filesystem::path& base, const std::string& ext);
std::filesystem::path VariationOutlinePart(const std::filesystem::path& base, const std::string& ext);

// Parses a whole record of one of these files from memory, for the readers
// that take bytes (the fuzz target, the pack tools). False on damage.
bool ParsePaletteRecord(std::span<const uint8_t> bytes, std::vector<TemplatePalette>* out);
bool ParseBrushGraph(std::span<const uint8_t> bytes, BrushGraph* out);
bool ParseMetaFile(std::span<const uint8_t> bytes, MetaFile* out);

}  // namespace wyl
