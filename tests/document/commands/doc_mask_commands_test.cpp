// The mask commands: the defocus and detail-brush masks kept from the editor,
// Remove Unwanted Parts replacing the input, Repaint Mask erasing parts of the
// painting to the canvas level, and the pane's button without an output.
#include <gtest/gtest.h>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

void Flat(CISImageEx& image, int32_t w, int32_t h, uint8_t v) {
  ASSERT_EQ(image.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24), 0u);
  std::fill(image.GetPixels(), image.GetPixels() + static_cast<size_t>(image.GetRowBytes()) * h, v);
}

struct MaskDoc {
  MaskDoc() {
    test::HostOf(doc);
    Flat(doc.InputImage(), 40, 30, 100);
    DocTestAccess::InputFileImage(doc).Copy(doc.InputImage());
    doc.SetInputPath("/tmp/photo.png");
    doc.App().m_bIdle = 1;
  }
  RecordingHost& Host() { return test::HostOf(doc); }
  CWYLDoc doc;
};

TEST(MaskCommands, DefocusAndDetailMasksKeepTheEditorsAnswer) {
  struct Case {
    const char* name;
    bool detail, accept, clear;
    int maskW, maskH;      // what the editor gives back
    size_t expectSize;     // the kept mask afterwards
  } cases[] = {
      {"defocus accepted", false, true, false, 40, 30, 1200},
      {"defocus cancelled", false, false, false, 40, 30, 0},
      {"defocus cleared", false, false, true, 0, 0, 0},
      {"detail accepted", true, true, false, 20, 15, 300},
      {"detail with a short mask", true, true, false, 7, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaskDoc m;
    CPaintingRun& run = m.doc.PaintRun();
    m.Host().maskEditorDialog = [&](MaskEditRequest& r) {
      EXPECT_EQ(r.mode, c.detail ? 1 : 0);
      EXPECT_EQ(r.picture, &m.doc.InputImage());
      r.maskWidth = c.maskW;
      r.maskHeight = c.maskH;
      r.mask.assign(c.maskW == 7 ? 10 : static_cast<size_t>(c.maskW) * c.maskH, 255);
      r.value = 30;
      r.cleared = c.clear;
      return c.accept;
    };
    if (c.detail) m.doc.Commands().OnDetailBrushMask();
    else m.doc.Commands().OnDefocusMask();
    const std::vector<uint8_t>& kept = c.detail ? run.DetailMask() : run.DefocusMask();
    EXPECT_EQ(kept.size(), c.expectSize);
    if (c.accept && !c.detail) {
      EXPECT_DOUBLE_EQ(run.DefocusAmount(), 15.0);
    }
    if (c.accept && c.detail) {
      EXPECT_EQ(run.DetailMaskValue(), 30);
    }
    if (!c.accept) {
      EXPECT_DOUBLE_EQ(run.DefocusAmount(), 50.0);
    }
  }
}

TEST(MaskCommands, AStoredMaskKeepsItsFirstSize) {
  MaskDoc m;
  CPaintingRun& run = m.doc.PaintRun();
  run.DefocusMask().assign(600, 128);
  run.SetDefocusMaskSize(30, 20);
  m.Host().maskEditorDialog = [&](MaskEditRequest& r) {
    EXPECT_EQ(r.mask.size(), 600u);
    EXPECT_EQ(r.maskWidth, 30);
    r.value = 100;
    r.mask.assign(600, 7);
    return true;
  };
  m.doc.Commands().OnDefocusMask();
  EXPECT_EQ(run.DefocusMaskW(), 30);
  ASSERT_EQ(run.DefocusMask().size(), 600u);
  EXPECT_EQ(run.DefocusMask()[0], 7);
}

TEST(MaskCommands, MasksAreNotEditedDuringARunOrWithoutAnInput) {
  MaskDoc m;
  m.doc.App().m_bIdle = 0;
  m.doc.Commands().OnDefocusMask();
  m.doc.Commands().OnRepaintMask();
  m.doc.App().m_bIdle = 1;
  m.doc.InputImage().Free();
  m.doc.Commands().OnDetailBrushMask();
  m.doc.Commands().OnRemoveUnwantedParts();
  EXPECT_TRUE(m.Host().CallsOf("MaskEditorDialog").empty());
}

TEST(MaskCommands, RemoveUnwantedPartsMakesTheEditedPictureTheInput) {
  MaskDoc m;
  m.Host().maskEditorDialog = [&](MaskEditRequest& r) {
    EXPECT_EQ(r.mode, 4);
    EXPECT_EQ(r.helpPage, "removeunw.htm");
    EXPECT_TRUE(r.result->Copy(*r.picture) == 0);
    r.result->GetPixels()[0] = 9;
    return true;
  };
  m.doc.Commands().OnRemoveUnwantedParts();
  EXPECT_EQ(m.doc.InputImage().GetPixels()[0], 9);
  EXPECT_EQ(DocTestAccess::InputFileImage(m.doc).GetPixels()[0], 9);
  EXPECT_TRUE(m.doc.InputPath().empty());

  MaskDoc cancelled;
  cancelled.Host().maskEditorDialog = [](MaskEditRequest& r) {
    r.result->Copy(*r.picture);
    return false;
  };
  cancelled.doc.Commands().OnRemoveUnwantedParts();
  EXPECT_EQ(cancelled.doc.InputImage().GetPixels()[0], 100);
  EXPECT_FALSE(cancelled.doc.InputPath().empty());
}

TEST(MaskCommands, RepaintMaskErasesToTheCanvasLevel) {
  struct Case {
    const char* name;
    bool accept, clear;
    uint8_t expect0, expect1;  // the output where the mask is 0 and where it is 255
    int clearCanvas;
  } cases[] = {
      {"accepted", true, false, 255, 200, 0},
      {"cancelled", false, false, 200, 200, 0},
      {"cleared", false, true, 200, 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaskDoc m;
    Flat(m.doc.Composer().FinalCanvasRGB(), 20, 10, 200);
    Flat(m.doc.Output(), 20, 10, 200);
    DocTestAccess::CanvasLevel(m.doc.PaintRun()) = 255;
    m.doc.App().m_bClearCanvas = 0;
    m.Host().maskEditorDialog = [&](MaskEditRequest& r) {
      EXPECT_EQ(r.mode, 2);
      EXPECT_EQ(r.colour, 0xFFFFFFu);
      r.maskWidth = 10;
      r.maskHeight = 5;
      r.mask.assign(50, 255);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) r.mask[y * 10 + x] = 0;  // the left half is erased
      r.cleared = c.clear;
      return c.accept;
    };
    m.doc.Commands().OnRepaintMask();
    const CISImageEx& base = m.doc.Composer().FinalCanvasRGB();
    EXPECT_EQ(base.GetPixels()[0], c.expect0);
    EXPECT_EQ(base.GetPixels()[3 * 19], c.expect1);
    if (c.accept) {
      EXPECT_EQ(m.doc.Output().GetPixels()[0], 255);
    }
    EXPECT_EQ(m.doc.App().m_bClearCanvas, c.clearCanvas);
    EXPECT_EQ(m.Host().CallsOf("SyncClearCanvasOption").size(), 1u);
  }
}

TEST(MaskCommands, ThePanesButtonNeedsAnOutput) {
  MaskDoc m;
  m.doc.Commands().RepaintMaskFromPane();
  const auto boxes = m.Host().CallsOf("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "MessageBox Need Output Image\nThis works on output image. There is none created yet...");
  EXPECT_TRUE(m.Host().CallsOf("MaskEditorDialog").empty());
}

}  // namespace
}  // namespace wyl
