// The pane services: every preview mode entered, previewed and left leaves
// the document's images as they were; the retouch, clone and inpaint
// brushes; the 360 conversions; the full-screen window and the view's
// floating windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

struct PaneDoc {
  PaneDoc() {
    doc.SetPainterSettings(&settings);
    folder = test::ScratchDir("doc_panes");
    test::HostOf(doc).tempFolder = [this] { return folder; };
    test::HostOf(doc).messageBox = [this](const std::string& t) { messages.push_back(t); };
    EXPECT_TRUE(doc.LoadInput(test::TestDataFile("photos/coffee.png")));
    EXPECT_EQ(doc.Output().Copy(doc.InputImage2()), 0u);
    // Something painted-looking: the output inverted.
    doc.Output().InvertRGB();
    DocTestAccess::HasOutput(doc) = true;
  }
  PainterSettings settings;
  CWYLDoc doc;
  std::filesystem::path folder;
  std::vector<std::string> messages;
};

// Copies of the images the panes must not change.
struct Images {
  explicit Images(const CWYLDoc& d) {
    output.Copy(d.Output());
    input.Copy(d.InputImage());
    inputFile.Copy(d.InputFileImage());
    input2.Copy(d.InputImage2());
  }
  bool Same(const CWYLDoc& d) const {
    return test::SamePixels(output, d.Output()) && test::SamePixels(input, d.InputImage()) &&
           test::SamePixels(inputFile, d.InputFileImage()) && test::SamePixels(input2, d.InputImage2());
  }
  CISImageEx output, input, inputFile, input2;
};

TEST(DocPanes, EveryModeEntersPreviewsAndLeavesTheImagesAsTheyWere) {
  struct Mode {
    int mode;
    void (*enter)(CWYLDoc&);
    void (*preview)(CWYLDoc&);
    void (*leave)(CWYLDoc&);
  };
  const Mode modes[] = {
      {0, [](CWYLDoc& d) { d.EnterKnobsPane(); }, [](CWYLDoc&) {}, [](CWYLDoc& d) { d.LeaveKnobsPane(); }},
      {1, [](CWYLDoc& d) { d.EnterMaterialPreview(); }, [](CWYLDoc& d) { d.UpdateMaterialPreview(); },
       [](CWYLDoc& d) { d.LeaveMaterialPreview(); }},
      {2, [](CWYLDoc& d) { d.EnterCanvasPreview(); }, [](CWYLDoc& d) { d.UpdateCanvasPreview(); },
       [](CWYLDoc& d) { d.LeaveCanvasPreview(); }},
      {3, [](CWYLDoc& d) { d.EnterLayersPreview(); }, [](CWYLDoc& d) { d.UpdateLayersPreview(true); },
       [](CWYLDoc& d) { d.LeaveLayersPreview(); }},
      {4, [](CWYLDoc& d) { d.EnterColorPreview(); }, [](CWYLDoc& d) { d.UpdateColorPreview(true); },
       [](CWYLDoc& d) { d.LeaveColorPreview(); }},
      {5, [](CWYLDoc& d) { d.EnterOutlinePreview(); }, [](CWYLDoc& d) { d.UpdateOutlinePreview(); },
       [](CWYLDoc& d) { d.LeaveOutlinePreview(); }},
      {7, [](CWYLDoc& d) { d.EnterRetouchPreview(); }, [](CWYLDoc& d) { d.UpdateRetouchPreview(true); },
       [](CWYLDoc& d) { d.LeaveRetouchPreview(); }},
      {8, [](CWYLDoc& d) { d.ActivateInpaintPane(); }, [](CWYLDoc& d) { d.EnterInpaintMode(true); },
       [](CWYLDoc& d) { d.LeaveInpaintMode(); }},
      {9, [](CWYLDoc& d) { d.ActivateGradePane(); }, [](CWYLDoc& d) { d.EnterGradePreview(true); },
       [](CWYLDoc& d) { d.LeaveGradePreview(); }},
      {10, [](CWYLDoc& d) { d.EnterPanoramaPreview(); }, [](CWYLDoc& d) { d.UpdatePanoramaPreview(); },
       [](CWYLDoc& d) { d.LeavePanoramaPreview(); }},
      {11, [](CWYLDoc& d) { d.ShowFollowPreview(true); }, [](CWYLDoc&) {},
       [](CWYLDoc& d) { d.LeaveFollowPreview(); }},
      {12, [](CWYLDoc& d) { d.EnterSignaturePreview(); }, [](CWYLDoc& d) { d.UpdateSignaturePreview(); },
       [](CWYLDoc& d) { d.LeaveSignaturePreview(); }},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.mode);
    PaneDoc p;
    const Images before(p.doc);
    for (int zoom : {0, 1, 2}) {
      p.doc.Panes().SetPreviewZoom(zoom);
      m.enter(p.doc);
      EXPECT_EQ(p.doc.Panes().PaneMode(), m.mode);
      m.preview(p.doc);
      EXPECT_EQ(p.doc.Panes().PaneMode(), m.mode);
      EXPECT_TRUE(p.doc.Panes().DisplayBitmap().IsValid() || m.mode == 0 || m.mode == 11);
      m.leave(p.doc);
      EXPECT_EQ(p.doc.Panes().PaneMode(), 0);
      EXPECT_TRUE(before.Same(p.doc));
      EXPECT_FALSE(p.doc.Panes().PanePreview().IsValid());
      EXPECT_FALSE(p.doc.Panes().InputWork().HasImage());
    }
  }
}

TEST(DocPanes, PreviewSizesByZoomAndTheCornerOfTheMaterialPreview) {
  PaneDoc p;
  int32_t fw, fh;
  p.doc.GetOutputFitSize(fw, fh);
  EXPECT_LE(fw, 720);
  EXPECT_LE(fh, 540);
  const int sizes[3][2] = {{fw, fh}, {2 * fw, 2 * fh},
                           {static_cast<int>(p.doc.Output().m_nWidth), static_cast<int>(p.doc.Output().m_nHeight)}};
  for (int zoom = 0; zoom < 3; ++zoom) {
    p.doc.Panes().SetPreviewZoom(zoom);
    p.doc.EnterRetouchPreview();
    EXPECT_EQ(p.doc.Panes().DisplayBitmap().GetWidth(), sizes[zoom][0]) << zoom;
    EXPECT_EQ(p.doc.Panes().DisplayBitmap().GetHeight(), sizes[zoom][1]) << zoom;
  }
  // Centred on the corner: black preview pixels and (16, 16, 16) overlay pixels outside.
  test::HostOf(p.doc).viewCentre = [](int& x, int& y) { x = 0, y = 0; };
  p.doc.EnterMaterialPreview();
  ASSERT_EQ(p.doc.Panes().PaneOverlay().GetWidth(), 400);
  const uint8_t* top = p.doc.Panes().PaneOverlay().GetData() + static_cast<size_t>(399) * 400 * 4;  // bottom-up: first row
  EXPECT_EQ(top[0], 16);
  EXPECT_EQ(p.doc.Panes().PanePreview().GetData()[static_cast<size_t>(399) * 400 * 4], 0);
}

TEST(DocPanes, PreviewsWaitWhileAPaintingRuns) {
  PaneDoc p;
  p.settings.m_bIdle = 0;
  p.doc.ActivateGradePane();
  EXPECT_FALSE(p.doc.Panes().InputWork().HasImage());
  p.settings.m_bIdle = 1;
  p.doc.ActivateGradePane();
  ASSERT_TRUE(p.doc.Panes().InputWork().HasImage());
  // The pane shows the input through the grade; the working copy stays as read.
  const double plain = [&] {
    double sum = 0;
    for (int i = 0; i < p.doc.Panes().DisplayBitmap().GetWidth() * p.doc.Panes().DisplayBitmap().GetHeight() * 4; i += 4)
      sum += p.doc.Panes().DisplayBitmap().GetData()[i + 1];
    return sum;
  }();
  const std::vector<uint8_t> work(p.doc.Panes().InputWork().GetPixels(),
                                  p.doc.Panes().InputWork().GetPixels() + p.doc.Panes().InputWork().GetRowBytes() * 4);
  p.doc.m_nBrightness = 60;
  p.doc.EnterGradePreview(false);
  double graded = 0;
  for (int i = 0; i < p.doc.Panes().DisplayBitmap().GetWidth() * p.doc.Panes().DisplayBitmap().GetHeight() * 4; i += 4)
    graded += p.doc.Panes().DisplayBitmap().GetData()[i + 1];
  EXPECT_GT(graded, plain * 1.05);
  EXPECT_TRUE(std::equal(work.begin(), work.end(), p.doc.Panes().InputWork().GetPixels()));
  p.doc.m_nBrightness = 0;
  // Leaving the Grade pane while a painting runs keeps its images.
  p.settings.m_bIdle = 0;
  p.doc.LeaveGradePreview();
  EXPECT_TRUE(p.doc.Panes().InputWork().HasImage());
  EXPECT_EQ(p.doc.Panes().PaneMode(), 9);
}

TEST(DocPanes, AnEditedInpaintCopyBecomesTheInputWhenLeft) {
  PaneDoc p;
  p.doc.ActivateInpaintPane();
  ASSERT_TRUE(p.doc.Panes().InputWork().HasImage());
  p.doc.Panes().SetInpaintTool(2);
  p.doc.Panes().Brush().SetDiameter(20);
  p.doc.Panes().Brush().SetOpacity(100);
  p.doc.Panes().Brush().Build();
  p.doc.SetCloneSource(60, 60);
  p.doc.ApplyInpaintDab(200, 120, false, false);
  p.doc.ApplyInpaintDab(240, 120, true, false);
  EXPECT_EQ(p.doc.Panes().InputEdited(), 1);
  const Images before(p.doc);
  p.doc.LeaveInpaintMode();
  EXPECT_FALSE(test::SamePixels(before.inputFile, p.doc.InputFileImage()));
  EXPECT_EQ(p.doc.InputPath().filename(), "wyl_newinput.bmp");
  EXPECT_TRUE(std::filesystem::exists(p.doc.InputPath()));
}

TEST(DocPanes, RetouchSourceComesFromTheToolsStoredPicture) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  // Tool 5 takes its colour from the stored colour picture, not the painting.
  CISImageEx stored;
  ASSERT_EQ(stored.Copy(d.InputImage2()), 0u);
  std::fill(stored.GetPixels(), stored.GetPixels() + stored.GetRowBytes() * stored.m_nHeight, 42);
  ASSERT_FALSE(stored.StoreTempImage("wyltempclr.tmp").empty());
  d.Panes().SetRetouchTool(5);
  d.EnterRetouchPreview();
  const CISImageEx& source = d.Panes().RetouchSource();
  ASSERT_TRUE(source.HasImage());
  EXPECT_EQ(source.GetPixels()[0], 42);
  EXPECT_EQ(source.GetPixels()[source.GetRowBytes() * (source.m_nHeight - 1)], 42);
  d.LeaveRetouchPreview();
  CISImageEx::DeleteTempImage("wyltempclr.tmp");
}

TEST(DocPanes, CloneAnchorRule) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  d.Panes().SetRetouchTool(6);
  d.EnterRetouchPreview();
  CISImageEx before;
  ASSERT_EQ(before.Copy(d.Panes().RetouchImage()), 0u);
  // The first press only sets the source.
  d.ApplyRetouchDab(100, 100, false);
  EXPECT_EQ(d.Panes().CloneAnchor()[0], 100);
  EXPECT_TRUE(test::SamePixels(before, d.Panes().RetouchImage()));
  // The next press links the offset and paints.
  d.ApplyRetouchDab(300, 150, false);
  EXPECT_EQ(d.Panes().CloneOffset()[0], 200);
  EXPECT_EQ(d.Panes().CloneOffset()[1], 50);
  EXPECT_FALSE(test::SamePixels(before, d.Panes().RetouchImage()));
  // While linked the anchor follows the brush.
  d.ApplyRetouchDab(320, 160, true);
  EXPECT_EQ(d.Panes().CloneAnchor()[0], 120);
  EXPECT_EQ(d.Panes().CloneAnchor()[1], 110);
  // Hovering keeps the linked anchor with the pointer; Ctrl unlinks.
  d.HoverCloneTool(400, 300, false);
  EXPECT_EQ(d.Panes().CloneAnchor()[0], 200);
  EXPECT_EQ(d.Panes().CloneAnchor()[1], 250);
  d.HoverCloneTool(410, 300, true);
  EXPECT_EQ(d.Panes().CloneOffset()[0], 0);
  EXPECT_EQ(d.Panes().CloneAnchor()[0], 200);
  d.SetCloneOffset(10, 10);
  EXPECT_EQ(d.Panes().CloneOffset()[0], 10 - 200);
  d.Panes().ClearCloneSource();
  d.SetCloneOffset(10, 10);
  EXPECT_EQ(d.Panes().CloneOffset()[0], 0);
}

TEST(DocPanes, RetouchStrokesStopAtTheirOpacityAndShortDragsStillDab) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  d.Panes().SetRetouchTool(3);  // from the canvas colour
  d.Panes().Brush().SetDiameter(10);
  d.Panes().Brush().SetSoftness(0);
  d.Panes().Brush().SetOpacity(50);
  d.EnterRetouchPreview();
  // The source white, the painting black.
  std::fill(d.Panes().RetouchSource().GetPixels(),
            d.Panes().RetouchSource().GetPixels() + d.Panes().RetouchSource().GetRowBytes() * d.Panes().RetouchSource().m_nHeight, 255);
  std::fill(d.Panes().RetouchImage().GetPixels(), d.Panes().RetouchImage().GetPixels() + d.Panes().RetouchImage().GetRowBytes() * d.Panes().RetouchImage().m_nHeight,
            0);
  auto at = [&](int x, int y) { return d.Panes().RetouchImage().GetPixels()[y * d.Panes().RetouchImage().GetRowBytes() + 3 * x]; };
  // The brush mask carries the opacity too: one dab at 50 % moves a quarter.
  d.ApplyRetouchDab(100, 100, false);
  const int once = at(100, 100);
  EXPECT_NEAR(once, 63, 1);
  // Going over the same pixel again and again in one stroke approaches the
  // 50 % mix of start and source and never passes it.
  for (int i = 0; i < 12; ++i) d.ApplyRetouchDab(100 + (i & 1), 100, true);
  EXPECT_GE(at(100, 100), 120);
  EXPECT_LE(at(100, 100), 128);
  const int stroke = at(100, 100);
  // A drag shorter than half the spacing lays one dab at the new place.
  d.ApplyRetouchDab(300, 200, false);
  d.ApplyRetouchDab(300, 200, true);
  EXPECT_GT(at(300, 200), once);
  EXPECT_EQ(at(320, 200), 0);
  // A new stroke goes on from the result.
  d.ApplyRetouchDab(100, 100, false);
  EXPECT_GT(at(100, 100), stroke);
}

TEST(DocPanes, InpaintMaskPatchMappingAndBlend) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  d.ActivateInpaintPane();
  const int w = static_cast<int>(d.Panes().InputWork().m_nWidth), h = static_cast<int>(d.Panes().InputWork().m_nHeight);
  d.Panes().SetInpaintTool(1);
  d.Panes().Brush().SetDiameter(16);
  d.Panes().Brush().SetSoftness(0);
  d.Panes().Brush().SetOpacity(100);
  d.Panes().Brush().Build();
  d.ApplyInpaintDab(100, 100, false, false);
  EXPECT_EQ(d.Panes().InpaintMask().GetData()[100 * w + 100], 0);
  EXPECT_EQ(d.Panes().InpaintMaskUsed(), 1);
  // Ctrl erases back to 255.
  d.ApplyInpaintDab(100, 100, false, true);
  EXPECT_EQ(d.Panes().InpaintMask().GetData()[100 * w + 100], 255);
  EXPECT_FALSE(d.SelectInpaintPatch());
  d.ApplyInpaintDab(100, 100, false, false);
  ASSERT_TRUE(d.SelectInpaintPatch());
  EXPECT_NEAR(d.Panes().CloneAnchor()[0], 100, 1);
  DocTestAccess::CloneAnchor(d)[0] = DocTestAccess::CloneAnchor(d)[1] = 100;
  // Mapping: the offset, reflection at the borders, the flips.
  d.SetCloneOffset(-20, 100);  // offset (-120, 0)
  int32_t sx, sy;
  ASSERT_TRUE(d.Panes().MapPatchPixel(100, 100, w, h, sx, sy));
  EXPECT_EQ(sx, 20);  // -20 reflected
  EXPECT_EQ(sy, 100);
  d.Panes().SetPatchFlipX(1);
  ASSERT_TRUE(d.Panes().MapPatchPixel(100, 100, w, h, sx, sy));
  EXPECT_EQ(sx, 21);  // 2 (dx + anchor) - sx - 1 = -21, reflected
  d.Panes().SetPatchFlipX(0);
  ASSERT_TRUE(d.Panes().MapPatchPixel(w - 1, 0, w, h, sx, sy));
  EXPECT_EQ(sx, w - 121);
  d.SetCloneOffset(100 + 150, 100);  // offset (150, 0)
  ASSERT_TRUE(d.Panes().MapPatchPixel(w - 10, 5, w, h, sx, sy));
  EXPECT_EQ(sx, 2 * w - (w - 10 + 150) - 1);
  // With one level the patch replaces the masked place and nothing else;
  // with more levels its colours are blended towards the surroundings.
  d.SetCloneOffset(100 + 60, 100 + 40);
  CISImageEx before;
  ASSERT_EQ(before.Copy(d.Panes().InputWork()), 0u);
  d.Panes().SetPatchBlendLevels(1);
  d.ApplyInpaintPatch();
  const uint32_t rb = d.Panes().InputWork().GetRowBytes();
  const uint8_t* src = d.Panes().InputSource().GetPixels();
  EXPECT_NEAR(d.Panes().InputWork().GetPixels()[100 * rb + 300], src[140 * rb + 480], 1);
  EXPECT_NEAR(d.Panes().InputWork().GetPixels()[10 * rb + 30], before.GetPixels()[10 * rb + 30], 1);
  CISImageEx single;
  ASSERT_EQ(single.Copy(d.Panes().InputWork()), 0u);
  ASSERT_EQ(d.Panes().InputWork().Copy(before), 0u);
  d.Panes().SetPatchBlendLevels(8);
  d.ApplyInpaintPatch();
  EXPECT_NE(d.Panes().InputWork().GetPixels()[100 * rb + 300], single.GetPixels()[100 * rb + 300]);
  EXPECT_NEAR(d.Panes().InputWork().GetPixels()[10 * rb + 30], before.GetPixels()[10 * rb + 30], 3);
}

TEST(DocPanes, PanoramaConversions) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  // "Cubic to Equirectangular" before any painting.
  d.Output().Free();
  EXPECT_FALSE(d.ConvertCubicToEquirect(3000, true));
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages.back(), "Nothing to process\r\nThe image has not been painted yet");
  // The 2:1 test asks only outside width - 2 height in 0..5.
  struct Case {
    int w, h;
    bool asks;
  };
  for (const Case c : {Case{400, 200, false}, Case{405, 200, false}, Case{406, 200, true}, Case{399, 200, true}}) {
    SCOPED_TRACE(c.w);
    PaneDoc q;
    CISImageEx pano;
    ASSERT_EQ(pano.Create(c.w, c.h, 24), 0u);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        uint8_t* px = pano.GetPixels() + y * pano.GetRowBytes() + 3 * x;
        px[0] = static_cast<uint8_t>(x * 255 / c.w), px[1] = static_cast<uint8_t>(y * 255 / c.h), px[2] = 90;
      }
    const auto file = q.folder / "pano.png";
    ASSERT_EQ(pano.SaveFile(file), 0u);
    ASSERT_TRUE(q.doc.LoadInput(file));
    int asked = 0;
    test::HostOf(q.doc).askYesNo = [&](const std::string&) { return ++asked, false; };
    const bool converted = q.doc.ConvertEquirectToCubic(0);
    EXPECT_EQ(asked, c.asks ? 1 : 0);
    EXPECT_EQ(converted, !c.asks);
    if (converted) {
      EXPECT_EQ(q.doc.Panes().CubeCross(), 1);
      EXPECT_EQ(q.doc.InputFileImage().m_nWidth, 4u * 512u);
      EXPECT_EQ(q.doc.InputFileImage().m_nHeight, 3u * 512u);
      // Back from the cross: an equirectangular picture close to the original.
      ASSERT_EQ(q.doc.Output().Copy(q.doc.InputFileImage()), 0u);
      ASSERT_TRUE(q.doc.ConvertCubicToEquirect(400, true));
      ASSERT_EQ(q.doc.Panes().Panorama().m_nWidth, 400u);
      CISImageEx ref;
      ASSERT_EQ(ref.ScaleBilinearFrom(pano, 400, 200), 0u);
      EXPECT_LT(test::MeanAbsDiff(ref, q.doc.Panes().Panorama()), 6.0);
    }
  }
}

struct FakeFullScreen : CWYLDoc::IFullScreenEditor {
  explicit FakeFullScreen(std::vector<std::string>& l, bool layout) : log(l), layoutLoads(layout) {}
  bool LoadLayout(const std::filesystem::path& f) override {
    log.push_back("layout " + f.filename().string());
    return layoutLoads;
  }
  void Create(CWYLDoc&) override { log.push_back("create"); }
  void SetTemplatePath(const std::filesystem::path&) override {}
  void SetControlsEnabled(bool e) override { log.push_back(e ? "enabled" : "disabled"); }
  void SetBitmap(const CQuickBitmap& b, bool) override { log.push_back("bitmap " + std::to_string(b.GetWidth())); }
  void SetRunState(int s) override { log.push_back("state " + std::to_string(s)); }
  void Show() override { log.push_back("show"); }
  void End(int r) override { log.push_back("end " + std::to_string(r)); }
  std::vector<std::string>& log;
  bool layoutLoads;
};

TEST(DocPanes, FullScreenWindowAndFloatingWindows) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  std::vector<std::string> log;
  bool layout = false;
  test::HostOf(d).makeFullScreenEditor = [&] { return std::make_unique<FakeFullScreen>(log, layout); };
  d.OpenFullScreenEditor();
  EXPECT_FALSE(d.Panes().FullScreenWnd());
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages.back(), "Error\nMissing full screen component");
  layout = true;
  log.clear();
  d.OpenFullScreenEditor();
  ASSERT_TRUE(d.Panes().FullScreenWnd());
  auto* first = d.Panes().FullScreenWnd();
  d.OpenFullScreenEditor();
  EXPECT_EQ(d.Panes().FullScreenWnd(), first);
  EXPECT_EQ(log, (std::vector<std::string>{"layout wyl4.dat", "create", "enabled", "show", "state 0"}));
  d.PushPreviewToFullScreen(true);
  EXPECT_EQ(log.back(), "bitmap " + std::to_string(d.Panes().DisplayBitmap().GetWidth()));
  // A run that starts locks the window's controls; its end frees them.
  const std::string bitmap = "bitmap " + std::to_string(d.Panes().DisplayBitmap().GetWidth());
  log.clear();
  d.OnFullScreenRunChanged(true);
  EXPECT_EQ(log, (std::vector<std::string>{"disabled", "state 1", bitmap}));
  log.clear();
  d.OnFullScreenRunChanged(false);
  EXPECT_EQ(log, (std::vector<std::string>{"enabled", "state 0", bitmap}));
  d.CloseFullScreenEditor(3);
  EXPECT_EQ(log.back(), "end 3");
  EXPECT_FALSE(d.Panes().FullScreenWnd());

  // Without a view every window request is ignored.
  d.ShowBrushFlowView();
  EXPECT_EQ(d.Panes().OpenViewWindow(), -1);
  std::vector<std::string> windows;
  test::HostOf(d).hasView = true;
  test::HostOf(d).closeViewWindow = [&](int w) { windows.push_back("close " + std::to_string(w)); };
  test::HostOf(d).openViewWindow = [&](int w) { windows.push_back("open " + std::to_string(w)); };
  d.ShowKnobPalette();
  EXPECT_EQ(d.Panes().OpenViewWindow(), CWYLDoc::kWndKnobPalette);
  windows.clear();
  d.ShowBrushFlowView();
  EXPECT_EQ(d.Panes().OpenViewWindow(), CWYLDoc::kWndBrushFlow);
  EXPECT_NE(std::find(windows.begin(), windows.end(), "close " + std::to_string(CWYLDoc::kWndKnobPalette)),
            windows.end());
  EXPECT_EQ(windows.back(), "open " + std::to_string(CWYLDoc::kWndBrushFlow));
  windows.clear();
  d.ShowKnobPalette();
  EXPECT_NE(std::find(windows.begin(), windows.end(), "close " + std::to_string(CWYLDoc::kWndBrushFlow)),
            windows.end());
  EXPECT_EQ(d.Panes().FlowWindowOpen(), 0);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocPanes, RetouchResetAndFillFromTheTool) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  d.Panes().SetRetouchTool(3);
  d.EnterRetouchPreview();
  ASSERT_TRUE(d.Panes().RetouchImage().HasImage());
  std::fill(d.Panes().RetouchSource().GetPixels(),
            d.Panes().RetouchSource().GetPixels() + d.Panes().RetouchSource().GetRowBytes() * d.Panes().RetouchSource().m_nHeight, 7);
  d.FillRetouchWithTool();
  EXPECT_TRUE(test::SamePixels(d.Panes().RetouchImage(), d.Panes().RetouchSource()));
  d.ResetRetouch();
  EXPECT_TRUE(test::SamePixels(d.Panes().RetouchImage(), d.Composer().FinalCanvasRGB()));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocPanes, CanvasPreviewPressesTheLiveTextureIn) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  // A texture of 100 with a darker stripe of 40: its level is 100.
  CISImageEx texture;
  ASSERT_EQ(texture.Create(16, 16, 24), 0u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) std::memset(texture.GetPixels() + y * texture.GetRowBytes() + 3 * x, x < 4 ? 40 : 100, 3);
  d.Composer().SetCanvasTextureLive(p.folder / "texture.png");
  ASSERT_EQ(texture.SaveFile(d.Composer().CanvasTextureLive()), 0u);
  d.Composer().SetCanvasModeLive(2);  // everywhere alike
  d.Composer().SetCanvasStrengthLive(100);
  test::HostOf(d).viewCentre = [](int& x, int& y) { x = 200, y = 200; };
  d.EnterCanvasPreview();
  EXPECT_EQ(d.Composer().CanvasTextureLevel(), 100);
  ASSERT_EQ(d.Panes().PaneOverlay().GetWidth(), 400);
  // Overlay row 0 is image row 0 (bitmap rows bottom-up, blue first).
  const uint8_t* row = d.Panes().PaneOverlay().GetData() + static_cast<size_t>(399) * 400 * 4;
  const uint8_t* canvas = d.Composer().FinalCanvasRGB().GetPixels();
  EXPECT_EQ(row[2], std::max(0, canvas[0] - 60));        // x 0: in the stripe
  EXPECT_EQ(row[8 * 4 + 2], canvas[8 * 3]);               // x 8: level, nothing pressed in
  d.LeaveCanvasPreview();
  EXPECT_FALSE(d.Panes().PanePreview().IsValid());
}

TEST(DocPanes, SignatureCropSitsInItsCorner) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  const int iw = static_cast<int>(d.Output().m_nWidth), ih = static_cast<int>(d.Output().m_nHeight);
  d.Composer().SetSignatureCorner(1);
  d.EnterSignaturePreview();
  ASSERT_EQ(d.Panes().DisplayBitmap().GetWidth(), 720);
  ASSERT_EQ(d.Panes().DisplayBitmap().GetHeight(), 540);
  const uint8_t* top = d.Panes().DisplayBitmap().GetData() + static_cast<size_t>(539) * 720 * 4;
  const uint8_t* src = d.Output().GetPixels() + static_cast<size_t>(ih - 540) * d.Output().GetRowBytes();
  EXPECT_EQ(top[2], src[0]);
  // The right corner, with a crop wider than the painting: grey outside.
  d.Composer().SetSignatureCorner(0);
  test::HostOf(d).viewClientSize = [&](int& w, int& h) { w = (iw + 100) * 10 / 9 + 2, h = 600; };
  d.EnterSignaturePreview();
  const int pw = d.Panes().DisplayBitmap().GetWidth();
  ASSERT_GT(pw, iw);
  const uint8_t* first = d.Panes().DisplayBitmap().GetData() + static_cast<size_t>(d.Panes().DisplayBitmap().GetHeight() - 1) * pw * 4;
  EXPECT_EQ(first[0], 64);
  EXPECT_EQ(first[1], 64);
  d.LeaveSignaturePreview();
}

TEST(DocPanes, AppliedRetouchBecomesTheBaseOfTheOutput) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  ASSERT_EQ(d.Composer().UnprocessedOutput().Copy(d.Output()), 0u);
  d.Panes().SetRetouchTool(3);
  d.EnterRetouchPreview();
  std::fill(d.Panes().RetouchImage().GetPixels(), d.Panes().RetouchImage().GetPixels() + d.Panes().RetouchImage().GetRowBytes() * 20, 0);
  d.ApplyRetouchToPainting();
  EXPECT_EQ(d.Output().GetPixels()[5], 0);
  d.RemoveRetouchFromPainting();
  EXPECT_TRUE(test::SamePixels(d.Output(), d.Composer().UnprocessedOutput()));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocPanes, TheLayersPaneMiniViewShowsTheSelectedLayer) {
  PaneDoc p;
  CWYLDoc& d = p.doc;
  d.EnterLayersPreview();
  // Nothing selected: no small view.
  d.UpdateLayersPreview(true);
  EXPECT_EQ(d.Panes().LayersPreviewMini(), 0);
  d.Composer().Layers().ResetToDefault();
  CLayer* blur = d.Composer().Layers().AddLayer(12, -1, "blur");
  ASSERT_NE(blur, nullptr);
  blur->m_nPreviewMode = 2;
  d.Composer().Layers().m_nSelectedLayerId = blur->m_nUniqueId;
  d.UpdateLayersPreview(true);
  EXPECT_EQ(d.Panes().LayersPreviewMini(), 1);
  ASSERT_TRUE(d.Panes().LayersPreview().IsValid());
  EXPECT_EQ(d.Panes().LayersPreview().GetWidth(), 400);
  EXPECT_EQ(d.Panes().LayersPreview().GetHeight(), 400);
  d.LeaveLayersPreview();
  EXPECT_FALSE(d.Panes().LayersPreview().IsValid());
}

TEST(DocPanes, SpotHealRemovesAnObjectPaintedIntoTheInput) {
  PaneDoc p;
  CWYLDoc& doc = p.doc;
  CPanePreviews& d = doc.Panes();
  doc.ActivateInpaintPane();
  ASSERT_TRUE(d.InputWork().HasImage());
  const int w = static_cast<int>(d.InputWork().m_nWidth);
  auto px = [&](CISImageEx& im, int x, int y) { return im.GetPixels() + y * im.GetRowBytes() + 3 * x; };
  // A saturated blue disc painted into the committed input.
  CISImageEx original;
  ASSERT_EQ(original.Copy(d.InputSource()), 0u);
  const int cx = 300, cy = 300, r = 8;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
        for (CISImageEx* im : {&d.InputSource(), &d.InputWork()}) {
          uint8_t* q = px(*im, x, y);
          q[0] = 0, q[1] = 30, q[2] = 255;
        }
      }
  // Nothing marked: nothing happens.
  d.SetInpaintTool(6);
  EXPECT_EQ(doc.HealInpaintMask(20, nullptr), CWYLDoc::kHealNothingMarked);
  // Tool 6 paints the heal mask over the object.
  d.Brush().SetDiameter(24);
  d.Brush().SetSoftness(0);
  d.Brush().SetOpacity(100);
  d.Brush().Build();
  doc.ApplyInpaintDab(cx, cy, false, false);
  ASSERT_EQ(d.InpaintMask().GetData()[cy * w + cx], 0);
  // A cancelled heal leaves the working image and clears the mask.
  CISImageEx before;
  ASSERT_EQ(before.Copy(d.InputWork()), 0u);
  int calls = 0;
  EXPECT_EQ(doc.HealInpaintMask(20, [&](int) { return ++calls > 0; }), CWYLDoc::kHealCancelled);
  EXPECT_GT(calls, 0);
  EXPECT_TRUE(test::SamePixels(before, d.InputWork()));
  EXPECT_EQ(d.InpaintMask().GetData()[cy * w + cx], 255);
  // The heal itself.
  doc.ApplyInpaintDab(cx, cy, false, false);
  d.SetInputEdited(0);
  ASSERT_EQ(doc.HealInpaintMask(20, nullptr), 0);
  EXPECT_EQ(d.InputEdited(), 1);
  EXPECT_EQ(d.InpaintMask().GetData()[cy * w + cx], 255);
  double diff = 0;
  int n = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
        const uint8_t* a = px(d.InputWork(), x, y);
        const uint8_t* b = px(original, x, y);
        for (int c = 0; c < 3; ++c) diff += std::abs(int(a[c]) - int(b[c]));
        n += 3;
        EXPECT_LT(int(a[2]) - int(a[0]), 150);
      }
  // Measured on coffee.png: 1.7 per channel against the photo before the
  // object was painted in (the object itself differs by far more).
  RecordProperty("healed_diff", std::to_string(diff / n));
  EXPECT_LT(diff / n, 5.0);
  // The healed state is committed as the backup.
  EXPECT_TRUE(test::SamePixels(d.InputSource(), d.InputWork()));
}

}  // namespace
}  // namespace wyl
