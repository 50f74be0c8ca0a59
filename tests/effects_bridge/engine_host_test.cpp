// The program's host services reach the engine's nodes inside libvortrel:
// the Run External App node of a loaded effect, pressed through the
// parameter panel, beeps without a program and asks for a main image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "effects_bridge/engine_host.h"
#include "engine/api/vortrel.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(EngineHost, NodesReachTheProgramsHandlers) {
  const fs::path root = test::ScratchDir("engine_host");
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);  // no recent programs
  engine::RegisterNodeTypes();
  engine::CGraphMaster g;
  const int run = g.AddNode(106, 150, 60, nullptr);
  g.FindNode(2)->ReplaceSource(0, run);
  engine::CGraphParameter table;
  table.Add("Run", 0, 0, 1, engine::kKindButton, 0, run, 3);
  table.Add("/bin/true", 0, 0, 1, engine::kKindFile, 10, run, 1);
  const fs::path file = root / "runex.vevev";
  ASSERT_TRUE(test::bridge::Save(file, g, table, "Run"));

  int beeps = 0;
  std::vector<std::string> boxes;
  EngineHostServices s;
  s.beep = [&](unsigned) { ++beeps; };
  s.messageBox = [&](const std::string& t, unsigned) {
    boxes.push_back(t);
    return 1;
  };
  InstallEngineHostServices(s);
  ASSERT_EQ(vortrel_LoadVeVev(file.c_str()), 1);
  vortrel_CreateMultiControl(nullptr, VortrelRect{0, 0, 200, 300}, 1);
  vortrel_UpdateMultiControl(1, nullptr);  // row 0, the node's button: no program yet
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(boxes.empty());
  vortrel_SetParams(1, 0);  // the program path reaches the node
  vortrel_UpdateMultiControl(1, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error\nYou need to have Main Image loaded in order to run external application");

  RemoveEngineHostServices();
  vortrel_UpdateMultiControl(1, nullptr);  // no handlers: nothing shown
  EXPECT_EQ(boxes.size(), 1u);
  vortrel_DeleteMultiControl();
  vortrel_CleanMemory();
}

// An empty Virtual Effect node's published button asks the program's
// open-file dialog, starting in the user's VEVEV folder, and runs the chosen
// effect; a path too long for the engine's buffer counts as a cancel.
TEST(EngineHost, VirtualEffectButtonUsesTheProgramsOpenDialog) {
  const fs::path root = test::ScratchDir("engine_host_open");
  setenv("XDG_DOCUMENTS_DIR", root.c_str(), 1);
  engine::RegisterNodeTypes();
  const fs::path invert = root / "invert.vevev";
  {
    engine::CGraphMaster inner;
    const int inv = inner.AddNode(22, 150, 60, nullptr);
    inner.Connect(1, inv, 1);
    inner.Connect(inv, 2, 1);
    engine::CGraphParameter none;
    ASSERT_TRUE(test::bridge::Save(invert, inner, none, "Invert"));
  }
  engine::CGraphMaster g;
  const int v = g.AddNode(72, 150, 60, nullptr);
  g.Connect(1, v, 1);
  g.Connect(v, 2, 1);
  engine::CGraphParameter table;
  table.Add("Load Virtual Effect (.vevev)", 0, 0, 1, engine::kKindButton, 0, v, 0);
  const fs::path outer = root / "outer.vevev";
  ASSERT_TRUE(test::bridge::Save(outer, g, table, "Outer"));

  for (bool too_long : {true, false}) {
    SCOPED_TRACE(too_long);
    std::string folder;
    EngineHostServices s;
    s.openFile = [&](const std::string&, const std::string&, const std::string&, const std::string& f,
                     std::string* chosen) {
      folder = f;
      *chosen = too_long ? std::string(5000, 'x') : invert.string();
      return true;
    };
    InstallEngineHostServices(s);
    ASSERT_EQ(vortrel_LoadVeVev(outer.c_str()), 1);
    vortrel_SetParams(0, 1);
    EXPECT_EQ(fs::path(folder), root / "Vortrel" / "VEVEV");
    std::vector<unsigned char> px(4 * 4 * 4, 0);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    ASSERT_EQ(vortrel_ProcessFullImageNoMT(px.data(), 4, 4, nullptr), 1);
    std::vector<unsigned char> out(px.size());
    ASSERT_EQ(vortrel_GetOutputBuffer(out.data(), 4, 4), 1);
    EXPECT_EQ(out[0], too_long ? 0 : 255);
  }
  RemoveEngineHostServices();
  vortrel_CleanMemory();
  unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace wyl
