// The layer's services: the resource table, the message-box hook, file
// filters, idle processing, and a modal dialog disabling its owner.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/metrics.h"
#include "platform/gui/resources.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(Resources, TableFileGivesBitmapsCursorsAndStringsByNumber) {
  Resources::Clear();
  auto dir = test::ScratchDir("resources");
  std::filesystem::create_directories(dir / "bitmaps");
  Bitmap b(4, 3);
  b.Fill(0xFF204060u);
  ASSERT_TRUE(b.SavePng(dir / "bitmaps" / "band.png"));
  std::ofstream(dir / "resources.txt") << "# numbers of the program\n"
                                          "bitmap 128 bitmaps/band.png\n"
                                          "cursor 21809 bitmaps/band.png 1 2\n"
                                          "string 6001 Yes to all\n";
  std::string error;
  ASSERT_TRUE(Resources::LoadTable(dir, &error)) << error;
  Bitmap loaded = Resources::LoadBitmap(128);
  ASSERT_EQ(loaded.GetSize(), Size(4, 3));
  EXPECT_EQ(loaded.GetPixel(3, 2), 0xFF204060u);
  EXPECT_EQ(Resources::LoadCursor(21809).HotSpot(), Point(1, 2));
  EXPECT_EQ(Resources::LoadString(6001), "Yes to all");
  EXPECT_TRUE(Resources::LoadBitmap(999).IsEmpty());
  EXPECT_EQ(Resources::LoadString(6002), "");
}

TEST(Resources, BadTableLinesAreRefusedAndChangeNothing) {
  Resources::Clear();
  Resources::RegisterString(6001, "kept");
  const char* bad[] = {
      "bitmap 128 ../outside.png\n",
      "bitmap 128 /etc/passwd\n",
      "bitmap x12 a.png\n",
      "sound 5 a.wav\n",
      "cursor 7 a.png 1 y\n",
  };
  for (const char* line : bad) {
    auto dir = test::ScratchDir("resources_bad");
    std::ofstream(dir / "resources.txt") << "string 6001 replaced\n" << line;
    std::string error;
    EXPECT_FALSE(Resources::LoadTable(dir, &error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(Resources::LoadString(6001), "kept") << line;
  }
}

TEST(MessageBox, TheHookReceivesEveryMessage) {
  struct Seen {
    std::string text, caption;
    unsigned flags;
  } seen{};
  MessageBoxHook old = SetMessageBoxHook([&](Window*, const std::string& t, const std::string& c, unsigned f) {
    seen = {t, c, f};
    return IDNO;
  });
  EXPECT_EQ(MessageBox(nullptr, "Error\nCan't load the Template File", "Wylvora", MB_YESNO | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(seen.text, "Error\nCan't load the Template File");
  EXPECT_EQ(seen.caption, "Wylvora");
  EXPECT_EQ(seen.flags, MB_YESNO | MB_ICONQUESTION);
  SetMessageBoxHook(old);
}

TEST(FileDialog, ClassicFiltersBecomeToolkitFilters) {
  struct Case {
    const char* classic;
    const char* converted;
  };
  const Case cases[] = {
      {"Images (*.jpg;*.png)|*.jpg;*.png|All Files (*.*)|*.*||", "Images (*.jpg *.png);;All Files (*)"},
      {"Templates|*.wpk||", "Templates (*.wpk)"},
      {"", ""},
      {"Layer presets (*.lyr)|*.lyr|", "Layer presets (*.lyr)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileDialog::ConvertFilter(c.classic), c.converted) << c.classic;
}

TEST(Application, IdleProcessingRunsWhenTheQueueEmpties) {
  int runs = 0;
  int key = Application::Instance()->AddIdleHandler([&] { ++runs; });
  Window w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 10, 10), 0, {}, ws::kPopup));
  w.Post(2070);  // something happens
  EXPECT_TRUE(Application::PumpingWait([&] { return runs > 0; }, 5000));
  Application::Instance()->RemoveIdleHandler(key);
  int after = runs;
  w.Post(2070);
  Application::PumpFor(30);
  EXPECT_EQ(runs, after);
}

TEST(Application, PumpingWaitReturnsFalseAfterItsTimeOut) {
  EXPECT_FALSE(Application::PumpingWait([] { return false; }, 20));
  EXPECT_TRUE(Application::PumpingWait([] { return true; }, 0));
}

class EnableLog : public Window {
 public:
  std::vector<bool> changes;

 protected:
  void OnEnable(bool on) override { changes.push_back(on); }
};

TEST(Dialog, AModalDialogDisablesItsOwnerWhileItRuns) {
  EnableLog owner;
  ASSERT_TRUE(owner.Create(nullptr, Rect(0, 0, 300, 200), 0, "owner", ws::kOverlapped | ws::kVisible));
  DialogTemplate t;
  t.size = Size(100, 50);
  t.controls = {{ControlKind::PushButton, IDOK, Rect(10, 10, 60, 24), "OK"}};
  struct Probe : Dialog {
    using Dialog::Dialog;
    EnableLog* owner = nullptr;
    bool owner_enabled = true, self_enabled = false;
    bool OnInitDialog() override {
      Dialog::OnInitDialog();
      Post(2060);
      return true;
    }
    intptr_t OnMessage(int m, intptr_t, intptr_t) override {
      owner_enabled = owner->IsWindowEnabled();
      self_enabled = IsWindowEnabled() && GetControl(IDOK)->IsWindowEnabled();
      static_cast<Button*>(GetControl(IDOK))->Click();
      return 0;
    }
  } d(t, &owner);
  d.owner = &owner;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_FALSE(d.owner_enabled);
  EXPECT_TRUE(d.self_enabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(owner.changes, (std::vector<bool>{false, true}));
}

TEST(Metrics, DialogUnitsFollowTheDialogFont) {
  Font f = Font::FromPoints("MS Sans Serif", 8);
  Size base = Metrics::DialogBaseUnits(f);
  EXPECT_EQ(Metrics::DluToPixelsX(4, f), base.cx);
  EXPECT_EQ(Metrics::DluToPixelsY(8, f), base.cy);
  Font bigger = Font::FromPoints("MS Sans Serif", 12);
  EXPECT_GT(Metrics::DluToPixelsX(100, bigger), Metrics::DluToPixelsX(100, f));
  EXPECT_GT(Metrics::DoubleClickTime(), 0);
  EXPECT_GT(Metrics::ScreenSize().cx, 0);
  EXPECT_GE(Metrics::DevicePixelRatio(), 1.0);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

class PreviewDialog : public FileDialog {
 public:
  using FileDialog::FileDialog;
  int previews = 0;
  std::filesystem::path last;

 protected:
  void OnPreview(Dc& dc, const Rect& r, const std::filesystem::path& file) override {
    ++previews;
    if (!file.empty()) last = file;
    FileDialog::OnPreview(dc, r, file);
  }
};

TEST(FileDialog, OpenReturnsTheChosenFileAndPaintsThePreview) {
  auto dir = test::ScratchDir("filedialog");
  std::ofstream(dir / "coffee.png") << "x";
  std::ofstream(dir / "notes.txt") << "x";
  Window owner;
  ASSERT_TRUE(owner.Create(nullptr, Rect(0, 0, 200, 100), 0, "owner", ws::kOverlapped | ws::kVisible));
  PreviewDialog d(true, "png", {}, FileDialog::kFileMustExist, "Images (*.png)|*.png|All Files (*.*)|*.*||", &owner);
  d.SetInitialFolder(dir);
  d.SetPreviewSize(Size(120, 120));
  guitest::AcceptNextFileDialog(dir / "coffee.png");
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.GetPathName(), dir / "coffee.png");
  EXPECT_EQ(d.GetFileExt(), "png");
  EXPECT_EQ(d.GetFilterIndex(), 1);
  EXPECT_GT(d.previews, 0);

  PreviewDialog cancelled(true);
  guitest::AcceptNextFileDialog({});
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_TRUE(cancelled.GetPathName().empty());
}

class CheckedDialog : public PreviewDialog {
 public:
  using PreviewDialog::PreviewDialog;
  std::vector<bool> toggles;
  std::vector<std::filesystem::path> folders;

 protected:
  void OnCheckBoxChanged(bool checked) override {
    EXPECT_EQ(IsCheckBoxChecked(), checked);  // readable inside the notification
    toggles.push_back(checked);
  }
  void OnFolderChanged(const std::filesystem::path& folder) override { folders.push_back(folder); }
};

TEST(FileDialog, CheckBoxTogglesAndFolderChangesAreNotified) {
  auto dir = test::ScratchDir("filedialog_check");
  std::filesystem::create_directories(dir / "sub");
  std::ofstream(dir / "sub" / "leaf.png") << "x";
  std::ofstream(dir / "top.png") << "x";
  CheckedDialog d(true, "png", {}, FileDialog::kFileMustExist, "Images (*.png)|*.png||");
  d.SetInitialFolder(dir);
  d.SetPreviewSize(Size(60, 60));
  d.SetCheckBox("&Show", true);
  struct Seen {
    bool has = false;
    std::string caption;
    bool at_start = false, after_click = false, after_second = false;
    std::filesystem::path painted;
  } seen;
  guitest::DriveNextFileDialog([&](guitest::FileDialogDriver& drive) {
    seen.has = drive.HasCheckBox();
    seen.caption = drive.CheckBoxCaption();
    seen.at_start = drive.IsCheckBoxChecked();
    drive.Select(dir / "top.png");
    seen.painted = d.last;  // the panel paints the file made current
    EXPECT_TRUE(drive.ClickCheckBox());
    seen.after_click = drive.IsCheckBoxChecked();
    drive.ClickCheckBox();
    seen.after_second = drive.IsCheckBoxChecked();
    drive.GoToFolder(dir / "sub");
    drive.GoToFolder(dir / "sub");  // no move: no notice
    drive.Accept(dir / "sub" / "leaf.png");
  });
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(seen.has);
  EXPECT_EQ(seen.caption, "&Show");
  EXPECT_TRUE(seen.at_start);
  EXPECT_FALSE(seen.after_click);
  EXPECT_TRUE(seen.after_second);
  EXPECT_EQ(seen.painted.filename(), "top.png");
  EXPECT_EQ(d.toggles, (std::vector<bool>{false, true}));
  ASSERT_EQ(d.folders.size(), 1u);  // the initial folder is not announced
  EXPECT_TRUE(std::filesystem::equivalent(d.folders[0], dir / "sub"));
  EXPECT_EQ(d.GetPathName(), dir / "sub" / "leaf.png");

  // The state stays readable after the dialog; a dialog without a caption
  // has no box.
  d.SetCheckBox("&Show", false);
  bool unchecked_start = true;
  guitest::DriveNextFileDialog([&](guitest::FileDialogDriver& drive) {
    unchecked_start = drive.IsCheckBoxChecked();
    drive.ClickCheckBox();
    drive.Cancel();
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FALSE(unchecked_start);
  EXPECT_TRUE(d.IsCheckBoxChecked());

  PreviewDialog plain(true);
  bool plain_has = true;
  guitest::DriveNextFileDialog([&](guitest::FileDialogDriver& drive) {
    plain_has = drive.HasCheckBox();
    drive.Cancel();
  });
  EXPECT_EQ(plain.DoModal(), IDCANCEL);
  EXPECT_FALSE(plain_has);
}

}  // namespace
}  // namespace wyl
