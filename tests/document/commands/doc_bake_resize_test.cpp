// "Output Bake/Resize...": bake or remove the post-processing and resize, the
// width limits, and the backup point with its restore.
#include <gtest/gtest.h>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

void Flat(CISImageEx& image, int32_t w, int32_t h, uint8_t v) {
  ASSERT_EQ(image.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24), 0u);
  std::fill(image.GetPixels(), image.GetPixels() + static_cast<size_t>(image.GetRowBytes()) * h, v);
}

struct BakeDoc {
  BakeDoc() {
    test::HostOf(doc);
    Flat(doc.Output(), 100, 80, 200);                            // composed, with post-processing
    Flat(doc.Composer().UnprocessedOutput(), 100, 80, 60);    // as the run left it
    Flat(doc.Composer().FinalCanvasRGB(), 100, 80, 90);
    doc.Panes().OutlineMask().Create(100, 80);
    doc.m_bAppliedCanvas = 1;
    CISImageEx::DeleteTempImage("wylbackup1.tmp");
    CISImageEx::DeleteTempImage("wylbackup2.tmp");
  }
  RecordingHost& Host() { return test::HostOf(doc); }
  CWYLDoc doc;
};

TEST(OutputBakeResize, BakeOrRemoveAndResize) {
  struct Case {
    const char* name;
    int width, height, remove, art;
    bool applies;
    uint32_t expectWidth;
    uint8_t expectValue;   // the output's pixels afterwards
    const char* message;   // the start of the message box
  } cases[] = {
      {"remove and enlarge", 200, 160, 1, 0, true, 200, 60, "Finished\nThe Post Processing has been dropped"},
      {"bake at the same width", 100, 80, 0, 0, true, 100, 200, "Finished\nThe Output image has been resized"},
      {"bake and reduce", 50, 40, 0, 0, true, 50, 200, "Finished\nThe Output image has been resized to the new size (50x40)"},
      {"art method without engine", 100, 80, 1, 1, true, 100, 60, "Finished\nThe Post Processing"},
      {"the smallest width", 11, 9, 0, 0, true, 11, 200, "Finished"},
      {"too narrow", 10, 8, 0, 0, false, 100, 200, nullptr},
      {"too wide", 25001, 20000, 0, 0, false, 100, 200, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BakeDoc b;
    BakeResizeRequest a;
    a.result = 1;
    a.newWidth = c.width;
    a.newHeight = c.height;
    a.removePostProcessing = c.remove;
    a.artUpscale = c.art;
    EXPECT_EQ(b.doc.Commands().ApplyBakeResize(a), c.applies);
    EXPECT_EQ(b.doc.Output().m_nWidth, c.expectWidth);
    EXPECT_NEAR(b.doc.Output().GetPixels()[b.doc.Output().GetRowBytes() * (b.doc.Output().m_nHeight / 2) + 3],
                c.expectValue, 1);
    const auto boxes = b.Host().CallsOf("MessageBox");
    if (!c.applies) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_TRUE(b.doc.Composer().UnprocessedOutput().HasImage());
      EXPECT_EQ(b.doc.m_bAppliedCanvas, 1);
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(std::string("MessageBox ") + c.message, 0), 0u) << boxes[0];
    // Nothing is left to remove; the panes see a painting without applied steps.
    EXPECT_FALSE(b.doc.Composer().UnprocessedOutput().HasImage());
    EXPECT_FALSE(b.doc.Panes().OutlineMask().IsValid());
    EXPECT_EQ(b.doc.m_bAppliedCanvas, 0);
    // The canvas-colour base follows: resized on remove, the output on bake.
    const CISImageEx& base = b.doc.Composer().FinalCanvasRGB();
    EXPECT_EQ(base.m_nWidth, b.doc.Output().m_nWidth);
    EXPECT_NEAR(base.GetPixels()[3], c.remove ? 90 : c.expectValue, 1);
  }
}

TEST(OutputBakeResize, BackupPointAndRestore) {
  BakeDoc b;
  // Restore before any backup: no message, the derived state is dropped and
  // the painting stays.
  BakeResizeRequest restore;
  restore.result = 3;
  EXPECT_FALSE(b.doc.Commands().ApplyBakeResize(restore));
  EXPECT_TRUE(b.Host().CallsOf("MessageBox").empty());
  EXPECT_FALSE(b.doc.Composer().UnprocessedOutput().HasImage());
  EXPECT_FALSE(b.doc.Panes().OutlineMask().IsValid());
  EXPECT_EQ(b.doc.Output().GetPixels()[0], 200);
  // A backup made after post-processing holds the unprocessed painting.
  Flat(b.doc.Composer().UnprocessedOutput(), 100, 80, 60);
  BakeResizeRequest backup;
  backup.result = 2;
  EXPECT_TRUE(b.doc.Commands().ApplyBakeResize(backup));
  EXPECT_EQ(b.Host().CallsOf("MessageBox").back(),
            "MessageBox Backup Point Created\nA Backup point has been created, you can now retrieve the output image "
            "later.");
  Flat(b.doc.Output(), 30, 20, 10);
  Flat(b.doc.Composer().FinalCanvasRGB(), 30, 20, 10);
  EXPECT_TRUE(b.doc.Commands().ApplyBakeResize(restore));
  EXPECT_EQ(b.Host().CallsOf("MessageBox").back(),
            "MessageBox Restored\nThis image has been restored from the last existing Backup Point");
  EXPECT_EQ(b.doc.Output().m_nWidth, 100u);
  EXPECT_EQ(b.doc.Output().GetPixels()[0], 60);
  EXPECT_EQ(b.doc.Composer().FinalCanvasRGB().GetPixels()[0], 90);
}

TEST(OutputBakeResize, TheDialogGetsTheSizeAndItsPreviews) {
  BakeDoc b;
  BakeResizeRequest seen;
  b.Host().bakeResizeDialog = [&](BakeResizeRequest& r) {
    seen = r;
    EXPECT_TRUE(r.bakePreview && r.bakePreview->HasImage());
    EXPECT_LE(r.bakePreview->m_nWidth, 250u);
    EXPECT_EQ(r.fastPreview->m_nWidth, 200u);
    EXPECT_EQ(r.artPreview->m_nHeight, 200u);
    EXPECT_EQ(r.removePreview->GetPixels()[0], 60);  // the unprocessed painting
    r.newWidth = 150;
    r.newHeight = 120;
    return true;
  };
  EXPECT_TRUE(b.doc.OnCommand(32883));
  EXPECT_EQ(seen.width, 100);
  EXPECT_EQ(seen.height, 80);
  EXPECT_EQ(b.doc.Output().m_nWidth, 150u);
  // Cancel changes nothing; during a run nothing is offered.
  b.Host().bakeResizeDialog = [](BakeResizeRequest&) { return false; };
  EXPECT_FALSE(b.doc.Commands().OnOutputBakeResize());
  EXPECT_EQ(b.doc.Output().m_nWidth, 150u);
  b.doc.App().m_bIdle = 0;
  EXPECT_FALSE(b.doc.UpdateCommand(32883).enabled);
  b.doc.App().m_bIdle = 1;
}

}  // namespace
}  // namespace wyl
