// The advanced template options: values in and out, the style list from its
// folder, the rotation edits following their check, a style choice
// resetting strength and shift; reached from the editor's "Advanced..."; its
// golden rendering.
#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/make_zef_model.h"
#include "templates/windows/make_zef_adv_dlg.h"
#include "templates/windows/make_zef_dlg.h"
#include "ui/black_message_box.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/black_edit.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

fs::path StyleFolder() {
  const fs::path dir = test::ScratchDir("adv_dlg_styles");
  for (const char* n : {"pencil.pn1", "pencil.pn2", "Charcoal.pn1", "ink.PN1"}) AtomicSave(dir / n, std::string("x"));
  fs::create_directory(dir / "folder.pn1");
  return dir;
}

Window* ControlOf(ui::CBlackDlg& d, int id) {
  Window* w = d.FindBlackControl(id);
  return w ? w : d.GetControl(id);
}

void Click(ui::CBlackDlg& d, int id) {
  Window* w = ControlOf(d, id);
  ASSERT_NE(w, nullptr);
  const Rect r = w->GetClientRect();
  guitest::MouseClick(*w, Point(r.Width() / 2, r.Height() / 2));
  Pump(5);
}

void Type(ui::CBlackDlg& d, int id, const std::string& text) {
  Window* w = ControlOf(d, id);
  if (auto* e = dynamic_cast<ui::CBlackEdit*>(w)) w = e->GetTextField();
  guitest::MouseClick(*w, Point(3, 3));
  guitest::KeyClick(*w, vk::kEnd);
  for (int i = 0; i < 8; ++i) guitest::KeyClick(*w, vk::kBack);
  guitest::TypeText(*w, text);
  Pump(5);
}

std::string ListText(ui::CBlackDlg& d, int id) {
  auto* c = dynamic_cast<ui::CBlackComboBox*>(d.GetControl(id));
  return c && c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : std::string();
}

void TurnList(ui::CBlackDlg& d, int id, int steps) {
  Window* w = d.GetControl(id);
  ASSERT_NE(w, nullptr);
  w->SetFocus();
  Pump(5);
  for (int i = 0; i < steps; ++i) guitest::Wheel(*w, Point(10, 5), -120);
  Pump(5);
}

TEST(AdvancedOptions, ValuesStylesAndDependentEdits) {
  const std::vector<std::string> listed = ListCrossHatchStyles(StyleFolder());
  EXPECT_EQ(listed, (std::vector<std::string>{"Disabled", "Charcoal", "Ink", "Pencil"}));
  EXPECT_EQ(ListCrossHatchStyles("/no/such/folder"), std::vector<std::string>{"Disabled"});

  CMakeZEFAdvDlg d;
  d.m_styleFolder = StyleFolder();
  d.m_values.disableRotation = 1;
  d.m_values.hatchStyle = "pencil";  // not the listed text: shown as "Disabled"
  d.m_values.hatchStrength = 100;
  d.m_values.coverageShift = 20;
  d.m_values.mosaicMode = 3;
  d.m_values.rotationLimit = 90;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_EQ(ListText(d, CMakeZEFAdvDlg::kStyle), "Disabled");
  EXPECT_EQ(ListText(d, CMakeZEFAdvDlg::kMosaic), "Underpaint OFF, Deetail ON");
  EXPECT_FALSE(ControlOf(d, CMakeZEFAdvDlg::kLimit)->IsWindowEnabled());
  EXPECT_TRUE(test::WindowMatchesGolden(d, "make_zef_adv_dlg"));
  Click(d, CMakeZEFAdvDlg::kDisableRotation);  // unchecked: the rotation edits at once
  EXPECT_TRUE(ControlOf(d, CMakeZEFAdvDlg::kLimit)->IsWindowEnabled());
  TurnList(d, CMakeZEFAdvDlg::kStyle, 3);  // to "Pencil"
  EXPECT_EQ(d.GetControlText(CMakeZEFAdvDlg::kStrength), "192");
  EXPECT_EQ(d.GetControlText(CMakeZEFAdvDlg::kShift), "0");
  Type(d, CMakeZEFAdvDlg::kGridX, "12");
  Type(d, CMakeZEFAdvDlg::kShift, "-40");
  Click(d, CMakeZEFAdvDlg::kDisableMirroring);
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(d.m_values.hatchStyle, "Pencil");
  EXPECT_EQ(d.m_values.hatchStrength, 192);
  EXPECT_EQ(d.m_values.coverageShift, -40);
  EXPECT_EQ(d.m_values.gridX, 12);
  EXPECT_EQ(d.m_values.disableRotation, 0);
  EXPECT_EQ(d.m_values.disableMirroring, 1);
  EXPECT_EQ(d.m_values.rotationLimit, 90);
  // Into a template and back, the mirroring switch inverted.
  CMakeZefModel m;
  m.m_nMirrored = 1;
  d.m_values.WriteTo(m);
  EXPECT_EQ(m.m_nMirrored, 0);
  EXPECT_EQ(m.m_sHatchStyle, "Pencil");
  EXPECT_EQ(m.m_style.m_nEnableMosaic, 3);
  AdvancedTemplateOptions back;
  back.ReadFrom(m);
  EXPECT_EQ(back.disableMirroring, 1);
  EXPECT_EQ(back.gridX, 12);
}

TEST(AdvancedOptions, CancelAndBadNumbersKeepTheValues) {
  CMakeZEFAdvDlg d;
  d.m_styleFolder = StyleFolder();
  d.m_values.gridY = 7;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  Pump();
  Type(d, CMakeZEFAdvDlg::kGridY, "x1");
  guitest::DriveNextModalDialog([](Dialog& box) { box.EndDialog(IDOK); });
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetDataErrorControl(), CMakeZEFAdvDlg::kGridY);  // refused, the dialog stays
  EXPECT_TRUE(d.IsWindowVisible());
  guitest::ClickControl(d, IDCANCEL);
  Pump();
  EXPECT_EQ(d.GetResult(), IDCANCEL);
  EXPECT_EQ(d.m_values.gridY, 7);
}

TEST(AdvancedOptions, TheEditorOpensThemAndTakesTheValues) {
  CMakeZefDlg e;
  e.m_styleFolder = StyleFolder();
  e.m_template.m_settings.m_nGridX = 3;
  ASSERT_TRUE(e.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(e));
  Pump();
  int seen = -1;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    auto* adv = dynamic_cast<CMakeZEFAdvDlg*>(&box);
    ASSERT_NE(adv, nullptr);
    seen = adv->m_values.gridX;
    Type(*adv, CMakeZEFAdvDlg::kGridX, "9");
    guitest::ClickControl(box, IDOK);
  });
  guitest::ClickControl(e, CMakeZefDlg::kAdvanced);
  Pump();
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(e.m_template.m_settings.m_nGridX, 9);
  // A limited rotation turns feature following off, and says so.
  e.m_template.m_settings.m_style.m_nBrushLimitAngle = 180;
  e.m_template.m_settings.m_style.m_brushEngine.m_bTensorUse = 1;
  e.WriteAll();
  std::string said;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    guitest::DriveNextModalDialog([&](Dialog& message) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&message))
        said = b->GetControlText(ui::CBlackMessageBox::kHeadingId);
      message.EndDialog(IDOK);
    });
    guitest::ClickControl(box, IDOK);
  });
  guitest::ClickControl(e, CMakeZefDlg::kAdvanced);
  Pump();
  EXPECT_EQ(said.substr(0, 21), "Image Structure (OFF)");
  EXPECT_EQ(e.m_template.m_settings.m_style.m_brushEngine.m_bTensorUse, 0);
  e.DestroyWindow();
}

}  // namespace
}  // namespace wyl
