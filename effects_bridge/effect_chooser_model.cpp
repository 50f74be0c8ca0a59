// The effect chooser's windowless half: names, headers, the merged effect
// list, the choice with its slot record and settings, the test pictures, and
// the run of a chosen effect over a finished painting.
#include "effects_bridge/effect_chooser_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "effects_bridge/vf_box_stage.h"
#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kEffectFileMagic = 333888;

int ToWord(double v) { return static_cast<int>(std::trunc(v + 0.5)); }

}  // namespace

std::string MakeEffectDisplayName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.resize(dot);
  std::replace(name.begin(), name.end(), '_', ' ');
  bool start = true;
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (start && std::isalpha(u)) c = static_cast<char>(std::toupper(u));
    start = std::isspace(u) != 0;
  }
  return name;
}

bool ReadEffectFileHeader(const fs::path& file, EffectFileHeader* out) {
  if (!out) return false;
  out->picture.Free();
  out->name.clear();
  out->description.clear();
  std::optional<Archive> ar = Archive::OpenForLoading(file);
  if (!ar) return false;
  try {
    if (ar->ReadInt32() != kEffectFileMagic) return false;
    if (ar->ReadInt32() != 0) {
      CISImageEx pic;
      pic.SerializeAsJPG(*ar);
      if (pic.HasImage() && (pic.m_nBits == 24 || pic.ConvertToRGB() == kISOk)) {
        out->picture.SetFromRGB(pic.GetPixels(), int(pic.m_nWidth), int(pic.m_nHeight));
      }
    }
    out->name = ar->ReadString();
    out->description = ar->ReadString();
    return true;
  } catch (const ArchiveError&) {
    return false;
  }
}

std::vector<EffectListEntry> ListEffectEntries(CUserDiffData& overlay) {
  std::vector<std::string> files;
  overlay.ListFiles("vevev", files, true, "", true, false);
  std::vector<EffectListEntry> out;
  out.reserve(files.size());
  for (const std::string& f : files) {
    EffectListEntry e;
    e.file = CUserDiffData::FileNameOf(f);
    e.origin = overlay.GetFileOrigin(e.file);
    EffectFileHeader h;
    const std::string path = overlay.ResolvePath(e.file);
    if (!path.empty() && ReadEffectFileHeader(path, &h)) {
      e.description = h.description;
    }
    if (h.picture.IsValid()) {
      e.picture = std::make_shared<CQuickBitmap>();
      e.picture->CopyFrom(h.picture);
    }
    e.display = MakeEffectDisplayName(e.file);
    if (e.origin == CUserDiffData::kUserOverridesStock) {
      e.display += " (Modified)";
      e.mark = 1;
    } else if (e.origin == CUserDiffData::kUserOnly) {
      e.display += " (User)";
      e.mark = 2;
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool EffectEntryMatches(const EffectListEntry& e, const std::string& word) {
  if (word.empty()) return true;
  const std::string w = ToLowerAscii(word);
  return ToLowerAscii(e.display).find(w) != std::string::npos || ToLowerAscii(e.file).find(w) != std::string::npos;
}

void EffectChoice::SetEffectParams(const EffectSlotRecord& r) {
  if (r.words[0] < 0) return;
  for (int i = 1; i < kParamCount; ++i) paramValues[i] = r.words[i];
  paramsGiven = 1;
}

void EffectChoice::GetEffectParams(EffectSlotRecord& r) const {
  r.words[0] = ToWord(mainValue * 255.0);
  for (int i = 1; i < kParamCount; ++i) r.words[i] = ToWord(paramValues[i]);
}

void EffectChoice::ReadSettings(Profile& p) {
  sourceMode = p.GetProfileInt("Settings", "testimage2", 0) == 1 ? 1 : 0;
  testImageIndex = std::max(0, p.GetProfileInt("Settings", "testimage", 0));
}

void EffectChoice::WriteSourceMode(Profile& p) const { p.WriteProfileInt("Settings", "testimage2", sourceMode); }

void EffectChoice::WriteTestImageIndex(Profile& p) const {
  p.WriteProfileInt("Settings", "testimage", testImageIndex);
}

std::vector<std::string> ListTestImageNames(const fs::path& stockEffectFolder) {
  std::vector<std::string> names;
  for (int n = 1; n <= 100; ++n) {
    const std::string name = "test" + std::to_string(n) + ".jpg";
    if (!FileExists(stockEffectFolder / name)) break;
    names.push_back(name);
  }
  return names;
}

void LoadTestPicture(const fs::path& stockEffectFolder, int index, CQuickBitmap* out) {
  if (!out) return;
  fs::path file = stockEffectFolder / ("test" + std::to_string(index + 1) + ".jpg");
  if (!FileExists(file)) file = stockEffectFolder / "default.jpg";
  CISImageEx im;
  if (im.LoadFile(file) == kISOk && im.HasImage() && (im.m_nBits == 24 || im.ConvertToRGB() == kISOk)) {
    out->SetFromRGB(im.GetPixels(), int(im.m_nWidth), int(im.m_nHeight));
    if (out->IsValid()) return;
  }
  out->Create(300, 300);
  if (!out->IsValid()) return;
  const size_t n = size_t(300) * 300;
  uint8_t* d = out->GetData();
  for (size_t i = 0; i < n; ++i, d += 4) {
    d[0] = d[1] = d[2] = 0;
    d[3] = 255;
  }
}

bool CEffectOnPainting::Apply(CISImageEx& painting, const std::string& effectName, double mainValue,
                              const EffectSlotRecord& record, std::string* error) {
  auto fail = [&](const std::string& body) {
    if (error) *error = "Vortrel Effect\n" + body;
    return false;
  };
  if (!painting.HasImage()) return fail("There is no painting to apply the effect to.");
  const std::string file = CVFBoxStage::EffectFileName(effectName);
  if (file.empty()) return fail("No effect was chosen.");
  CUserDiffData overlay(kUserDiffProduct, kEffectSubFolder);
  const std::string path = overlay.ResolvePath(file);
  if (path.empty()) return fail("The effect " + file + " was not found.");
  CISImageEx rgb;
  const CISImageEx* src = &painting;
  if (painting.m_nBits != 24) {
    if (painting.ConvertToRGBInto(rgb) != kISOk) return fail("The painting could not be read.");
    src = &rgb;
  }
  const int w = int(src->m_nWidth), h = int(src->m_nHeight);
  CVFBoxStage stage(5000);
  if (stage.IsBusy()) return fail("The effect engine is busy. Please try again.");
  if (!stage.LoadEffect(path)) return fail("The effect " + file + " could not be loaded.");
  stage.SetInputImage(src->GetPixels(), w, h);
  stage.mainValue = std::clamp(mainValue, 0.0, 1.0);
  stage.ApplyEffectSlot(record.words);
  if (!stage.RunWithMainValue(static_cast<const VortrelNotify*>(nullptr))) {
    return fail("The effect " + file + " produced no picture.");
  }
  CISImageEx result;
  if (result.Create(uint32_t(w), uint32_t(h), 24) != kISOk) return fail("Not enough memory for the result.");
  stage.CopyResultTo(result.GetPixels(), w, h);
  result.CopyAttributes(painting);
  m_Before.Free();
  m_Before.TakeOver(painting);
  painting.TakeOver(result);
  return true;
}

bool CEffectOnPainting::Undo(CISImageEx& painting) {
  if (!m_Before.HasImage()) return false;
  painting.TakeOver(m_Before);
  m_Before.Free();
  return true;
}

}  // namespace wyl
