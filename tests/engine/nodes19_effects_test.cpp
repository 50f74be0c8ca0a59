// Effect graphs chaining blending, blur, light, geometry, filter and scaling
// nodes: built in code, written as effect files equal to the kept fixtures
// (tests/data/engine/nodes19_*.vevev; set WYL_UPDATE_FIXTURES=1 to rewrite
// them), then loaded and run through libvortrel.so, and through the
// program's wrapper of it, with the same result as the graph run in this
// process. Outputs are left as artefacts to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/image_record.h"
#include "effects_bridge/vf_box_process.h"
#include "engine/nodes/node_types.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

namespace fs = std::filesystem;

struct Sample {
  const char* name;
  std::function<void(CGraphMaster&)> build;
  // The noise tables of some nodes come from the loading thread's random
  // generator: such graphs give the same kind of picture, not the same bytes.
  bool same_bytes = true;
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

// main -> Turbulence -> Gradient Blend (radial, turbulent centre over the
// main image) -> Light and Material (relief, low sun from the left) -> output.
void TurbulentRelief(CGraphMaster& g) {
  const int turb = g.AddNode(66, 150, 60, nullptr);
  const int blend = g.AddNode(113, 250, 60, nullptr);
  const int light = g.AddNode(80, 350, 60, nullptr);
  g.FindNode(blend)->SetParam(3, 2);
  g.FindNode(light)->SetParam(1, 180);
  g.FindNode(light)->SetParam(10, 40);
  g.Connect(1, turb, 1);
  g.Connect(turb, blend, 1);
  g.Connect(1, blend, 2);
  g.Connect(blend, light, 1);
  g.Connect(light, 2, 1);
}

// main -> Harmonics (finer detail up) -> Halftone -> Picture in Picture (the
// halftone inset in the main image) -> Light Studio (a spot light) -> output.
void HalftoneInset(CGraphMaster& g) {
  const int harm = g.AddNode(74, 150, 60, nullptr);
  const int half = g.AddNode(56, 250, 60, nullptr);
  const int pip = g.AddNode(62, 350, 60, nullptr);
  const int studio = g.AddNode(104, 450, 60, nullptr);
  g.FindNode(harm)->SetParam(0, 60);
  g.FindNode(half)->SetParam(0, 3);
  g.FindNode(pip)->SetParam(0, 45);
  g.FindNode(pip)->SetParam(6, 1);
  CGraphNode* s = g.FindNode(studio);
  s->OnParamChanged(6, 2);
  s->SetParam(12, 70);
  s->UpdateParams(12);
  g.Connect(1, harm, 1);
  g.Connect(harm, half, 1);
  g.Connect(1, pip, 1);
  g.Connect(half, pip, 2);
  g.Connect(pip, studio, 1);
  g.Connect(studio, 2, 1);
}

// main -> Mosaic (hexagons) -> Emboss (soft light with the picture) ->
// Noise Reduction (wavelet) -> Harmonic Blend with the main image -> Draw
// Text -> output.
void EmbossedMosaic(CGraphMaster& g) {
  const int mosaic = g.AddNode(99, 150, 60, nullptr);
  const int emboss = g.AddNode(58, 250, 60, nullptr);
  const int nr = g.AddNode(81, 350, 60, nullptr);
  const int harm = g.AddNode(75, 450, 60, nullptr);
  const int text = g.AddNode(37, 550, 60, nullptr);
  g.FindNode(mosaic)->SetParam(2, 8);
  g.FindNode(emboss)->SetParam(3, 2);
  g.FindNode(nr)->SetParam(0, 2);
  g.FindNode(text)->Params().SetLabel(0, "Wylvora");
  g.Connect(1, mosaic, 1);
  g.Connect(mosaic, emboss, 1);
  g.Connect(emboss, nr, 1);
  g.Connect(nr, harm, 1);
  g.Connect(1, harm, 2);
  g.Connect(harm, text, 1);
  g.Connect(text, 2, 1);
}

// main -> Segmentation -> FFT Convolution with a hexagon kernel (bokeh) ->
// Polarize -> Displacement Map by the Generator's spectrum -> output.
void BokehSegments(CGraphMaster& g) {
  const int seg = g.AddNode(88, 150, 60, nullptr);
  const int hex = g.AddNode(73, 150, 160, nullptr);
  const int fft = g.AddNode(47, 250, 60, nullptr);
  const int pol = g.AddNode(90, 350, 60, nullptr);
  const int spectrum = g.AddNode(3, 350, 160, nullptr);
  const int disp = g.AddNode(83, 450, 60, nullptr);
  g.FindNode(fft)->SetParam(0, 20);
  g.FindNode(fft)->SetParam(1, 200);
  g.FindNode(spectrum)->SetParam(0, 3);
  g.FindNode(disp)->SetParam(0, 8);
  g.Connect(1, seg, 1);
  g.Connect(seg, fft, 1);
  g.Connect(hex, fft, 2);
  g.Connect(fft, pol, 1);
  g.Connect(pol, disp, 1);
  g.Connect(spectrum, disp, 2);
  g.Connect(disp, 2, 1);
}

// Noise -> Turbulence 2 -> Neural Pattern, used as the screen of the main
// image (Screen Mask) -> output.
void NoiseWeave(CGraphMaster& g) {
  const int noise = g.AddNode(53, 150, 60, nullptr);
  const int turb = g.AddNode(89, 250, 60, nullptr);
  const int neural = g.AddNode(116, 350, 60, nullptr);
  const int screen = g.AddNode(57, 450, 60, nullptr);
  g.FindNode(noise)->SetParam(0, 3);
  g.FindNode(neural)->SetParam(1, 3);
  g.Connect(noise, turb, 1);
  g.Connect(turb, neural, 1);
  g.Connect(1, screen, 1);
  g.Connect(neural, screen, 2);
  g.Connect(screen, 2, 1);
}

const Sample kSamples[] = {{"nodes19_soft_glow", SoftGlow},
                           {"nodes19_poster_frame", PosterFrame},
                           {"nodes19_mirrored_edges", MirroredEdges},
                           {"nodes19_turbulent_relief", TurbulentRelief, false},
                           {"nodes19_halftone_inset", HalftoneInset},
                           {"nodes19_embossed_mosaic", EmbossedMosaic},
                           {"nodes19_bokeh_segments", BokehSegments},
                           {"nodes19_noise_weave", NoiseWeave, false}};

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
    if (s.same_bytes) {
      EXPECT_EQ(there, here);
    }
    // Changed from the photo (an output of another size is changed anyway).
    const std::vector<uint8_t> original(photo.GetData(), photo.GetData() + static_cast<size_t>(w) * h * 4);
    EXPECT_NE(here, original);
    EXPECT_NE(there, original);

    CQuickBitmap art;
    art.Create(ow, oh);
    std::copy(here.begin(), here.end(), art.GetData());
    SaveJpegFile(test::ArtefactDir() / (std::string(s.name) + ".jpg"), art, 90);
  }
  vortrel_CleanMemory();
}

// The kept effect files through the program's wrapper: a full run at the
// photo's size gives the picture of the graph run in this process.
TEST_F(Nodes19Effects, KeptEffectsRunThroughTheProgramsWrapper) {
  const int w = photo.GetWidth(), h = photo.GetHeight();
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.name);
    CGraphMaster g;
    s.build(g);
    g.SetInputImage(photo.GetData(), w, h);
    g.RunFullNoMT(nullptr);
    int ow = 0, oh = 0;
    const uint8_t* px = g.GetOutputImage(ow, oh);
    ASSERT_NE(px, nullptr);
    const std::vector<uint8_t> here(px, px + static_cast<size_t>(ow) * oh * 4);
    const fs::path fixture = test::FixtureDir() / "engine" / (std::string(s.name) + ".vevev");
    CVFBoxProcess box;
    ASSERT_EQ(box.Load(fixture.string()), 1);
    std::vector<uint8_t> buffer(photo.GetData(), photo.GetData() + static_cast<size_t>(w) * h * 4);
    ASSERT_EQ(CVFBoxProcess::RunFull(buffer.data(), w, h, nullptr), 1);
    EXPECT_EQ(box.HasErrors(), 0);
    EXPECT_NE(buffer, std::vector<uint8_t>(photo.GetData(), photo.GetData() + buffer.size()));
    // Graphs that keep the size come back byte for byte.
    if (s.same_bytes && ow == w && oh == h) {
      EXPECT_EQ(buffer, here);
    }
  }
}

}  // namespace
}  // namespace wyl::engine
