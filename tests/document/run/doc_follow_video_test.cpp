// The Follow pane's direction fields (fills, recomputes, the ".brf" file and
// its damaged forms) and the video frames of a run (cadence, names, the
// composite, the final frame).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/archive.h"
#include "platform/core/parallel.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

bool AllAngles(const CBrushFlowField& f, uint8_t a) {
  if (!f.HasAngleMap()) return false;
  const uint8_t* p = f.GetAngleMap();
  for (int i = 0; i < f.GetWidth() * f.GetHeight(); ++i)
    if (p[i] != a) return false;
  return true;
}

std::vector<uint8_t> Angles(const CBrushFlowField& f) {
  if (!f.HasAngleMap()) return {};
  return {f.GetAngleMap(), f.GetAngleMap() + static_cast<size_t>(f.GetWidth()) * f.GetHeight()};
}

struct FollowDoc {
  FollowDoc() { doc.SetPainterSettings(&settings); }
  bool LoadPhoto() { return doc.LoadInput(test::TestDataFile("photos/astronaut.png")).IsOk(); }
  PainterSettings settings;
  CWYLDoc doc;
};

TEST(DocFollow, FillsAndRecomputes) {
  FollowDoc f;
  ASSERT_TRUE(f.LoadPhoto());
  f.doc.Panes().PrepareFollowFields();
  const auto computed = Angles(f.doc.Panes().FollowFlowUnderpaint());
  ASSERT_EQ(computed.size(), 512u * 512u);
  EXPECT_FALSE(AllAngles(f.doc.Panes().FollowFlowUnderpaint(), computed[0]));
  EXPECT_EQ(Angles(f.doc.Panes().FollowFlowDetail()), computed);
  EXPECT_EQ(Angles(f.doc.Panes().FollowFlowBoth()), computed);
  // "Set All to 45" with "Both": byte 32 in both fields, the reference kept.
  f.doc.ResetFlowFields(2, 32);
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowUnderpaint(), 32));
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowDetail(), 32));
  EXPECT_EQ(Angles(f.doc.Panes().FollowFlowBoth()), computed);
  // Prepared once: a second call keeps the edited fields.
  f.doc.Panes().PrepareFollowFields();
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowUnderpaint(), 32));
  // Only the detail field is set to 90; then only it is recomputed.
  f.doc.ResetFlowFields(1, 64);
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowUnderpaint(), 32));
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowDetail(), 64));
  f.doc.RecomputeFollowField(1);
  EXPECT_EQ(Angles(f.doc.Panes().FollowFlowDetail()), computed);
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowUnderpaint(), 32));
  f.doc.RecomputeFollowField(2);
  EXPECT_EQ(Angles(f.doc.Panes().FollowFlowUnderpaint()), computed);
  EXPECT_FALSE(f.doc.Panes().FollowFlowUnderpaint().HasStrengthMap());
}

TEST(DocFollow, WithoutInputTheFieldsStayAtAngleZero) {
  FollowDoc f;
  f.doc.Panes().PrepareFollowFields();
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowUnderpaint(), 0));
  f.doc.ResetFlowFields(0, 64);
  f.doc.RecomputeFollowField(0);
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowUnderpaint(), 0));
  f.doc.RecomputeFollowFieldBoth();
  EXPECT_TRUE(AllAngles(f.doc.Panes().FollowFlowBoth(), 0));
}

TEST(DocFollow, BrushFlowFileRoundTripsAndDamagedFilesChangeNothing) {
  const auto dir = test::ScratchDir("doc_follow_brf");
  FollowDoc f;
  ASSERT_TRUE(f.LoadPhoto());
  f.doc.Panes().PrepareFollowFields();
  f.doc.ResetFlowFields(1, 64);
  const auto under = Angles(f.doc.Panes().FollowFlowUnderpaint());
  const auto path = dir / "flow.brf";
  ASSERT_TRUE(f.doc.SaveFollowFields(path));
  FollowDoc g;
  ASSERT_TRUE(g.doc.LoadFollowFields(path));
  EXPECT_EQ(Angles(g.doc.Panes().FollowFlowUnderpaint()), under);
  EXPECT_TRUE(AllAngles(g.doc.Panes().FollowFlowDetail(), 64));
  // The file: two records of 512 x 512 with angle marker 255 and strength
  // marker 0, then one byte 0.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const size_t record = 24 + 1 + 512 * 512 + 1;
  ASSERT_EQ(bytes.size(), 2 * record + 1);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 512);
  EXPECT_EQ(bytes[24], 255);
  EXPECT_EQ(bytes[record - 1], 0);
  EXPECT_EQ(bytes.back(), 0);

  // A field without angles is stored with marker 0 and reads back empty.
  FollowDoc e;
  e.doc.ResetFlowFields(1, 0);
  const auto partial = dir / "partial.brf";
  ASSERT_TRUE(e.doc.SaveFollowFields(partial));
  FollowDoc h;
  h.doc.ResetFlowFields(2, 32);
  ASSERT_TRUE(h.doc.LoadFollowFields(partial));
  EXPECT_FALSE(h.doc.Panes().FollowFlowUnderpaint().HasAngleMap());
  EXPECT_TRUE(AllAngles(h.doc.Panes().FollowFlowDetail(), 0));

  // Damaged forms: each is refused and the fields stay as they were.
  auto write = [&](const std::string& name, std::vector<uint8_t> b) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    return dir / name;
  };
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + record + 100);
  std::vector<uint8_t> hugeSize = bytes;
  hugeSize[0] = 0xFF, hugeSize[1] = 0xFF, hugeSize[2] = 0xFF, hugeSize[3] = 0x7F;
  std::vector<uint8_t> otherSize = bytes;
  otherSize[record + 0] = 0x00, otherSize[record + 1] = 0x01;  // 256 wide
  std::vector<uint8_t> noEnd(bytes.begin(), bytes.end() - 1);
  for (const auto& [name, b] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
           {"truncated.brf", truncated}, {"huge.brf", hugeSize}, {"other.brf", otherSize}, {"noend.brf", noEnd},
           {"empty.brf", {}}}) {
    SCOPED_TRACE(name);
    FollowDoc k;
    k.doc.ResetFlowFields(2, 32);
    std::string error;
    EXPECT_FALSE(StatusCode(k.doc.LoadFollowFields(write(name, b)), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(AllAngles(k.doc.Panes().FollowFlowUnderpaint(), 32));
    EXPECT_TRUE(AllAngles(k.doc.Panes().FollowFlowDetail(), 32));
  }
  FollowDoc m;
  EXPECT_FALSE(m.doc.LoadFollowFields(dir / "missing.brf"));
  EXPECT_FALSE(m.doc.SaveFollowFields(dir / "no_folder" / "x.brf"));
}

TEST(DocFollow, ChangesCountRevisionsAndClearTheRunField) {
  FollowDoc f;
  f.doc.Panes().FlowDetail().Init(64, 10);
  const int rev = f.doc.Panes().FlowRevision();
  f.doc.OnCustomFlowChanged(false);
  EXPECT_TRUE(f.doc.Panes().FlowDetail().HasAngleMap());
  f.doc.OnCustomFlowChanged(true);
  EXPECT_FALSE(f.doc.Panes().FlowDetail().HasAngleMap());
  f.doc.Panes().FlowDetail().Init(64, 10);
  f.doc.OnTemplateChanged();
  EXPECT_FALSE(f.doc.Panes().FlowDetail().HasAngleMap());
  EXPECT_EQ(f.doc.Panes().FlowRevision(), rev + 3);
}

// --- video frames -------------------------------------------------------------

struct VideoDoc {
  VideoDoc() {
    doc.SetPainterSettings(&settings);
    folder = test::ScratchDir("doc_video");
    test::HostOf(doc).tempFolder = [this] { return folder; };
    doc.PaintRun().SetAppCaptureVideo(1);
    doc.Canvas().AllocImageSlot(1110, 40, 30);
    auto* s = doc.Canvas().GetImageSlot(1110);
    for (int i = 0; i < 40 * 30; ++i) s->pixels()[i] = 0x00B06040u;  // red B0, green 60, blue 40
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder / "videoframes")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path folder;
  PainterSettings settings;
  CWYLDoc doc;
};

TEST(DocVideo, CadenceNamesAndTheFinalFrame) {
  VideoDoc v;
  v.doc.PaintRun().StartVideoCapture();
  EXPECT_EQ(v.doc.PaintRun().CaptureCaption(), "Capture Mode");
  // The underpaint captures at every refresh.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(v.doc.PaintRun().CaptureAtRefresh(false, false, 1110, nullptr, 128, nullptr));
  // The detail phase every fifth refresh.
  int written = 0;
  for (int i = 0; i < 12; ++i) written += v.doc.PaintRun().CaptureAtRefresh(true, false, 1110, nullptr, 128, nullptr);
  EXPECT_EQ(written, 2);
  // While capture is held nothing is written and the caption names the next frame.
  v.doc.PaintRun().SetCaptureFrameLabel(1);
  EXPECT_FALSE(v.doc.PaintRun().CaptureAtRefresh(false, false, 1110, nullptr, 128, nullptr));
  EXPECT_EQ(v.doc.PaintRun().CaptureCaption(), "Frame [6]");
  v.doc.PaintRun().SetCaptureFrameLabel(0);
  // Painting by mouse: every third refresh in the underpaint.
  written = 0;
  for (int i = 0; i < 6; ++i) written += v.doc.PaintRun().CaptureAtRefresh(false, true, 1110, nullptr, 128, nullptr);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(v.doc.PaintRun().CaptureCaption(), "Frame 7");
  CISImageEx out;
  ASSERT_EQ(out.Create(20, 10, 24), 0u);
  v.doc.PaintRun().FinishVideoCapture(out);
  EXPECT_EQ(v.doc.PaintRun().CaptureCaption(), "Capture Finished");
  const std::vector<std::string> expected = {"frame_00001.jpg", "frame_00002.jpg", "frame_00003.jpg",
                                             "frame_00004.jpg", "frame_00005.jpg", "frame_00006.jpg",
                                             "frame_00007.jpg", "frame_Final.jpg"};
  EXPECT_EQ(v.Files(), expected);
  ASSERT_EQ(v.doc.PaintRun().CapturedFrames().size(), expected.size());
  EXPECT_EQ(v.doc.PaintRun().CapturedFrames().back().filename(), "frame_Final.jpg");
  // The next run with capture on starts again from frame 1 in an empty folder.
  v.doc.PaintRun().StartVideoCapture();
  EXPECT_TRUE(v.Files().empty());
  EXPECT_TRUE(v.doc.PaintRun().CapturedFrames().empty());
  EXPECT_TRUE(v.doc.PaintRun().CaptureAtRefresh(false, false, 1110, nullptr, 128, nullptr));
  EXPECT_EQ(v.Files(), std::vector<std::string>{"frame_00001.jpg"});
  // Capture off: nothing.
  v.doc.PaintRun().SetAppCaptureVideo(0);
  v.doc.PaintRun().StartVideoCapture();
  EXPECT_FALSE(v.doc.PaintRun().CaptureAtRefresh(false, false, 1110, nullptr, 128, nullptr));
}

TEST(DocVideo, FrameIsTheCanvasMinusTheTextureWithTheEffectBlend) {
  struct Case {
    int mode, strength, textureLevel;
    bool effectSized;
    int r, g, b;  // expected frame colour
  };
  // Paint (B0, 60, 40); effect (20, 20, 20); texture byte 100 at level 128.
  const Case cases[] = {
      {0, 0, -1, true, 0xB0, 0x60, 0x40},      // no texture, effect at strength 0
      {0, 255, -1, true, 0x20, 0x20, 0x20},    // effect replaces the paint
      {3, 255, -1, true, 0x20, 0x20, 0x20},    // darken
      {2, 255, -1, true, 0xB0, 0x60, 0x40},    // lighten
      {0, 255, -1, false, 0xB0, 0x60, 0x40},   // an effect of another size is ignored
      {0, 0, 100, true, 0xB0 - 28, 0x60 - 28, 0x40 - 28},  // the texture term
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.strength);
    VideoDoc v;
    v.doc.PaintRun().StartVideoCapture();
    v.doc.m_nVrelInsDetailMode = c.mode;
    v.doc.m_nVrelInsDetailStrength = c.strength;
    CISImageEx effect, texture;
    ASSERT_EQ(effect.Create(c.effectSized ? 40 : 41, 30, 24), 0u);
    std::fill(effect.GetPixels(), effect.GetPixels() + effect.GetRowBytes() * 30, 0x20);
    if (c.textureLevel >= 0) {
      ASSERT_EQ(texture.Create(7, 5, 24), 0u);
      std::fill(texture.GetPixels(), texture.GetPixels() + texture.GetRowBytes() * 5, c.textureLevel);
    }
    v.doc.PaintRun().CaptureVideoFrame(1110, &texture, 128, &effect);
    ASSERT_EQ(v.doc.PaintRun().CapturedFrames().size(), 1u);
    CISImageEx frame;
    ASSERT_EQ(frame.LoadFile(v.doc.PaintRun().CapturedFrames()[0]), 0u);
    ASSERT_EQ(frame.m_nWidth, 40u);
    const uint8_t* p = frame.GetPixels() + 15 * frame.GetRowBytes() + 20 * 3;
    EXPECT_NEAR(p[0], c.r, 3);
    EXPECT_NEAR(p[1], c.g, 3);
    EXPECT_NEAR(p[2], c.b, 3);
  }
}

TEST(DocVideo, ARunWithCaptureWritesItsFramesAndEndsWithTheFinalOne) {
  test::RunDoc r;
  const auto folder = test::ScratchDir("doc_video_run");
  test::HostOf(*r.doc).tempFolder = [folder] { return folder; };
  r.doc->PaintRun().SetAppCaptureVideo(1);
  r.settings.m_nPaintingTypeOverride = 8;  // the segmentation-brush painting
  ASSERT_TRUE(r.Load("rocket.jpg"));
  ASSERT_TRUE(r.PaintToEnd());
  const auto& frames = r.doc->PaintRun().CapturedFrames();
  ASSERT_GE(frames.size(), 3u);
  EXPECT_EQ(frames.front().filename(), "frame_00001.jpg");
  EXPECT_EQ(frames.back().filename(), "frame_Final.jpg");
  for (const auto& f : frames) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  EXPECT_GT(r.doc->PaintRun().CaptureMarkB(), r.doc->PaintRun().CaptureMarkA());
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocVideo, TheFramesGoWithTheDocument) {
  const auto folder = test::ScratchDir("doc_video_end");
  {
    PainterSettings settings;
    CWYLDoc doc;
    doc.SetPainterSettings(&settings);
    test::HostOf(doc).tempFolder = [folder] { return folder; };
    doc.PaintRun().SetAppCaptureVideo(1);
    ASSERT_TRUE(doc.Canvas().AllocImageSlot(1110, 16, 16));
    doc.PaintRun().StartVideoCapture();
    doc.PaintRun().CaptureVideoFrame(1110, nullptr, 128, nullptr);
    ASSERT_TRUE(std::filesystem::exists(folder / "videoframes" / "frame_00001.jpg"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "videoframes" / "frame_00001.jpg"));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocVideo, AFrameComposedOnAllThreadsIsTheSerialFrame) {
  // A varied canvas, a texture and the whole-pixel colour blend of the effect.
  std::vector<char> bytes[2];
  for (int threads : {1, 0}) {
    VideoDoc v;
    ASSERT_TRUE(v.doc.Canvas().AllocImageSlot(1110, 320, 200));
    auto* s = v.doc.Canvas().GetImageSlot(1110);
    for (int i = 0; i < 320 * 200; ++i) s->pixels()[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    CISImageEx effect, texture;
    ASSERT_EQ(effect.Create(320, 200, 24), 0u);
    for (uint32_t y = 0; y < 200; ++y)
      for (uint32_t x = 0; x < 960; ++x) effect.GetPixels()[y * effect.GetRowBytes() + x] = static_cast<uint8_t>(x + y);
    ASSERT_EQ(texture.Create(17, 13, 24), 0u);
    for (uint32_t y = 0; y < 13; ++y)
      for (uint32_t x = 0; x < 51; ++x) texture.GetPixels()[y * texture.GetRowBytes() + x] = static_cast<uint8_t>(90 + 3 * x);
    v.doc.PaintRun().StartVideoCapture();
    v.doc.m_nVrelInsDetailMode = 8;
    v.doc.m_nVrelInsDetailStrength = 180;
    SetParallelThreadLimit(threads);
    v.doc.PaintRun().CaptureVideoFrame(1110, &texture, 128, &effect);
    SetParallelThreadLimit(0);
    ASSERT_EQ(v.doc.PaintRun().CapturedFrames().size(), 1u);
    std::ifstream frame(v.doc.PaintRun().CapturedFrames()[0], std::ios::binary);
    bytes[threads == 1 ? 0 : 1].assign(std::istreambuf_iterator<char>(frame), {});
  }
  ASSERT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[0], bytes[1]);
}

}  // namespace
}  // namespace wyl
