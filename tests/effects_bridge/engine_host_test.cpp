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

}  // namespace
}  // namespace wyl
