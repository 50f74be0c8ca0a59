// The draw-signature dialog: a signature written with the mouse on its
// surface, the smoothing slider, Relax, Undo, Erase All and Remove Orphans,
// the Trace button's file dialog with an SVG file and a scanned drawing, and
// the refusal of an SVG that refers to another file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tools/windows/draw_signature_dlg.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

std::vector<uint8_t> Types(const CSignatureStrokes& s) {
  std::vector<uint8_t> out;
  for (const SignaturePoint& p : s.Points()) out.push_back(p.type);
  return out;
}

// A looping stroke written across the surface, with the button held.
void WriteStroke(CSignatureDraw& w, int x0, int y0, int width) {
  guitest::MousePress(w, {x0, y0});
  for (int i = 1; i <= 60; ++i) {
    const double t = i / 60.0;
    guitest::MouseMove(w, {x0 + int(width * t), y0 + int(40 * std::sin(t * 9.0))}, MK_LBUTTON);
  }
  guitest::MouseRelease(w, {x0 + width, y0 + int(40 * std::sin(9.0))});
  Pump();
}

struct DrawSignatureFixture : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    dir = test::ScratchDir("draw_signature");
    Profile::SetProfileRootForTests(dir / "profile");
  }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
};

TEST_F(DrawSignatureFixture, MouseStrokesSmoothingAndTheStrokeButtons) {
  Profile profile("draw-signature-test");
  profile.WriteProfileInt("Settings", "LineRelax", 30);
  CDrawSignatureDlg d(nullptr, profile);
  CSignatureStrokes kept;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& s = static_cast<CDrawSignatureDlg&>(dlg);
    Pump();
    CSignatureDraw& w = s.m_Drawing;
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.GetDlgCtrlID(), CSignatureDraw::kWindowId);
    EXPECT_EQ(s.GetControlText(CDrawSignatureDlg::kSmoothingEdit), "30");
    EXPECT_EQ(w.m_Drawing.fitTolerance, 30);
    EXPECT_EQ(w.m_Drawing.smoothingEnabled, 1);
    int cw = 0, ch = 0;
    w.GetClientSize(cw, ch);
    EXPECT_DOUBLE_EQ(w.Strokes().GetAspect(), double(ch) / cw);

    WriteStroke(w, 60, 120, 500);
    const std::vector<uint8_t> t = Types(w.Strokes());
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0], 6);
    EXPECT_EQ(t[1], 4);  // fitted into cubics as the button went up
    EXPECT_NEAR(w.Strokes().GetPoint(0)->x, 60.0 / cw, 1e-9);
    // A short flick, then a second long stroke.
    guitest::MousePress(w, {700, 250});
    guitest::MouseMove(w, {702, 251}, MK_LBUTTON);
    guitest::MouseRelease(w, {702, 251});
    WriteStroke(w, 120, 330, 700);
    Pump();
    EXPECT_TRUE(test::WindowMatchesGolden(s, "draw_signature_dlg"));

    // Remove Orphans takes the flick and nothing else.
    const int before = w.Strokes().GetCount();
    guitest::ClickControl(s, CDrawSignatureDlg::kRemoveOrphans);
    const std::vector<uint8_t> after = Types(w.Strokes());
    EXPECT_EQ(std::count(after.begin(), after.end(), uint8_t(6)), 2);
    EXPECT_EQ(w.Strokes().GetCount(), before - 2);

    // Relax with a larger tolerance: still two strokes, no more points.
    // Dragged to its right end: the value applies when the drag ends.
    Window* slider = s.GetControl(CDrawSignatureDlg::kSlider);
    ASSERT_NE(slider, nullptr);
    const Rect sr = slider->GetClientRect();
    guitest::MousePress(*slider, {sr.Width() / 2, sr.Height() / 2});
    guitest::MouseMove(*slider, {sr.Width() + 40, sr.Height() / 2}, MK_LBUTTON);
    EXPECT_EQ(w.m_Drawing.fitTolerance, 30);  // not before the release
    guitest::MouseRelease(*slider, {sr.Width() + 40, sr.Height() / 2});
    Pump();
    EXPECT_EQ(s.GetSliderPos(CDrawSignatureDlg::kSlider), 100);
    EXPECT_EQ(w.m_Drawing.fitTolerance, 100);
    EXPECT_EQ(s.GetControlText(CDrawSignatureDlg::kSmoothingEdit), "100");
    const int relaxedFrom = w.Strokes().GetCount();
    guitest::ClickControl(s, CDrawSignatureDlg::kRelax);
    const std::vector<uint8_t> relaxed = Types(w.Strokes());
    EXPECT_EQ(std::count(relaxed.begin(), relaxed.end(), uint8_t(6)), 2);
    EXPECT_LE(w.Strokes().GetCount(), relaxedFrom);

    guitest::ClickControl(s, CDrawSignatureDlg::kUndo);
    const std::vector<uint8_t> undone = Types(w.Strokes());
    EXPECT_EQ(std::count(undone.begin(), undone.end(), uint8_t(6)), 1);
    kept = w.Strokes();
    guitest::ClickControl(s, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  // The strokes stay readable after the dialog has closed.
  EXPECT_EQ(Types(d.m_Drawing.Strokes()), Types(kept));
  EXPECT_TRUE(d.m_Drawing.Strokes().HasPoints());
}

TEST_F(DrawSignatureFixture, TraceReadsAnSvgAndRefusesAnExternalOne) {
  const std::filesystem::path svg = dir / "Signature.SVG";
  std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='120'>"
                        "<path d='M20 90 C 60 10, 120 10, 160 70 S 260 110, 380 30' fill='none' stroke='black' "
                        "stroke-width='8'/><circle cx='200' cy='60' r='12'/></svg>";
  const std::filesystem::path bad = dir / "bad.svg";
  std::ofstream(bad) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                        "<image href='/etc/hostname' width='5' height='5'/></svg>";
  const std::filesystem::path png = dir / "scan.png";
  std::vector<uint8_t> bgra(size_t(300) * 120 * 4, 255);
  for (int y = 50; y < 70; ++y)
    for (int x = 30; x < 270; ++x) {
      uint8_t* p = bgra.data() + (size_t(y) * 300 + x) * 4;
      p[0] = p[1] = p[2] = 0;
    }
  ASSERT_TRUE(CISImageEx::SaveBGRAAsPNG(png, bgra.data(), 300, 120));
  std::vector<std::string> messages;
  MessageBoxHook old = SetMessageBoxHook([&](Window*, const std::string& text, const std::string&, unsigned) {
    messages.push_back(text);
    return IDOK;
  });
  Profile profile("draw-signature-svg");
  CDrawSignatureDlg d(nullptr, profile);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& s = static_cast<CDrawSignatureDlg&>(dlg);
    Pump();
    guitest::AcceptNextFileDialog(svg);
    guitest::ClickControl(s, CDrawSignatureDlg::kTrace);
    Pump();
    EXPECT_EQ(profile.GetProfileString("Document", "Path2", ""), dir.string());
    const CSignatureStrokes& st = s.m_Drawing.Strokes();
    ASSERT_TRUE(st.HasPoints());
    const std::vector<uint8_t> t = Types(st);
    EXPECT_GE(std::count(t.begin(), t.end(), uint8_t(6)), 2);  // the line's outline and the dot
    for (const SignaturePoint& p : st.Points()) {
      EXPECT_GE(p.x, 0.02);
      EXPECT_LE(p.x, 0.98);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(test::WindowMatchesGolden(s, "draw_signature_dlg_svg"));
    const int count = st.GetCount();
    EXPECT_FALSE(s.LoadTraceFile(bad.string()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Error reading svg", 0), 0u);
    EXPECT_EQ(st.GetCount(), count);
    guitest::ClickControl(s, CDrawSignatureDlg::kEraseAll);
    EXPECT_FALSE(st.HasPoints());
    // A scanned line drawing is traced into strokes too.
    guitest::AcceptNextFileDialog(png);
    guitest::ClickControl(s, CDrawSignatureDlg::kTrace);
    Pump();
    ASSERT_TRUE(st.HasPoints());
    EXPECT_EQ(st.GetType(0), 6);
    EXPECT_EQ(messages.size(), 1u);  // no message for the traced picture
    guitest::ClickControl(s, IDCANCEL);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  SetMessageBoxHook(old);
}

}  // namespace
