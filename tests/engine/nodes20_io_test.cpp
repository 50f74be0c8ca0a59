// The input and output nodes: the Image node over every picture type of the
// imaging layer and a camera raw file, its modes and missing files; the main
// image's information row; the Plug-in node with the test plug-in libraries;
// Write File and Set DPI; Run External App's command and connection files;
// Film Simulation with Hald lookup presets.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/graph_master.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/graph_film.h"
#include "engine/nodes/graph_run_ex.h"
#include "engine/nodes/host_request.h"
#include "engine/nodes/graph_write_file.h"
#include "imaging/is_image_ex.h"
#include "imglib/codecs.h"
#include "imglib/io.h"
#include "platform/core/archive.h"
#include "platform/core/process.h"
#include "platform/core/temp_folder.h"
#include "tests/engine/nodes20_test_util.h"
#include "tests/support/dng_writer.h"

namespace wyl::engine::nodes20 {
namespace {

namespace fs = std::filesystem;

// A picture of w x h: left half red, right half blue, 24 bits, top-down RGB.
void MakeTwoTone(CISImageEx& img, int w, int h) {
  ASSERT_EQ(img.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.GetPixels() + (static_cast<size_t>(y) * w + x) * 3;
      p[0] = x < w / 2 ? 255 : 0;
      p[2] = x < w / 2 ? 0 : 255;
      p[1] = 0;
    }
}

int RunInput(CGraphNode& n, const std::string& path, int w, int h, int mode = 0) {
  n.Params().SetLabel(1, path);
  n.UpdateParams(1);
  n.SetParam(2, mode);
  n.UpdateParams(2);
  n.SetRenderContext(w, h, w, h, 0, 0, 1, 1, 1);
  CQuickBitmap dummy;
  MakeImage(dummy, w, h, {RGBA(0, 0, 0)});
  n.SetErrorStatus(0);
  return n.Process(&dummy);
}

TEST(Nodes20Input, ReadsEveryPictureTypeOfTheImagingLayer) {
  const fs::path dir = test::ScratchDir("nodes20_input_types");
  CISImageEx src;
  MakeTwoTone(src, 40, 20);
  std::vector<fs::path> files;
  for (const char* ext : {".bmp", ".png", ".jpg", ".tif", ".tga", ".pcx", ".psd", ".gif"}) {
    const fs::path p = dir / (std::string("two_tone") + ext);
    if (src.SaveFile(p) == kISOk) files.push_back(p);
    else ADD_FAILURE() << "the imaging layer did not write " << ext;
  }
  for (const char* rel : {"photos/coffee.png", "photos/rocket.jpg", "odd/palette_color.png", "odd/palette_gray.png",
                          "odd/foo3x5x4indexed.png", "odd/multipage_rgb.tif", "odd/chessboard_GRAY_U16.tif",
                          "odd/no_time_for_that_tiny.gif"})
    files.push_back(test::TestDataFile(rel));
  for (const fs::path& p : files) {
    auto n = MakeNode(kTypeImage);
    SCOPED_TRACE(p.filename().string());
    EXPECT_EQ(RunInput(*n, p.string(), 40, 20), 1);
    EXPECT_EQ(n->GetErrorStatus(), 0) << n->GetStatusText();
    ASSERT_TRUE(n->GetOutputImage().IsValid());
    EXPECT_EQ(n->GetOutputImage().GetWidth(), 40);
    if (p.parent_path() == dir && p.extension() != ".jpg" && p.extension() != ".gif") {
      // Stretch at the same size: the left half red, the right half blue.
      const Bgra left = PixelOf(n->GetOutputImage(), 10 * 40 + 5), right = PixelOf(n->GetOutputImage(), 10 * 40 + 35);
      EXPECT_EQ(left, RGBA(255, 0, 0));
      EXPECT_EQ(right, RGBA(0, 0, 255));
    }
  }
}

// A small DNG (a 16-bit Bayer mosaic with a flat 8-bit preview).
bool WriteDng(const fs::path& path) {
  return test::WriteTestDng(path, {.preview_width = 16, .preview_height = 12, .raw_width = 64,
                                   .raw_height = 48, .gradient_preview = false});
}

TEST(Nodes20Input, CameraRawFileIsDecodedThroughAKeyedCopyThatGoesWithTheNode) {
  const fs::path dir = test::ScratchDir("nodes20_raw");
  const fs::path dng = dir / "IMG_1.DNG";
  ASSERT_TRUE(WriteDng(dng));
  auto count_copies = [] {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(GetTempFolder(), ec))
      if (e.path().filename().string().rfind("IMG_1_", 0) == 0) ++n;
    return n;
  };
  const int before = count_copies();
  {
    auto n = MakeNode(kTypeImage);
    EXPECT_EQ(RunInput(*n, dng.string(), 64, 48), 1);
    EXPECT_EQ(n->GetErrorStatus(), 0) << n->GetStatusText();
    ASSERT_TRUE(n->GetOutputImage().IsValid());
    // Red dominates the mosaic.
    const Bgra p = PixelOf(n->GetOutputImage(), 24 * 64 + 32);
    EXPECT_GT(p[2], p[0]);
    EXPECT_EQ(count_copies(), before + 1);
    // A second picture of the same name elsewhere is not taken for it.
    const fs::path other = test::ScratchDir("nodes20_raw_other") / "IMG_1.DNG";
    CISImageEx jpg;
    MakeTwoTone(jpg, 8, 8);
    ASSERT_EQ(jpg.SaveFile(test::ScratchDir("nodes20_raw_other") / "IMG_1.tif"), 0u);
    EXPECT_FALSE(fs::exists(other));
  }
  EXPECT_EQ(count_copies(), before);
}

TEST(Nodes20Input, MissingFilesModesAndVisibleArea) {
  // No file chosen: transparent black of the main size, input error.
  auto none = MakeNode(kTypeImage);
  EXPECT_EQ(RunInput(*none, "<file>", 30, 20), 1);
  EXPECT_EQ(none->GetErrorStatus(), kErrorInput);
  EXPECT_EQ(PixelOf(none->GetOutputImage(), 0), Bgra({0, 0, 0, 0}));
  // A file that is nowhere: the missing picture and an input error.
  auto missing = MakeNode(kTypeImage);
  EXPECT_EQ(RunInput(*missing, "no_such_paper_nodes20.jpg", 30, 20), 1);
  EXPECT_EQ(missing->GetErrorStatus(), kErrorInput);
  EXPECT_EQ(missing->GetOutputImage().GetWidth(), 30);

  // The missing picture names the path in black on a transparent white ground.
  auto named = MakeNode(kTypeImage);
  EXPECT_EQ(RunInput(*named, "no_such_paper_nodes20.jpg", 400, 100), 1);
  const std::string status = named->GetStatusText();  // names the last place looked in
  EXPECT_EQ(status.rfind("Missing: ", 0), 0u) << status;
  EXPECT_NE(status.find("no_such_paper_nodes20.jpg"), std::string::npos) << status;
  const CQuickBitmap& mp = named->GetOutputImage();
  EXPECT_EQ(PixelOf(mp, 0), Bgra({255, 255, 255, 0}));
  EXPECT_EQ(PixelOf(mp, 400 * 100 - 1), Bgra({255, 255, 255, 0}));
  int inked_mid = 0, inked_edge = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 400; ++x) {
      const Bgra p = PixelOf(mp, y * 400 + x);
      EXPECT_EQ(p[0] + p[3], 255);  // the alpha is the text, the colour its inverse
      if (p[3] > 200) (y > 35 && y < 65 ? inked_mid : inked_edge)++;
    }
  EXPECT_GT(inked_mid, 100);
  EXPECT_EQ(inked_edge, 0);

  const fs::path dir = test::ScratchDir("nodes20_input_modes");
  CISImageEx src;
  MakeTwoTone(src, 1000, 800);
  ASSERT_EQ(src.SaveFile(dir / "big.png"), 0u);
  // A loaded picture gives the node a thumbnail fitted into 50 x 50.
  auto thumb = MakeNode(kTypeImage);
  EXPECT_EQ(RunInput(*thumb, (dir / "big.png").string(), 100, 80), 1);
  EXPECT_EQ(thumb->GetIconImage().GetWidth(), 50);
  EXPECT_EQ(thumb->GetIconImage().GetHeight(), 40);
  // Tile with factor 2 at zoom 1: tiles of 500 x 400 from the bottom left, opaque.
  auto tile = MakeNode(kTypeImage);
  tile->SetParam(3, 2);
  EXPECT_EQ(RunInput(*tile, (dir / "big.png").string(), 1000, 800, 3), 1);
  const CQuickBitmap& t = tile->GetOutputImage();
  EXPECT_EQ(PixelOf(t, 10), PixelOf(t, 510));
  EXPECT_EQ(PixelOf(t, 10)[3], 255);
  EXPECT_EQ(PixelOf(t, 300)[2], 0);  // column 300 lies in the tile's blue half
  // Fit Inside with transparency off: margins of the background colour, opaque.
  auto fit = MakeNode(kTypeImage);
  fit->SetParam(5, 0);
  fit->SetParam(4, 0x00FF00);
  EXPECT_EQ(RunInput(*fit, (dir / "big.png").string(), 1000, 400, 1), 1);
  EXPECT_EQ(PixelOf(fit->GetOutputImage(), 200 * 1000 + 5), RGBA(0, 255, 0, 255));
  // A visible area beyond the right edge gives a blue strip, transparent when kept.
  auto area = MakeNode(kTypeImage);
  area->Params().SetLabel(1, (dir / "big.png").string());
  area->SetParam(2, 0);
  area->SetRenderContext(1000, 800, 100, 80, 0, 0, 1.5, 1, 1);
  const Bgra edge = PixelOf(area->GetOutputImage(), 40 * 100 + 99);
  EXPECT_EQ(edge, Bgra({255, 0, 0, 0}));

  // The main image's information row and its crop button.
  auto main = MakeNode(kTypeMainImage);
  EXPECT_GE(main->GetParamKind(10), kKindDisabledOffset);
  main->SetRenderContext(1920, 1080, 480, 270, 0, 0, 1, 1, 0.25);
  EXPECT_EQ(main->GetParamLabel(2), "Input Size 1920 x 1080, Zoom: 0.25");
  EXPECT_EQ(main->GetParamKind(10), kKindButton);
}

#ifdef NODES20_TEST_PLUGIN
TEST(Nodes20Plugin, TheTestPluginRunsThroughTheNode) {
  auto n = MakeNode(kTypePlugin);
  n->LoadPlugin(NODES20_TEST_PLUGIN);
  EXPECT_EQ(n->GetStatusText(), "");
  EXPECT_EQ(n->m_sName, "Test Invert (Plug-In)");
  EXPECT_EQ(n->m_sKeyword, "nodes20test");
  EXPECT_EQ(n->m_sDescription, "Inverts the picture");
  EXPECT_EQ(n->m_nWidth, 50);  // 30 clamped
  EXPECT_EQ(n->GetNumInputs(), 1);
  EXPECT_EQ(n->m_crBody, 0x102030u);
  ASSERT_EQ(n->GetParamCount(), 2);
  EXPECT_EQ(n->GetParamLabel(0), "Amount");
  EXPECT_EQ(n->GetParam(0), 100);
  EXPECT_EQ(RunOnPixel(*n, RGBA(10, 20, 30, 40)), RGBA(245, 235, 225, 40));
  n->SetParam(0, 0);
  EXPECT_EQ(RunOnPixel(*n, RGBA(10, 20, 30, 40)), RGBA(10, 20, 30, 40));
  // A text of 300 characters reaches the plug-in cut to 255.
  n->Params().SetLabel(1, std::string(300, 'x'));
  EXPECT_EQ(RunOnPixel(*n, RGBA(10, 20, 30, 40))[3], 7);
  n->Params().SetLabel(1, "note");
  EXPECT_EQ(n->OnParamChanged(0, 1), 5);
  EXPECT_EQ(n->SetRenderContext(10, 10, 10, 0, 0, 0, 1, 1, 1), 0);

  // A stored plug-in node finds its library through the engine's list only.
  Archive a = Archive::ForStoring();
  {
    CRecord w(a);
    n->SerializeNode(w, 0);
  }
  const std::vector<uint8_t> bytes = a.TakeBuffer();
  {
    Archive in = Archive::ForLoading(bytes);
    CRecord r(in);
    auto back = MakeNode(kTypePlugin);
    back->SerializeNode(r, 0);
    EXPECT_EQ(RunOnPixel(*back, RGBA(10, 20, 30, 40)), RGBA(10, 20, 30, 40));  // passes through: no library
  }
  AddPluginPath(NODES20_TEST_PLUGIN, "nodes20test");
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  auto back = MakeNode(kTypePlugin);
  back->SerializeNode(r, 0);
  EXPECT_EQ(back->m_sName, "Test Invert (Plug-In)");
  back->SetParam(0, 100);
  EXPECT_EQ(RunOnPixel(*back, RGBA(10, 20, 30, 40)), RGBA(245, 235, 225, 40));
}

// Source-image mode: the plug-in works on the graph's source picture and the
// result, cut to the visible area, comes out at the input's size.
TEST(Nodes20Plugin, SourceImageModeWorksOnTheGraphsSourcePicture) {
  setenv("NODES20_PLUGIN_FLAGS", "256", 1);
  CGraphMaster g;
  auto n = MakeNode(kTypePlugin);
  n->SetMaster(&g);
  n->LoadPlugin(NODES20_TEST_PLUGIN);
  unsetenv("NODES20_PLUGIN_FLAGS");
  ASSERT_EQ(n->GetStatusText(), "");
  CQuickBitmap in;
  MakeImage(in, 2, 2, {RGBA(1, 2, 3), RGBA(1, 2, 3), RGBA(1, 2, 3), RGBA(1, 2, 3)});
  // No source picture yet: the input passes through.
  ASSERT_EQ(n->Process(&in), 1);
  EXPECT_EQ(PixelOf(n->GetOutputImage(), 0), RGBA(1, 2, 3));
  const fs::path dir = test::ScratchDir("nodes20_plugin_source");
  CISImageEx src;
  MakeTwoTone(src, 8, 4);  // red left half, blue right half
  ASSERT_EQ(src.SaveFile(dir / "source.png"), 0u);
  g.m_sSourceImagePath = (dir / "source.png").string();
  ASSERT_EQ(n->Process(&in), 1);
  const CQuickBitmap& out = n->GetOutputImage();
  ASSERT_EQ(out.GetWidth(), 2);
  ASSERT_EQ(out.GetHeight(), 2);
  // The inverted source, smoothly scaled down: red becomes cyan on the
  // left, blue yellow on the right.
  const Bgra left = PixelOf(out, 0), right = PixelOf(out, 1);
  EXPECT_LT(left[2], 60);
  EXPECT_GT(left[1], 200);
  EXPECT_GT(left[0], 195);
  EXPECT_GT(right[2], 195);
  EXPECT_GT(right[1], 200);
  EXPECT_LT(right[0], 60);
  // The right half of the picture only.
  n->SetRenderContext(8, 4, 2, 2, 0.5, 0, 1, 1, 1);
  ASSERT_EQ(n->Process(&in), 1);
  EXPECT_EQ(PixelOf(n->GetOutputImage(), 0), RGBA(255, 255, 0));
  n->SetMaster(nullptr);
}

TEST(Nodes20Plugin, ALibraryWithoutThePluginFunctionsIsRefused) {
  struct Case {
    const char* path;
    const char* status_start;
  };
  const Case cases[] = {
      {NODES20_NOT_A_PLUGIN, "Plugin Error: not a plug-in library"},
      {"/nonexistent/nodes20_none.so", "Plugin Error: "},
  };
  for (const Case& c : cases) {
    auto n = MakeNode(kTypePlugin);
    n->LoadPlugin(c.path);
    EXPECT_EQ(n->GetStatusText().rfind(c.status_start, 0), 0u) << n->GetStatusText();
    EXPECT_EQ(n->GetParamCount(), 0);
    // Without a plug-in object the input passes through.
    CQuickBitmap in;
    MakeImage(in, 1, 1, {RGBA(1, 2, 3)});
    EXPECT_EQ(n->Process2(&in, &in), 1);
    EXPECT_EQ(PixelOf(n->GetOutputImage(), 0), RGBA(1, 2, 3));
    EXPECT_EQ(n->OnParamChanged(0, 1), 1);
  }
}
#endif

TEST(Nodes20Output, WriteFileWritesOnlyInFullRunsIntoItsFolder) {
  const fs::path dir = test::ScratchDir("nodes20_write_file");
  SetWriteFileFolder(dir);
  CQuickBitmap img;
  MakeImage(img, 4, 3, {RGBA(1, 2, 3), RGBA(200, 100, 50, 128)});
  struct Case {
    std::vector<std::pair<int, double>> values;
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {{}, nullptr, "_thumb0001.png"},
      {{{1, 1}}, "My File (2)", "My File 2_thumb0001.png"},
      {{{1, 1}, {5, 0}}, "../../etc/x", "etcx_thumb.png"},
      {{{3, 0}, {5, 0}}, nullptr, "temp.png"},
  };
  for (const Case& c : cases) {
    auto n = MakeNode(61);
    for (auto [i, v] : c.values) n->SetParam(i, v);
    if (c.name) n->Params().SetLabel(2, c.name);
    n->SetRenderContext(4, 3, 4, 3, 0, 0, 1, 1, 1);
    EXPECT_EQ(n->Process(&img), 1);
    EXPECT_EQ(n->GetErrorStatus(), 0);
    EXPECT_TRUE(fs::exists(dir / c.file)) << c.file;
    CISImageEx back;
    ASSERT_EQ(back.LoadFile(dir / c.file), 0u);
    EXPECT_EQ(back.m_nWidth, 4u);
    // The file carries 76 dots per inch (as pixels per metre).
    auto src = img::OpenFileSource(dir / c.file);
    ASSERT_TRUE(src);
    img::Dims d;
    ASSERT_TRUE(img::GetPNGDims(*src, d));
    EXPECT_EQ(d.res.unit, 1);
    EXPECT_NEAR(d.res.x * 0.0254, 76, 0.01);
    EXPECT_NEAR(d.res.y * 0.0254, 76, 0.01);
  }
  // A quick run writes nothing.
  fs::remove(dir / "_thumb0001.png");
  auto quick = MakeNode(61);
  quick->SetRenderContext(8, 6, 4, 3, 0, 0, 1, 1, 0.5);
  EXPECT_EQ(quick->Process(&img), 1);
  EXPECT_FALSE(fs::exists(dir / "_thumb0001.png"));
  // An unwritable folder: error status 1; a later good write clears it.
  SetWriteFileFolder(dir / "no" / "such" / "folder");
  auto bad = MakeNode(61);
  bad->SetRenderContext(4, 3, 4, 3, 0, 0, 1, 1, 1);
  EXPECT_EQ(bad->Process(&img), 1);
  EXPECT_EQ(bad->GetErrorStatus(), 1);
  SetWriteFileFolder(dir);
  EXPECT_EQ(bad->Process(&img), 1);
  EXPECT_EQ(bad->GetErrorStatus(), 0);
  SetWriteFileFolder({});

  // Set DPI hands its values to the master at once.
  CGraphMaster g;
  auto dpi = MakeNode(92);
  dpi->SetMaster(&g);
  dpi->SetParam(0, 600);
  dpi->SetParam(3, 2);
  dpi->UpdateParams(0);
  EXPECT_EQ(g.GetDpi(), 600);
  EXPECT_EQ(g.GetDpiFormat(), 2);
  dpi->SetMaster(nullptr);
}

TEST(Nodes20Output, RunExternalAppStartsOnlyOnRequestWithAnArgumentVector) {
  EXPECT_EQ(SplitArguments("-a  \"b c\" d"), (std::vector<std::string>{"-a", "b c", "d"}));
  EXPECT_EQ(BuildRunArguments("/bin/ed", "-q", "/tmp/a b.png"),
            (std::vector<std::string>{"/bin/ed", "-q", "/tmp/a b.png"}));
  EXPECT_EQ(BuildRunArguments("/bin/ed", "", "/tmp/x.png"), (std::vector<std::string>{"/bin/ed", "/tmp/x.png"}));

  const fs::path dir = test::ScratchDir("nodes20_run_ex");
  const fs::path marker = dir / "ran.txt";
  const fs::path stub = dir / "stub.sh";
  {
    std::ofstream s(stub);
    s << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << marker.string() << "'\n";
  }
  fs::permissions(stub, fs::perms::owner_all);
  fs::path connection;
  {
    auto n = MakeNode(106);
    n->Params().SetLabel(1, stub.string());
    n->Params().SetLabel(6, "--flag \"two words\"");
    n->UpdateParams(1);  // choosing a program does not start it
    EXPECT_FALSE(fs::exists(marker));
    // The first render context writes a blank connection file of the run's size.
    EXPECT_EQ(n->SetRenderContext(32, 24, 32, 24, 0, 0, 1, 1, 1), 1);
    connection = n->GetParamLabel(8);
    EXPECT_TRUE(fs::exists(connection));
    EXPECT_TRUE(fs::equivalent(fs::path(connection).parent_path(), GetTempFolder()));
    EXPECT_EQ(PixelOf(n->GetOutputImage(), 0), RGBA(0, 0, 0));
    EXPECT_EQ(n->OnParamChanged(3, 1), 1);  // the node's button
    for (int i = 0; i < 100 && !fs::exists(marker); ++i) wyl::Sleep(20);
    wyl::Sleep(50);
    std::ifstream m(marker);
    std::vector<std::string> lines;
    for (std::string l; std::getline(m, l);) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"--flag", "two words", connection.string()}));
  }
  // Later nodes of this test program start with no recent programs.
  for (int i = 0; i < 10; ++i) Profile::App().DeleteProfileValue("Settings", "LastRunPrgs" + std::to_string(i));
  // The node's own temporary file goes with it.
  EXPECT_FALSE(fs::exists(connection));

  // A connection path from an effect file is read but never deleted.
  const fs::path kept = dir / "kept.png";
  CISImageEx k;
  MakeTwoTone(k, 8, 8);
  ASSERT_EQ(k.SaveFile(kept), 0u);
  {
    auto n = MakeNode(106);
    n->Params().SetLabel(8, kept.string());
    Archive a = Archive::ForStoring();
    {
      CRecord w(a);
      n->SerializeNode(w, 0);
    }
    Archive in = Archive::ForLoading(a.TakeBuffer());
    CRecord r(in);
    auto back = MakeNode(106);
    back->SerializeNode(r, 0);
    EXPECT_EQ(back->SetRenderContext(8, 8, 8, 8, 0, 0, 1, 1, 1), 1);
    EXPECT_EQ(PixelOf(back->GetOutputImage(), 1), RGBA(255, 0, 0));
  }
  EXPECT_TRUE(fs::exists(kept));
}

TEST(Nodes20Output, RunExternalAppTellsTheHostWhenItsFileChanged) {
  int requests = 0;
  SetHostRequestHandler([&](CGraphNode*, int code) {
    if (code == kHostFileChanged) ++requests;
    return 0;
  });
  auto node = MakeNode(106);
  auto* n = dynamic_cast<CGraphRunEx*>(node.get());
  ASSERT_NE(n, nullptr);
  // No program: nothing would start.
  EXPECT_TRUE(n->PlannedCommand().empty());
  EXPECT_FALSE(n->RunProgram());
  ASSERT_EQ(n->SetRenderContext(16, 16, 16, 16, 0, 0, 1, 1, 1), 1);
  ASSERT_TRUE(n->IsTemporary());
  n->CheckFileChanged();
  EXPECT_EQ(requests, 0);
  // The external program saves a red picture over the connection file.
  CISImageEx red;
  ASSERT_EQ(red.Create(16, 16, 24), 0u);
  for (int i = 0; i < 256; ++i) {
    red.GetPixels()[i * 3] = 255;
    red.GetPixels()[i * 3 + 1] = red.GetPixels()[i * 3 + 2] = 0;
  }
  ASSERT_EQ(red.SaveFile(n->GetConnection(), 2), 0u);
  n->CheckFileChanged();
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(n->SetRenderContext(16, 16, 16, 16, 0, 0, 1, 1, 1), 1);
  EXPECT_EQ(PixelOf(n->GetOutputImage(), 0), RGBA(255, 0, 0));
  n->CheckFileChanged();
  EXPECT_EQ(requests, 1);
  SetHostRequestHandler(nullptr);
}

// A Hald identity lookup of level L as a 24-bit PNG.
void WriteIdentityClut(const fs::path& path, int L) {
  const int N = L * L, side = L * L * L;
  std::vector<uint8_t> bgra(static_cast<size_t>(side) * side * 4);
  for (int i = 0; i < side * side; ++i) {
    const int r = i % N, g = (i / N) % N, b = i / (N * N);
    const int x = i % side, y = i / side;  // rows counted from the top
    uint8_t* p = bgra.data() + (static_cast<size_t>(side - 1 - y) * side + x) * 4;
    p[2] = static_cast<uint8_t>(r * 255 / (N - 1));
    p[1] = static_cast<uint8_t>(g * 255 / (N - 1));
    p[0] = static_cast<uint8_t>(b * 255 / (N - 1));
    p[3] = 255;
  }
  CISImageEx img;
  ASSERT_EQ(img.CreateRGBAFromBGRA(bgra.data(), side, side), 0u);
  ASSERT_EQ(img.ConvertToRGB(), 0u);
  ASSERT_EQ(img.SaveFile(path), 0u);
}

TEST(Nodes20Film, HaldPresetsAreListedLoadedAndStoredByName) {
  const fs::path dir = test::ScratchDir("nodes20_film");
  WriteIdentityClut(dir / "b_identity.png", 4);
  {
    CISImageEx odd;
    MakeTwoTone(odd, 10, 10);
    ASSERT_EQ(odd.SaveFile(dir / "a_not_a_cube.png"), 0u);
    CISImageEx one;
    MakeTwoTone(one, 1, 1);
    ASSERT_EQ(one.SaveFile(dir / "c_one_pixel.png"), 0u);
  }
  SetFilmFoldersForTests({dir});
  auto n = MakeNode(117);
  CQuickBitmap img;
  std::vector<Bgra> px;
  for (int i = 0; i < 64; ++i) px.push_back(RGBA(i * 4, 255 - i * 4, (i * 37) % 256));
  MakeImage(img, 8, 8, px);
  n->SetParam(2, 1);  // chosen before the list exists: the value is clamped once it is built
  ASSERT_EQ(n->Process(&img), 1);
  EXPECT_EQ(n->GetParamLabel(2), "A not a cube|B identity|C one pixel");
  n->SetParam(2, 1);
  ASSERT_EQ(n->Process(&img), 1);
  EXPECT_EQ(n->GetParamLabel(3), "24 bit CLUT loaded");
  for (int i = 0; i < 64; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(PixelOf(n->GetOutputImage(), i)[c] - PixelOf(img, i)[c]), 1);
  // The preset that is not a cube is dropped: output = input, status kept.
  n->SetParam(2, 0);
  ASSERT_EQ(n->Process(&img), 1);
  EXPECT_EQ(n->GetParamLabel(3), "24 bit CLUT loaded");
  for (int i = 0; i < 64; ++i) EXPECT_EQ(PixelOf(n->GetOutputImage(), i), PixelOf(img, i));
  // A single pixel has one sample per axis where the look-up needs two.
  n->SetParam(2, 2);
  ASSERT_EQ(n->Process(&img), 1);
  EXPECT_EQ(n->GetParamLabel(3), "Invalid CLUT!");
  for (int i = 0; i < 64; ++i) EXPECT_EQ(PixelOf(n->GetOutputImage(), i), PixelOf(img, i));
  // One past the list: no file, "Invalid CLUT!".
  n->SetParam(2, 1);
  ASSERT_EQ(n->Process(&img), 1);
  n->SetParam(2, 3);
  ASSERT_EQ(n->Process(&img), 1);
  EXPECT_EQ(n->GetParamLabel(3), "Invalid CLUT!");
  // The record names the preset by file name, matched without regard to case.
  n->SetParam(2, 1);
  Archive a = Archive::ForStoring();
  {
    CRecord w(a);
    n->SerializeNode(w, 0);
  }
  fs::rename(dir / "b_identity.png", dir / "b_IDENTITY.png");
  Archive in = Archive::ForLoading(a.TakeBuffer());
  CRecord r(in);
  auto back = MakeNode(117);
  back->SerializeNode(r, 0);
  EXPECT_EQ(back->GetParam(2), 1);
  EXPECT_EQ(back->GetParamSaveText(2, "x"), "<loaded on runtime>");
  SetFilmFoldersForTests({});
}

}  // namespace
}  // namespace wyl::engine::nodes20
