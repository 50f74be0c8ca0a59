// The finishing panes' fixture: a document holding a finished painting (the
// photo at the output size, as the run leaves its output, canvas and
// unprocessed copies), a program folder with one outline brush, the user and
// stock content folders in a scratch folder, and a host window in a docking
// pane's place.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"
#include "tests/ui/ui_test_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl::test {

// Pixels whose channels differ by more than 2 (within the rows y0..y1 and
// columns x0..x1 when given).
inline int DifferingPixels(const CISImageEx& a, const CISImageEx& b, int x0 = 0, int y0 = 0, int x1 = -1,
                           int y1 = -1) {
  if (a.m_nWidth != b.m_nWidth || a.m_nHeight != b.m_nHeight) return -1;
  int n = 0;
  const int w = x1 < 0 ? static_cast<int>(a.m_nWidth) : x1, h = y1 < 0 ? static_cast<int>(a.m_nHeight) : y1;
  const int bpp = static_cast<int>(a.GetRowBytes()) / std::max(1, static_cast<int>(a.m_nWidth));
  for (int y = y0; y < h; ++y) {
    const uint8_t* pa = a.GetPixels() + static_cast<size_t>(y) * a.GetRowBytes();
    const uint8_t* pb = b.GetPixels() + static_cast<size_t>(y) * b.GetRowBytes();
    for (int x = x0; x < w; ++x) {
      bool d = false;
      for (int c = 0; c < std::min(bpp, 3); ++c) d |= std::abs(pa[x * bpp + c] - pb[x * bpp + c]) > 2;
      n += d;
    }
  }
  return n;
}

// Records the document's message boxes and guide pages and answers its questions.
struct PaneDocHost : DocumentHost {
  void MessageBox(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  void GuideDialog(const std::string& page, const std::string&, bool&) override { guides.push_back(page); }
  std::vector<std::string> messages, questions, guides;
  bool answer = true;
};

class FinishedPaintingPane : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ScratchDir("finishing_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Profile::SetProfileRootForTests(root / "config");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    std::filesystem::create_directories(root / "stock" / "outline");
    program = root / "program";
    std::filesystem::create_directories(program / "Brushes");
    // A dark line along a white strip, as outline brush images are.
    CISImageEx brush;
    ASSERT_EQ(brush.Create(40, 8, 24), 0u);
    std::fill(brush.GetPixels(), brush.GetPixels() + brush.GetRowBytes() * 8, 255);
    std::fill(brush.GetPixels() + brush.GetRowBytes() * 3, brush.GetPixels() + brush.GetRowBytes() * 5, 0);
    ASSERT_EQ(brush.SaveFile(program / "Brushes" / "strip.png"), 0u);
    doc.SetPainterSettings(&settings);
    doc.SetHost(&docHost);
    CISImageEx::DeleteTempImage("wyltempinp.tmp");
    CISImageEx::DeleteTempImage("wyltemp_dr.tmp");
    ASSERT_TRUE(doc.LoadInput(TestDataFile("photos/astronaut.png")));
    ASSERT_EQ(painting.Copy(doc.InputImage2()), 0u);
    ASSERT_EQ(doc.Output().Copy(painting), 0u);
    ASSERT_EQ(doc.Composer().UnprocessedOutput().Copy(painting), 0u);
    ASSERT_EQ(doc.Composer().FinalCanvasRGB().Copy(painting), 0u);
    DocTestAccess::HasOutput(doc) = true;
    settings.m_bIdle = 1;
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    Profile::SetProfileRootForTests({});
  }
  uitest::Host host{{240, 640}};
  std::filesystem::path root, program;
  PaneDocHost docHost;
  PainterSettings settings;
  CWYLDoc doc;
  CISImageEx painting;
};

}  // namespace wyl::test
