#include "templates/packs/pack_gathering.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/text.h"
#include "templates/make_zef_model.h"
#include "templates/packs/help_markup.h"
#include "templates/template_files.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

fs::path Resolved(CUserDiffData& overlay, const std::string& name) {
  const std::string p = overlay.ResolvePath(name);
  return p.empty() ? fs::path() : fs::path(p);
}

CUserDiffData Overlay(const char* sub, const std::string& relativeFolder) {
  CUserDiffData o(kUserDiffProduct, sub);
  if (!relativeFolder.empty()) o.SetRelativeFolder(relativeFolder, false);
  return o;
}

// The thirteen effect slots of a style's settings.
constexpr const char* kEffectSlotKeys[] = {
    "m_sFaithfullVEVEV",        "m_sRealVEVEV",          "m_sOutlineVEVEV",
    "m_sAddonDetail",           "m_sAddonAll",           "m_sAddonUnderpaint",
    "m_sDryRevealVEVEV",        "m_sDryRevealMaskVEVEV", "m_sVrelInsUnderpaintVEVEV",
    "m_sVrelInsDryRevealVEVEV", "m_sVrelInsDetailVEVEV", "m_sDryRevealValueMask",
    "m_sVrelInsChangeInputVEVEV"};

}  // namespace

std::string ReadTextFile(const fs::path& path) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return {};
  return Cp1252ToUtf8(bytes);
}

bool WriteTextFile(const std::string& text, const fs::path& path) {
  return AtomicSave(path, std::string_view(Utf8ToCp1252(text)));
}

void AddPaletteFiles(const fs::path& paletteList, const std::string& relativeFolder, std::vector<fs::path>& out) {
  std::optional<Archive> ar = Archive::OpenForLoading(paletteList);
  if (!ar) return;
  std::vector<std::string> names;
  try {
    ar->ReadString();  // header, not compared
    const int32_t count = ar->ReadInt32();
    if (count < 0) return;
    ar->RequireRemaining(static_cast<uint64_t>(count));
    for (int32_t i = 0; i < count; ++i) names.push_back(ar->ReadString());
  } catch (const ArchiveError&) {
    // The names read before the damage still count.
  }
  CUserDiffData overlay = Overlay("objectpacks", relativeFolder);
  for (const std::string& name : names) {
    if (name.empty()) continue;
    const fs::path p = Resolved(overlay, name);
    if (p.empty()) continue;
    out.push_back(p);
    const std::string file = CUserDiffData::FileNameOf(name);
    const std::string base = file.size() >= 3 ? file.substr(0, file.size() - 3) : std::string();
    for (const char* ext : {"grf", "jpg"})
      if (fs::path c = Resolved(overlay, base + ext); !c.empty()) out.push_back(c);
  }
}

bool GatherTemplatePack(const std::string& name, const std::string& relativeFolder, TemplatePack* out) {
  TemplatePack pack;
  CUserDiffData templates = Overlay("objectpacks", relativeFolder);
  CUserDiffData previews(kUserDiffProduct, "Preview");
  CUserDiffData effects(kUserDiffProduct, "Vortrel");
  const std::string n = CUserDiffData::FileNameOf(name);
  pack.templatePath = Resolved(templates, n);
  if (pack.templatePath.empty()) return false;
  std::string sub = templates.GetRelativeFolder();
  sub.erase(0, sub.find_first_not_of("/\\"));
  pack.subFolder = sub;
  pack.subFolderPrefix = sub.empty() ? std::string() : sub + "_";
  const std::string t = pack.templatePath.string();
  if (t.size() >= 5 && ToLowerAscii(t.substr(t.size() - 5)) == "hdzef") pack.overlayIndex = 1;
  const std::string b1 = n.size() >= 3 ? n.substr(0, n.size() - 3) : n;
  const std::string b2 = n.rfind('.') == std::string::npos ? n : n.substr(0, n.rfind('.'));

  // The template and its companions; the material companion of this
  // program's styles is named after the name without extension.
  pack.templateFiles.push_back(pack.templatePath);
  fs::path paletteList;
  for (const char* ext : kPackCompanionEndings) {
    const fs::path c = Resolved(templates, b1 + ext);
    if (c.empty()) continue;
    pack.templateFiles.push_back(c);
    if (std::string(ext) == "jpg") pack.iconPath = c;
    if (std::string(ext) == "pal") paletteList = c;
  }
  if (const fs::path mat = Resolved(templates, b2 + ".mat"); !mat.empty()) pack.templateFiles.push_back(mat);
  if (!paletteList.empty()) AddPaletteFiles(paletteList, relativeFolder, pack.templateFiles);

  // Previews and variations.
  if (fs::path p = Resolved(previews, pack.subFolderPrefix + pack.templatePath.filename().string() + ".jpg"); !p.empty())
    pack.previews.push_back(p);
  int misses = 0;
  for (int k = 0; k < 100 && misses <= 10; ++k) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", k);
    const std::string v = b2 + "." + digits;
    if (const fs::path found = Resolved(templates, v); !found.empty()) {
      pack.templateFiles.push_back(found);
      pack.variations.push_back(found);
      if (fs::path p = Resolved(previews, pack.subFolderPrefix + v + ".jpg"); !p.empty()) pack.previews.push_back(p);
      misses = 0;
    } else {
      ++misses;
    }
    for (const char* part : {".lyr", ".oln"})
      if (fs::path found = Resolved(templates, v + part); !found.empty()) pack.templateFiles.push_back(found);
  }

  // The help page and its picture: the template folder's, else the program's help folder.
  const fs::path helpFolder = GetStockContentFolder() / "Help";
  fs::path page = Resolved(templates, b2 + ".htm");
  if (page.empty()) page = FindFileNoCase(helpFolder, b2 + ".htm");
  fs::path art = Resolved(templates, b2 + "_art.jpg");
  if (art.empty()) art = FindFileNoCase(helpFolder, b2 + "_art.jpg");
  if (!page.empty() && FileExists(page)) {
    pack.helpFiles.push_back(page);
    std::string source;
    if (ParseHelpPage(ReadTextFile(page), &pack.helpTitle, &pack.helpText, &source)) {
      const fs::path picture = ResolveHelpImagePath(page, source);
      if (!picture.empty() && FileExists(picture)) pack.picturePath = picture;
    }
  }
  if (!art.empty() && FileExists(art)) {
    pack.helpFiles.push_back(art);
    if (pack.picturePath.empty()) pack.picturePath = art;
  }

  // The user's own effect files the template's settings use.
  std::vector<fs::path> settingsOf{fs::path()};
  settingsOf.insert(settingsOf.end(), pack.variations.begin(), pack.variations.end());
  std::vector<std::string> names;
  for (const fs::path& v : settingsOf) {
    CMakeZefModel model;
    model.LoadTemplateSettings(pack.templatePath, v);
    for (const char* key : kEffectSlotKeys) {
      const std::string* name = model.EffectName(key);
      if (!name) continue;
      const std::string e = *name;
      if (!e.empty() && effects.GetFileOrigin(e) == CUserDiffData::kUserOnly &&
          std::find(names.begin(), names.end(), e) == names.end())
        names.push_back(e);
    }
  }
  for (const std::string& e : names) {
    pack.effectFiles.push_back(Resolved(effects, e));
    pack.effectNames.push_back(e);
  }
  *out = std::move(pack);
  return true;
}

}  // namespace wyl
