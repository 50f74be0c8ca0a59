// The Painter pane's values: what its controls show and edit, their copy to
// and from the application's painting settings, and the small rules of its
// handlers (output size rescaling the strokes, the linked size range, the
// brush-size level, the palette codes, which controls a run locks).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document/settings/painter_settings.h"

namespace wyl {

class Profile;

namespace painter_id {
constexpr int kMinSize = 1001, kMaxSize = 1002, kNonStop = 1007, kClearCanvas = 1008, kStrokes = 1009,
              kRealCanvas = 1010, kBorders = 1011, kScaleBrushes = 1012, kPalette = 1013, kSpeedOfLight = 1015,
              kFaithful = 1022, kWobbly = 1023, kPresets = 1189, kMinSlider = 1190, kMaxSlider = 1191,
              kQuality = 1192, kStrokesSlider = 1193, kDetails = 1194, kOutline = 1195, kArtsy = 1196,
              kSizeLink = 1197, kLinkLabel = 1198, kWetDry = 1199, kSmartLabel = 1200, kCanvasKind = 1202,
              kGraph = 1241, kSmart = 1242, kColorSwatch = 1381, kOutputSize = 1394;
constexpr int kHeadPalette = 1039, kHeadStrokes = 1036, kHeadOutput = 1037, kHeadStyle = 1034,
              kHeadDetail = 1038, kHeadQuality = 1035;
}  // namespace painter_id

// The six output sizes of list 1394; the index is the setting.
const std::array<const char*, 6>& OutputSizeNames();

// Brush-size level 0..255 of the brush-size window and the maximum size 50..1000.
int SizeLevelFromMax(int maxSize);
int MaxFromSizeLevel(int level);

// The palette combo: its last three entries are "Monotone" (code 102),
// "Color Match" (100) and "Color Match+" (101); the others are their index.
int PaletteCodeFromIndex(int index, int entries);
int PaletteIndexFromCode(int code, int entries);

// The canvas files of `folder` ("*.jpg", case-insensitively sorted): their
// titles, each to be listed as title + ".jpg" and shown with its first
// letter in upper case. A missing folder gives none.
std::vector<std::string> ListCanvasTitles(const std::filesystem::path& folder);

struct PainterPaneValues {
  int minSize = 0, maxSize = 0, strokes = 0, nonStop = 1, clearCanvas = 1, realCanvas = 1, outputSize = 1,
      borders = 0, paletteIndex = 0, scaleBrushes = 0;
  int sizeLink = 0;
  int quality = 4, details = 4, dynamic = 128, sureal = 0, outline = 0, canvasKind = 0, artsy = 4, wetDry = 0;
  int paletteEntries = 4;  // entries of the palette combo

  // The application's values into the pane (a negative output size is 1;
  // `reload` maps the palette code by position, else the three fixed codes are 0).
  void ReadFrom(const PainterSettings& s, bool reload);
  // The pane's values into the application; an inverted size range is
  // swapped first (true when it was).
  bool CommitTo(PainterSettings& s);
  // The slider values alone (every slider message copies them).
  void SlidersTo(PainterSettings& s) const;

  // Output size list changed: the base stroke count stays proportional to index + 1.
  void ChangeOutputSize(int newIndex, PainterSettings& s);
  // Maximum-size text changed; `minText` is the minimum edit's text. True
  // when the maximum was taken; *minChanged tells whether the linked
  // minimum moved.
  bool ChangeMaxSizeText(std::string_view text, std::string_view minText, PainterSettings& s,
                         bool* minChanged = nullptr);
  // Strokes text changed: taken when it lies in 500..10000.
  bool ChangeStrokesText(std::string_view text, PainterSettings& s);
  // "Speed of Light": the speed goes to 4 from 1, else to 1.
  void ToggleSpeedOfLight(PainterSettings& s);
};

// What the pane takes of a template's settings block beyond the
// application's values: the size link (byte 3), the tick of the detail
// slider (4 linked, else 2) and the dry/wet tick (byte 7).
struct TemplateBlockLooks {
  int sizeLink = 0;
  int detailTick = 2;
  int wetDryTick = 0;
};
TemplateBlockLooks LooksFromSettingsBlock(const std::vector<uint8_t>& block);

// The registry values of a commit.
void WritePainterCommitSettings(Profile& profile, const PainterSettings& s, int flashback);

// Which controls a run locks: enable (or, for edits, editable) per control.
struct PaneControlRule {
  int id;
  bool readOnlyRule;  // true: an edit, `on` = editable
  bool on;
};
std::vector<PaneControlRule> RunningRules(bool running, bool sizeLink, bool nonStop, bool realCanvas);
// What a pause opens while a run goes (palette, faithful, wobbly, canvas).
std::vector<PaneControlRule> PauseRules(bool paused, bool realCanvas);

// Leading decimal digits of a text (an optional sign first); `ok` false when there are none.
int ParseLeadingInt(std::string_view text, bool* ok = nullptr);

}  // namespace wyl
