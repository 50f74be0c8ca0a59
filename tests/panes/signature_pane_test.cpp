// The signature pane offscreen: the mask's size rules; a signature loaded
// from the library is rendered into the document's mask, Apply puts it into
// the painting's corner where the placement says and Remove takes it away;
// a drawn signature is kept as the latest; nothing works while a run goes;
// the rendering is compared with a golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "panes/pane_preset_folder.h"
#include "panes/signature_pane_values.h"
#include "panes/windows/painting_tool_panes.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/panes/finished_painting.h"
#include "tests/support/golden.h"
#include "tools/signature_library.h"
#include "ui/black_slider.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace sig_id;

TEST(SignaturePaneValues, MaskBoxFollowsTheSizeAndTheShape) {
  struct Case {
    int S;
    double ratio;
    int Wo, Ho, w, h, longer;
  } cases[] = {{30, 0.5, 3000, 2000, 300, 150, 300}, {30, 2.0, 3000, 2000, 100, 200, 200},
               {0, 1.0, 3000, 2000, 75, 75, 75}, {100, 0.25, 1000, 800, 275, 68, 275}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const SignatureMaskBox b = SignatureMaskBoxFor(c.S, c.ratio, c.Wo, c.Ho);
    EXPECT_EQ(b.width, c.w);
    EXPECT_EQ(b.height, c.h);
    EXPECT_EQ(b.longer, c.longer);
  }
  EXPECT_EQ(SignaturePenWidth(50, 300), 6);
  EXPECT_EQ(SignaturePenWidth(0, 300), 1);
}

// A signature: a loop and a line, as a drawing leaves it.
CSignatureStrokes Scribble() {
  CSignatureStrokes s;
  s.AddPoint(0.0, 0.8, kSigMove);
  s.AddPoint(0.2, -0.2, kSigCurve);
  s.AddPoint(0.5, 1.2, kSigContinuation);
  s.AddPoint(0.6, 0.3, kSigContinuation);
  s.AddPoint(1.0, 0.6, kSigLine);
  s.AddPoint(0.1, 1.0, kSigMove);
  s.AddPoint(0.9, 0.95, kSigLine);
  s.SetAspect(0.4);
  return s;
}

class SignaturePane : public test::FinishedPaintingPane {
 protected:
  void SetUp() override {
    FinishedPaintingPane::SetUp();
    SignatureFileRecord r;
    r.strokes = Scribble();
    r.size = 60, r.brushSize = 40, r.x = 10, r.y = 10, r.corner = 0, r.opacity = 100, r.colour = RGB(20, 20, 160);
    fs::create_directories(root / "docs" / "WYL" / "Signature");
    ASSERT_TRUE(r.Save((root / "docs" / "WYL" / "Signature" / "mine.sig").string()));
  }
  // The pane shown with its drawing dialog answering the scribble, and one signature drawn.
  void ShowAndDraw(PaintingToolPanes& panes, std::unique_ptr<Window>& content) {
    CRightPaneSig& p = panes.Signature();
    p.m_fnDrawSignature = [](Window*, CSignatureStrokes* drawn) {
      *drawn = Scribble();
      return true;
    };
    content = panes.CreateContent(PaintingToolPanes::kSignaturePane, host, 35);
    ASSERT_TRUE(content);
    ASSERT_TRUE(guitest::ShowAndWait(host));
    ASSERT_TRUE(guitest::ClickControl(p, kDraw));
    uitest::Pump();
  }
  // The painted pixels of the output that differ from the painting in a corner box.
  int ChangedIn(bool right) {
    const int w = static_cast<int>(painting.m_nWidth), h = static_cast<int>(painting.m_nHeight);
    return right ? test::DifferingPixels(doc.Output(), painting, w / 2, h / 2, w, h)
                 : test::DifferingPixels(doc.Output(), painting, 0, h / 2, w / 2, h);
  }
};

TEST_F(SignaturePane, ALoadedSignatureLandsInItsCornerAndRemoveTakesItAway) {
  PaintingToolPanes panes(doc);
  CRightPaneSig& p = panes.Signature();
  auto content = panes.CreateContent(PaintingToolPanes::kSignaturePane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump();
  EXPECT_TRUE(p.IsEnabled());
  EXPECT_TRUE(p.IsPreviewActive());
  EXPECT_EQ(doc.Panes().PaneMode(), 12);
  // No drawing dialog installed: its button stays off.
  EXPECT_FALSE(p.GetControl(kDraw)->IsWindowEnabled());
  ASSERT_EQ(p.Library().GetCount(), 1);
  // A click on the library entry loads and renders it.
  guitest::MouseClick(p.Library(), Point(25, 20));
  uitest::Pump();
  ASSERT_EQ(p.Strokes().GetCount(), 7);
  EXPECT_EQ(p.GetSliderPos(kSize), 60);
  ASSERT_TRUE(doc.Composer().SignatureBitmap().IsValid());
  const SignatureMaskBox box = SignatureMaskBoxFor(60, 0.4, static_cast<int>(painting.m_nWidth),
                                                   static_cast<int>(painting.m_nHeight));
  EXPECT_EQ(doc.Composer().SignatureBitmap().GetWidth(), box.width);
  EXPECT_EQ(doc.Composer().SignatureBitmap().GetHeight(), box.height);
  EXPECT_EQ(doc.Composer().SignatureColor()[2], 160);
  EXPECT_EQ(doc.Composer().SignatureCorner(), 0);
  // Apply: ink in the right corner only.
  ASSERT_TRUE(guitest::ClickControl(panes.SignatureStrip(), 1328));
  uitest::Pump();
  EXPECT_EQ(doc.Composer().SignatureApplied(), 1);
  EXPECT_GT(ChangedIn(true), 100);
  EXPECT_EQ(ChangedIn(false), 0);
  doc.Output().SaveFile(test::ArtefactDir() / "pane_signature_applied.png");
  ASSERT_TRUE(guitest::ClickControl(panes.SignatureStrip(), 1163));
  uitest::Pump();
  EXPECT_EQ(doc.Composer().SignatureApplied(), 0);
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  // The corner slider by keyboard: the left corner.
  Window* corner = p.GetControl(kCorner);
  corner->SetFocus();
  guitest::KeyClick(*corner, vk::kRight);
  uitest::Pump();
  EXPECT_EQ(p.GetSliderPos(kCorner), 1);
  EXPECT_EQ(doc.Composer().SignatureCorner(), 1);
  // The wheel over X moves the signature inward.
  Window* x = p.GetControl(kX);
  const Rect xr = x->GetWindowRect();
  guitest::Wheel(*x, Point(xr.Width() / 2, xr.Height() / 2), -120);
  uitest::Pump();
  EXPECT_EQ(p.GetSliderPos(kX), 11);
  EXPECT_DOUBLE_EQ(doc.Composer().SignatureMarginX(), 0.11);
  ASSERT_TRUE(guitest::ClickControl(panes.SignatureStrip(), 1328));
  uitest::Pump();
  EXPECT_GT(ChangedIn(false), 100);
  EXPECT_EQ(ChangedIn(true), 0);
  ASSERT_TRUE(guitest::ClickControl(panes.SignatureStrip(), 1163));
  uitest::Pump();
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  p.Library().FinishSelectionGrowth();
  EXPECT_TRUE(test::WindowMatchesGolden(*content, "pane_signature"));

  // While a run goes nothing is applied and the preview ends.
  settings.m_bIdle = 0;
  panes.OnRunStateChanged(1);
  EXPECT_FALSE(p.IsEnabled());
  EXPECT_FALSE(panes.SignatureStrip().GetControl(1328)->IsWindowEnabled());
  EXPECT_EQ(doc.Panes().PaneMode(), 0);
  p.PostCommand(kApply, 0, nullptr);
  uitest::Pump();
  EXPECT_EQ(doc.Composer().SignatureApplied(), 0);
  settings.m_bIdle = 1;
  panes.OnRunStateChanged(0);
  EXPECT_EQ(doc.Panes().PaneMode(), 12);
  panes.OnPaneShown(PaintingToolPanes::kOutlinePane);
  EXPECT_FALSE(p.IsPreviewActive());
}

TEST_F(SignaturePane, ADrawnSignatureIsKeptAsTheLatestAndSavedUnderAName) {
  PaintingToolPanes panes(doc);
  std::unique_ptr<Window> content;
  ASSERT_NO_FATAL_FAILURE(ShowAndDraw(panes, content));
  CRightPaneSig& p = panes.Signature();
  EXPECT_TRUE(p.Strokes().HasPoints());
  EXPECT_TRUE(doc.Composer().SignatureBitmap().IsValid());
  const fs::path latest = root / "docs" / "WYL" / "Signature" / "_latest.sig";
  EXPECT_TRUE(fs::exists(latest));
  EXPECT_EQ(p.Library().GetCount(), 2);
  // The drawing lands on the painting in its corner, and Remove takes it away.
  ASSERT_TRUE(guitest::ClickControl(panes.SignatureStrip(), 1328));
  uitest::Pump();
  const bool right = p.GetSliderPos(kCorner) == 0;
  EXPECT_GT(ChangedIn(right), 100);
  EXPECT_EQ(ChangedIn(!right), 0);
  ASSERT_TRUE(guitest::ClickControl(panes.SignatureStrip(), 1163));
  uitest::Pump();
  EXPECT_EQ(test::DifferingPixels(doc.Output(), painting), 0);
  // Saved under a name; a name leaving the folder is refused.
  p.PresetGrid().m_fnAskName = [](const std::string&, std::string* name) {
    *name = "../away";
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSaveToLibrary));
  EXPECT_FALSE(fs::exists(root / "docs" / "WYL" / "away.sig"));
  p.PresetGrid().m_fnAskName = [](const std::string&, std::string* name) {
    *name = "studio";
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSaveToLibrary));
  uitest::Pump();
  SignatureFileRecord back;
  ASSERT_TRUE(back.Load((root / "docs" / "WYL" / "Signature" / "studio.sig").string()));
  EXPECT_EQ(back.strokes.GetCount(), p.Strokes().GetCount());
  EXPECT_EQ(p.Library().GetCount(), 3);
  // Thumbnails: JPEG pictures of the grid's size, the latest on pale red, a named one on white.
  for (const auto& [file, green] : {std::pair{"_latest.ppg", 200}, std::pair{"studio.ppg", 255}}) {
    const fs::path path = root / "docs" / "WYL" / "Signature" / file;
    CISImageEx thumb;
    ASSERT_EQ(thumb.LoadFile(path, 0), 0u) << file;
    EXPECT_EQ(thumb.m_nWidth, 53u);
    EXPECT_EQ(thumb.m_nHeight, 34u);
    const uint8_t* corner = thumb.GetPixels();
    EXPECT_GT(corner[0], 240) << file;
    EXPECT_NEAR(corner[1], green, 12) << file;
  }
  // A damaged library file changes nothing and says why.
  const fs::path bad = root / "docs" / "WYL" / "Signature" / "bad.sig";
  { std::ofstream(bad) << "damaged"; }
  const int before = p.Strokes().GetCount();
  EXPECT_FALSE(p.LoadLibraryEntry(bad.string()));
  EXPECT_EQ(p.Strokes().GetCount(), before);
  EXPECT_FALSE(docHost.messages.empty());
}

TEST_F(SignaturePane, ASignatureThatCannotBeWrittenShowsTheErrorGuide) {
  PaintingToolPanes panes(doc);
  CRightPaneSig& p = panes.Signature();
  auto content = panes.CreateContent(PaintingToolPanes::kSignaturePane, host, 35);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  ASSERT_TRUE(p.LoadLibraryEntry((root / "docs" / "WYL" / "Signature" / "mine.sig").string()));
  const fs::path folder = root / "docs" / "WYL" / "Signature";
  fs::create_directories(folder / "blocked.sig");  // a folder where the file would go
  EXPECT_EQ(p.SaveToLibrary("blocked", false), "");
  EXPECT_EQ(docHost.guides, std::vector<std::string>{"guide_error.htm"});
  EXPECT_FALSE(fs::exists(folder / "blocked.ppg"));
  // The same through "Save To Library", after the overwrite question.
  p.PresetGrid().m_fnAskName = [](const std::string&, std::string* name) {
    *name = "blocked";
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(p, kSaveToLibrary));
  uitest::Pump();
  EXPECT_EQ(docHost.guides.size(), 2u);
  ASSERT_EQ(docHost.questions.size(), 1u);
  EXPECT_EQ(docHost.questions[0],
            "Signature already Exist\nDo you want to overwrite the existing Signature: 'blocked' ?");
  // A signature that can be written shows no guide and gets its thumbnail.
  EXPECT_FALSE(p.SaveToLibrary("fine", false).empty());
  EXPECT_EQ(docHost.guides.size(), 2u);
  EXPECT_TRUE(fs::exists(folder / "fine.ppg"));
}

TEST_F(SignaturePane, TheDrawnSignatureIsKeptBeforeAnotherEntryIsChosen) {
  PaintingToolPanes panes(doc);
  std::unique_ptr<Window> content;
  ASSERT_NO_FATAL_FAILURE(ShowAndDraw(panes, content));
  CRightPaneSig& p = panes.Signature();
  const fs::path latest = root / "docs" / "WYL" / "Signature" / "_latest.sig";
  ASSERT_TRUE(fs::exists(latest));
  // Set after drawing, then another entry chosen with the mouse: the latest keeps the setting.
  p.SetSliderPos(kOpacity, 33);
  CMultipleSelector& grid = p.Library();
  ASSERT_EQ(grid.GetCount(), 2);
  ASSERT_EQ(grid.GetItemName(1), "Mine");
  grid.FinishSelectionGrowth();
  const Rect cell = grid.GetCellRect(grid.ComputeLayout(), 1);
  guitest::MouseClick(grid, cell.CenterPoint());
  uitest::Pump();
  EXPECT_EQ(p.GetSliderPos(kOpacity), 100);  // mine's
  SignatureFileRecord kept;
  ASSERT_TRUE(kept.Load(latest.string()));
  EXPECT_EQ(kept.opacity, 33);
  // Choosing the latest again brings the setting back; it is not written over on the way.
  guitest::MouseClick(grid, grid.GetCellRect(grid.ComputeLayout(), 0).CenterPoint());
  uitest::Pump();
  EXPECT_EQ(p.GetSliderPos(kOpacity), 33);
}

}  // namespace
}  // namespace wyl
