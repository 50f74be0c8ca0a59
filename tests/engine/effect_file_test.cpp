// Effect files: writing and reading back a graph of several nodes and
// groups with the same result, the older form, embedded textures, and the
// scrambled text.
#include "engine/core/effect_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/graph_master.h"
#include "engine/core/image_record.h"
#include "engine/core/record.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A stand-in for the Image node (type 7) where the real one is not there yet:
// parameter 1 holds its file.
const NodeParamDecl kImageParams[] = {{"Image", 0, 0, 0, kKindSection, 0}, {"<file>", 0, 0, 0, kKindFile, 0}};
const NodeTypeInfo kImageStandIn = {.type_id = kTypeImage, .class_name = "ImageStandIn", .display_name = "Image",
                                    .keyword = "input2", .inputs = 0, .params = kImageParams,
                                    .create = &MakeNode<CGraphNode>};

// main -> invert -> average(input 2 = main) -> output, a fill in a mask group,
// a second plain group, a published entry.
void BuildSample(CGraphMaster& g, CGraphParameter& table) {
  const int inv = g.AddNode(kTestInvert, 150, 60, nullptr);
  const int avg = g.AddNode(kTestAverage, 300, 60, nullptr);
  const int fill = g.AddNode(kTestFill, 150, 300, nullptr);
  g.Connect(1, inv, 1);
  g.Connect(inv, avg, 1);
  g.Connect(1, avg, 2);
  g.Connect(avg, 2, 1);
  g.FindNode(fill)->SetParam(0, RGB(200, 200, 200));
  CGraphGroup* mask = g.AddGroup(1);
  mask->m_nKind = 1;
  mask->m_nMaskNodeId = fill;
  g.FindNode(avg)->m_nGroupId = 1;
  CGraphGroup* plain = g.AddGroup(2);
  plain->SetName("Tone ✓");
  g.FindNode(inv)->m_nGroupId = 2;
  g.FindNode(fill)->m_nGroupId = 2;
  table.Add("Amount", 40, 0, 100, kKindSlider, 0, inv, 0);
}

std::vector<uint8_t> RunOn(CGraphMaster& g, const std::vector<uint8_t>& img, int w, int h) {
  g.FreeOutputs();
  g.SetInputImage(img.data(), w, h);
  g.RunFullNoMT(nullptr);
  EXPECT_TRUE(g.OutputProducedThisRun());
  int ow = 0, oh = 0;
  uint8_t* px = g.GetOutputImage(ow, oh);
  return px ? std::vector<uint8_t>(px, px + static_cast<size_t>(ow) * oh * 4) : std::vector<uint8_t>();
}

std::vector<uint8_t> Save(CGraphMaster& g, CGraphParameter& t, CVFBoxHeader& h, int embed = 0) {
  Archive a = Archive::ForStoring();
  CRecord r(a);
  SerializeVEVev(r, &g, &t, &h, embed);
  return a.TakeBuffer();
}

EffectFileResult Load(const std::vector<uint8_t>& bytes, CGraphMaster& g, CGraphParameter& t, CVFBoxHeader& h,
                      const TextureOptions& opt = {}) {
  Archive a = Archive::ForLoading(bytes);
  CRecord r(a);
  return SerializeVEVev(r, &g, &t, &h, 0, opt);
}

TEST(EffectFile, GraphWithGroupsRoundTripsAndRunsTheSame) {
  CGraphMaster g;
  CGraphParameter table;
  BuildSample(g, table);
  CVFBoxHeader header;
  header.Name = "Sample";
  header.Description = "two groups";
  header.NodeColor = 0x112233;
  header.TextColor = 0x445566;
  header.NodeWidth = 120;
  header.NodeHeight = 80;
  header.ScrambledText = "secret text";
  header.Preview.Create(20, 10);
  header.Preview.Fill(RGB(10, 200, 30), 255);
  auto img = SolidImage(32, 24, 20, 120, 220);
  const std::vector<uint8_t> before = RunOn(g, img, 32, 24);

  const std::vector<uint8_t> bytes = Save(g, table, header);
  Archive peek = Archive::ForLoading(bytes);
  EXPECT_EQ(peek.ReadInt32(), kEffectMagic);

  CGraphMaster h;
  CGraphParameter t2;
  CVFBoxHeader h2;
  ASSERT_EQ(Load(bytes, h, t2, h2), EffectFileResult::kOk);
  EXPECT_EQ(h2.Name, "Sample");
  EXPECT_EQ(h2.Description, "two groups");
  EXPECT_EQ(h2.NodeColor, 0x112233u);
  EXPECT_EQ(h2.NodeWidth, 120);
  EXPECT_EQ(h2.ScrambledText, "secret text");
  ASSERT_TRUE(h2.Preview.IsValid());
  EXPECT_EQ(h2.Preview.GetWidth(), 20);
  EXPECT_EQ(h.GetNodeCount(), g.GetNodeCount());
  ASSERT_EQ(h.GetGroupCount(), 2);
  EXPECT_EQ(h.FindGroup(2)->GetName(), "Tone ✓");
  EXPECT_EQ(h.FindGroup(1)->m_nKind, 1);
  ASSERT_EQ(t2.GetCount(), 1);
  EXPECT_EQ(t2.GetNodeId(0), 3);
  EXPECT_EQ(RunOn(h, img, 32, 24), before);
}

TEST(EffectFile, OlderFormReadsGraphTableAndPreviewAfterTheGraph) {
  CGraphMaster g;
  CGraphParameter table;
  BuildSample(g, table);
  Archive a = Archive::ForStoring();
  CRecord w(a);
  w.WriteInt(kEffectMagicOld);
  w.WriteString("Old");
  w.WriteString("older form");
  w.WriteInt(1);
  w.WriteInt(2);
  w.WriteInt(100);
  w.WriteInt(50);
  w.WriteString(ScrambleText("plain"));
  table.SerializeBound(w);
  g.SerializeGraph(w, 0);
  w.WriteInt(1);
  CQuickBitmap pic;
  pic.Create(8, 8);
  pic.Fill(RGB(1, 2, 3), 255);
  WriteImageRecord(w, pic);
  w.WriteInt(0);
  std::vector<uint8_t> bytes = a.TakeBuffer();

  CGraphMaster h;
  CGraphParameter t2;
  CVFBoxHeader h2;
  ASSERT_EQ(Load(bytes, h, t2, h2), EffectFileResult::kOk);
  EXPECT_EQ(h2.Name, "Old");
  EXPECT_EQ(h2.ScrambledText, "plain");
  EXPECT_EQ(h.GetNodeCount(), g.GetNodeCount());
  EXPECT_EQ(t2.GetCount(), 1);
  EXPECT_TRUE(h2.Preview.IsValid());
  auto img = SolidImage(16, 16, 5, 6, 7);
  EXPECT_EQ(RunOn(h, img, 16, 16), RunOn(g, img, 16, 16));
}

TEST(EffectFile, AnythingElseIsNotAnEffectFile) {
  Archive a = Archive::ForStoring();
  a.WriteInt32(111111);
  a.WriteInt32(0);
  std::vector<uint8_t> bytes = a.TakeBuffer();
  CGraphMaster g;
  CGraphParameter t;
  CVFBoxHeader h;
  EXPECT_EQ(Load(bytes, g, t, h), EffectFileResult::kNotEffectFile);
  EXPECT_EQ(g.GetNodeCount(), 2);
}

TEST(EffectFile, ScrambleTextIsItsOwnInverse) {
  for (const char* s : {"", "abc XYZ 019 ~!", "Grüße €"}) {
    EXPECT_EQ(ScrambleText(ScrambleText(s)), s);
  }
  EXPECT_NE(ScrambleText("abc"), "abc");
}

TEST(EffectFile, TextureNamesAreOneSafeComponent) {
  struct Case { const char* stored; const char* want; } cases[] = {
      {"C:\\maps\\wood.PNG", "E_woodPNG.jpg"},
      {"E_stone.jpg", "E_stone.jpg"},
      {"x.jpg", "E_x.jpg"},
      {"my.file.jpg", "E_my.file.jpg"},
      {"../../../etc/passwd", "E_passwd.jpg"},
      {"..\\..\\evil.JPG", "E_evil.JPG"},
      {"/abs/path/..", ""},
      {"dir/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextureFileName(c.stored), c.want) << c.stored;
}

TEST(EffectFile, EmbeddedTexturesAreExtractedInsideTheFolderWithoutOverwriting) {
  CNodeTypeTable::Register(kImageStandIn);
  const fs::path dir = wyl::test::ScratchDir("effect_textures");
  const fs::path textures = dir / "Textures";
  fs::create_directories(textures);

  // Two different pictures stored under the same name, one trying to leave.
  auto make_file = [&](Colorref c) {
    Archive a = Archive::ForStoring();
    CRecord w(a);
    CGraphMaster g;
    CGraphParameter t;
    CVFBoxHeader h;
    const int img_node = g.AddNode(kTypeImage, 50, 300, nullptr);
    g.FindNode(img_node)->SetParamEntry(1, "C:\\maps\\..\\..\\wood.png", 0, 0, 0, kKindFile);
    w.WriteInt(kEffectMagic);
    w.WriteInt(0);
    for (const char* s : {"n", "d"}) w.WriteString(s);
    for (int v : {0, 0, 100, 50}) w.WriteInt(v);
    w.WriteString("");
    t.SerializeBound(w);
    g.SerializeGraph(w, 0);
    w.WriteInt(1);
    w.WriteInt(2);
    CQuickBitmap pic;
    pic.Create(6, 4);
    pic.Fill(c, 255);
    w.WriteString("C:\\maps\\..\\..\\wood.png");
    w.WriteInt(1);
    WriteImageRecord(w, pic);
    w.WriteInt(0);
    w.WriteString("../../../outside.png");
    w.WriteInt(1);
    WriteImageRecord(w, pic);
    w.WriteInt(0);
    w.WriteInt(0);
    w.WriteInt(0);
    return a.TakeBuffer();
  };
  TextureOptions opt{textures};
  CGraphMaster g1, g2;
  CGraphParameter t;
  CVFBoxHeader h;
  ASSERT_EQ(Load(make_file(RGB(255, 0, 0)), g1, t, h, opt), EffectFileResult::kOk);
  ASSERT_EQ(Load(make_file(RGB(0, 0, 255)), g2, t, h, opt), EffectFileResult::kOk);
  const std::string p1 = g1.GetNodeAt(2)->GetParamLabel(1);
  const std::string p2 = g2.GetNodeAt(2)->GetParamLabel(1);
  EXPECT_EQ(fs::path(p1), textures / "E_woodpng.jpg");
  EXPECT_NE(p1, p2);  // the second, different picture got its own file
  EXPECT_EQ(fs::path(p2).parent_path(), textures);
  EXPECT_TRUE(fs::exists(p1));
  EXPECT_TRUE(fs::exists(p2));
  EXPECT_TRUE(fs::exists(textures / "E_outsidepng.jpg"));
  EXPECT_FALSE(fs::exists(dir.parent_path() / "outside.png"));
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) {
      EXPECT_EQ(e.path().parent_path(), textures) << e.path();
    }
  // The same picture again reuses its file.
  CGraphMaster g3;
  ASSERT_EQ(Load(make_file(RGB(255, 0, 0)), g3, t, h, opt), EffectFileResult::kOk);
  EXPECT_EQ(g3.GetNodeAt(2)->GetParamLabel(1), p1);
}

TEST(EffectFile, NodeKeepsItsPathWhenTheTextureCannotBeWritten) {
  CNodeTypeTable::Register(kImageStandIn);
  CGraphMaster g;
  CGraphParameter t;
  CVFBoxHeader h;
  const int img_node = g.AddNode(kTypeImage, 50, 300, nullptr);
  g.FindNode(img_node)->SetParamEntry(1, "/nowhere/stone.png", 0, 0, 0, kKindFile);
  Archive a = Archive::ForStoring();
  CRecord w(a);
  SerializeVEVev(w, &g, &t, &h, 0);
  std::vector<uint8_t> bytes = a.TakeBuffer();
  // Replace the trailing "has-textures 0, end 0" by a texture block.
  bytes.resize(bytes.size() - 8);
  Archive tail = Archive::ForStoring();
  CRecord tw(tail);
  tw.WriteInt(1);
  tw.WriteInt(1);
  tw.WriteString("/nowhere/stone.png");
  tw.WriteInt(1);
  CQuickBitmap pic;
  pic.Create(4, 4);
  WriteImageRecord(tw, pic);
  tw.WriteInt(0);
  tw.WriteInt(0);
  tw.WriteInt(0);
  auto tb = tail.TakeBuffer();
  bytes.insert(bytes.end(), tb.begin(), tb.end());
  CGraphMaster h2;
  TextureOptions opt{"/proc/no-such-folder"};
  ASSERT_EQ(Load(bytes, h2, t, h, opt), EffectFileResult::kOk);
  EXPECT_EQ(h2.GetNodeAt(2)->GetParamLabel(1), "/nowhere/stone.png");
}

TEST(EffectFile, SaveEffectFileWritesAtomicallyAndReadsBack) {
  const fs::path dir = wyl::test::ScratchDir("effect_save");
  CGraphMaster g;
  CGraphParameter t;
  BuildSample(g, t);
  CVFBoxHeader h;
  h.Name = "Saved";
  ASSERT_TRUE(SaveEffectFile(dir / "x.vevev", g, t, h, 0));
  std::optional<Archive> a = Archive::OpenForLoading(dir / "x.vevev");
  ASSERT_TRUE(a);
  CRecord r(*a);
  CGraphMaster back;
  CGraphParameter t2;
  CVFBoxHeader h2;
  EXPECT_EQ(SerializeVEVev(r, &back, &t2, &h2, 0), EffectFileResult::kOk);
  EXPECT_EQ(h2.Name, "Saved");
}

}  // namespace
}  // namespace wyl::engine
