#include "tests/support/golden.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "platform/gui/bitmap.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/message_box.h"
#include "platform/gui/window.h"
#include "tests/support/test_data.h"

namespace fs = std::filesystem;

namespace wyl::test {
namespace {

// WYL_UPDATE_GOLDEN=1 refreshes every reference; a list of names only those.
bool RefreshRequested(const std::string& name) {
  const char* env = std::getenv("WYL_UPDATE_GOLDEN");
  if (!env || !*env || std::string(env) == "0") return false;
  const std::string list = env;
  if (list == "1" || list == "all") return true;
  std::stringstream ss(list);
  for (std::string item; std::getline(ss, item, ',');)
    if (item == name) return true;
  return false;
}

fs::path ArtefactFile(const std::string& name, const std::string& suffix) {
  fs::path dir = ArtefactDir() / "golden";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir / (name + suffix + ".png");
}

// A plain message box that no test asked for would wait for a click that never
// comes, and the test would hang until CTest kills it: the test fails with the
// box's words instead, and the box is answered as Esc would answer it. A test
// that expects a box installs its own hook over this one.
int AnswerUnexpectedBox(Window*, const std::string& text, const std::string& caption, unsigned flags) {
  ADD_FAILURE() << "a message box nobody expected: \"" << caption << "\" " << text;
  switch (flags & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
  }
}
[[maybe_unused]] const bool kUnexpectedBoxesFail = [] {
  SetMessageBoxHook(AnswerUnexpectedBox);
  return true;
}();

}  // namespace

fs::path GoldenDir() { return FixtureDir() / "golden"; }
fs::path GoldenFile(const std::string& name) { return GoldenDir() / (name + ".png"); }

::testing::AssertionResult MatchesGolden(const Bitmap& actual_in, const std::string& name,
                                         GoldenTolerance tol) {
  Bitmap actual = actual_in;
  actual.MakeOpaque();  // windows paint opaque; alpha of a rendering carries nothing
  const fs::path artefact = ArtefactFile(name, "");
  actual.SavePng(artefact);
  const fs::path ref_file = GoldenFile(name);
  if (RefreshRequested(name)) {
    std::error_code ec;
    fs::create_directories(GoldenDir(), ec);
    if (!actual.SavePng(ref_file))
      return ::testing::AssertionFailure() << "cannot write the reference " << ref_file.string();
    return ::testing::AssertionSuccess() << "reference refreshed: " << ref_file.string();
  }
  Bitmap ref;
  if (!ref.Load(ref_file)) {
    return ::testing::AssertionFailure()
           << "no reference image " << ref_file.string() << "; the rendering is at "
           << artefact.string() << " (look at it, then run with WYL_UPDATE_GOLDEN=" << name << ")";
  }
  if (ref.Width() != actual.Width() || ref.Height() != actual.Height()) {
    return ::testing::AssertionFailure()
           << name << ": the rendering is " << actual.Width() << " x " << actual.Height()
           << ", the reference " << ref.Width() << " x " << ref.Height() << " (rendering at "
           << artefact.string() << ")";
  }
  const int w = actual.Width(), h = actual.Height();
  Bitmap diff(w, h);
  long bad = 0;
  int worst = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t a = actual.GetPixel(x, y), r = ref.GetPixel(x, y);
      int d = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = int((a >> shift) & 255), cr = int((r >> shift) & 255);
        d = std::max(d, std::abs(ca - cr));
      }
      worst = std::max(worst, d);
      if (d > tol.channel) {
        ++bad;
        diff.SetPixel(x, y, 0xFFFF0000u);  // failing pixels in red
      } else {
        // Within tolerance: a dim copy of the reference, differences lifted.
        const int g = std::min(255, int(((r >> 8) & 255) / 4 + d * 8));
        diff.SetPixel(x, y, 0xFF000000u | (uint32_t(g) << 16) | (uint32_t(g) << 8) | uint32_t(g));
      }
    }
  }
  const double fraction = w && h ? double(bad) / (double(w) * h) : 0.0;
  if (fraction > tol.fraction) {
    const fs::path diff_file = ArtefactFile(name, ".diff");
    diff.SavePng(diff_file);
    return ::testing::AssertionFailure()
           << name << ": " << bad << " of " << long(w) * h << " pixels differ by more than "
           << tol.channel << " (largest difference " << worst << "); rendering "
           << artefact.string() << ", difference " << diff_file.string();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowMatchesGolden(const Window& w, const std::string& name,
                                               GoldenTolerance tol) {
  return MatchesGolden(w.Render(), name, tol);
}

}  // namespace wyl::test
