// The catalogue against its checked-in fixture: every registration's id, kind,
// key, labels, type, range, integer flag, search word and link.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "painting/param_catalogue.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

struct FixtureRow {
  int id;
  std::string kind, key, shortLabel, longLabel;
  int type;
  double min, max;
  int integral;
  std::string filter, link;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return cells;
}

std::vector<FixtureRow> LoadFixture() {
  std::ifstream in(test::FixtureDir() / "param_catalogue.tsv");
  EXPECT_TRUE(in.good()) << "missing fixture param_catalogue.tsv";
  std::vector<FixtureRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto c = SplitTabs(line);
    EXPECT_EQ(c.size(), 11u) << line;
    if (c.size() != 11) continue;
    rows.push_back({std::stoi(c[0]), c[1], c[2], c[3], c[4], std::stoi(c[5]), std::stod(c[6]),
                    std::stod(c[7]), std::stoi(c[8]), c[9], c[10]});
  }
  return rows;
}

TEST(ParamCatalogue, EveryRegistrationMatchesTheFixture) {
  CKnobPanel cat;
  BuildParamCatalogue(cat);
  auto rows = LoadFixture();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kParamCatalogueSize));
  ASSERT_EQ(cat.GetCount(), kParamCatalogueSize);
  for (size_t i = 0; i < rows.size(); ++i) {
    const FixtureRow& r = rows[i];
    const CKnobItem* it = cat.GetItem(static_cast<int>(i));
    SCOPED_TRACE("row " + std::to_string(i) + " " + r.key);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->m_nId, r.id);
    EXPECT_EQ(it->m_sKey, r.key);
    EXPECT_EQ(it->m_sShortLabel, r.shortLabel);
    EXPECT_EQ(it->m_sLongLabel, r.longLabel);
    EXPECT_EQ(it->m_nType, r.type);
    if (r.kind != "divider") {  // dividers keep the constructor's range
      EXPECT_EQ(it->m_fMin, static_cast<float>(r.min));
      EXPECT_EQ(it->m_fMax, static_cast<float>(r.max));
    }
    EXPECT_EQ(it->m_nIntegral, r.integral);
    EXPECT_EQ(it->m_sFilter, r.filter);
    EXPECT_EQ(it->m_sLink, r.link);
    EXPECT_EQ(it->m_nX, 0);
    EXPECT_EQ(it->m_nY, 0);
    // Values start at the minimum; labels and texts at 1; effects at 0.
    if (r.kind == "param") {
      EXPECT_EQ(it->m_fValue, static_cast<float>(r.min));
    }
    if (r.kind == "effect") {
      EXPECT_EQ(it->m_fValue, 0.0f);
    }
  }
}

TEST(ParamCatalogue, CountsKeysAndSelectorsAreConsistent) {
  CKnobPanel cat;
  BuildParamCatalogue(cat);
  int dividers = 0, params = 0, effects = 0;
  std::set<std::string> keys;
  for (int i = 0; i < cat.GetCount(); ++i) {
    const CKnobItem* it = cat.GetItem(i);
    EXPECT_TRUE(keys.insert(it->m_sKey).second) << "duplicate key " << it->m_sKey;
    if (it->Type() == KnobType::Divider) ++dividers;
    else if (it->Type() == KnobType::Effect) ++effects;
    else ++params;
    if (it->Type() == KnobType::Selector) {
      int options = 1;
      for (char ch : it->m_sShortLabel) options += ch == '|';
      EXPECT_EQ(it->m_fMax - it->m_fMin + 1, static_cast<float>(options)) << it->m_sKey;
    }
  }
  EXPECT_EQ(dividers, 31);
  EXPECT_EQ(params, 167);
  EXPECT_EQ(effects, 13);
  EXPECT_EQ(cat.GetItem(0)->m_sKey, "DIV0");
  EXPECT_EQ(cat.GetItem(210)->m_sKey, "GLOBMOD");
  EXPECT_EQ(cat.GetItem(210)->m_crBack, RGB(71, 43, 60));
  // Effect items follow the parameter that carries their main value.
  for (int i = 1; i < cat.GetCount(); ++i) {
    const CKnobItem* it = cat.GetItem(i);
    if (it->Type() == KnobType::Effect) {
      EXPECT_EQ(cat.GetItem(i - 1)->m_sKey, it->m_sLink);
    }
  }
  EXPECT_EQ(cat.GetValueOr("m_nNumStrokes", -1), 500);
  EXPECT_EQ(cat.GetValueOr("m_nPauseDetailStrokes", -1), 1000);
  EXPECT_EQ(cat.GetValueOr("TEXT", -1), 1);
  EXPECT_EQ(cat.GetValueOr("LABEL", -1), 1);
  EXPECT_EQ(cat.FindByKey("m_sPellixRandomizer")->m_nType, 9);
  EXPECT_EQ(SelectorOption(cat.FindByKey("m_nVrelInsDetailMode")->m_sShortLabel, 9), "Luminosity");
}

}  // namespace
}  // namespace wyl
