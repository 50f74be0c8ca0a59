// Sweep over the compositing, light, generator, geometry and filter node
// types: each is created from its id with the declared names, pins, box,
// colours and parameter table (checked against tests/data/engine/
// nodes19_params.tsv), its record reads back, and it processes a small
// image and a real photo without failing and at a sane size.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/graph_master.h"
#include "engine/core/image_record.h"
#include "engine/core/record.h"
#include "engine/nodes/node_types.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

struct ParamRow {
  std::string label;
  double value, min, max, aux;
  int kind;
};
struct TypeRow {
  int id;
  std::string cls, name, keyword, search;
  int inputs, outputs, category, width, height;
  bool stored_mark;
  uint32_t body, caption;
  std::vector<ParamRow> params;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

std::vector<TypeRow> ReadFixture() {
  std::ifstream in(test::FixtureDir() / "engine" / "nodes19_params.tsv");
  EXPECT_TRUE(in.good()) << "fixture missing";
  std::vector<TypeRow> types;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = SplitTabs(line);
    if (f[0] == "type" && f.size() == 14) {
      TypeRow t;
      t.id = std::stoi(f[1]);
      t.cls = f[2], t.name = f[3], t.keyword = f[4], t.search = f[5];
      t.inputs = std::stoi(f[6]), t.outputs = std::stoi(f[7]), t.category = std::stoi(f[8]);
      t.stored_mark = f[9].find("kNodeStoredMark") != std::string::npos;
      t.width = std::stoi(f[10]), t.height = std::stoi(f[11]);
      t.body = std::stoul(f[12], nullptr, 16), t.caption = std::stoul(f[13], nullptr, 16);
      types.push_back(t);
    } else if (f[0] == "param" && f.size() == 9) {
      EXPECT_FALSE(types.empty());
      EXPECT_EQ(std::stoi(f[1]), types.back().id);
      EXPECT_EQ(std::stoul(f[2]), types.back().params.size());
      types.back().params.push_back({f[3], std::stod(f[4]), std::stod(f[5]), std::stod(f[6]), std::stod(f[8]),
                                     std::stoi(f[7])});
    } else {
      ADD_FAILURE() << "bad fixture line: " << line;
    }
  }
  return types;
}

// A small picture with a gradient, a bright square and half-transparent alpha
// on the top rows.
void TestPicture(CQuickBitmap& b, int w, int h) {
  b.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.GetData() + (static_cast<size_t>(y) * w + x) * 4;
      const bool square = x > w / 3 && x < 2 * w / 3 && y > h / 3 && y < 2 * h / 3;
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = square ? 250 : 30;
      p[3] = y > h - 3 ? 128 : 255;
    }
}

class Nodes19Types : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterNodeTypes(); }
};

TEST_F(Nodes19Types, EveryTypeIsCreatedWithItsDeclaredTable) {
  const auto types = ReadFixture();
  ASSERT_FALSE(types.empty());
  CGraphMaster g;
  for (const TypeRow& t : types) {
    SCOPED_TRACE(t.cls);
    const NodeTypeInfo* info = CNodeTypeTable::Find(t.id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(info->class_name), t.cls);
    std::unique_ptr<CGraphNode> n(g.CreateNode(t.id, true));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetTypeId(), t.id);
    EXPECT_EQ(n->m_sName, t.name);
    EXPECT_EQ(n->m_sKeyword, t.keyword);
    EXPECT_EQ(n->m_sSearchWords, t.search);
    EXPECT_EQ(n->GetNumInputs(), t.inputs);
    EXPECT_EQ(n->GetNumOutputs(), t.outputs);
    EXPECT_EQ(n->GetCategory(), t.category);
    EXPECT_EQ(n->m_nStoredMark != 0, t.stored_mark);
    EXPECT_EQ(n->m_nWidth, t.width);
    EXPECT_EQ(n->m_nHeight, t.height);
    EXPECT_EQ(n->m_crBody, t.body);
    EXPECT_EQ(n->m_crCaption, t.caption);
    ASSERT_EQ(n->GetParamCount(), static_cast<int>(t.params.size()));
    for (size_t i = 0; i < t.params.size(); ++i) {
      SCOPED_TRACE(i);
      const ParamRow& p = t.params[i];
      const CGraphParamEntry* e = n->GetParamEntry(static_cast<int>(i));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->label, p.label);
      EXPECT_DOUBLE_EQ(e->value, p.value);
      EXPECT_DOUBLE_EQ(e->min, p.min);
      EXPECT_DOUBLE_EQ(e->max, p.max);
      EXPECT_EQ(e->kind, p.kind);
      EXPECT_DOUBLE_EQ(e->aux, p.aux);
    }
  }
}

TEST_F(Nodes19Types, EveryTypeRecordReadsBackWithChangedValues) {
  CGraphMaster g;
  for (const TypeRow& t : ReadFixture()) {
    SCOPED_TRACE(t.cls);
    std::unique_ptr<CGraphNode> n(g.CreateNode(t.id, true));
    ASSERT_NE(n, nullptr);
    for (int i = 0; i < n->GetParamCount(); ++i) {
      double lo, hi;
      n->Params().GetRange(i, lo, hi);
      n->SetParam(i, lo + (hi - lo) * 0.25);
    }
    n->m_nX = 123;
    Archive a = Archive::ForStoring();
    CRecord w(a);
    n->SerializeNode(w, 0);
    Archive in = Archive::ForLoading(a.TakeBuffer());
    CRecord r(in);
    std::unique_ptr<CGraphNode> back(g.CreateNode(t.id, true));
    back->SerializeNode(r, 0);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(back->m_nX, 123);
    ASSERT_EQ(back->GetParamCount(), n->GetParamCount());
    for (int i = 0; i < n->GetParamCount(); ++i) {
      EXPECT_DOUBLE_EQ(back->GetParam(i), n->GetParam(i)) << i;
      EXPECT_EQ(back->GetParamLabel(i), n->GetParamLabel(i)) << i;
    }
  }
}

// Runs a node of every type on `pic` (twice for two-input types) in a
// preview context and a full one; the output must exist, stay within four
// times the input's area (but Scale), and carry no error status.
void RunEveryType(const CQuickBitmap& pic, bool preview) {
  CGraphMaster g;
  for (const TypeRow& t : ReadFixture()) {
    SCOPED_TRACE(t.cls);
    std::unique_ptr<CGraphNode> n(g.CreateNode(t.id, true));
    const int w = pic.GetWidth(), h = pic.GetHeight();
    const double zoom = preview ? 0.5 : 1.0;
    n->SetRenderContext(static_cast<int>(w / zoom), static_cast<int>(h / zoom), w, h, 0, 0, 1, 1, zoom);
    CQuickBitmap a, b;
    a.CopyFrom(pic);
    b.CopyFrom(pic);
    const int ok = t.inputs == 2 ? n->Process2(&a, &b) : n->Process(&a);
    EXPECT_EQ(ok, 1);
    CQuickBitmap& out = n->GetOutputImage();
    ASSERT_TRUE(out.IsValid());
    // Scale makes its own fixed size (1250 x 800 by default); the others stay near the input's.
    if (t.id != 60) {
      EXPECT_LE(static_cast<int64_t>(out.GetWidth()) * out.GetHeight(), 4 * static_cast<int64_t>(w) * h);
    }
    EXPECT_EQ(n->GetStatusText().find("Error"), std::string::npos);
  }
}

TEST_F(Nodes19Types, EveryTypeProcessesASmallPicture) {
  CQuickBitmap pic, dot;
  TestPicture(pic, 41, 29);
  TestPicture(dot, 1, 1);
  RunEveryType(pic, false);
  RunEveryType(pic, true);
  RunEveryType(dot, false);
}

TEST_F(Nodes19Types, EveryTypeProcessesARealPhoto) {
  CQuickBitmap photo;
  ASSERT_TRUE(LoadPictureFile(test::TestDataFile("photos/coffee.png"), photo));
  RunEveryType(photo, true);
}

TEST_F(Nodes19Types, NullAndEmptyInputsAreReportedAndKeepTheOutput) {
  CGraphMaster g;
  for (const TypeRow& t : ReadFixture()) {
    SCOPED_TRACE(t.cls);
    std::unique_ptr<CGraphNode> n(g.CreateNode(t.id, true));
    CQuickBitmap pic, empty;
    TestPicture(pic, 8, 6);
    ASSERT_EQ(t.inputs == 2 ? n->Process2(&pic, &pic) : n->Process(&pic), 1);
    const int ow = n->GetOutputImage().GetWidth();
    EXPECT_EQ(t.inputs == 2 ? n->Process2(nullptr, &pic) : n->Process(nullptr), 0);
    EXPECT_EQ(n->GetStatusText(), "Serious Error");
    EXPECT_EQ(t.inputs == 2 ? n->Process2(&empty, &pic) : n->Process(&empty), 0);
    EXPECT_EQ(n->GetStatusText(), "No Valid Input");
    EXPECT_EQ(n->GetOutputImage().GetWidth(), ow);
  }
}

}  // namespace
}  // namespace wyl::engine
