// Node types that exist only in the engine's tests: small, exact operations
// on ids outside the engine's own range, so that graphs of several nodes can
// be built, saved, loaded and run before the real node types exist.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/graph_master.h"
#include "engine/core/graph_node.h"

namespace wyl::engine::test {

enum TestTypeId : int {
  kTestInvert = 5001,    // 1 input: 255 - v on B, G, R; param 0 "Amount" (unused), 1 "Mode"
  kTestAverage = 5002,   // 2 inputs: (a + b) / 2
  kTestFill = 5003,      // 0 inputs: fills the main image's size with param 0 (a COLORREF)
  kTestSlider = 5004,    // control node: position param 2, link group param 3
  kTestSwitches = 5005,  // only on/off parameters
  kTestFail = 5006,      // 1 input, never succeeds
  kTestCounter = 5007,   // 1 input: copies, counts its calls
};

// Registers the test types (once) together with the engine's own.
void RegisterTestNodeTypes();

// A w x h 32-bit buffer filled with one colour (blue, green, red, alpha).
std::vector<uint8_t> SolidImage(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255);

// Records the notifications of a run in order.
class RecordingNotify : public CNotifyWindow {
 public:
  struct Msg {
    bool command;
    unsigned id;
    uintptr_t w;
    intptr_t l;
  };
  void SendMessage(unsigned msg, uintptr_t w, intptr_t l) override { msgs.push_back({false, msg, w, l}); }
  void SendCommand(unsigned id) override { msgs.push_back({true, id, 0, 0}); }
  std::vector<Msg> msgs;
};

extern int g_counter_calls;

}  // namespace wyl::engine::test
