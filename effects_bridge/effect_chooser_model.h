// The values and rules of the effect chooser and of the step tool's preset
// list, without a window: display names of effect files, the header of an
// effect file (its stored picture and description), the merged list of
// stock and user effects, the chooser's choice with its slot record, its
// settings, the stock test pictures, and applying a chosen effect to a
// finished painting with one step of undo.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"

namespace wyl {

class CUserDiffData;
class Profile;

// The folder name of the effect files under the stock and user trees.
inline constexpr const char* kEffectSubFolder = "Vortrel";
// Where the step tool keeps its presets and its registration mark.
inline constexpr const char* kStepPresetSubFolder = "zozodi";

// "C:\x\my_old_preset.vevev" -> "My Old Preset": the name after the last
// folder separator ("\" or "/"), cut at its last "." unless that is the first
// character, "_" turned into blanks, and the first letter of the text and of
// every word after white space upper-cased (other letters keep their case).
std::string MakeEffectDisplayName(const std::string& path);

// What the start of an effect file says about it.
struct EffectFileHeader {
  CQuickBitmap picture;  // empty when the file stores none
  std::string name;
  std::string description;
};
// Reads magic 333888, the picture flag and picture, then name and
// description. False for a file that cannot be read, carries another magic
// (the older 333555 too) or ends inside the header; `out` then holds what was
// read before the damage (never a half-decoded picture).
bool ReadEffectFileHeader(const std::filesystem::path& file, EffectFileHeader* out);

// One row of an effect list.
struct EffectListEntry {
  std::string file;      // the listed name (no folder)
  std::string display;   // display name with " (Modified)" or " (User)"
  std::string description;
  int origin = 0;        // CUserDiffData::Origin
  int mark = 0;          // 1 modified stock file, 2 user-only file, 0 stock file
  std::shared_ptr<CQuickBitmap> picture;  // the header's picture, null when none
};
// The "vevev" files of the overlay (no sub folders, deletion markers
// honoured, sorted) with their headers read.
std::vector<EffectListEntry> ListEffectEntries(CUserDiffData& overlay);
// Case-insensitive substring of the display name, info text or file name;
// an empty word matches everything.
bool EffectEntryMatches(const EffectListEntry& e, const std::string& word);

// The ten words of an effect-slot record: 0 the main value on 0..255
// (negative: no values given), 1 to 9 parameters on 0..255 (negative: keep
// the effect file's value).
struct EffectSlotRecord {
  int32_t words[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The chooser's result and working values.
struct EffectChoice {
  static constexpr int kParamCount = 10;
  std::string effectName;      // file name without folder; empty: no effect file
  std::string lastEffectName;  // kept while the first radio button empties effectName
  int effectRadio = 0;         // 0 "Internal Effect"/"No Effect", 1 "Vortrel Effect"
  int noEffectMode = 0;
  std::string searchWord;
  double mainValue = 0.5;      // parameter 0 on 0..1
  double paramValues[kParamCount] = {127.5, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int paramsGiven = 0;
  int sourceMode = 0;          // 0 test picture, 1 the document's input
  int testImageIndex = 0;

  void SetMainValue(double v) { mainValue = v; }
  double GetMainValue() const { return mainValue; }
  // Takes words 1..9 when word 0 is not negative.
  void SetEffectParams(const EffectSlotRecord& r);
  // Word 0 = trunc(mainValue x 255 + 0.5), words 1..9 = trunc(value + 0.5).
  void GetEffectParams(EffectSlotRecord& r) const;

  // "Settings": "testimage2" (source) and "testimage" (picture index).
  void ReadSettings(Profile& p);
  void WriteSourceMode(Profile& p) const;
  void WriteTestImageIndex(Profile& p) const;
};

// The stock test pictures "test1.jpg", "test2.jpg", ... of the stock effect
// folder, in order, up to the first missing number and at most 100.
std::vector<std::string> ListTestImageNames(const std::filesystem::path& stockEffectFolder);
// The preview source of a picture index: test<index+1>.jpg, else
// default.jpg; as 32-bit rows. A 300 x 300 black picture (alpha 255) when
// neither can be read.
void LoadTestPicture(const std::filesystem::path& stockEffectFolder, int index, CQuickBitmap* out);

// Runs a chosen effect over a finished painting (24-bit) and keeps the
// painting as it was, so the run can be undone once.
class CEffectOnPainting {
 public:
  // Resolves `effectName` through the effect overlay, runs it with the main
  // value and the record's parameters over `painting` and replaces it with
  // the result. False with *error ("title\nbody") when nothing changed.
  bool Apply(CISImageEx& painting, const std::string& effectName, double mainValue, const EffectSlotRecord& record,
             std::string* error = nullptr);
  bool CanUndo() const { return m_Before.HasImage(); }
  // Puts back the painting of before the last Apply; false when there is none.
  bool Undo(CISImageEx& painting);

 private:
  CISImageEx m_Before;
};

}  // namespace wyl
