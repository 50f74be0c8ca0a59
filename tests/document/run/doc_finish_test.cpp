// The finish of a run: the auto-backup's numbering and rotation in a temp
// folder and its failures reported through code 4, the thick-paint
// composition, a painted photo composed with relief and texture, and the
// template's post-processing through the panes' interface.
#include <cstring>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

#include "platform/core/profile.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

using test::RunDoc;

// A settings store of its own under a scratch folder.
struct TestProfile {
  explicit TestProfile(const std::string& name) : root(test::ScratchDir(name)) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("finish test");
  }
  ~TestProfile() { Profile::SetProfileRootForTests({}); }
  std::filesystem::path root;
  std::unique_ptr<Profile> profile;
};

void GiveOutput(CWYLDoc& d) {
  ASSERT_EQ(d.Output().Create(64, 48, 24), 0u);
  std::fill(d.Output().GetPixels(), d.Output().GetPixels() + 64 * 48 * 3, 90);
}

TEST(AutoBackup, NumbersBackupsAndKeepsTheNewestMaxnumLessOne) {
  TestProfile tp("backup_rotation");
  CWYLDoc d;
  d.SetProfile(tp.profile.get());
  test::WorkerRecorder rec;
  test::UseReporter(d, rec);
  GiveOutput(d);
  d.App().m_sTemplatePath = "/presets/Oil.zef";
  const std::filesystem::path dir = tp.root / "backups";
  std::filesystem::create_directories(dir);
  Profile& p = *tp.profile;
  p.WriteProfileString("Backup", "Folder", (dir / "paint.jpg").string());
  p.WriteProfileInt("Backup", "Maxnum", 3);
  auto exists = [&](int n, const char* ext) { return std::filesystem::exists(dir / ("paint" + std::to_string(n) + ext)); };
  // The status lines say "Making" / "Backup" meanwhile and come back after.
  d.PaintRun().ProcessStatus("Detail", "99");
  std::vector<std::string> lines;
  test::HostOf(d).statusLine1 = [&](const std::string& t) { lines.push_back(t); };
  test::HostOf(d).statusLine2 = [&](const std::string& t) { lines.push_back(t); };
  for (int i = 1; i <= 2; ++i) ASSERT_TRUE(d.PaintRun().MakeAutoBackup());
  EXPECT_EQ(lines, (std::vector<std::string>{"Making", "Backup", "Detail", "99", "Making", "Backup", "Detail", "99"}));
  for (int n = 1; n <= 2; ++n) {
    EXPECT_TRUE(exists(n, ".wyl")) << n;
    EXPECT_TRUE(exists(n, ".jpg")) << n;
  }
  // The third backup passes Maxnum: it deletes the oldest, and so does every later one.
  for (int i = 3; i <= 5; ++i) ASSERT_TRUE(d.PaintRun().MakeAutoBackup());
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(exists(n, ".wyl"), n >= 4) << n;
    EXPECT_EQ(exists(n, ".jpg"), n >= 4) << n;
  }
  EXPECT_EQ(p.GetProfileInt("Backup", "CurNum", 0), 6);
  EXPECT_EQ(p.GetProfileInt("Backup", "FirstNum", 0), 4);
  EXPECT_TRUE(rec.Messages().empty());
  // The state beside the picture is a state file of the run's settings.
  CWYLDoc back;
  ASSERT_TRUE(back.LoadSaveState(dir / "paint5.wyl", true));
  EXPECT_EQ(back.App().m_sTemplatePath, "/presets/Oil.zef");
  CISImageEx pic;
  ASSERT_EQ(pic.LoadFile(dir / "paint5.jpg"), 0u);
  EXPECT_EQ(pic.m_nWidth, 64u);
  test::HostOf(d).statusLine1 = nullptr;
  test::HostOf(d).statusLine2 = nullptr;
}

TEST(AutoBackup, TheHundredthBackupDeletesTheFirstWithTheDefaultCounters) {
  TestProfile tp("backup_hundredth");
  CWYLDoc d;
  d.SetProfile(tp.profile.get());
  GiveOutput(d);
  const std::filesystem::path dir = tp.root / "backups";
  std::filesystem::create_directories(dir);
  Profile& p = *tp.profile;
  p.WriteProfileString("Backup", "Folder", (dir / "paint.jpg").string());
  // Backups 1 to 98 are on disc; "Maxnum" and "FirstNum" keep their defaults.
  for (int n = 1; n <= 98; ++n)
    for (const char* ext : {".wyl", ".jpg"}) std::ofstream(dir / ("paint" + std::to_string(n) + ext)) << "x";
  p.WriteProfileInt("Backup", "CurNum", 99);
  ASSERT_TRUE(d.PaintRun().MakeAutoBackup());
  EXPECT_TRUE(std::filesystem::exists(dir / "paint1.wyl"));
  EXPECT_EQ(p.GetProfileInt("Backup", "FirstNum", 1), 1);
  ASSERT_TRUE(d.PaintRun().MakeAutoBackup());
  EXPECT_FALSE(std::filesystem::exists(dir / "paint1.wyl"));
  EXPECT_FALSE(std::filesystem::exists(dir / "paint1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dir / "paint2.wyl"));
  EXPECT_TRUE(std::filesystem::exists(dir / "paint100.jpg"));
  EXPECT_EQ(p.GetProfileInt("Backup", "FirstNum", 0), 2);
  EXPECT_EQ(p.GetProfileInt("Backup", "CurNum", 0), 101);
  // From then on every backup deletes the oldest: 99 are kept.
  ASSERT_TRUE(d.PaintRun().MakeAutoBackup());
  EXPECT_FALSE(std::filesystem::exists(dir / "paint2.wyl"));
  EXPECT_EQ(p.GetProfileInt("Backup", "FirstNum", 0), 3);
}

TEST(AutoBackup, UnwritableFolderIsReportedAndChangesNoCounter) {
  TestProfile tp("backup_fail");
  CWYLDoc d;
  d.SetProfile(tp.profile.get());
  test::WorkerRecorder rec;
  test::UseReporter(d, rec);
  GiveOutput(d);
  // The backup folder is a file: nothing can be written below it.
  { std::ofstream(tp.root / "blocked") << "x"; }
  tp.profile->WriteProfileString("Backup", "Folder", (tp.root / "blocked" / "paint.jpg").string());
  tp.profile->WriteProfileInt("Backup", "CurNum", 7);
  EXPECT_FALSE(d.PaintRun().MakeAutoBackup());
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages().front().rfind("Backup Error\n", 0), 0u);
  EXPECT_EQ(tp.profile->GetProfileInt("Backup", "CurNum", 0), 7);
  // No folder set: no backup, no error.
  tp.profile->WriteProfileString("Backup", "Folder", "");
  rec.Clear();
  EXPECT_TRUE(d.PaintRun().MakeAutoBackup());
  EXPECT_TRUE(rec.Messages().empty());
}

TEST(AutoBackup, AFailingBackupAtTheEndOfARunIsReportedNotHidden) {
  TestProfile tp("backup_run");
  RunDoc r;
  r.doc->SetProfile(tp.profile.get());
  { std::ofstream(tp.root / "blocked") << "x"; }
  tp.profile->WriteProfileString("Backup", "Folder", (tp.root / "blocked" / "paint.jpg").string());
  r.settings.m_bDoBackup = 1;
  r.settings.m_nNumStrokes = 100;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  ASSERT_TRUE(r.PaintToEnd());
  const auto codes = r.recorder.Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), kWorkerMessageText), codes.end());
  EXPECT_EQ(codes.back(), kWorkerStopped);
  EXPECT_TRUE(r.doc->Output().HasImage());
}

// Full canvas 8 x 2 with a thickness per pixel; a 2 x 2 texture.
struct ThickDoc {
  static constexpr int32_t W = 8, H = 2;
  ThickDoc() {
    EXPECT_EQ(texture.Create(2, 2, 24), 0u);
    const uint8_t reds[4] = {100, 180, 140, 60};
    for (int i = 0; i < 4; ++i) texture.GetPixels()[3 * i] = texture.GetPixels()[3 * i + 1] = texture.GetPixels()[3 * i + 2] = reds[i];
  }
  void Fill(CWYLDoc& d, const int* thickness) const {
    ASSERT_TRUE(d.Canvas().AllocImageSlot(1110, W, H));
    auto* s = d.Canvas().GetImageSlot(1110);
    for (int i = 0; i < W * H; ++i)
      s->pixels()[i] = static_cast<uint32_t>(thickness[i]) << 24 | (120 + 8 * i) << 16 | (200 - 5 * i) << 8 | 90;
    DocTestAccess::CanvasTexture(d.PaintRun()) = &texture;
    DocTestAccess::CanvasLevel(d.PaintRun()) = 128;
  }
  CISImageEx texture;
};

TEST(FinishRun, ThickPaintHidesTheCanvasTextureMoreThanThinPaint) {
  ThickDoc t;
  const int thickness[16] = {10, 20, 40, 60, 90, 120, 200, 250, 10, 10, 30, 30, 70, 70, 250, 250};
  // The textured colours, as the canvas pass makes them.
  CWYLDoc ref;
  t.Fill(ref, thickness);
  ref.Canvas().ApplyCanvasToImageSlot(1110, &t.texture, 128, false, nullptr);
  for (int cover : {0, 1}) {
    SCOPED_TRACE(cover);
    CWYLDoc d;
    d.App().m_bCoverPaint = cover;
    t.Fill(d, thickness);
    d.PaintRun().ComposeRunOutput();
    ASSERT_TRUE(d.Output().HasImage());
    ASSERT_TRUE(d.Composer().FinalThickness().HasImage());
    const double scale = 255.0 / (250 - 10);
    for (int i = 0; i < 16; ++i) {
      const uint32_t tex = ref.Canvas().GetImageSlot(1110)->pixels()[i];
      const int plain[3] = {120 + 8 * i, 200 - 5 * i, 90};
      const int textured[3] = {int((tex >> 16) & 0xFF), int((tex >> 8) & 0xFF), int(tex & 0xFF)};
      const int tn = static_cast<int>((thickness[i] - 10) * scale);
      const int w = std::min(255, (tn + 255) / 2);
      EXPECT_EQ(d.Composer().FinalCanvasRGB().GetPixels()[3 * i], plain[0]);
      EXPECT_EQ(d.Composer().FinalThickness().GetPixels()[i], cover ? tn : thickness[i]);
      for (int c = 0; c < 3; ++c) {
        const int expect = cover ? (textured[c] * (255 - w) + plain[c] * w) >> 8 : textured[c];
        EXPECT_EQ(d.Output().GetPixels()[3 * i + c], expect) << i << " " << c;
      }
    }
  }
  // One thickness everywhere: the range 0..255 is used.
  const int even[16] = {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
  CWYLDoc d;
  d.App().m_bCoverPaint = 1;
  t.Fill(d, even);
  d.PaintRun().ComposeRunOutput();
  EXPECT_EQ(d.Composer().FinalThickness().GetPixels()[5], 40);
}

TEST(FinishRun, OversketchIsLaidOverTheFullCanvasAtItsScale) {
  ThickDoc t;
  const int thickness[16] = {};
  CISImageEx sketch;
  ASSERT_EQ(sketch.Create(2, 1, 24), 0u);
  const uint8_t tones[6] = {30, 90, 160, 60, 120, 200};
  std::copy(tones, tones + 6, sketch.GetPixels());
  CWYLDoc plain, sketched;
  for (CWYLDoc* d : {&plain, &sketched}) {
    t.Fill(*d, thickness);
    DocTestAccess::CanvasTexture(d->PaintRun()) = nullptr;
    DocTestAccess::WorkWidth(*d) = ThickDoc::W / 2;
    d->Canvas().SetOversketchStrength(255);
  }
  sketched.Canvas().SetOversketch(0, &sketch);
  plain.PaintRun().FinishRun(false);
  sketched.PaintRun().FinishRun(false);
  ASSERT_TRUE(sketched.Output().HasImage());
  EXPECT_FALSE(test::SamePixels(plain.Output(), sketched.Output()));
  EXPECT_EQ(sketched.Canvas().Oversketch(0), &sketch) << "the template's own picture stays as it was";
  EXPECT_EQ(sketch.m_nWidth, 2u);
}

TEST(FinishRun, PaintedPhotoComposesWithReliefAndTextureAndRemovesBackExactly) {
  RunDoc r;
  r.settings.m_nNumStrokes = 300;
  ASSERT_TRUE(r.Load("chelsea.png"));
  ASSERT_TRUE(r.PaintToEnd());
  CWYLDoc& d = *r.doc;
  // The quick help follows the picture, the run and its end.
  EXPECT_EQ(test::HostOf(d).CallsOf("ShowQuickHelp"),
            (std::vector<std::string>{"ShowQuickHelp paint.htm", "ShowQuickHelp start.htm", "ShowQuickHelp stop.htm"}));
  ASSERT_TRUE(d.Output().HasImage());
  EXPECT_TRUE(test::SamePixels(d.Output(), d.Composer().UnprocessedOutput()));
  EXPECT_GT(d.Composer().GetMaxThickness(), 0) << "the strokes leave paint thickness";
  EXPECT_TRUE(CISImageEx::TempImageExists("wyltemp_up.tmp"));
  // Relief light from the material pane and a canvas texture from the canvas pane.
  CReliefLight pane;
  auto light = std::make_unique<CReliefLightSource>();
  light->m_nType = CReliefLightSource::Distant;
  pane.AddLight(std::move(light));
  d.Composer().SetPaneReliefLight(&pane);
  d.ApplyLightToPainting();
  EXPECT_GT(test::MeanAbsDiff(d.Output(), d.Composer().UnprocessedOutput()), 1.0);
  // Between commits the canvas colour waits in its swap file.
  EXPECT_FALSE(d.Composer().FinalCanvasRGB().HasImage());
  d.Composer().FinalCanvasRGB().ReloadSwappedPixels();
  EXPECT_TRUE(test::SamePixels(d.Composer().FinalCanvasRGB(), d.Composer().UnprocessedOutput())) << "no run texture: colour = output";
  d.Composer().SetCanvasTextureLive(d.App().m_sProgramFolder / "objectpacks" / "canvas1.bgp");
  if (!std::filesystem::exists(d.Composer().CanvasTextureLive())) {
    CISImageEx t;
    ASSERT_EQ(t.Create(32, 32, 24), 0u);
    for (uint32_t i = 0; i < 32 * 32 * 3; ++i) t.GetPixels()[i] = static_cast<uint8_t>(100 + (i * 7) % 90);
    d.Composer().SetCanvasTextureLive(test::ScratchDir("finish_texture") / "t.jpg");
    ASSERT_EQ(t.SaveFile(d.Composer().CanvasTextureLive(), 0), 0u);
  }
  d.Composer().SetCanvasModeLive(2);
  d.ApplyCanvasToPainting();
  CISImageEx lightOnly;
  ASSERT_EQ(lightOnly.Copy(d.Output()), 0u);
  d.RemoveCanvasFromPainting();
  EXPECT_GT(test::MeanAbsDiff(lightOnly, d.Output()), 0.5) << "the texture shows";
  d.RemoveLightFromPainting();
  EXPECT_TRUE(test::SamePixels(d.Output(), d.Composer().UnprocessedOutput()));
}

// The run finds a portrait's face with the stock face cascade, as an oval
// over it, and none in a cup of coffee.
TEST(FinishRun, TheRunFindsAPortraitsFace) {
  RunDoc r;
  for (const char* photo : {"astronaut.png", "coffee.png"}) {
    SCOPED_TRACE(photo);
    CISImageEx img, picture;
    ASSERT_EQ(img.LoadFile(test::TestDataFile(std::string("photos/") + photo)), 0u);
    ASSERT_EQ(img.ConvertToRGBAInto(picture), 0u);
    const std::vector<float> faces = DocTestAccess::FacesOf(r.doc->PaintRun(), picture);
    if (std::string(photo) == "coffee.png") {
      EXPECT_TRUE(faces.empty());
      continue;
    }
    ASSERT_EQ(faces.size(), size_t{img.m_nWidth} * img.m_nHeight);
    EXPECT_GT(faces[110 * img.m_nWidth + 215], 0.9f) << "between the eyes";
    EXPECT_EQ(faces[20 * img.m_nWidth + 20], 0.0f) << "the flag";
    EXPECT_EQ(faces[480 * img.m_nWidth + 400], 0.0f) << "the helmet";
  }
}

// The panes' side of post-processing, recorded.
struct FakePanes {
  explicit FakePanes(CWYLDoc& d) : doc(d) {}
  bool ApplyOutlinePreset(const std::string& name) { calls.push_back("outline:" + name); return false; }
  bool ApplyOutlineData() { calls.push_back("outline-data"); return false; }
  bool ApplyLayerPreset(const std::string& name) {
    calls.push_back("layer:" + name);
    doc.Composer().Layers().ResetToDefault();
    doc.Composer().Layers().AddLayer(10);  // invert
    return true;
  }
  bool ApplyLayerData() { calls.push_back("layer-data"); return false; }
  CWYLDoc& doc;
  std::vector<std::string> calls;
};
// The panes as the document's host reaches them.
void UsePanes(CWYLDoc& d, FakePanes& p) {
  RecordingHost& h = test::HostOf(d);
  h.applyOutlinePreset = [&p](const std::string& n) { return p.ApplyOutlinePreset(n); };
  h.applyOutlineData = [&p] { return p.ApplyOutlineData(); };
  h.applyLayerPreset = [&p](const std::string& n) { return p.ApplyLayerPreset(n); };
  h.applyLayerData = [&p] { return p.ApplyLayerData(); };
}

TEST(FinishRun, PostProcessingAppliesTheTemplatesPresetsThroughThePanes) {
  RunDoc r;
  r.settings.m_nNumStrokes = 150;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  FakePanes panes(*r.doc);
  UsePanes(*r.doc, panes);
  // The template's post-processing fields, set once the template is loaded.
  test::HostOf(*r.doc).onRunStage = [&](int stage) {
    if (stage != CWYLDoc::kStageUnderpaint) return;
    r.doc->m_bApplyLayer = 1;
    r.doc->m_sLayerPreset = "Warm Glow";
    r.doc->m_bApplyOutline = 1;
    r.doc->m_sOutlinePreset = "_CUSTOM_";
    r.doc->m_bApplyColor = 1;
    r.doc->m_nLevelsMin = 12;
    r.doc->m_nLevelsMax = 0;
    r.doc->m_dShRadius = 3.5f;
    r.doc->m_nBrilliance = 40;
  };
  // The preset has no preview picture yet: the finish makes one.
  const std::filesystem::path previews = test::ScratchDir("finish_previews");
  test::HostOf(*r.doc).previewFilePath = [&](const std::string& name) { return previews / name; };
  // Status line 1 names each post-processing step and then the end.
  std::vector<std::string> line1;
  test::HostOf(*r.doc).statusLine1 = [&](const std::string& t) { line1.push_back(t); };
  ASSERT_TRUE(r.PaintToEnd());
  ASSERT_GE(line1.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(line1.end() - 4, line1.end()),
            (std::vector<std::string>{"PP Color", "PP Outline", "PP Layer", "Finished"}));
  EXPECT_EQ(r.doc->GetStatusLine1(), "Finished");
  const std::filesystem::path preview = previews / (r.settings.m_sTemplatePath.filename().string() + ".jpg");
  EXPECT_TRUE(std::filesystem::exists(preview)) << preview;
  EXPECT_EQ(panes.calls, (std::vector<std::string>{"outline-data", "layer:Warm Glow"}));
  CWYLDoc& d = *r.doc;
  EXPECT_EQ(d.m_bAppliedLayers, 1);
  EXPECT_EQ(d.m_bOutlineApplied, 0);
  // The colour step table takes the template's colour values.
  EXPECT_EQ(d.m_bAppliedColor, 1);
  EXPECT_EQ(d.Composer().PostColorStepsApplied().GetValue(1), 12);
  EXPECT_EQ(d.Composer().PostColorStepsApplied().GetValue(3), 255);
  EXPECT_EQ(d.m_nLevelsMax, 255);
  EXPECT_EQ(d.Composer().PostColorStepsApplied().GetValue(6), 40);
  EXPECT_DOUBLE_EQ(d.Composer().PostColorStepsApplied().GetValue(9), 3.5);
  ASSERT_TRUE(d.Composer().UnprocessedOutput().HasImage());
  // The composition: the colour step's table, then the inverting layer.
  CISImageEx coloured;
  ASSERT_EQ(coloured.Copy(d.Composer().UnprocessedOutput()), 0u);
  d.Composer().ApplyColorPaneAdjustment(&coloured, &d.Composer().PostColorStepsApplied(), 1);
  const uint8_t* a = d.Output().GetPixels();
  const uint8_t* b = coloured.GetPixels();
  EXPECT_NE(0, std::memcmp(b, d.Composer().UnprocessedOutput().GetPixels(), 3000));
  for (size_t i = 0; i < 3000; i += 7) ASSERT_NEAR(a[i], 255 - b[i], 1) << i;
  EXPECT_EQ(d.PaintRun().GuideStep(), 19);
}

TEST(FinishRun, RunStoppedBeforeTheDetailAppliesNoPostProcessing) {
  RunDoc r;
  r.settings.m_nNumStrokes = 2000;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  FakePanes panes(*r.doc);
  UsePanes(*r.doc, panes);
  const std::filesystem::path previews = test::ScratchDir("finish_previews_stopped");
  test::HostOf(*r.doc).previewFilePath = [&](const std::string& name) { return previews / name; };
  std::promise<void> reached;
  std::atomic<bool> once{false};
  test::HostOf(*r.doc).onRunStage = [&](int s) {
    if (s != CWYLDoc::kStageUnderpaint || once.exchange(true)) return;
    r.doc->m_bApplyLayer = 1;
    r.doc->m_sLayerPreset = "Warm Glow";
    reached.set_value();
    for (int i = 0; i < test::kRunWaitSeconds * 100 && !r.doc->IsStopRequestedByUser(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  const test::JoinWorkerAtExit joinWorker(*r.doc);
  ASSERT_TRUE(r.doc->StartPainting());
  ASSERT_EQ(reached.get_future().wait_for(std::chrono::seconds(test::kRunWaitSeconds)), std::future_status::ready);
  ASSERT_TRUE(r.doc->StopPainting(test::kStopGraceMs));
  EXPECT_TRUE(panes.calls.empty());
  EXPECT_EQ(r.doc->m_bAppliedLayers, 0);
  EXPECT_TRUE(std::filesystem::is_empty(previews)) << "the preview picture is left alone";
  ASSERT_TRUE(r.doc->Output().HasImage());
  EXPECT_TRUE(test::SamePixels(r.doc->Output(), r.doc->Composer().UnprocessedOutput()));
}

TEST(FinishRun, BatchRunWithoutKeptAdjustmentsComposesOnceWithoutReapplying) {
  RunDoc r;
  r.settings.m_nNumStrokes = 120;
  ASSERT_TRUE(r.Load("coffee.png"));
  FakePanes panes(*r.doc);
  CWYLDoc& d = *r.doc;
  UsePanes(d, panes);
  d.SetBatchMode(1);
  d.m_bBatchKeepAdjustments = 0;
  test::HostOf(d).onRunStage = [&](int stage) {
    if (stage != CWYLDoc::kStageUnderpaint) return;
    d.m_bApplyLayer = 1;
    d.m_sLayerPreset = "Warm Glow";
  };
  // The layers pane's result is already applied from before.
  d.Composer().Layers2().ResetToDefault();
  d.Composer().Layers2().AddLayer(10);
  d.m_bAppliedLayers = 1;
  ASSERT_TRUE(r.PaintToEnd());
  EXPECT_TRUE(panes.calls.empty());
  EXPECT_EQ(d.m_bApplyLayer, 0);
  const uint8_t* a = d.Output().GetPixels();
  const uint8_t* b = d.Composer().UnprocessedOutput().GetPixels();
  for (size_t i = 0; i < 3000; i += 7) ASSERT_NEAR(a[i], 255 - b[i], 1) << i;
}

// The sum of |pixel - mean of its four neighbours| over the inner pixels:
// what a boost of the finest detail level raises.
double HighFrequencyEnergy(const CISImageEx& img) {
  const int32_t w = static_cast<int32_t>(img.m_nWidth), h = static_cast<int32_t>(img.m_nHeight);
  const uint8_t* p = img.GetPixels();
  double e = 0;
  for (int32_t y = 1; y + 1 < h; ++y)
    for (int32_t x = 1; x + 1 < w; ++x)
      for (int c = 0; c < 3; ++c) {
        auto at = [&](int32_t xx, int32_t yy) { return double(p[(static_cast<size_t>(yy) * w + xx) * 3 + c]); };
        e += std::abs(at(x, y) - (at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1)) / 4);
      }
  return e;
}

TEST(FinishRun, CrispSettingBoostsTheOutputAndTheDoubleSaveUsesItsOwnLevel) {
  CISImageEx photo;
  ASSERT_EQ(photo.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
  ASSERT_EQ(photo.Resize(160, 120, 0), 0u);
  auto paintedCanvas = [&](CWYLDoc& d) {
    ASSERT_TRUE(d.Canvas().AllocImageSlot(1110, 160, 120));
    const uint8_t* rgb = photo.GetPixels();
    for (int i = 0; i < 160 * 120; ++i)
      d.Canvas().GetImageSlot(1110)->pixels()[i] = 0x80000000u | rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  };
  std::vector<std::string> lines;
  CWYLDoc plain, crisp;
  for (CWYLDoc* d : {&plain, &crisp}) paintedCanvas(*d);
  EXPECT_EQ(PainterSettings{}.m_nCrispLevel, 30);
  EXPECT_EQ(PainterSettings{}.m_nCrispLevelResize, 15);
  crisp.App().m_bCrisp = 1;
  crisp.App().m_nCrispLevel = 60;
  crisp.App().m_nCrispLevelResize = 15;
  crisp.PaintRun().ProcessStatus("Finishing", "Strokes");
  test::HostOf(crisp).statusLine1 = [&](const std::string& t) { lines.push_back(t); };
  test::HostOf(crisp).statusLine2 = [&](const std::string& t) { lines.push_back(t); };
  plain.PaintRun().FinishRun(false);
  crisp.PaintRun().FinishRun(false);
  ASSERT_TRUE(crisp.Output().HasImage());
  EXPECT_EQ(crisp.PaintRun().Crisp(), 1);
  EXPECT_EQ(crisp.PaintRun().CrispLevel(), 60);
  EXPECT_GT(HighFrequencyEnergy(crisp.Output()), 1.1 * HighFrequencyEnergy(plain.Output()));
  EXPECT_LT(test::MeanAbsDiff(crisp.Output(), plain.Output()), 12.0) << "sharpened, not repainted";
  const std::vector<std::string> shown{"High Freq", "Wait...", "Finishing", "Strokes"};
  ASSERT_GE(lines.size(), shown.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), shown);

  // Save 2x: twice the size, boosted by the resize level, not the run's level.
  const auto dir = test::ScratchDir("crisp_double");
  CISImageEx expect;
  ASSERT_EQ(expect.Copy(crisp.Output()), 0u);
  ASSERT_EQ(expect.Resize(320, 240, 0), 0u);
  crisp.Canvas().BoostHighFrequencies(15, expect.GetPixels(), 320, 240);
  std::string error;
  ASSERT_EQ(StatusCode(crisp.WriteDoubleSizeOutput(dir / "double.png"), &error), 1) << error;
  CISImageEx saved;
  ASSERT_EQ(saved.LoadFile(dir / "double.png"), 0u);
  ASSERT_EQ(saved.m_nWidth, 320u);
  ASSERT_EQ(saved.m_nHeight, 240u);
  EXPECT_TRUE(test::SamePixels(saved, expect));
  // An unknown type writes nothing and says why.
  EXPECT_EQ(StatusCode(crisp.WriteDoubleSizeOutput(dir / "double.xyz"), &error), 0);
  EXPECT_NE(error.find("Unknown picture type"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "double.xyz"));
}

// Painting on over a finished painting ("Clear Canvas" off) finishes only
// what the new run paints: the rest keeps its colour, not dried, pressed
// darker or faded at the margin a second time, and its relief, while a patch
// the run paints has the style's finish (Watercolour's paper margin).
TEST(FinishRun, AContinuedRunFinishesOnlyWhatItPaints) {
  for (const char* style : {"Classic Oil.zef", "Watercolour.zef"}) {
    SCOPED_TRACE(style);
    const std::filesystem::path zef = test::BuildShareDir() / "objectpacks" / style;
    if (!std::filesystem::exists(zef)) GTEST_SKIP() << "no stock styles";
    RunDoc r;
    CWYLDoc& d = *r.doc;
    std::string error;
    ASSERT_TRUE(StatusCode(d.SelectTemplateForRun(zef, 0), &error)) << error;
    r.settings.m_nNumStrokes = 400;
    r.settings.m_nResolution = 0;
    ASSERT_TRUE(r.Load("chelsea.png"));
    ASSERT_TRUE(r.PaintToEnd());
    CISImageEx& canvas = d.Composer().FinalCanvasRGB();
    if (!canvas.HasImage()) canvas.ReloadSwappedPixels();
    CISImageEx before;
    ASSERT_EQ(before.Copy(canvas), 0u);
    canvas.ReleaseSwappedPixels();
    // An oil's paint has a height, a watercolour's none.
    const std::vector<uint8_t> heights = d.Canvas().HeightMap();
    const bool watercolour = std::string(style) == "Watercolour.zef";
    ASSERT_EQ(heights.empty(), watercolour);

    // The next run's steps up to its strokes, one patch painted, its finish.
    r.settings.m_bClearCanvas = 0;
    r.settings.m_bIdle = 0;
    DocTestAccess::ResetRunState(d.PaintRun());
    ASSERT_TRUE(d.PaintRun().LoadRunTemplate(error)) << error;
    ASSERT_TRUE(d.PaintRun().PrepareRunInput());
    d.PaintRun().BuildRunMaps();
    DocTestAccess::PrepareRunCanvas(d.PaintRun());
    ASSERT_TRUE(d.Canvas().HeightMap() == heights) << "the relief it goes on over";
    auto* full = d.Canvas().GetImageSlot(1110);
    ASSERT_EQ(full->width, static_cast<int32_t>(before.m_nWidth));
    constexpr int32_t kPatch = 60;
    for (int32_t y = 0; y < kPatch; ++y)
      for (int32_t x = 0; x < kPatch; ++x) {
        uint32_t& p = full->pixels()[static_cast<size_t>(y) * full->width + x];
        p = (p & 0xFF000000u) | 0x203060u;
      }
    d.PaintRun().FinishRun(false);
    r.settings.m_bIdle = 1;

    if (!canvas.HasImage()) canvas.ReloadSwappedPixels();
    ASSERT_TRUE(canvas.HasImage());
    int changed = 0;
    for (uint32_t y = 0; y < canvas.m_nHeight; ++y)
      for (uint32_t x = 0; x < canvas.m_nWidth; ++x) {
        if (x < kPatch && y < kPatch) continue;
        const size_t at = static_cast<size_t>(y) * canvas.GetRowBytes() + 3 * x;
        changed += std::memcmp(canvas.GetPixels() + at, before.GetPixels() + at, 3) != 0;
      }
    EXPECT_EQ(changed, 0) << "pixels it did not paint";
    for (size_t i = 0; i < heights.size(); ++i)
      if (i % full->width >= kPatch || i / full->width >= kPatch) {
        ASSERT_EQ(d.Canvas().HeightMap()[i], heights[i]) << "the relief it did not paint, at " << i;
      }
    // The patch's corner: at the sheet's edge a watercolour's paper, an oil's paint.
    const uint8_t* corner = canvas.GetPixels();
    if (watercolour)
      EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 200);
    else
      EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 120);
  }
}

}  // namespace
}  // namespace wyl
