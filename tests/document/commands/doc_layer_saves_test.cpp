// The kept coverage layers: their grey and 32-bit saves after a run and
// while paused (with the auto-reset), the resets of a paused run, the
// "Keep Transparency Layers" switch and the paint thickness map.
#include <gtest/gtest.h>

#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

TEST(LayerSaves, AfterARunTheKeptLayersAreSavedAsGreyAnd32BitPictures) {
  const std::filesystem::path dir = test::ScratchDir("layer_saves");
  test::RunDoc r;
  r.settings.m_nNumStrokes = 300;
  r.settings.m_nQuality = 1;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  ASSERT_TRUE(r.PaintToEnd());
  CWYLDoc& d = *r.doc;
  CPaintingRun& run = d.PaintRun();
  ASSERT_TRUE(run.TransparencyLayersKept());
  const int32_t w = run.KeptLayerWidth(), h = run.KeptLayerHeight();
  ASSERT_EQ(w, static_cast<int32_t>(d.Output().m_nWidth));
  std::string error;
  ASSERT_EQ(StatusCode(d.Commands().WriteTransparency(false, dir / "utr.png"), &error), 1) << error;
  CISImageEx grey;
  ASSERT_EQ(grey.LoadFile(dir / "utr.png"), 0u);
  EXPECT_EQ(grey.m_nBits, 24u);  // a grey picture, no alpha
  EXPECT_EQ(static_cast<int32_t>(grey.m_nWidth), w);
  const size_t at = static_cast<size_t>(h / 2) * w + w / 2;
  EXPECT_EQ(grey.GetPixels()[static_cast<size_t>(h / 2) * grey.GetRowBytes() + 3 * (w / 2)], run.UnderpaintLayer32()[at]);
  // The underpaint as a 32-bit layer: its colours and its coverage as alpha.
  ASSERT_EQ(StatusCode(d.Commands().WriteLayer32(false, dir / "u32.png"), &error), 1) << error;
  CISImageEx layer;
  layer.m_bWantRGBA = 1;
  ASSERT_EQ(layer.LoadFile(dir / "u32.png"), 0u);
  ASSERT_EQ(layer.m_nBits, 32u);
  EXPECT_EQ(layer.GetPixels()[static_cast<size_t>(h / 2) * layer.GetRowBytes() + 4 * (w / 2) + 3], run.UnderpaintLayer32()[at]);
  // The detail layer's picture gone: the save says so.
  CISImageEx::DeleteTempImage("wyltempdlr.tmp");
  EXPECT_EQ(StatusCode(d.Commands().WriteLayer32(true, dir / "d32.png"), &error), 0);
  EXPECT_EQ(error, "Error\nCan't locate detail layer in temp files. It hasn't been created in this session.");
  EXPECT_FALSE(std::filesystem::exists(dir / "d32.png"));
  // The thickness map, stretched: 40..200 becomes 0..255; all equal stays.
  CISImageEx& t = d.Composer().FinalThickness();
  ASSERT_EQ(t.Create(4, 2, 8), 0u);
  const uint8_t values[8] = {40, 80, 120, 200, 40, 40, 40, 40};
  for (int i = 0; i < 8; ++i) t.GetPixels()[(i / 4) * t.GetRowBytes() + i % 4] = values[i];
  ASSERT_EQ(StatusCode(d.Commands().WriteThicknessMap(dir / "hm.png"), &error), 1) << error;
  CISImageEx hm;
  ASSERT_EQ(hm.LoadFile(dir / "hm.png"), 0u);
  EXPECT_EQ(hm.GetPixels()[0], 0);
  EXPECT_EQ(hm.GetPixels()[3], 63);   // (80 - 40) * 255 / 160
  EXPECT_EQ(hm.GetPixels()[9], 255);
  std::fill(t.GetPixels(), t.GetPixels() + 2 * t.GetRowBytes(), uint8_t{90});
  ASSERT_EQ(StatusCode(d.Commands().WriteThicknessMap(dir / "flat.png"), &error), 1) << error;
  ASSERT_EQ(hm.LoadFile(dir / "flat.png"), 0u);
  EXPECT_EQ(hm.GetPixels()[0], 90);
}

TEST(LayerSaves, APausedRunSavesItsLiveLayerAndResetsIt) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 400;
  r.settings.m_nQuality = 1;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  ASSERT_TRUE(test::StartPausedAtUnderpaint(r));
  CWYLDoc& d = *r.doc;
  RecordingHost& host = test::HostOf(d);
  std::vector<uint8_t>& live = d.Canvas().TransparencyMap();
  ASSERT_FALSE(live.empty());
  EXPECT_FALSE(d.PaintRun().TransparencyLayersKept());
  // Strokes laid so far (as the renderers leave them).
  std::fill(live.begin(), live.begin() + live.size() / 2, uint8_t{180});
  const std::filesystem::path dir = test::ScratchDir("layer_saves_paused");
  std::vector<SaveDialogRequest> seen;
  host.saveDialog = [&](const SaveDialogRequest& req, std::filesystem::path& chosen) {
    seen.push_back(req);
    chosen = dir / "u32.png";
    return true;
  };
  d.Commands().SetAutoResetAfterSave32(1);
  EXPECT_TRUE(d.UpdateCommand(32938).enabled);
  EXPECT_TRUE(d.OnCommand(32938));
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.back().proposedName.find("_U32_(" + std::to_string(d.PaintRun().TotalStrokes()) + ")_"),
            std::string::npos)
      << seen.back().proposedName;
  CISImageEx layer;
  layer.m_bWantRGBA = 1;
  ASSERT_EQ(layer.LoadFile(dir / "u32.png"), 0u);
  EXPECT_EQ(layer.GetPixels()[3], 180);
  // The auto-reset cleared the live layer: the next save holds only new strokes.
  EXPECT_TRUE(std::all_of(live.begin(), live.end(), [](uint8_t v) { return v == 0; }));
  // The resets: the underpaint one while the live layer holds the underpaint.
  live[0] = 7;
  EXPECT_FALSE(d.Commands().OnResetDetailTransparency());
  EXPECT_EQ(live[0], 7);
  EXPECT_TRUE(d.OnCommand(32941));
  EXPECT_EQ(live[0], 0);
  test::StopAndJoin(d);
  // Idle: no reset.
  EXPECT_FALSE(d.Commands().OnResetUnderpaintTransparency());
}

TEST(LayerSaves, KeepTransparencyLayersSaysSoOnlyWhenSwitchedOn) {
  const std::filesystem::path dir = test::ScratchDir("layer_keep_switch");
  Profile::SetProfileRootForTests(dir / "config");
  Profile profile("layer test");
  CWYLDoc d;
  d.SetProfile(&profile);
  RecordingHost& host = test::HostOf(d);
  ASSERT_EQ(d.PaintRun().KeepTransparencyLayers(), 1);
  EXPECT_TRUE(d.OnCommand(32937));
  EXPECT_EQ(d.PaintRun().KeepTransparencyLayers(), 0);
  EXPECT_TRUE(host.CallsOf("MessageBox").empty());
  EXPECT_EQ(profile.GetProfileInt("Document", "keeptransp", 1), 0);
  EXPECT_TRUE(d.OnCommand(32937));
  ASSERT_EQ(host.CallsOf("MessageBox").size(), 1u);
  EXPECT_EQ(host.CallsOf("MessageBox")[0].rfind("MessageBox Layers\nDuring the painting the transparency layers", 0), 0u);
  EXPECT_EQ(profile.GetProfileInt("Document", "keeptransp", 0), 1);
  Profile::SetProfileRootForTests({});
}

}  // namespace
}  // namespace wyl
