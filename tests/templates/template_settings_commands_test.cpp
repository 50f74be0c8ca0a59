// The template editor's type, cycle and preview rules.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/files_util.h"
#include "templates/template_settings_commands.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(TemplateSettingsCommands, LegacyTypesAreConfirmedAndModernOnesClearLegacyDetail) {
  CMakeZefModel m;
  m.m_nLegacyDetail[0] = 3;
  m.m_nLegacyDetail[1] = 4;
  int asked = 0;
  auto no = [&](const std::string& q) {
    ++asked;
    EXPECT_EQ(q.rfind("The painting Type is a LEGACY setting.\n", 0), 0u);
    return false;
  };
  auto yes = [&](const std::string&) { ++asked; return true; };
  EXPECT_FALSE(ChooseTemplateType(m, 3, no));
  EXPECT_EQ(m.m_nTemplateType, 0);
  EXPECT_EQ(m.m_nLegacyDetail[0], 3);
  EXPECT_TRUE(ChooseTemplateType(m, 5, yes));  // a legacy portrait type keeps the values
  EXPECT_EQ(m.m_nTemplateType, 5);
  EXPECT_EQ(m.m_nLegacyDetail[1], 4);
  EXPECT_TRUE(ChooseTemplateType(m, 3, yes));
  EXPECT_EQ(m.m_nLegacyDetail[0], 0);
  EXPECT_EQ(m.m_nLegacyDetail[1], 0);
  asked = 0;
  EXPECT_TRUE(ChooseTemplateType(m, 0, no));  // back to the modern type: no question
  EXPECT_TRUE(ChooseTemplateType(m, 0, no));
  EXPECT_EQ(asked, 0);
}

TEST(TemplateSettingsCommands, CycleSchemesNeedEnoughObjects) {
  struct Case {
    int objects, cycles, wantCycles, wantDetails;
    const char* message;
  } cases[] = {{50, 1, 0, 7, "Invalide setting\nNumber of objects must be > 51"},
               {51, 1, 1, 4, nullptr},
               {60, 2, 0, 7, "Invalide setting\nNumber of objects must be > 61"},
               {61, 2, 2, 4, nullptr},
               {10, 0, 0, 2, nullptr},
               {10, 3, 3, 2, nullptr},
               {10, 4, 4, 2, nullptr}};
  for (const Case& c : cases) {
    CMakeZefModel m;
    m.m_nObjectCount = c.objects;
    m.m_nDetails = 7;
    std::vector<std::string> told;
    ChooseCycles(m, c.cycles, [&](const std::string& t) { told.push_back(t); });
    EXPECT_EQ(m.m_nCycles, c.wantCycles) << c.objects << " " << c.cycles;
    EXPECT_EQ(m.m_nDetails, c.wantDetails) << c.objects << " " << c.cycles;
    if (c.message) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0], c.message);
    } else {
      EXPECT_TRUE(told.empty());
    }
  }
}

TEST(TemplateSettingsCommands, PreviewNeedsOneToAHundredObjects) {
  std::string last;
  auto tell = [&](const std::string& t) { last = t; };
  EXPECT_FALSE(CheckPreviewObjectCount(0, tell));
  EXPECT_EQ(last, "Objects\nPlease specify number of objects in the file");
  EXPECT_FALSE(CheckPreviewObjectCount(120, tell));
  EXPECT_EQ(last, "Objects <=100\nPlease specify number of objects in the range of 1..100");
  EXPECT_TRUE(CheckPreviewObjectCount(100, tell));
  EXPECT_TRUE(CheckPreviewObjectCount(1, tell));
}

TEST(TemplateSettingsCommands, SaveChecksBeforeTheFileDialog) {
  const auto dir = test::ScratchDir("template_save_checks");
  ASSERT_TRUE(AtomicSave(dir / "zeftmp1.tmp", std::string("c")));
  ASSERT_TRUE(AtomicSave(dir / "zeftmp2.tmp", std::string("a")));
  auto base = [&] {
    TemplateSaveCheck c;
    c.colourMap = c.alphaMap = "<INTERNAL>";
    c.internalColour = dir / "zeftmp1.tmp";
    c.internalAlpha = dir / "zeftmp2.tmp";
    c.objectCount = 36;
    return c;
  };
  std::string told;
  auto tell = [&](const std::string& t) { told = t; };
  auto no = [](const std::string&) { return false; };
  TemplateSaveCheck ok = base();
  ASSERT_TRUE(CheckTemplateSave(ok, no, tell));
  EXPECT_EQ(ok.colourMap, (dir / "zeftmp1.tmp").string());
  struct Case {
    std::function<void(TemplateSaveCheck&)> change;
    const char* message;  // the start of the message
  } cases[] = {
      {[](TemplateSaveCheck& c) { c.alphaMap.clear(); }, "Load Images\n"},
      {[](TemplateSaveCheck& c) { c.hdColour = true; }, "Mask/Color mismatch\n"},
      {[&](TemplateSaveCheck& c) { c.internalAlpha = dir / "gone.tmp"; }, "File Doesn't exist\n"},
      {[](TemplateSaveCheck& c) { c.objectCount = 0; }, "Objects\n"},
      {[](TemplateSaveCheck& c) { c.objectCount = 101; }, "Objects <=100\n"},
      {[](TemplateSaveCheck& c) { c.objectCount = -3; }, "Objects <=100\n"},
  };
  for (const Case& k : cases) {
    TemplateSaveCheck c = base();
    k.change(c);
    told.clear();
    EXPECT_FALSE(CheckTemplateSave(c, no, tell)) << k.message;
    EXPECT_EQ(told.rfind(k.message, 0), 0u) << told;
  }
  // A loaded variation asks first; No ends without a message.
  TemplateSaveCheck v = base();
  v.editingVariation = true;
  told.clear();
  EXPECT_FALSE(CheckTemplateSave(v, no, tell));
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(CheckTemplateSave(v, [](const std::string&) { return true; }, tell));
  // The brush-sheet tool's angles go along only when taken over with the map.
  EXPECT_TRUE(BrushAnglesToSave("/u/_ZerazIzaduro.br7", false).empty());
  EXPECT_EQ(BrushAnglesToSave("/u/_zerazizaduro.br7", true), "/u/_zerazizaduro.br7");
  EXPECT_EQ(BrushAnglesToSave("/u/Oil.br7", false), "/u/Oil.br7");
}

}  // namespace
}  // namespace wyl
