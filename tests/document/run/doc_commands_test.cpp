// The update rules of the document's commands and the run-control commands.
#include <gtest/gtest.h>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

using S = CWYLDoc::CommandState;

bool Enabled(int id, const S& s) { return CWYLDoc::CommandUpdateRule(id, s).enabled; }

TEST(DocCommands, StartContinueResumesAPauseAndTheStateFollowsTheRun) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 600;
  r.settings.m_nQuality = 1;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  S s = r.doc->GetCommandState();
  EXPECT_TRUE(s.idle && s.input && !s.output);
  EXPECT_TRUE(Enabled(32840, s));
  auto started = std::make_shared<test::Latch>();
  CWYLDoc* doc = r.doc.get();
  test::HostOf(*r.doc).onRunStage = [started, doc](int stage) {
    if (stage == CWYLDoc::kStageUnderpaint) {
      doc->Pause();
      started->Set();
    }
  };
  ASSERT_TRUE(r.doc->OnStartContinue());
  ASSERT_TRUE(started->WaitFor(std::chrono::seconds(test::kRunWaitSeconds)));
  s = r.doc->GetCommandState();
  EXPECT_FALSE(s.idle);
  EXPECT_TRUE(s.paused);
  EXPECT_TRUE(Enabled(32859, s));
  ASSERT_TRUE(r.doc->OnStartContinue());  // resumes
  EXPECT_FALSE(r.settings.m_bPaused.load());
  ASSERT_TRUE(r.WaitForEnd());
  s = r.doc->GetCommandState();
  EXPECT_TRUE(s.idle && s.output);
  EXPECT_TRUE(Enabled(32883, s));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// "Clear Canvas" off: the next run starts from the previous painting, on
// both canvases; on: from the bare canvas.
TEST(DocRunCanvas, ClearCanvasOffGoesOnOverThePreviousPainting) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 300;
  r.settings.m_nQuality = 2;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  ASSERT_TRUE(r.PaintToEnd());
  CISImageEx first;
  ASSERT_EQ(first.Copy(r.doc->Output()), 0u);
  r.settings.m_nNumStrokes = 2;  // one counted turn
  r.settings.m_bClearCanvas = 0;
  ASSERT_TRUE(r.PaintToEnd());
  const double kept = test::MeanAbsDiff(r.doc->Output(), first);
  r.settings.m_bClearCanvas = 1;
  ASSERT_TRUE(r.PaintToEnd());
  const double cleared = test::MeanAbsDiff(r.doc->Output(), first);
  // Kept: the previous painting and one turn more. Cleared: the filled
  // canvas and one turn, which is far from the finished painting.
  EXPECT_LT(kept, 6.0);
  EXPECT_GT(cleared, 2.5 * kept);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// A canvas chosen while the run is paused is loaded before painting goes on.
TEST(DocRunCanvas, CanvasChosenWhilePausedIsLoadedOnContinue) {
  const std::filesystem::path share = test::BuildShareDir();
  if (!std::filesystem::exists(share / "objectpacks" / "canvas2.bgp")) GTEST_SKIP() << "no stock canvases";
  test::RunDoc r;
  r.settings.m_sProgramFolder = share;
  r.settings.m_nNumStrokes = 200;
  r.settings.m_nQuality = 1;
  ASSERT_TRUE(r.Load("coffee.png"));
  ASSERT_TRUE(test::StartPausedAtUnderpaint(r));
  EXPECT_EQ(r.doc->PaintRun().CanvasLevel(), 255);  // the plain canvas
  r.settings.m_bRealCanvas = 1;
  r.settings.m_nCanvasTexture = 1;
  r.doc->Continue();
  ASSERT_TRUE(r.WaitForEnd());
  EXPECT_LT(r.doc->PaintRun().CanvasLevel(), 250);
  ASSERT_NE(r.doc->PaintRun().CanvasTexture(), nullptr);
  EXPECT_TRUE(r.doc->PaintRun().CanvasTexture()->HasImage());
}

}  // namespace
}  // namespace wyl
