// A shown main frame over its own document and profile, for the frame's
// command and view tests: every message box is answered OK and its text
// kept in `boxes` (with its caption in front when asked for).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame_wnd.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/run_fixture.h"
#include "tests/support/test_data.h"

namespace wyl::test {

class FrameFixture : public ::testing::Test {
 protected:
  explicit FrameFixture(std::string scratchPrefix, bool captionInBoxes = false)
      : m_prefix(std::move(scratchPrefix)), m_captionInBoxes(captionInBoxes) {}

  void SetUp() override {
    root = ScratchDir(m_prefix + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Profile::SetProfileRootForTests(root / "config");
    previousBox = SetMessageBoxHook([this](Window*, const std::string& text, const std::string& caption, unsigned) {
      boxes.push_back(m_captionInBoxes ? caption + "\n" + text : text);
      return IDOK;
    });
    profile = std::make_unique<Profile>();
    doc = std::make_unique<CWYLDoc>();
    doc->SetPainterSettings(&settings);
    BeforeFrame();
    frame = std::make_unique<CMainFrame>(*doc, *profile);
    ASSERT_TRUE(frame->Build());
    frame->ShowNormal();
    frame->MoveWindow(Rect(0, 0, 1280, 800));
    ASSERT_TRUE(guitest::ShowAndWait(*frame));
    Application::PumpFor(50);
  }
  void TearDown() override {
    if (doc) StopAndJoin(*doc);
    frame.reset();
    doc.reset();
    profile.reset();
    SetMessageBoxHook(previousBox);
    Profile::SetProfileRootForTests({});
  }
  // What the document needs before the frame is built over it.
  virtual void BeforeFrame() {}

  void OpenPhoto() {
    ASSERT_TRUE(frame->OpenImage(TestDataFile("photos/coffee.png")));
    Application::PumpFor(30);
  }
  // The menu item's state after the idle update pass.
  MainFrame::ItemState Item(int id) {
    Application::Instance()->RunIdleNow();
    return frame->GetMenuItemState(id);
  }

  std::filesystem::path root;
  MessageBoxHook previousBox;
  std::vector<std::string> boxes;
  PainterSettings settings;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<CWYLDoc> doc;
  std::unique_ptr<CMainFrame> frame;

 private:
  std::string m_prefix;
  bool m_captionInBoxes;
};

}  // namespace wyl::test
