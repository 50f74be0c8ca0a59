// The rows of the knob tables: range texts, how a typed value is taken,
// which text shows the default, and the rows refused when added.
#include <gtest/gtest.h>

#include "painting/brush_engine_params.h"
#include "templates/param_table.h"

namespace wyl {
namespace {

TEST(ParamTable, TextsAndTakingValues) {
  CBrushEngineParams p;
  const ParamTable v = VortexTable(p);
  ASSERT_EQ(v.m_rows.size(), 17u);
  EXPECT_EQ(ParamHintText(v.m_rows[7]), "(-1-360)  degrees; -1 = use the Feature Follow Angle");
  EXPECT_EQ(ParamHintText(v.m_rows[6]), "off = curved strokes swirl in the sky only");  // a check row
  const ParamEditRow& size = v.m_rows[0];
  struct Case {
    const char* text;
    int want;
  } cases[] = {{"40", 40}, {" 41 ", 41}, {"abc", 5}, {"", 26}, {"999", 80}, {"-3", 5}, {"12x", 12},
               {"99999999999999", 80}};
  for (const Case& c : cases) EXPECT_EQ(ParamValueFromText(size, c.text, 26), c.want) << c.text;
  EXPECT_TRUE(ParamTextIsDefault(size, "26"));
  EXPECT_FALSE(ParamTextIsDefault(size, "27"));
  ParamTable t;
  int a = 0;
  t.AddEdit("bad range", &a, 5, 4, "", 0);
  t.AddEdit("no value", nullptr, 0, 4, "", 0);
  t.AddCheck("check", &a, "", 7);
  ASSERT_EQ(t.m_rows.size(), 1u);
  EXPECT_EQ(t.m_rows[0].m_nDefault, 1);
}

}  // namespace
}  // namespace wyl
