#include "app/frame_state.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <system_error>

#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace wyl {

namespace {

std::string LastChars(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(s.size() - n); }

}  // namespace

std::optional<CommandState> CommandRule(int id, const FrameDocState& s) {
  const bool idle = !s.running;
  const bool output = s.hasOutput && idle;
  switch (id) {
    // Always there.
    case cmd::kAbout:
    case cmd::kExit:
    case cmd::kTutorial:
    case cmd::kCheckUpdate:
    case cmd::kResetLayout:
      return CommandState{true, false};
    case cmd::kReinstallStock:
    case cmd::kTemplateRemix:
    case cmd::kDistributeTemplate:
    case cmd::kInstallTemplate:
    case cmd::kOpen:
    case cmd::kOptions:
      return CommandState{idle, false};
    // Writing or changing the input needs a picture and no run.
    case cmd::kSave:
      return CommandState{idle && (s.hasInput || s.hasOutput), false};
    // Turning the input needs a picture and no run; the document turns it.
    case cmd::kRotateCw:
    case cmd::kRotateCcw:
      return CommandState{idle && s.hasInput, false};
    case cmd::kCropInput:
      return CommandState{idle && s.hasInput, s.cropMode};
    // A pasted picture becomes the input: not while a run paints from it.
    case cmd::kBrowserCollection:
      return CommandState{idle, false};
    case cmd::kGetMoreStyles:
      return CommandState{true, false};
    case cmd::kPasteImage:
      return CommandState{idle && s.clipboardImage, false};
    // The filter changes the input, which a run reads: only while idle.
    case cmd::kCartoon:
      return CommandState{idle && s.hasInput, false};
    case cmd::kShowRelatedImpressions:
      return CommandState{true, s.impressionsOpen};
    case cmd::kShowAllImpressions:
      return CommandState{true, false};
    case cmd::kAddImpression:
    case cmd::kDeleteImpression:
      return CommandState{s.impressionsOpen, false};
    case cmd::kFavorites:
      return CommandState{true, s.favoritesOpen};
    // The browser opens while no run holds the document; open, it shows checked.
    case cmd::kImageBrowser:
      return CommandState{idle || s.browserOpen, s.browserOpen};
    case cmd::kViewInput:
      return CommandState{s.hasInput && idle, s.hasInput && s.viewMode == 0};
    case cmd::kViewOutputFit:
      return CommandState{output, s.hasOutput && s.viewMode == 1};
    case cmd::kViewOutputZoom:
      return CommandState{output, s.hasOutput && s.viewMode == 3};
    case cmd::kViewOutputFull:
      return CommandState{output, s.hasOutput && s.viewMode == 2};
    case cmd::kView100:
      return CommandState{s.hasInput, s.view100};
    case cmd::kStop:
      return CommandState{s.running, false};
    case cmd::kStart:
      return CommandState{s.hasInput && s.hasTemplate && (idle || s.paused), false};
    case cmd::kPause:
      return CommandState{s.running, s.running && s.paused};
    case cmd::kToolbar:
      return CommandState{true, s.toolbarVisible};
    case cmd::kLevels:
    case cmd::kBrightnessContrast:
    case cmd::kHueSaturation:
    case cmd::kReduceColors:
    case cmd::kTemplateColorHelper:
      return CommandState{idle, false};
    // The run reads the corrections while it prepares its input (and again
    // when a template changes during a pause): they change only while idle.
    case cmd::kResetAdjustments:
      return CommandState{idle, false};
    // Refused while a run goes: the worker replaces the images it changes.
    case cmd::kOutputBakeResize:
      return CommandState{output, false};
    case cmd::kEditInTamsor:
    case cmd::kEditInVortrel:
      return CommandState{idle && s.hasInput, false};
    case cmd::kWaitForTamsor:
      return CommandState{idle && s.hasInput && s.tamsorPending, false};
    case cmd::kWaitForVortrel:
      return CommandState{idle && s.hasInput && s.vortrelPending, false};
    case cmd::kSendToVortrel:
      return CommandState{output, false};
    case cmd::kCaricature:
    case cmd::kLensCorrection:
    case cmd::kViewCorrection:
      return CommandState{idle && s.hasInput, false};
    case cmd::kZOzodiHelper:
      return CommandState{idle && (s.hasWorkInput || s.hasOutput), false};
    default:
      break;
  }
  if (FindPaneByCommand(id) || id == cmd::kShowInfo || id == cmd::kShowQuickHelp) return CommandState{true, false};
  return std::nullopt;
}

const std::vector<int>& FrameCommandIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v = {cmd::kOpen,          cmd::kSave,           cmd::kExit,         cmd::kAbout,
                          cmd::kImageBrowser,  cmd::kFavorites,      cmd::kViewInput,    cmd::kViewOutputFit,
                          cmd::kViewOutputZoom, cmd::kViewOutputFull, cmd::kView100,     cmd::kRotateCw,
                          cmd::kRotateCcw,     cmd::kCropInput,      cmd::kStop,         cmd::kStart,
                          cmd::kPause,         cmd::kTutorial,       cmd::kCheckUpdate,  cmd::kOptions,
                          cmd::kToolbar,       cmd::kResetLayout,    cmd::kReinstallStock, cmd::kShowInfo,
                          cmd::kShowQuickHelp, cmd::kTemplateRemix, cmd::kDistributeTemplate, cmd::kInstallTemplate,
                          cmd::kLevels,        cmd::kHueSaturation,  cmd::kReduceColors, cmd::kResetAdjustments,
                          cmd::kCaricature,    cmd::kZOzodiHelper,   cmd::kTemplateColorHelper, cmd::kOutputBakeResize,
                          cmd::kBrightnessContrast, cmd::kEditInTamsor, cmd::kWaitForTamsor, cmd::kEditInVortrel,
                          cmd::kWaitForVortrel, cmd::kSendToVortrel, cmd::kCartoon, cmd::kShowRelatedImpressions,
                          cmd::kShowAllImpressions, cmd::kAddImpression, cmd::kDeleteImpression, cmd::kPasteImage,
                          cmd::kBrowserCollection, cmd::kGetMoreStyles, cmd::kLensCorrection, cmd::kViewCorrection};
    for (const PaneEntry& p : PaneTable())
      if (p.command && std::find(v.begin(), v.end(), p.command) == v.end()) v.push_back(p.command);
    return v;
  }();
  return ids;
}

const std::vector<PaneEntry>& PaneTable() {
  static const std::vector<PaneEntry> panes = {
      {4000, "Info", false, cmd::kShowInfo, ""},
      {4002, "Quick Tool", false, cmd::kShowQuickHelp, ""},
      {4010, "Presets\nPresets", true, cmd::kShowPresets, "index.htm"},
      {4001, "Main Painter\nPainter", true, cmd::kShowPainter, "paint.htm"},
      {4005, "Advanced Global Settings\nAdvanced", true, cmd::kShowAdvanced, "paintadv.htm"},
      {4007, "Canvas Designer\nCanvas", true, cmd::kShowCanvas, "canvas.htm"},
      {4006, "Lights and Material\nMaterial", true, cmd::kShowMaterial, "lights.htm"},
      {4008, "Layers\nLayers", true, cmd::kShowLayers, "frame.htm"},
      {4012, "Color\nColor", true, cmd::kShowColor, "color.htm"},
      // The tab caption as the program has always shown it.
      {4013, "Final Output\nFinal Otput", true, cmd::kShowFinal, "final.htm"},
      {4014, "Outline\nOutline", true, cmd::kShowOutline, "outline.htm"},
      {4016, "Retouch\nRetouch", true, cmd::kShowRetouch, "retouch.htm"},
      {4017, "Patch Fix\nPatch Fix", true, cmd::kShowInpaint, "inpaint.htm"},
      {4020, "Color Grade", true, cmd::kShowGrade, "grade.htm"},
      {4021, "360", true, cmd::kShow360, "360.htm"},
      {4022, "Parameters", true, cmd::kShowKnobs, "panel.htm"},
      {4023, "Brush Follow", true, cmd::kShowFollow, "follow.htm"},
      {4024, "Signature", true, cmd::kShowSignature, "signature.htm"},
  };
  return panes;
}

const PaneEntry* FindPane(int id) {
  for (const PaneEntry& p : PaneTable())
    if (p.id == id) return &p;
  return nullptr;
}

const PaneEntry* FindPaneByCommand(int command) {
  for (const PaneEntry& p : PaneTable())
    if (p.command == command) return &p;
  return nullptr;
}

std::string PaneCaption(const std::string& title) { return title.substr(0, title.find('\n')); }

std::string PaneTabCaption(const std::string& title) {
  const size_t nl = title.find('\n');
  return nl == std::string::npos ? title : title.substr(nl + 1);
}

std::string QuickHelpPage(const std::string& page) { return ToLowerAscii(page == "index.htm" ? "index_full.htm" : page); }

// --- placement ------------------------------------------------------------------

namespace {
// A frame side beyond this many pixels, or a corner this far off, is not a
// placement any screen gave.
constexpr int kMaxCoordinate = 100000;
bool InRange(int v) { return v > -kMaxCoordinate && v < kMaxCoordinate; }
}  // namespace

void FramePlacement::Read(const Profile& profile) {
  *this = FramePlacement{};
  // Read in order, stopping at the first missing value.
  const int st = profile.GetProfileInt("Frame", "Status", -1);
  if (st == -1) return;
  const int t = profile.GetProfileInt("Frame", "Top", -10);
  const int l = t == -10 ? -10 : profile.GetProfileInt("Frame", "Left", -10);
  const int b = l == -10 ? -10 : profile.GetProfileInt("Frame", "Bottom", -10);
  const int r = b == -10 ? -10 : profile.GetProfileInt("Frame", "Right", -10);
  if (t == -10 || l == -10 || b == -10 || r == -10) return;
  // Only a normal or maximised show and a rectangle of sane size are taken.
  if ((st != kShowNormal && st != kShowMaximized) || !InRange(t) || !InRange(l) || !InRange(b) || !InRange(r) ||
      r - l < 200 || b - t < 150 || r - l > kMaxCoordinate || b - t > kMaxCoordinate)
    return;
  status = st, top = t, left = l, bottom = b, right = r;
  layout = profile.GetProfileString("Frame", "Layout", "");
  if (layout.size() > 1 << 20) layout.clear();
}

void FramePlacement::Write(Profile& profile) const {
  const ProfileBatch batch(profile);
  profile.WriteProfileInt("Frame", "Status", status);
  profile.WriteProfileInt("Frame", "Top", top);
  profile.WriteProfileInt("Frame", "Left", left);
  profile.WriteProfileInt("Frame", "Bottom", bottom);
  profile.WriteProfileInt("Frame", "Right", right);
  profile.WriteProfileString("Frame", "Layout", layout);
}

bool FramePlacement::HasRect() const { return status != -1 && top != -10 && left != -10 && bottom != -10 && right != -10; }

Rect FramePlacement::Resolve(const Rect& work, Size icon) const {
  const int w = right - left, h = bottom - top;
  const int x = std::max(work.left, std::min(left + work.left, work.right - icon.cx));
  const int y = std::max(work.top, std::min(top + work.top, work.bottom - icon.cy));
  return Rect(x, y, x + w, y + h);
}

// --- files ----------------------------------------------------------------------

bool IsEnvironmentImage(const std::filesystem::path& file) {
  const std::string end = ToLowerAscii(LastChars(file.string(), 4));
  return end == ".hdr" || end == ".dph" || end == "hdri";
}

bool IsDropImage(const std::filesystem::path& file) {
  const std::string end = ToLowerAscii(LastChars(file.string(), 4));
  for (const char* e : {".jpg", ".png", ".bmp", ".tif", ".tga", ".pcx"})
    if (end == e) return true;
  const std::string name = file.filename().string();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = ToLowerAscii(name.substr(dot + 1));
  static const std::array<const char*, 18> raw = {"bay", "cr2", "crw", "dcr", "dcs", "dng", "hdr", "kdc", "mrw",
                                                 "nef", "orf", "pef", "raf", "raw", "sr2", "srf", "x3f", "arw"};
  return std::find(raw.begin(), raw.end(), ext) != raw.end();
}

bool IsTemplatePack(const std::filesystem::path& file) { return ToLowerAscii(LastChars(file.string(), 4)) == ".wpk"; }

bool IsAcceptableOpenPath(const std::filesystem::path& file, std::string* why) {
  auto fail = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (file.empty()) return fail("no file named");
  if (!file.is_absolute()) return fail("not an absolute path");
  std::error_code ec;
  const auto st = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(st)) return fail("no such file");
  if (!std::filesystem::is_regular_file(st)) return fail("not a regular file");
  const std::string end = ToLowerAscii(LastChars(file.string(), 5));
  if (!IsDropImage(file) && !IsEnvironmentImage(file) && !IsTemplatePack(file) && end != ".jpeg")
    return fail("not a file type the program opens");
  return true;
}

std::string TemplateDisplayName(const std::filesystem::path& path) { return path.stem().string(); }

}  // namespace wyl
