// The program links libvortrel.so at load time; so does this test. It drives
// every export through the C interface only, on effect files it writes with
// the engine's own record code.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_pin.h"
#include "engine/core/record.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/test_data.h"

namespace {

using namespace wyl::engine;
namespace fs = std::filesystem;

struct Recorder {
  std::vector<std::pair<unsigned, uintptr_t>> messages;
  std::vector<unsigned> commands;
  static void Msg(void* c, unsigned m, uintptr_t w, intptr_t) { static_cast<Recorder*>(c)->messages.push_back({m, w}); }
  static void Cmd(void* c, unsigned id) { static_cast<Recorder*>(c)->commands.push_back(id); }
  VortrelNotify Notify() { return VortrelNotify{this, &Msg, &Cmd}; }
};

// main -> pin -> pin -> output, the pins in a group, and one published entry
// bound to the main image node's "Resize Input %".
fs::path WriteSampleEffect(const std::string& name) {
  const fs::path dir = wyl::test::ScratchDir("exports_" + name);
  CGraphMaster g;
  const int p1 = g.AddNode(kTypeBridgePin, 150, 60, nullptr);
  const int p2 = g.AddNode(kTypeBridgePin, 220, 60, nullptr);
  g.Connect(1, p1, 1);
  g.Connect(p1, p2, 1);
  g.Connect(p2, 2, 1);
  g.FindNode(p1)->m_nGroupId = 4;
  g.FindNode(p2)->m_nGroupId = 4;
  g.FindNode(p1)->Params().SetLabel(0, "In");
  CGraphParameter table;
  table.Add("Resize %", 55, 10, 100, kKindSlider, 0, 1, 1);
  table.Add("Flat", 5, 5, 5, kKindSlider, 0, 0, 0);
  CVFBoxHeader h;
  h.Name = "Pins";
  EXPECT_TRUE(SaveEffectFile(dir / (name + ".vevev"), g, table, h, 0));
  return dir / (name + ".vevev");
}

TEST(ExportedInterface, VersionAndConstants) {
  EXPECT_EQ(vortrel_GetVersion(), 200);
  EXPECT_EQ(vortrel_IsIS6Static(), 0);
  vortrel_standalone(nullptr, 0, 0, nullptr, 0, 0, 0);
}

TEST(ExportedInterface, OnlyTheCInterfaceIsExported) {
  Dl_info info{};
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&vortrel_GetVersion), &info));
  const std::string lib = info.dli_fname;
  ASSERT_NE(lib.find("libvortrel"), std::string::npos) << lib;
  const std::string cmd = "nm -D --defined-only '" + lib + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[1024];
  std::set<std::string> names;
  while (fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    const size_t sp = s.rfind(' ');
    const std::string type = s.size() > 17 ? s.substr(17, 1) : "";
    const std::string sym = s.substr(sp + 1);
    if (type == "A") continue;  // version nodes
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    // The sanitizers' type checks need the type information of library
    // templates visible; only sanitizer builds carry these.
    if (sym.rfind("_ZTI", 0) == 0 || sym.rfind("_ZTS", 0) == 0) continue;
#endif
#endif
    names.insert(sym);
  }
  pclose(p);
  const std::set<std::string> want = {
      "vortrel_ReInitGraph", "vortrel_LoadVeVev", "vortrel_CleanMemory", "vortrel_DeInitializeIS6",
      "vortrel_GetCurrentVFBOXCHAR", "vortrel_GetNumObjects", "vortrel_HasErrors", "vortrel_ReplaceInputCHAR",
      "vortrel_ProcessCleanUpMemory", "vortrel_SetMessages", "vortrel_ProcessFullImage",
      "vortrel_ProcessFullImageNoMT", "vortrel_ProcessQuickImage", "vortrel_ProcessQuickImageNoMT",
      "vortrel_ProcessQuickImageNoMTEx", "vortrel_TestProcessNoMT", "vortrel_Abort", "vortrel_IsRunning",
      "vortrel_IsFinalImage", "vortrel_GetOutputSize", "vortrel_GetOutputBuffer", "vortrel_GetStepPreviewSize",
      "vortrel_GetStepPreview", "vortrel_GetNumParams", "vortrel_GetParams", "vortrel_GetParam01",
      "vortrel_GetAllParams", "vortrel_GetParamLabelCHAR", "vortrel_SetParams", "vortrel_SetParam01",
      "vortrel_GetVersion", "vortrel_IsIS6Static", "vortrel_standalone", "vortrel_CreateMultiControl",
      "vortrel_DeleteMultiControl", "vortrel_ResizeMultiControl", "vortrel_GetMultiControlHWND",
      "vortrel_UpdateMultiControl", "vortrel_UpdateExtMultiControl", "vortrel_MultiControlLock",
      "vortrel_SetMultiControlLabelColor", "vortrel_Draw", "vortrel_DrawMessageCHAR", "vortrel_GetDrawSize",
      "vortrel_GetDrawFlow", "vortrel_GrabCurrentNode", "vortrel_SetHost"};
  EXPECT_EQ(names, want);
}

TEST(ExportedInterface, LoadSetRunAndReadBack) {
  const fs::path file = WriteSampleEffect("run");
  vortrel_ReInitGraph();
  EXPECT_EQ(vortrel_GetNumObjects(), 2);
  ASSERT_EQ(vortrel_LoadVeVev(file.c_str()), 1);
  EXPECT_STREQ(vortrel_GetCurrentVFBOXCHAR(), file.c_str());
  EXPECT_EQ(vortrel_GetNumObjects(), 4);
  ASSERT_EQ(vortrel_GetNumParams(), 2);
  EXPECT_STREQ(vortrel_GetParamLabelCHAR(0), "Resize %");
  EXPECT_STREQ(vortrel_GetParamLabelCHAR(7), "Nop");
  int kind = 0;
  double v = 0, lo = 0, hi = 0, aux = 0;
  vortrel_GetAllParams(1, &kind, &v, &lo, &hi, &aux);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 6);
  EXPECT_EQ(vortrel_GetParam01(1), 0);
  lo = hi = -7;
  vortrel_GetAllParams(9, &kind, &v, &lo, &hi, &aux);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(lo, -7);  // left as they were
  vortrel_SetParams(0, 500);
  EXPECT_EQ(vortrel_GetParams(0), 100);
  vortrel_SetParam01(0, 0.5);
  EXPECT_DOUBLE_EQ(vortrel_GetParams(0), 55);

  EXPECT_EQ(vortrel_TestProcessNoMT(), 1);
  vortrel_SetMessages(2050, 2051, 2052);
  Recorder rec;
  VortrelNotify n = rec.Notify();
  std::vector<unsigned char> img = wyl::engine::test::SolidImage(24, 16, 10, 20, 30);
  ASSERT_EQ(vortrel_ProcessFullImageNoMT(img.data(), 24, 16, &n), 1);
  ASSERT_FALSE(rec.commands.empty());
  EXPECT_EQ(rec.commands.back(), 2050u);
  EXPECT_EQ(rec.messages.front().first, 2052u);
  EXPECT_EQ(vortrel_IsFinalImage(), 1);
  EXPECT_EQ(vortrel_HasErrors(), 0);
  int w = 0, h = 0;
  vortrel_GetOutputSize(&w, &h);
  ASSERT_EQ(w, 24);
  ASSERT_EQ(h, 16);
  std::vector<unsigned char> out(24 * 16 * 4, 0);
  EXPECT_EQ(vortrel_GetOutputBuffer(out.data(), 23, 16), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(vortrel_GetOutputBuffer(out.data(), 24, 16), 1);
  EXPECT_EQ(out, img);
  int pw = 0, ph = 0;
  vortrel_GetStepPreviewSize(&pw, &ph);
  EXPECT_GT(pw, 0);
  std::vector<unsigned char> prev(static_cast<size_t>(pw) * ph * 4);
  vortrel_GetStepPreview(prev.data(), pw, ph);

  ASSERT_EQ(vortrel_ProcessQuickImageNoMT(img.data(), 24, 16, &n, 12, 8, 0.5), 1);
  EXPECT_EQ(vortrel_IsFinalImage(), 0);
  ASSERT_EQ(vortrel_ProcessQuickImageNoMTEx(img.data(), 24, 16, nullptr, 12, 8, 0, 0, 1, 1, 0.5), 1);

  vortrel_ReplaceInputCHAR(0, "/nothing.png");
  vortrel_ProcessCleanUpMemory();
  vortrel_GetOutputSize(&w, &h);
  EXPECT_EQ(w, 0);
  vortrel_SetMessages(0, 0, 0);
  vortrel_CleanMemory();
  EXPECT_EQ(vortrel_GetNumObjects(), 0);
  EXPECT_EQ(vortrel_HasErrors(), -1);
  EXPECT_EQ(vortrel_ProcessFullImageNoMT(img.data(), 24, 16, nullptr), 0);
  EXPECT_STREQ(vortrel_GetCurrentVFBOXCHAR(), "");
}

TEST(ExportedInterface, ThreadedRunsAndThe300msRule) {
  const fs::path file = WriteSampleEffect("threaded");
  ASSERT_EQ(vortrel_LoadVeVev(file.c_str()), 1);
  Recorder rec;
  VortrelNotify n = rec.Notify();
  std::vector<unsigned char> img = wyl::engine::test::SolidImage(16, 16, 1, 2, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  const auto first = std::chrono::steady_clock::now();
  ASSERT_EQ(vortrel_ProcessFullImage(img.data(), 16, 16, &n), 1);
  const int second = vortrel_ProcessFullImage(img.data(), 16, 16, &n);
  // A start within 300 ms of the last is refused. A machine busy enough to
  // hold this thread back past 300 ms between the two calls cannot show it;
  // the refusal is then not asked for.
  if (std::chrono::steady_clock::now() - first < std::chrono::milliseconds(300)) {
    EXPECT_EQ(second, 0);
  }
  vortrel_Abort(1);
  EXPECT_EQ(vortrel_IsRunning(), 0);
  ASSERT_FALSE(rec.commands.empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(vortrel_ProcessQuickImage(img.data(), 16, 16, &n, 8, 8, 0.5), 1);
  vortrel_Abort(1);
  vortrel_Abort(0);
}

TEST(ExportedInterface, FilesThatAreNotEffectsOrAreDamagedLoadAsZero) {
  const fs::path dir = wyl::test::ScratchDir("exports_bad");
  const fs::path good = WriteSampleEffect("bad_base");
  std::ifstream in(good, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(vortrel_LoadVeVev(good.c_str()), 1);
  // The host's message boxes, recorded.
  std::vector<std::string> shown;
  VortrelHost host{};
  host.context = &shown;
  host.message_box = [](void* context, const char* text, unsigned type) {
    EXPECT_EQ(type, 0u);  // one OK button
    static_cast<std::vector<std::string>*>(context)->push_back(text);
    return 1;
  };
  vortrel_SetHost(&host);
  // A file of another kind tells the host so; a damaged effect file does not.
  struct Case { const char* name; std::vector<char> data; bool told; } cases[] = {
      {"text.vevev", std::vector<char>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, true},
      {"truncated.vevev", std::vector<char>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(bytes.size() / 2)),
       false},
      {"empty.vevev", {}, false},
  };
  for (const auto& c : cases) {
    shown.clear();
    const fs::path p = dir / c.name;
    std::ofstream(p, std::ios::binary).write(c.data.data(), static_cast<std::streamsize>(c.data.size()));
    EXPECT_EQ(vortrel_LoadVeVev(p.c_str()), 0) << c.name;
    EXPECT_EQ(vortrel_GetNumParams(), 0) << c.name;
    EXPECT_EQ(vortrel_GetNumObjects(), 2) << c.name;
    EXPECT_STREQ(vortrel_GetCurrentVFBOXCHAR(), "") << c.name;
    EXPECT_EQ(shown, c.told ? std::vector<std::string>{"Error\nThis is not Virtual Device compatible file."}
                            : std::vector<std::string>{})
        << c.name;
  }
  shown.clear();
  EXPECT_EQ(vortrel_LoadVeVev((dir / "missing.vevev").c_str()), 0);
  EXPECT_EQ(vortrel_LoadVeVev(nullptr), 0);
  EXPECT_TRUE(shown.empty());
  vortrel_SetHost(nullptr);
}

TEST(ExportedInterface, PanelRowsFollowThePublishedTable) {
  const fs::path file = WriteSampleEffect("panel");
  ASSERT_EQ(vortrel_LoadVeVev(file.c_str()), 1);
  vortrel_CreateMultiControl(nullptr, VortrelRect{0, 0, 200, 300}, 1);
  vortrel_CreateMultiControl(nullptr, VortrelRect{0, 0, 200, 300}, 1);  // a second create does nothing
  vortrel_MultiControlLock(1);
  vortrel_SetMultiControlLabelColor(0x111111, 0x222222);
  vortrel_ResizeMultiControl(nullptr, VortrelRect{0, 0, 100, 100});
  EXPECT_EQ(vortrel_GetMultiControlHWND(), nullptr);
  vortrel_UpdateMultiControl(0, nullptr);
  vortrel_UpdateMultiControl(1, nullptr);
  vortrel_UpdateExtMultiControl(nullptr, 1, nullptr);
  vortrel_DeleteMultiControl();
  vortrel_UpdateMultiControl(1, nullptr);  // without a panel: nothing
}

TEST(ExportedInterface, DrawingExportsAnswerWithoutAGraph) {
  vortrel_CleanMemory();
  int w = -1, h = -1;
  vortrel_GetDrawSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  std::vector<unsigned char> buf(16, 7);
  vortrel_GetDrawFlow(buf.data(), 2, 2);
  EXPECT_EQ(buf[0], 7);
  vortrel_GrabCurrentNode(nullptr, buf.data(), 2, 2, 0, 0, 0, 0);
  vortrel_Draw(nullptr, 0, 0, VortrelRect{0, 0, 1, 1}, 1.0f, 0);
  vortrel_DrawMessageCHAR(nullptr, "x", 0, 0, 0, 0);
  vortrel_DeInitializeIS6();
}

}  // namespace
