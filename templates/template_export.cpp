// The export's file copies and its property list.
#include "templates/template_export.h"

#include <vector>

#include "platform/core/files_util.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string BuildExportPlist(const CMakeZefModel& m, const std::string& description, const std::string& fileColor,
                             const std::string& fileMask) {
  // (key, integer value) or (key, text value), in the keys' text order.
  struct Row {
    std::string key;
    bool text;
    int value;
    std::string str;
  };
  std::vector<Row> rows = {
      {"CanvasType", false, m.m_nGround + 1, {}},
      {"DbrushEnd", false, 50, {}},
      {"DbrushStart", false, 180, {}},
      {"DryReveal", false, m.nUseSmudge, {}},
      {"DryRevealBorderType", true, 0, std::to_string(m.nSmudgeBorderType)},
      {"DryRevealDetail", false, m.nSmudgeFidelity, {}},
      {"DryRevealIntensity", false, m.nSmudgeTransp, {}},
      {"DryRevealOverlay", false, m.nSmudgeOverlay, {}},
      {"DryRevealDark", false, m.m_nSmudgeDarken, {}},
      {"DryRevealLight", false, m.m_nSmudgeLighten, {}},
      {"DryRevealSmooth", false, m.nSmudgeSmooth, {}},
      {"DryRevealTime", false, m.m_nLegacyTime[0], {}},
      {"DryWetColor", false, m.m_nWetDry, {}},
      {"DynamicRange", false, m.m_style.m_nFaithfull, {}},
      {"ExpRealColor", false, m.m_nArtsy, {}},
      {"ExpRealOffset", false, m.nArtsyOffset, {}},
      {"File", true, 0, "WYL file"},
      {"FileColor", true, 0, fileColor},
      {"FileMask", true, 0, fileMask},
      {"FillCanvas", false, m.nFillCanvas, {}},
      {"MaxZoom", false, m.m_nMaxZoom, {}},
      {"MinZoom", false, m.m_nMinZoom, {}},
      {"MixColorType", false, m.nArtsyType, {}},
      {"Name", true, 0, Escaped(description)},
      {"NaturalBorder", false, m.m_bBorder, {}},
      {"NumberStrokes", false, m.m_nNumStrokes, {}},
      {"NumObjects", false, m.m_nObjectCount, {}},
      {"Outline", false, m.m_style.m_nOulines, {}},
      {"Palette1", true, 0, {}},
      {"Palette10", true, 0, {}},
  };
  for (int p = 2; p <= 9; ++p) rows.push_back({"Palette" + std::to_string(p), true, 0, {}});
  rows.push_back({"Reflection", false, m.m_nMirrored, {}});
  rows.push_back({"Turbulence", false, m.m_style.m_nSureal, {}});
  rows.push_back({"UbrushEnd", false, 160, {}});
  rows.push_back({"UbrushStart", false, 220, {}});
  rows.push_back({"UnderpaintTime", false, 400, {}});

  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n"
      "<dict>\n";
  for (const Row& r : rows) {
    out += "\t<key>" + r.key + "</key>\n";
    if (r.text)
      out += "\t<string>" + r.str + "</string>\n";
    else
      out += "\t<integer>" + std::to_string(r.value) + "</integer>\n";
  }
  out += "</dict>\n</plist>\n";
  return out;
}

bool ExportTemplate(const CMakeZefModel& m, const std::string& description, const TemplateExport& files,
                    const fs::path& chosen, const std::function<bool(const std::string&)>& replace,
                    std::string* error) {
  if (files.colourMap.empty() || files.alphaMap.empty() || !FileExists(files.colourMap) ||
      !FileExists(files.alphaMap) || chosen.empty())
    return false;
  const fs::path base = chosen.parent_path() / chosen.stem();
  const fs::path colour = base.string() + "_c.jpg", mask = base.string() + "_m.jpg";
  if (FileExists(colour) && !(replace && replace("File Exist\nThe files exist, replace?"))) return false;
  CopyFileTo(files.colourMap, colour, true);
  CopyFileTo(files.alphaMap, mask, true);
  if (!files.brushAngles.empty() && FileExists(files.brushAngles)) CopyFileTo(files.brushAngles, base.string() + ".br7", true);
  // The map names are given only for a chosen path with a folder.
  const bool named = chosen.has_parent_path();
  const std::string plist = BuildExportPlist(m, description, named ? colour.stem().string() : std::string(),
                                             named ? mask.stem().string() : std::string());
  return AtomicSave(base.string() + ".plist", plist, error);
}

}  // namespace wyl
