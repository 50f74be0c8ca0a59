// The Run External App node's one-second check of its connection file, its
// questions and messages through the host's handlers, Save Copy As and its
// picture; and the node timers the check runs on.
#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/vortrel.h"
#include "engine/core/node_timer.h"
#include "engine/nodes/graph_run_ex.h"
#include "engine/nodes/host_request.h"
#include "engine/windows/dc_graph_painter.h"
#include "platform/gui/bitmap.h"
#include "tests/engine/nodes20_test_util.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

namespace fs = std::filesystem;

TEST(NodeTimer, TicksWhenDueAndNeverAfterItStopped) {
  int ticks = 0;
  CTimerWnd t;
  t.StartTimer(1000, [&] { ++ticks; });
  const uint64_t now = GetTickCount64();
  PumpNodeTimers(now + 10);
  EXPECT_EQ(ticks, 0);  // the first tick is one period away
  PumpNodeTimers(now + 1100);
  EXPECT_EQ(ticks, 1);
  PumpNodeTimers(now + 1200);
  EXPECT_EQ(ticks, 1);
  PumpNodeTimers(now + 2200);
  EXPECT_EQ(ticks, 2);
  t.StopTimer();
  EXPECT_FALSE(t.IsRunning());
  PumpNodeTimers(now + 9000);
  EXPECT_EQ(ticks, 2);
  {
    CTimerWnd gone;
    gone.StartTimer(10, [&] { ++ticks; });
  }  // its owner went: it never ticks
  PumpNodeTimers(now + 20000);
  EXPECT_EQ(ticks, 2);
}

struct HostLog {
  std::vector<std::string> boxes;
  std::vector<int> requests;
  int beeps = 0;
  int answer = kHostIdNo;
  std::string save_as;
  std::string save_title, save_filter;
  void Install() {
    SetHostMessageBoxHandler([this](const std::string& t, unsigned) {
      boxes.push_back(t);
      return answer;
    });
    SetHostRequestHandler([this](CGraphNode*, int code) {
      requests.push_back(code);
      return 0;
    });
    SetHostBeepHandler([this](unsigned) { ++beeps; });
    SetHostSaveDialogHandler([this](const std::string& title, const std::string& filter, const std::string&,
                                    std::string* chosen) {
      save_title = title;
      save_filter = filter;
      if (save_as.empty()) return false;
      *chosen = save_as;
      return true;
    });
  }
  ~HostLog() {
    SetHostMessageBoxHandler(nullptr);
    SetHostRequestHandler(nullptr);
    SetHostBeepHandler(nullptr);
    SetHostSaveDialogHandler(nullptr);
  }
};

CGraphRunEx* AsRunEx(std::unique_ptr<CGraphNode>& n) { return dynamic_cast<CGraphRunEx*>(n.get()); }

TEST(Nodes20RunEx, PollsItsConnectionFileOnceASecond) {
  HostLog host;
  host.Install();
  auto node = nodes20::MakeNode(106);
  CGraphRunEx* n = AsRunEx(node);
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(n->IsPolling());
  ASSERT_EQ(n->SetRenderContext(16, 16, 16, 16, 0, 0, 1, 1, 1), 1);
  EXPECT_TRUE(n->IsPolling());
  const uint64_t now = GetTickCount64();
  PumpNodeTimers(now + 1500);
  EXPECT_TRUE(host.requests.empty());
  // The program saves the file: the next tick tells the host, and keeps
  // telling it until the graph has run again.
  CISImageEx red;
  ASSERT_EQ(red.Create(16, 16, 24), 0u);
  std::fill(red.GetPixels(), red.GetPixels() + 16 * 16 * 3, uint8_t{0});  // a new image's pixels are not cleared
  for (int i = 0; i < 256; ++i) red.GetPixels()[i * 3] = 255;
  ASSERT_EQ(red.SaveFile(n->GetConnection(), 2), 0u);
  PumpNodeTimers(now + 3000);
  PumpNodeTimers(now + 4500);
  EXPECT_EQ(host.requests, (std::vector<int>{kHostFileChanged, kHostFileChanged}));
  ASSERT_EQ(n->SetRenderContext(16, 16, 16, 16, 0, 0, 1, 1, 1), 1);
  EXPECT_EQ(nodes20::PixelOf(n->GetOutputImage(), 0), nodes20::RGBA(255, 0, 0));
  PumpNodeTimers(now + 6000);
  EXPECT_EQ(host.requests.size(), 2u);
}

TEST(Nodes20RunEx, AsksBeforeResettingOrConvertingAndReportsThroughTheHost) {
  HostLog host;
  host.Install();
  auto node = nodes20::MakeNode(106);
  CGraphRunEx* n = AsRunEx(node);
  // No program: a beep only; no picture size yet: the message.
  EXPECT_FALSE(n->RunProgram());
  EXPECT_EQ(host.beeps, 1);
  n->Params().SetLabel(1, "/bin/true");
  EXPECT_FALSE(n->RunProgram());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0], "Error\nYou need to have Main Image loaded in order to run external application");

  ASSERT_EQ(n->SetRenderContext(8, 8, 8, 8, 0, 0, 1, 1, 1), 1);
  // The program painted the connection file white.
  CISImageEx white;
  ASSERT_EQ(white.Create(8, 8, 24), 0u);
  std::fill_n(white.GetPixels(), 8 * 8 * 3, uint8_t(255));
  ASSERT_EQ(white.SaveFile(n->GetConnection(), 2), 0u);
  auto first_pixel = [&] {
    CISImageEx back;
    EXPECT_EQ(back.LoadFile(n->GetConnection()), 0u);
    return back.HasImage() ? int(back.GetPixels()[0]) : -1;
  };
  // Reset answered No changes nothing; Yes makes a new blank temporary file.
  EXPECT_EQ(n->OnParamChanged(10, 1), 0);
  EXPECT_EQ(first_pixel(), 255);
  host.answer = kHostIdYes;
  EXPECT_EQ(n->OnParamChanged(10, 1), 1);
  EXPECT_TRUE(n->IsTemporary());
  EXPECT_EQ(first_pixel(), 0);
  EXPECT_EQ(host.boxes.back().rfind("Temporary File Reset\n", 0), 0u);

  // 32-bit PNG to 24-bit BMP asks first; No keeps the PNG.
  n->SetParam(9, 2);
  n->UpdateParams(9);
  ASSERT_EQ(n->GetConnection().substr(n->GetConnection().size() - 4), ".png");
  host.answer = kHostIdNo;
  n->SetParam(9, 0);
  n->UpdateParams(9);
  EXPECT_EQ(host.boxes.back().rfind("Removing Alpha Channel\n", 0), 0u);
  EXPECT_EQ(n->GetParam(9), 2);
  EXPECT_EQ(n->GetConnection().substr(n->GetConnection().size() - 4), ".png");

  // Save Copy As: the chosen file becomes the (permanent) connection file.
  const fs::path dir = test::ScratchDir("nodes20_run_ex_save");
  host.save_as = (dir / "kept.png").string();
  const std::string temp = n->GetConnection();
  EXPECT_EQ(n->OnParamChanged(11, 1), 1);
  EXPECT_EQ(host.save_title, "Save temporaty image as");
  EXPECT_EQ(host.save_filter, "PNG file|*.png||");
  EXPECT_TRUE(fs::exists(dir / "kept.png"));
  EXPECT_EQ(n->GetConnection(), host.save_as);
  EXPECT_EQ(n->GetParamLabel(8), host.save_as);
  EXPECT_EQ(n->GetParamLabel(11), "Save Copy As...");
  EXPECT_FALSE(n->IsTemporary());
  // A permanent file asks before it is copied to a temporary one.
  n->SetParam(9, 0);
  n->UpdateParams(9);
  EXPECT_EQ(host.boxes.back().rfind("Copy to Temporary\n", 0), 0u);
  EXPECT_EQ(n->GetConnection(), host.save_as);
  node.reset();
  EXPECT_TRUE(fs::exists(dir / "kept.png"));  // the user's copy stays
  fs::remove(temp);
}

TEST(Nodes20RunEx, DrawsItsThumbnailBelowTheBar) {
  auto node = nodes20::MakeNode(106);
  CGraphRunEx* n = AsRunEx(node);
  n->m_nX = 10;
  n->m_nY = 10;
  ASSERT_EQ(n->SetRenderContext(40, 30, 40, 30, 0, 0, 1, 1, 1), 1);
  ASSERT_TRUE(n->GetIconImage().IsValid());
  EXPECT_EQ(n->GetIconImage().GetWidth(), 50);
  DcGraphPainter target(200, 120);
  n->Draw(target, 0, 0, 0, 1.0f);
  EXPECT_EQ(n->m_nHeight, 65);  // the box covers the thumbnail while there is an output
  // The plate of a temporary file, beside the picture.
  EXPECT_EQ(target.GetBitmap().GetColor(10 + 55 - 26, 10 + 28 + 2), 0x9997D4u);
  EXPECT_EQ(n->GetOutputPinPoint(), Point(10 + 110, 20));
  EXPECT_EQ(n->GetParamLabel(11), "Save Temporary File As...*");
}

TEST(Nodes20RunEx, HostServicesInstallThroughTheLibrary) {
  VortrelHost h{};
  vortrel_SetHost(&h);  // all null: nothing installed, nothing crashes
  vortrel_SetHost(nullptr);
}

}  // namespace
}  // namespace wyl::engine
