// The colour, tone, math, film, input and output node types: every one is
// created from its type id with the parameter table of its fixture
// (tests/data/engine/nodes20_params.tsv, made from the tables of the node
// descriptions), keeps its table through a node record, produces an image on
// a real photograph and refuses missing and empty inputs with the status texts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/record.h"
#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "tests/engine/nodes20_test_util.h"

namespace wyl::engine::nodes20 {
namespace {

struct ParamRow {
  std::string label;
  double value, min, max;
  int kind;
  double aux;
};

std::map<int, std::vector<ParamRow>> LoadFixture() {
  std::map<int, std::vector<ParamRow>> out;
  std::ifstream f(test::FixtureDir() / "engine" / "nodes20_params.tsv");
  EXPECT_TRUE(f.good()) << "missing fixture nodes20_params.tsv";
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string c;
    while (std::getline(ss, c, '\t')) cols.push_back(c);
    if (cols.size() == 7) cols.insert(cols.begin() + 2, "");  // an empty label
    EXPECT_EQ(cols.size(), 8u) << line;
    if (cols.size() != 8) continue;
    const int type = std::stoi(cols[0]);
    const size_t index = std::stoul(cols[1]);
    auto& rows = out[type];
    EXPECT_EQ(rows.size(), index) << line;
    rows.push_back({cols[2], std::stod(cols[3]), std::stod(cols[4]), std::stod(cols[5]), std::stoi(cols[6]),
                    std::stod(cols[7])});
  }
  return out;
}

// Types whose table is empty in the descriptions and so has no fixture row.
const int kTypesWithoutParams[] = {22, kTypePlugin};

TEST(Nodes20Types, EveryTypePublishesTheTableOfItsDescription) {
  const auto fixture = LoadFixture();
  ASSERT_GE(fixture.size(), 36u);
  for (const auto& [type, rows] : fixture) {
    auto n = MakeNode(type);
    ASSERT_NE(n, nullptr) << "type " << type << " is not registered";
    EXPECT_EQ(n->GetTypeId(), type);
    ASSERT_EQ(n->GetParamCount(), static_cast<int>(rows.size())) << n->m_sName;
    for (int i = 0; i < n->GetParamCount(); ++i) {
      const ParamRow& r = rows[static_cast<size_t>(i)];
      const CGraphParamEntry* e = n->GetParamEntry(i);
      SCOPED_TRACE(n->m_sName + " #" + std::to_string(i));
      if (r.label != "*") {
        EXPECT_EQ(e->label, r.label);
      }
      EXPECT_DOUBLE_EQ(e->value, r.value);
      EXPECT_DOUBLE_EQ(e->min, r.min);
      EXPECT_DOUBLE_EQ(e->max, r.max);
      EXPECT_EQ(e->kind, r.kind);
      EXPECT_DOUBLE_EQ(e->aux, r.aux);
    }
  }
  for (int type : kTypesWithoutParams) {
    auto n = MakeNode(type);
    ASSERT_NE(n, nullptr) << type;
    EXPECT_EQ(n->GetParamCount(), 0) << n->m_sName;
  }
}

std::vector<int> AllTypes() {
  std::vector<int> types;
  for (const auto& [type, rows] : LoadFixture()) types.push_back(type);
  for (int t : kTypesWithoutParams) types.push_back(t);
  return types;
}

TEST(Nodes20Types, NodeRecordKeepsTheTableAndTheExtraFields) {
  for (int type : AllTypes()) {
    auto n = MakeNode(type);
    ASSERT_NE(n, nullptr);
    // Change every value to something inside its range so that a reader that
    // fell back to the defaults would show.
    for (int i = 0; i < n->GetParamCount(); ++i) {
      double lo, hi;
      n->Params().GetRange(i, lo, hi);
      n->SetParam(i, hi);
    }
    Archive a = Archive::ForStoring();
    {
      CRecord w(a);
      n->SerializeNode(w, 0);
    }
    Archive in = Archive::ForLoading(a.TakeBuffer());
    CRecord r(in);
    auto back = MakeNode(type);
    back->SerializeNode(r, 0);
    EXPECT_EQ(in.GetRemaining(), 0u) << n->m_sName;
    ASSERT_EQ(back->GetParamCount(), n->GetParamCount()) << n->m_sName;
    for (int i = 0; i < n->GetParamCount(); ++i) {
      SCOPED_TRACE(n->m_sName + " #" + std::to_string(i));
      EXPECT_EQ(back->GetParamLabel(i), n->GetParamLabel(i));
      EXPECT_DOUBLE_EQ(back->GetParam(i), n->GetParam(i));
      EXPECT_EQ(back->GetParamKind(i), n->GetParamKind(i));
    }
  }
}

TEST(Nodes20Types, EveryTypeProducesAnImageFromAPhotograph) {
  CISImageEx photo;
  ASSERT_EQ(photo.LoadFile(test::TestDataFile("photos/chelsea.png")), 0u) << "shared test data missing";
  ASSERT_EQ(photo.ConvertToRGBA(), 0u);
  CQuickBitmap img;
  img.SetFromRGBA(photo.GetPixels(), static_cast<int>(photo.m_nWidth), static_cast<int>(photo.m_nHeight));
  const int w = img.GetWidth(), h = img.GetHeight();
  for (int type : AllTypes()) {
    auto n = MakeNode(type);
    SCOPED_TRACE(n->m_sName);
    n->SetRenderContext(w, h, w, h, 0, 0, 1, 1, 1);
    int ok;
    if (n->GetNumInputs() == 2) ok = n->Process2(&img, &img);
    else ok = n->Process(&img);
    if (type == 61) {  // Write File has no output image: a full run writes a file
      EXPECT_EQ(ok, 1);
      continue;
    }
    if (type == kTypeImage) {  // no file chosen: the transparent picture of the main size
      EXPECT_EQ(n->GetErrorStatus(), kErrorInput);
    } else {
      EXPECT_EQ(ok, 1) << n->GetStatusText();
    }
    const CQuickBitmap& out = n->GetOutputImage();
    ASSERT_TRUE(out.IsValid());
    EXPECT_EQ(out.GetWidth(), w);
    EXPECT_EQ(out.GetHeight(), h);
  }
}

// Every parameter at its minimum, then at its maximum: no crash, an output of
// the input's size.
TEST(Nodes20Types, ExtremeSettingsStillProduceAnImage) {
  CQuickBitmap img;
  std::vector<Bgra> px;
  for (int i = 0; i < 37 * 23; ++i) px.push_back(RGBA(i % 256, (i * 7) % 256, (i * 13) % 256, (i * 3) % 256));
  MakeImage(img, 37, 23, px);
  for (int type : AllTypes()) {
    if (type == 61 || type == kTypeImage || type == 106) continue;  // file nodes: covered by their own tests
    for (int end = 0; end < 2; ++end) {
      auto n = MakeNode(type);
      SCOPED_TRACE(n->m_sName + (end ? " at maximum" : " at minimum"));
      for (int i = 0; i < n->GetParamCount(); ++i) {
        if (n->GetParamKind(i) == kKindButton) continue;
        double lo, hi;
        n->Params().GetRange(i, lo, hi);
        n->SetParam(i, end ? hi : lo);
        n->UpdateParams(i);
      }
      n->SetRenderContext(37, 23, 37, 23, 0, 0, 1, 1, 1);
      const int ok = n->GetNumInputs() == 2 ? n->Process2(&img, &img) : n->Process(&img);
      EXPECT_EQ(ok, 1) << n->GetStatusText();
      EXPECT_EQ(n->GetOutputImage().GetWidth(), 37);
      EXPECT_EQ(n->GetOutputImage().GetHeight(), 23);
    }
  }
}

TEST(Nodes20Types, MissingAndEmptyInputsAreRefusedWithTheirStatus) {
  CQuickBitmap empty;
  for (int type : AllTypes()) {
    if (type == 0) continue;  // the main image node's input is its own picture
    auto n = MakeNode(type);
    SCOPED_TRACE(n->m_sName);
    if (n->GetNumInputs() == 2) {
      EXPECT_EQ(n->Process2(nullptr, nullptr), 0);
      EXPECT_FALSE(n->GetStatusText().empty());
      EXPECT_EQ(n->Process2(&empty, &empty), 0);
      EXPECT_EQ(n->GetStatusText(), "No Valid Input");
      continue;
    }
    EXPECT_EQ(n->Process(nullptr), 0);
    EXPECT_EQ(n->GetStatusText(), "Serious Error");
    EXPECT_EQ(n->Process(&empty), 0);
    EXPECT_EQ(n->GetStatusText(), "No Valid Input");
    EXPECT_FALSE(n->GetOutputImage().IsValid());
  }
}

}  // namespace
}  // namespace wyl::engine::nodes20
