// The template window library's test program: runs offscreen, with one
// Application for every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "ui/black_message_box.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  // The editor remembers folders and the last template in the profile: a
  // store of the test run's own, never the user's.
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("wyl_templates_ui_profile_" + std::to_string(getpid()));
  wyl::Profile::SetProfileRootForTests(profile);
  wyl::Application app(argc, argv, "wylvora-tests");
  // Every message goes to the dark box, a modal dialog the tests can drive.
  wyl::ui::InstallDarkMessageBox("Wylvora");
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(profile, ec);
  return result;
}
