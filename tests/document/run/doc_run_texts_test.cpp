// The texts a run reports: the log lines of a batch run with their colour
// digit and time, and the status pair of the canvas preparation.
#include <gtest/gtest.h>

#include <regex>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

TEST(DocRunTexts, ABatchRunLogsItsStagesAndTheCanvasStepSaysSo) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 200;
  r.settings.m_nQuality = 1;
  r.settings.m_bDryReveal = 0;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  r.doc->SetBatchMode(1);
  r.doc->m_bBatchKeepAdjustments = 1;
  ASSERT_TRUE(r.PaintToEnd());
  r.doc->SetBatchMode(0);
  std::vector<std::string> texts;
  const std::regex line("0[0-9]{2}:[0-9]{2}:[0-9]{2} (.*)");
  for (const std::string& l : r.doc->GetLogLines()) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l, m, line)) << l;
    texts.push_back(m[1]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Painting Thread Started", "Painting...", "Painting Thread Stopping"}));
  // The canvas step: "Preparing" / "Canvas...", one after the other.
  const std::vector<std::string> calls = test::HostOf(*r.doc).Calls();
  const auto word = std::find(calls.begin(), calls.end(), "StatusLine1 Preparing");
  ASSERT_NE(word, calls.end());
  ASSERT_NE(word + 1, calls.end());
  EXPECT_EQ(*(word + 1), "StatusLine2 Canvas...");
  // Outside a batch only the stop is logged.
  ASSERT_TRUE(r.PaintToEnd());
  const std::vector<std::string> after = r.doc->GetLogLines();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_NE(after.back().find("Painting Thread Stopping"), std::string::npos);
}

}  // namespace
}  // namespace wyl
