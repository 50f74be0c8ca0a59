// Effect graphs chaining blending, blur, geometry and scaling nodes: built in
// code, written as effect files equal to the kept fixtures
// (tests/data/engine/nodes19_*.vevev; set WYL_UPDATE_FIXTURES=1 to rewrite
// them), then loaded and run through libvortrel.so with the same result as
// the graph run in this process. Outputs are left as artefacts to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/image_record.h"
#include "engine/nodes/node_types.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

namespace fs = std::filesystem;

struct Sample {
  const char* name;
  std::function<void(CGraphMaster&)> build;
};

// main -> Gaussian Blur -> Blend Screen 60 % over the main image -> Vignette
// (warm edges) -> output.
void SoftGlow(CGraphMaster& g) {
  const int blur = g.AddNode(12, 150, 60, nullptr);
  const int blend = g.AddNode(5, 300, 60, nullptr);
  const int vignette = g.AddNode(97, 450, 60, nullptr);
  g.FindNode(vignette)->SetParam(0, 70);
  g.FindNode(vignette)->SetParam(2, 40);
  g.FindNode(blur)->SetParam(0, 6);
  g.FindNode(blend)->SetParam(3, 7);
  g.FindNode(blend)->SetParam(0, 60);
  g.Connect(1, blur, 1);
  g.Connect(blur, blend, 1);
  g.Connect(1, blend, 2);
  g.Connect(blend, vignette, 1);
  g.Connect(vignette, 2, 1);
}

// main -> Median -> Threshold Blur -> Blend Multiply with the main image ->
// Margin (enlarged white frame) -> output.
void PosterFrame(CGraphMaster& g) {
  const int median = g.AddNode(55, 150, 60, nullptr);
  const int th = g.AddNode(86, 250, 60, nullptr);
  const int blend = g.AddNode(5, 350, 60, nullptr);
  const int margin = g.AddNode(103, 450, 60, nullptr);
  g.FindNode(median)->SetParam(1, 5);
  g.FindNode(blend)->SetParam(3, 3);
  g.FindNode(blend)->SetParam(0, 70);
  CGraphNode* m = g.FindNode(margin);
  m->SetParam(1, 1);
  m->SetParam(2, 12);
  m->SetParam(6, 1);
  m->UpdateParams(6);
  m->SetParam(8, 0xFFFFFF);
  g.Connect(1, median, 1);
  g.Connect(median, th, 1);
  g.Connect(th, blend, 1);
  g.Connect(1, blend, 2);
  g.Connect(blend, margin, 1);
  g.Connect(margin, 2, 1);
}

// main -> Stack Blur -> Blend Difference with the main image (an edge
// picture) -> Flip (horizontal) -> Resize 50 % -> output.
void MirroredEdges(CGraphMaster& g) {
  const int stack = g.AddNode(27, 150, 60, nullptr);
  const int blend = g.AddNode(5, 250, 60, nullptr);
  const int flip = g.AddNode(59, 350, 60, nullptr);
  const int resize = g.AddNode(41, 450, 60, nullptr);
  g.FindNode(stack)->SetParam(1, 4);
  g.FindNode(blend)->SetParam(3, 17);
  g.FindNode(flip)->SetParam(1, 1);
  g.Connect(1, stack, 1);
  g.Connect(stack, blend, 1);
  g.Connect(1, blend, 2);
  g.Connect(blend, flip, 1);
  g.Connect(flip, resize, 1);
  g.Connect(resize, 2, 1);
}

const Sample kSamples[] = {{"nodes19_soft_glow", SoftGlow},
                           {"nodes19_poster_frame", PosterFrame},
                           {"nodes19_mirrored_edges", MirroredEdges}};

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class Nodes19Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNodeTypes();
    ASSERT_TRUE(LoadPictureFile(test::TestDataFile("photos/coffee.png"), photo));
  }
  CQuickBitmap photo;
};

TEST_F(Nodes19Effects, SavedGraphsMatchTheFixturesAndRunTheSameInTheLibrary) {
  const fs::path scratch = test::ScratchDir("nodes19_effects");
  const int w = photo.GetWidth(), h = photo.GetHeight();
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.name);
    CGraphMaster g;
    s.build(g);
    CGraphParameter table;
    CVFBoxHeader header;
    header.Name = s.name;
    const fs::path file = scratch / (std::string(s.name) + ".vevev");
    ASSERT_TRUE(SaveEffectFile(file, g, table, header, 0));
    const fs::path fixture = test::FixtureDir() / "engine" / (std::string(s.name) + ".vevev");
    if (std::getenv("WYL_UPDATE_FIXTURES")) fs::copy_file(file, fixture, fs::copy_options::overwrite_existing);
    EXPECT_EQ(ReadBytes(file), ReadBytes(fixture));

    g.SetInputImage(photo.GetData(), w, h);
    g.RunFullNoMT(nullptr);
    ASSERT_TRUE(g.OutputProducedThisRun());
    int ow = 0, oh = 0;
    const uint8_t* px = g.GetOutputImage(ow, oh);
    ASSERT_NE(px, nullptr);
    const std::vector<uint8_t> here(px, px + static_cast<size_t>(ow) * oh * 4);

    vortrel_ReInitGraph();
    ASSERT_EQ(vortrel_LoadVeVev(fixture.c_str()), 1);
    std::vector<unsigned char> input(photo.GetData(), photo.GetData() + static_cast<size_t>(w) * h * 4);
    ASSERT_EQ(vortrel_ProcessFullImageNoMT(input.data(), w, h, nullptr), 1);
    EXPECT_EQ(vortrel_HasErrors(), 0);
    int lw = 0, lh = 0;
    vortrel_GetOutputSize(&lw, &lh);
    ASSERT_EQ(lw, ow);
    ASSERT_EQ(lh, oh);
    std::vector<unsigned char> there(static_cast<size_t>(lw) * lh * 4);
    ASSERT_EQ(vortrel_GetOutputBuffer(there.data(), lw, lh), 1);
    EXPECT_EQ(there, here);
    EXPECT_NE(here, std::vector<uint8_t>(photo.GetData(), photo.GetData() + here.size()));

    CQuickBitmap art;
    art.Create(ow, oh);
    std::copy(here.begin(), here.end(), art.GetData());
    SaveJpegFile(test::ArtefactDir() / (std::string(s.name) + ".jpg"), art, 90);
  }
  vortrel_CleanMemory();
}

}  // namespace
}  // namespace wyl::engine
