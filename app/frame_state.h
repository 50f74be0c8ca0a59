// The main frame's values and rules that need no window: the command ids of
// the menu and the main toolbar with their update rules over the document's
// state, the window placement and pane layout kept in the settings, the
// docking-pane table and the classification of dropped and handed-over files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

class Profile;

namespace cmd {
constexpr int kOpen = 57601, kSave = 57603, kExit = 57665, kAbout = 57664, kPasteImage = 57637;
constexpr int kImageBrowser = 32820, kFavorites = 32888, kBrowserCollection = 32982, kGetMoreStyles = 32987;
constexpr int kViewInput = 32831, kViewOutputFit = 32833, kViewOutputZoom = 32832, kViewOutputFull = 32838;
constexpr int kView100 = 32973;
constexpr int kRotateCw = 32867, kRotateCcw = 32868, kCropInput = 32871, kCartoon = 32836;
// The impressions browser over the canvas view.
constexpr int kShowRelatedImpressions = 32851, kShowAllImpressions = 32852, kAddImpression = 32849,
              kDeleteImpression = 32850;
constexpr int kStop = 32839, kStart = 32840, kPause = 32860;
constexpr int kTutorial = 32807, kCheckUpdate = 32978;
constexpr int kOptions = 32966, kToolbar = 33011, kResetLayout = 32806, kReinstallStock = 32959;
constexpr int kTemplateRemix = 32875, kDistributeTemplate = 32876, kInstallTemplate = 32877;
// The input's colour corrections and the picture tools (app/frame_tool_commands.cpp).
constexpr int kLevels = 32829, kBrightnessContrast = 32828, kHueSaturation = 32830, kReduceColors = 32874, kResetAdjustments = 32853;
constexpr int kOutputBakeResize = 32883;
constexpr int kEditInTamsor = 32950, kWaitForTamsor = 32951, kEditInVortrel = 32961, kWaitForVortrel = 32962,
              kSendToVortrel = 32965;
constexpr int kCaricature = 32863, kZOzodiHelper = 32995, kTemplateColorHelper = 33003;
constexpr int kLensCorrection = 32864, kViewCorrection = 32865;  // the input's lens and view-plane corrections
// Pane switches.
constexpr int kShowInfo = 32771, kShowQuickHelp = 32773, kShowPainter = 32774, kShowAdvanced = 32878,
              kShowMaterial = 32879, kShowCanvas = 32882, kShowLayers = 32884, kShowPresets = 32885,
              kShowColor = 32944, kShowFinal = 32945, kShowOutline = 32946, kShowRetouch = 32952,
              kShowInpaint = 32983, kShowGrade = 32991, kShow360 = 32994, kShowKnobs = 32999,
              kShowFollow = 33007, kShowSignature = 33008;
}  // namespace cmd

// What the update rules look at.
struct FrameDocState {
  bool hasInput = false;
  bool hasOutput = false;
  bool hasWorkInput = false;  // the input at twice the working size
  bool tamsorPending = false, vortrelPending = false;  // an answer may still come
  bool hasTemplate = false;
  bool running = false;
  bool paused = false;
  int viewMode = 0;        // 0 input, 1 output fitted, 2 output 1:1, 3 output at half size
  bool view100 = false;    // the live canvas followed at 100 %
  bool toolbarVisible = true;
  bool browserOpen = false;  // the image browser lies over the view
  bool favoritesOpen = false;  // the favourite sheet lies over the view
  bool impressionsOpen = false;  // the impressions browser lies over the view
  bool cropMode = false;       // the input is shown with its crop selection
  bool clipboardImage = false;  // the clipboard holds a picture
};

struct CommandState {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const CommandState&, const CommandState&) = default;
};

// The state of a command of the menu or the toolbar; nullopt for an id the
// frame does not know.
std::optional<CommandState> CommandRule(int id, const FrameDocState& s);
// Every id that CommandRule knows (menu and toolbar).
const std::vector<int>& FrameCommandIds();

// One docking pane: id, title ("caption\ntab caption"), left or right,
// the command that shows it, its quick-help page.
struct PaneEntry {
  int id;
  const char* title;
  bool left;
  int command;
  const char* helpPage;
};
const std::vector<PaneEntry>& PaneTable();
const PaneEntry* FindPane(int id);
const PaneEntry* FindPaneByCommand(int command);
// The caption of a title (before "\n") and its tab caption (after it; the
// caption when there is none).
std::string PaneCaption(const std::string& title);
std::string PaneTabCaption(const std::string& title);
// Quick-help page of a page name: "index.htm" becomes "index_full.htm", then lower case.
std::string QuickHelpPage(const std::string& page);

// The frame's placement in section "Frame": "Status", "Top", "Left",
// "Bottom", "Right" (missing values are -1 and -10), and the pane layout
// ("Layout"). Read checks every value; anything out of range counts as missing.
struct FramePlacement {
  int status = -1;
  int top = -10, left = -10, bottom = -10, right = -10;
  std::string layout;

  static constexpr int kShowNormal = 1, kShowMaximized = 3;
  void Read(const Profile& profile);
  void Write(Profile& profile) const;
  // True when a complete, sane rectangle is stored.
  bool HasRect() const;
  // The frame's rectangle on a screen of `work` (work area) with the given
  // icon size: the stored size, the corner pulled back inside the screen.
  Rect Resolve(const Rect& work, Size icon = Size(32, 32)) const;
};

// Files dropped on the frame or handed over by a second start.
bool IsDropImage(const std::filesystem::path& file);        // the six image endings and camera raw
bool IsEnvironmentImage(const std::filesystem::path& file); // ".hdr", ".dph", "hdri"
bool IsTemplatePack(const std::filesystem::path& file);     // ".wpk"
// A path handed over by another process is opened only when it names an
// existing regular file of a type the program opens (*why says otherwise).
bool IsAcceptableOpenPath(const std::filesystem::path& file, std::string* why = nullptr);

// The frame's wheel rule: a notch is passed on to the panes only when more
// than 50 ms have gone by since the last notch; every notch, passed or not,
// sets the time stamp.
struct WheelThrottle {
  static constexpr uint32_t kGapMs = 50;
  bool have = false;
  uint32_t last = 0;
  bool Pass(uint32_t tickMs) {
    const bool pass = !have || uint32_t(tickMs - last) > kGapMs;
    have = true;
    last = tickMs;
    return pass;
  }
};

// The template name the status bar shows: the file name without folder and extension.
std::string TemplateDisplayName(const std::filesystem::path& path);

}  // namespace wyl
