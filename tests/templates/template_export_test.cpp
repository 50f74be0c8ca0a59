// Template export: the files written beside the chosen name, the property
// list line by line, the replace question and the missing-maps refusal.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/core/files_util.h"
#include "templates/template_export.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The value line after a key line.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& key) {
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "\t<key>" + key + "</key>") return lines[i + 1];
  return "missing";
}

TEST(TemplateExport, PropertyListHoldsTheSettingsInTableOrder) {
  CMakeZefModel m;
  m.m_nGround = 1;  // Paper
  m.nUseSmudge = 2;
  m.nSmudgeBorderType = 1;
  m.nSmudgeTransp = 140;
  m.m_nLegacyTime[0] = 90;
  m.m_nArtsy = 3;
  m.m_nObjectCount = 36;
  m.m_nNumStrokes = 1500;
  m.m_nMinZoom = 300;
  m.m_nMaxZoom = 900;
  m.m_nMirrored = 1;
  m.m_style.m_nSureal = 12;
  const auto lines = Lines(BuildExportPlist(m, "Rose & <Oil>", "Rose_c", "Rose_m"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(lines[1].rfind("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\"", 0), 0u);
  EXPECT_EQ(lines[2], "<plist version=\"1.0\">");
  EXPECT_EQ(lines[3], "<dict>");
  EXPECT_EQ(lines[lines.size() - 2], "</dict>");
  EXPECT_EQ(lines.back(), "</plist>");
  EXPECT_EQ(lines[4], "\t<key>CanvasType</key>");
  EXPECT_EQ(lines[5], "\t<integer>2</integer>");
  struct Want {
    const char* key;
    const char* line;
  } want[] = {{"DryReveal", "\t<integer>2</integer>"},          {"DryRevealBorderType", "\t<string>1</string>"},
              {"DryRevealIntensity", "\t<integer>140</integer>"}, {"DryRevealTime", "\t<integer>90</integer>"},
              {"ExpRealColor", "\t<integer>3</integer>"},         {"File", "\t<string>WYL file</string>"},
              {"FileColor", "\t<string>Rose_c</string>"},         {"FileMask", "\t<string>Rose_m</string>"},
              {"Name", "\t<string>Rose &amp; &lt;Oil&gt;</string>"}, {"NumObjects", "\t<integer>36</integer>"},
              {"NumberStrokes", "\t<integer>1500</integer>"},     {"Palette10", "\t<string></string>"},
              {"Reflection", "\t<integer>1</integer>"},            {"Turbulence", "\t<integer>12</integer>"},
              {"UnderpaintTime", "\t<integer>400</integer>"}};
  for (const Want& w : want) EXPECT_EQ(ValueOf(lines, w.key), w.line) << w.key;
  // Palette1, Palette10, then Palette2 to Palette9.
  std::vector<std::string> palettes;
  for (const auto& l : lines)
    if (l.rfind("\t<key>Palette", 0) == 0) palettes.push_back(l.substr(6, l.size() - 12));
  EXPECT_EQ(palettes, (std::vector<std::string>{"Palette1", "Palette10", "Palette2", "Palette3", "Palette4",
                                                "Palette5", "Palette6", "Palette7", "Palette8", "Palette9"}));
}

TEST(TemplateExport, WritesMapsAnglesAndListBesideTheChosenName) {
  const fs::path dir = test::ScratchDir("template_export");
  ASSERT_TRUE(AtomicSave(dir / "zeftmp1.tmp", std::string("colour")));
  ASSERT_TRUE(AtomicSave(dir / "zeftmp2.tmp", std::string("alpha")));
  ASSERT_TRUE(AtomicSave(dir / "t.br7", std::string("angles")));
  CreateFolders(dir / "Out");
  TemplateExport files{dir / "zeftmp1.tmp", dir / "zeftmp2.tmp", dir / "t.br7"};
  CMakeZefModel m;
  int asked = 0;
  auto replace = [&](const std::string& q) {
    ++asked;
    EXPECT_EQ(q, "File Exist\nThe files exist, replace?");
    return false;
  };
  ASSERT_TRUE(ExportTemplate(m, "Rose", files, dir / "Out" / "Rose.jpg", replace));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir / "Out" / "Rose_c.jpg", &text));
  EXPECT_EQ(text, "colour");
  ASSERT_TRUE(ReadWholeFile(dir / "Out" / "Rose_m.jpg", &text));
  EXPECT_EQ(text, "alpha");
  ASSERT_TRUE(ReadWholeFile(dir / "Out" / "Rose.br7", &text));
  EXPECT_EQ(text, "angles");
  ASSERT_TRUE(ReadWholeFile(dir / "Out" / "Rose.plist", &text));
  EXPECT_NE(text.find("<string>Rose_c</string>"), std::string::npos);
  EXPECT_EQ(asked, 0);
  // Again: the question comes and No writes nothing.
  ASSERT_TRUE(AtomicSave(dir / "zeftmp1.tmp", std::string("new colour")));
  EXPECT_FALSE(ExportTemplate(m, "Rose", files, dir / "Out" / "Rose.jpg", replace));
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(ReadWholeFile(dir / "Out" / "Rose_c.jpg", &text));
  EXPECT_EQ(text, "colour");
  // Maps not read from a container: nothing at all.
  TemplateExport none{dir / "missing1.tmp", dir / "zeftmp2.tmp", {}};
  EXPECT_FALSE(ExportTemplate(m, "Rose", none, dir / "Out" / "Lily.jpg", replace));
  EXPECT_FALSE(FileExists(dir / "Out" / "Lily.plist"));
}

}  // namespace
}  // namespace wyl
