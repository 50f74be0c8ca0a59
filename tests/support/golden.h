// Golden images of windows: a rendering is compared with a reference PNG kept
// in tests/data/golden/<name>.png within a tolerance. Every rendering is also
// left as an artefact (test-artefacts/golden/<name>.png) for a person to look
// at; on a mismatch the difference image is written beside it.
//
// References are refreshed on purpose: run the test with WYL_UPDATE_GOLDEN=1
// (or a comma-separated list of names) and the rendering replaces the
// reference. Look at it, then commit it on its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace wyl {
class Bitmap;
class Window;
}  // namespace wyl

namespace wyl::test {

struct GoldenTolerance {
  // A pixel differs when one of its colour channels differs by more than this.
  int channel = 24;
  // The comparison fails when more than this fraction of pixels differ
  // (text antialiasing differs a little between font builds).
  double fraction = 0.01;
};

std::filesystem::path GoldenDir();
// The reference file of a name ("black_button_states").
std::filesystem::path GoldenFile(const std::string& name);

::testing::AssertionResult MatchesGolden(const wyl::Bitmap& actual, const std::string& name,
                                         GoldenTolerance tol = {});
// Renders the window (Window::Render) and compares it.
::testing::AssertionResult WindowMatchesGolden(const wyl::Window& w, const std::string& name,
                                               GoldenTolerance tol = {});

}  // namespace wyl::test
