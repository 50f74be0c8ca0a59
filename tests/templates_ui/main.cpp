// The template window library's test program: runs offscreen, with one
// Application for every test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gui/application.h"
#include "ui/black_message_box.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  wyl::Application app(argc, argv, "wylvora-tests");
  // Every message goes to the dark box, a modal dialog the tests can drive.
  wyl::ui::InstallDarkMessageBox("Wylvora");
  return RUN_ALL_TESTS();
}
