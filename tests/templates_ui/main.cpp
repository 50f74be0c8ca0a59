// The template window library's test program: runs offscreen, with one
// Application for every test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gui/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  wyl::Application app(argc, argv, "wylvora-tests");
  return RUN_ALL_TESTS();
}
