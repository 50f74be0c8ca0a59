// A second sample dialog with the kit's custom windows (each created over a
// placeholder of the template, as the program's dialogs do), rendered whole.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_dlg.h"
#include "ui/black_profile.h"
#include "ui/black_simple_list.h"
#include "ui/black_static.h"
#include "ui/color_controls.h"
#include "ui/color_wheels.h"
#include "ui/icon_pan_wnd.h"

using namespace wyl;
using namespace wyl::ui;

namespace {

class KitSampleMoreDlg : public CBlackDlg {
 public:
  KitSampleMoreDlg() : CBlackDlg(Template(), nullptr) {}
  static DialogTemplate Template() {
    CBlackStatic::Register();
    DialogTemplate t;
    t.id = 601;
    t.caption = "Batch and Colour";
    t.size = {270, 200};
    const uint32_t hidden = ws::kHidden;
    t.controls = {
        {ControlKind::Custom, 1200, {7, 4, 100, 12}, "Input files", 0, CBlackStatic::kClassName},
        {ControlKind::StaticText, 1201, {7, 14, 120, 84}, "", hidden},
        {ControlKind::Custom, 1202, {130, 4, 230, 12}, "Tone curve", 0, CBlackStatic::kClassName},
        {ControlKind::StaticText, 1203, {130, 14, 200, 84}, "", hidden},
        {ControlKind::StaticText, 1204, {205, 14, 263, 84}, "", hidden},
        {ControlKind::StaticText, 1205, {7, 92, 120, 102}, "", hidden},
        {ControlKind::StaticText, 1206, {7, 108, 30, 140}, "", hidden},
        {ControlKind::StaticText, 1207, {36, 112, 120, 122}, ""},
        {ControlKind::StaticText, 1208, {130, 92, 263, 150}, "", hidden},
        {ControlKind::PushButton, IDOK, {160, 160, 210, 174}, "Start", ws::kDefaultButton},
        {ControlKind::PushButton, IDCANCEL, {214, 160, 264, 174}, "Cancel"},
    };
    return t;
  }
  CBlackSimpleList m_list;
  CBlackProfile m_curve;
  CIconPanWnd m_pan;
  CColorSelect m_colour;
  CColorShift m_shift;
  CColorStatic m_canvas;
  CColourWheelCtrl m_wheel;
  Bitmap m_picture;

 protected:
  bool OnInitDialog() override {
    CBlackDlg::OnInitDialog();
    m_list.CreateOverControl(this, GetDlgItem(1201));
    const char* files[] = {"harbour at dusk.jpg", "portrait_final.png", "sketch 03.png", "clouds.tif", "ink.png"};
    const int marks[] = {100, 0, 102, 101, 103};
    for (int i = 0; i < 5; ++i) m_list.AddItem(files[i], std::string("/in/") + files[i], i, marks[i]);
    m_list.SetCurSel(1);
    m_curve.CreateOverControl(this, GetDlgItem(1203));
    GetDlgItem(1203)->ShowWindow(false);
    m_curve.AddPoint(0.3, 0.2);
    m_curve.AddPoint(0.7, 0.85);
    m_curve.SortPoints();
    m_curve.UpdateCurve();
    m_pan.CreateOverControl(this, GetDlgItem(1204));
    m_picture.Create(300, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        m_picture.SetPixel(x, y, 0xFF000000u | uint32_t(60 + x / 2) << 16 | uint32_t(90 + y / 3) << 8 | uint32_t(140 + ((x / 25 + y / 25) % 2) * 60));
    m_pan.SetImage(&m_picture);
    m_colour.CreateOverControl(this, GetDlgItem(1205));
    m_colour.SetColor(RGB(214, 112, 112));
    m_shift.CreateOverControl(this, GetDlgItem(1206));
    m_shift.SetHues(210, 250);
    m_canvas.SubclassOver(this, GetDlgItem(1207));
    m_canvas.m_nBrush = 4;
    m_wheel.SetGamma(2.0);
    m_wheel.SetTitle("Midtones");
    m_wheel.CreateOverControl(this, GetDlgItem(1208));
    m_wheel.SetHue(40);
    m_wheel.SetMagnitude(150);
    return true;
  }
};

}  // namespace

TEST(KitSample, CustomWindowsOverPlaceholdersLookFinished) {
  KitSampleMoreDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  uitest::Pump(30);
  EXPECT_TRUE(d.m_list.IsWindowVisible());
  EXPECT_EQ(d.m_canvas.GetDlgCtrlID(), 1207);
  EXPECT_TRUE(test::WindowMatchesGolden(d, "kit_sample_dialog_more"));
  d.DestroyWindow();
}
