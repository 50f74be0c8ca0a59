// The compositing, light, generator, geometry and filter nodes on a real
// photo: each changes the picture in a plausible way (output of the input's
// size, colours changed, not a single flat value), and the nodes whose rows
// run in parallel give the serial result.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/image_record.h"
#include "platform/core/parallel.h"
#include "tests/engine/nodes19_test_util.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

struct Setting {
  int type;
  std::vector<std::pair<int, double>> params;  // index, value set before the run
  int per_mille = 20;                           // least share of pixels changed
};

// Every node type built over its own processing, in settings that must
// change a photo. Second inputs get the photo turned upside down.
const Setting kSettings[] = {
    {113, {}},          {75, {{0, 100}, {1, 100}}}, {62, {}},           {83, {}},
    {80, {}},           {104, {}},                  {53, {}},           {82, {}},
    {66, {}},           {89, {}},                   {116, {}},          {65, {}},
    {95, {}},           {99, {}},                   {47, {}},           {46, {}},
    {73, {}},           {43, {}},                   {74, {{0, 100}}},   {90, {}},
    {14, {}},           {81, {}, 1},                   {81, {{0, 0}}},     {81, {{0, 2}}},
    {42, {{0, 20}}},    {70, {}},                   {98, {{0, 30}}},    {84, {}},
    {84, {{0, 3}}},     {84, {{0, 5}}},             {58, {}},           {114, {}},
    {77, {}},           {52, {}},                   {52, {{2, 1}}},     {88, {}},
    {37, {}},           {56, {}},                   {57, {}},           {3, {{0, 0}}},
    {3, {{0, 3}}},      {3, {{0, 12}}},             {58, {{3, 2}}},     {99, {{0, 6}}},
};

class Nodes19Sweep : public nodes19::NodeMaker {
 protected:
  void SetUp() override {
    NodeMaker::SetUp();
    ASSERT_TRUE(LoadPictureFile(test::TestDataFile("photos/chelsea.png"), photo));
    flipped.CopyFrom(photo);
    const int w = photo.GetWidth(), h = photo.GetHeight();
    for (int y = 0; y < h; ++y)
      std::copy(PixelAt(photo, 0, h - 1 - y), PixelAt(photo, 0, h - 1 - y) + w * 4, PixelAt(flipped, 0, y));
  }
  CGraphNode* MakeSet(const Setting& s) {
    CGraphNode* n = Make(s.type, photo.GetWidth(), photo.GetHeight());
    for (auto [i, v] : s.params) {
      n->SetParam(i, v);
      n->UpdateParams(i);
    }
    return n;
  }
  const CQuickBitmap& RunOnPhoto(CGraphNode* n) {
    a.CopyFrom(photo);
    b.CopyFrom(flipped);
    return Run(n, a, n->GetNumInputs() == 2 ? &b : nullptr);
  }
  CQuickBitmap photo, flipped, a, b;
};

TEST_F(Nodes19Sweep, EveryNodeChangesAPhotoPlausibly) {
  const int w = photo.GetWidth(), h = photo.GetHeight();
  for (const Setting& s : kSettings) {
    CGraphNode* n = MakeSet(s);
    SCOPED_TRACE(n->m_sName + " " + std::to_string(s.type) + (s.params.empty() ? "" : " set"));
    const CQuickBitmap& out = RunOnPhoto(n);
    ASSERT_EQ(out.GetWidth(), w);
    ASSERT_EQ(out.GetHeight(), h);
    EXPECT_TRUE(n->GetStatusText().empty()) << n->GetStatusText();
    int64_t changed = 0;
    std::set<int> values;
    for (int64_t i = 0; i < static_cast<int64_t>(w) * h; ++i) {
      const uint8_t* p = out.GetData() + i * 4;
      const uint8_t* q = photo.GetData() + i * 4;
      changed += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
      values.insert(p[0] | p[1] << 8 | p[2] << 16);
    }
    EXPECT_GT(changed, static_cast<int64_t>(w) * h * s.per_mille / 1000);
    EXPECT_GT(values.size(), 1u);
  }
}

TEST_F(Nodes19Sweep, ParallelRowsGiveTheSerialResult) {
  const Setting parallel[] = {{84, {}},  {84, {{0, 5}}}, {58, {}},         {81, {{0, 0}}}, {81, {{0, 2}}},
                              {98, {{0, 20}}}, {56, {}}, {95, {}},         {99, {}},       {82, {}},
                              {66, {}},  {89, {}},       {116, {}},        {113, {}},      {83, {}},
                              {80, {}},  {104, {}},      {47, {}},         {14, {}},       {75, {}},
                              {70, {}},  {43, {{0, 0}}}, {46, {}},         {53, {}},       {73, {}}};
  for (const Setting& s : parallel) {
    CGraphNode* n = MakeSet(s);
    SCOPED_TRACE(n->m_sName);
    if (n->GetTypeId() == 47) n->SetParam(3, 0);  // no cache: compute both times
    SetParallelThreadLimit(1);
    CQuickBitmap serial;
    serial.CopyFrom(RunOnPhoto(n));
    SetParallelThreadLimit(0);
    EXPECT_TRUE(nodes19::SamePixels(RunOnPhoto(n), serial));
  }
}

}  // namespace
}  // namespace wyl::engine

#include <cmath>

#include "engine/core/graph_parameter.h"

namespace wyl::engine {
namespace {

// Records can carry any value and range: in every node type, values far
// outside the declared ranges, or not numbers at all, still give a finished
// run of a bounded picture in bounded time.
TEST_F(Nodes19Sweep, HostileParameterValuesStayBounded) {
  CQuickBitmap small;
  nodes19::Draw(small, 48, 32, [](int x, int y) { return nodes19::Bgra{uint8_t(x * 5), uint8_t(y * 7), 90, 255}; });
  const double values[] = {1e12, -1e12, std::nan("")};
  // Every node type of the engine (the test types of this program aside).
  std::vector<int> types;
  for (const NodeTypeInfo* t : CNodeTypeTable::All())
    if (t->type_id < 5000 || t->type_id == 0xFFFFFF) types.push_back(t->type_id);
  for (int type : types) {
    for (double v : values) {
      CGraphNode* n = Make(type, 48, 32);
      SCOPED_TRACE(n->m_sName + " " + std::to_string(v));
      for (int i = 0; i < n->GetParamCount(); ++i) {
        if (n->Params().GetKind(i) == kKindButton) continue;
        n->Params().SetRange(i, -1e300, 1e300);
        n->Params().SetValue(i, v);
      }
      CQuickBitmap a, b;
      a.CopyFrom(small);
      b.CopyFrom(small);
      n->GetNumInputs() == 2 ? n->Process2(&a, &b) : n->Process(&a);
      // Margin may enlarge by its largest margins, 4000 each side.
      if (n->GetOutputImage().IsValid()) {
        EXPECT_LE(n->GetOutputImage().GetWidth(), 48 + 8000);
      }
    }
  }
}

}  // namespace
}  // namespace wyl::engine
