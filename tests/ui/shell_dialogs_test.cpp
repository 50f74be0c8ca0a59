// The small dialogs of the shell: the progress window (percent text, cancel
// polling, owner disabled while it lives), the name dialog, and the
// wait-for-stop dialog (time line, growing to offer Terminate, keys that do
// not close it).
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/progress_dlg.h"
#include "ui/simple_name_dlg.h"
#include "ui/wait_process_dlg.h"

using namespace wyl;
using namespace wyl::ui;

TEST(ProgressDlg, PercentTextFollowsThePosition) {
  struct {
    int pos, lower, upper, want;
  } cases[] = {{128, 0, 255, 50}, {255, 0, 255, 100}, {300, 0, 255, 100}, {-5, 0, 255, 0},
               {45, 0, 100, 45},  {15, 10, 20, 50},   {5, 5, 5, 0}};
  for (auto c : cases) EXPECT_EQ(ProgressPercent(c.pos, c.lower, c.upper), c.want) << c.pos;

  uitest::Host owner({300, 200});
  ASSERT_TRUE(guitest::ShowAndWait(owner));
  CProgressDlg dlg("Working", &owner);
  ASSERT_TRUE(dlg.Create(&owner));
  EXPECT_FALSE(owner.IsWindowEnabled());
  EXPECT_EQ(dlg.GetWindowText(), "Working");
  dlg.SetStatus("Be patient, this will take some time");
  dlg.SetRange(0, 255);
  EXPECT_EQ(dlg.SetPos(128), 0);
  EXPECT_EQ(dlg.GetControlText(CProgressDlg::kPercentId), "50%");
  EXPECT_EQ(dlg.SetPos(255), 128);
  EXPECT_EQ(dlg.GetControlText(CProgressDlg::kPercentId), "100%");
  EXPECT_EQ(dlg.GetControlText(CProgressDlg::kStatusId), "Be patient, this will take some time");
  EXPECT_TRUE(test::WindowMatchesGolden(dlg, "progress_dlg"));

  // Escape twice before a poll is one cancel; Enter closes nothing.
  EXPECT_FALSE(dlg.CheckCancelButton());
  guitest::KeyClick(dlg, vk::kEscape);
  guitest::KeyClick(dlg, vk::kEscape);
  guitest::KeyClick(dlg, vk::kReturn);
  EXPECT_TRUE(dlg.CheckCancelButton());
  EXPECT_FALSE(dlg.CheckCancelButton());
  EXPECT_TRUE(dlg.IsCreated());
  guitest::ClickControl(dlg, IDCANCEL);
  EXPECT_TRUE(dlg.CheckCancelButton());
  EXPECT_TRUE(dlg.IsCreated());

  dlg.DestroyDialog();
  EXPECT_FALSE(dlg.IsCreated());
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(SimpleNameDlg, OkReturnsTheTextAndCancelKeepsTheProposal) {
  {
    CSimpleNameDlg d;
    d.m_strName = "new preset";
    guitest::DriveNextModalDialog([](Dialog& dlg) {
      EXPECT_EQ(dlg.GetControl(CSimpleNameDlg::kEditId)->GetWindowText(), "new preset");
      guitest::ClickControl(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.m_strName, "new preset");
  }
  {
    CSimpleNameDlg d;
    d.m_strName = "new preset";
    guitest::DriveNextModalDialog([](Dialog& dlg) {
      dlg.GetControl(CSimpleNameDlg::kEditId)->SetWindowText("typed");
      guitest::ClickControl(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.m_strName, "new preset");
  }
  {
    CSimpleNameDlg d;
    d.m_strName = "old";
    guitest::DriveNextModalDialog([](Dialog& dlg) {
      dlg.GetControl(CSimpleNameDlg::kEditId)->SetWindowText("");
      guitest::ClickControl(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.m_strName, "");  // an empty name is the caller's to refuse
  }
}

TEST(WaitProcessDlg, TimeTextAndLimits) {
  EXPECT_EQ(WaitTimeText(1234, false), "Time: 1.23 s");
  EXPECT_EQ(WaitTimeText(0, true), "Terminating in 3 s: 0.00 s");
  struct {
    uint32_t ms;
    bool shortWait, shows;
  } cases[] = {{20900, false, false}, {20999, false, false}, {21000, false, true},
               {2999, true, false},   {3000, true, true},    {100, false, false}};
  for (auto c : cases) EXPECT_EQ(WaitShowsTerminate(c.ms, c.shortWait), c.shows) << c.ms;
}

TEST(WaitProcessDlg, GrowsAfterTheLimitAndTerminatesOnce) {
  uitest::Host frame({500, 400});
  ASSERT_TRUE(guitest::ShowAndWait(frame));
  Window* oldMain = Application::Instance()->GetMainWindow();
  Application::Instance()->SetMainWindow(&frame);
  uint32_t now = 1000;
  int stops = 0;
  {
    CWaitProcessDlg d;
    d.m_fnTicks = [&] { return now; };
    d.m_fnTerminate = [&] { ++stops; };
    ASSERT_TRUE(d.Create(&frame));
    // Shown and settled, as a user sees it, before its renderings are taken.
    EXPECT_TRUE(guitest::WaitUntilActive(d));
    EXPECT_FALSE(d.IsExpanded());
    const int full = d.GetFullHeight();
    const int collapsed = d.GetWindowRect().Height();
    EXPECT_LT(collapsed, full);
    now += 1500;
    d.Tick();
    EXPECT_EQ(d.GetTimeText(), "Time: 1.50 s");
    EXPECT_TRUE(test::WindowMatchesGolden(d, "wait_process_collapsed"));
    now = 1000 + 20900;
    d.Tick();
    EXPECT_FALSE(d.IsExpanded());
    now = 1000 + 21000;
    d.Tick();
    EXPECT_TRUE(d.IsExpanded());
    EXPECT_EQ(d.GetWindowRect().Height(), full);
    d.SetMessage("Applying Post-Processing Step, Please Wait...");
    EXPECT_EQ(d.GetControlText(CWaitProcessDlg::kMessageId), "Applying Post-Processing Step, Please Wait...");
    EXPECT_TRUE(test::WindowMatchesGolden(d, "wait_process_expanded"));

    // Keys do not close it.
    guitest::KeyClick(d, vk::kEscape);
    guitest::KeyClick(d, vk::kReturn);
    uitest::Pump();
    EXPECT_TRUE(d.IsCreated());

    guitest::ClickControl(d, CWaitProcessDlg::kTerminateId);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(d.m_bTerminating);
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_FALSE(d.GetControl(CWaitProcessDlg::kTerminateId)->IsWindowEnabled());
    now += 250;
    d.Tick();
    EXPECT_EQ(d.GetTimeText(), "Terminating in 3 s: 0.25 s");
    d.DestroyWindow();
  }
  {
    CWaitProcessDlg d;
    d.m_bShortWait = 1;
    d.m_fnTicks = [&] { return now; };
    ASSERT_TRUE(d.Create(&frame));
    now += 2999;
    d.Tick();
    EXPECT_FALSE(d.IsExpanded());
    now += 1;
    d.Tick();
    EXPECT_TRUE(d.IsExpanded());
    d.DestroyWindow();
  }
  Application::Instance()->SetMainWindow(oldMain);
}
