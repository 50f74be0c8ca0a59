// The template remix: a new style template whose underpaint brushes
// (cells 0 to 49) are shuffled together from up to five templates and whose
// detail brushes (cells 50 to 99) from up to five others; every other
// setting comes from the first underpaint template. The values and the work
// of the remix window, without the window.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

// The pseudo-random generator the remix draws from (values 0 to 32767), in
// the C library's classic form so that a seed gives the same remix everywhere.
class RemixRandom {
 public:
  explicit RemixRandom(uint32_t seed = 1) : m_state(seed) {}
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

struct RemixSlot {
  std::string name;            // as the list shows it
  std::filesystem::path path;  // empty: a free slot
  bool IsFree() const { return name.empty(); }
};

// The header values of a template the remix reads.
struct RemixHeader {
  int32_t totalLength = 0;
  int32_t objectCount = 0;
  float minSize = 0;
  float maxSize = 0;
  int32_t mirrored = 0;
};

inline constexpr int kRemixSlots = 5;
inline constexpr int kRemixProgressMax = 20;

class TemplateRemix {
 public:
  struct Prompts {
    std::function<void(const std::string&)> tell;            // "Title\ntext", OK
    std::function<bool(const std::string&)> askYesNo;        // true for Yes
    std::function<void(int)> progress;                       // 0..20
    std::function<void(const std::string&)> status;          // the status line
  };

  explicit TemplateRemix(uint32_t seed);

  // The templates of the chosen kind (0 Standard ".zef", 1 HD ".hdzef") of
  // the template folder, user and stock merged, user copies winning.
  void FillTemplateList();
  // A change of kind: relists and empties every slot.
  void SetKind(int kind);
  // "Add >>": the list row into the first free slot; false when there is no
  // such row or every slot is taken.
  bool AddUnderpaint(int row) { return Add(m_underpaint, row); }
  bool AddDetail(int row) { return Add(m_detail, row); }
  void ClearUnderpaint(int slot) { m_underpaint.at(slot) = {}; }
  void ClearDetail(int slot) { m_detail.at(slot) = {}; }
  std::string StatusText() const;

  // "Generate": checks, merges, writes the container and its palette list
  // into the user's template folder. False when it stopped (a check, a No,
  // an error); the message has gone through `tell`.
  bool Generate(const Prompts& prompts);
  // Where Generate writes: the user template folder + prefix + name + extension.
  std::filesystem::path TargetPath() const;

  // The steps, public for their tests.
  // Reads a template's header and settings block and writes its two maps
  // to "<slot>_zeftmp1.tmp" (colour) and "<slot>_zeftmp2.tmp" (alpha) of the
  // temporary folder; returns the base path ("<folder>/<slot>_zeftmp"), empty
  // with the message for a file that cannot be read or is not a template.
  std::filesystem::path ExtractTemplateMaps(const std::filesystem::path& path, int slot, RemixHeader* header,
                                            std::vector<uint8_t>* settings, std::string* error) const;
  // Copies `count` shuffled cells of one half (0 underpaint, 1 detail) of
  // the maps in the two files into the result from result cell `first`;
  // returns the next result cell. Maps that do not decode or differ in size
  // add nothing.
  int MergeCells(int half, const std::filesystem::path& colourPath, const std::filesystem::path& alphaPath, int count,
                 int limit, int first, const Prompts& prompts);
  bool MixUnderpaintCells(const Prompts& prompts);
  bool MixDetailCells(const Prompts& prompts);
  static bool WritePaletteList(const std::filesystem::path& path);

  // The window's values.
  int m_nKind = 0;
  std::vector<std::string> m_listNames;
  std::vector<std::filesystem::path> m_listPaths;
  std::array<RemixSlot, kRemixSlots> m_underpaint, m_detail;
  std::string m_sDescription = "My awesome Remix template";
  std::string m_sPrefix = "X_";
  std::string m_sFileName;

  // Where the maps go while a remix is made (empty: the process's temporary folder).
  std::filesystem::path m_tempFolder;
  std::filesystem::path TempFolder() const;

  // The first underpaint template's header and settings block, and the result maps.
  RemixHeader m_header;
  std::vector<uint8_t> m_settings = std::vector<uint8_t>(2000, 0);
  CISImageEx m_resultColour, m_resultAlpha;

 private:
  bool Add(std::array<RemixSlot, kRemixSlots>& slots, int row);
  RemixRandom m_random;
};

}  // namespace wyl
