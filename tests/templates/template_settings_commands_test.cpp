// The template editor's type, cycle and preview rules.
#include <gtest/gtest.h>

#include <vector>

#include "templates/template_settings_commands.h"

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

}  // namespace
}  // namespace wyl
