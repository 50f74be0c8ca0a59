// A small plug-in library for the Plugin node's tests: "Test Invert" inverts
// the colour bytes scaled by its "Amount" record and copies its text record
// into the status it reports through GetDescription.
#include <cstdlib>
#include <cstring>

#include "engine/nodes/plugin_abi.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct TestPlugin {
  IPluginObject base;
  double zoom = 0;
};

const char* GetName(IPluginObject*) { return "Test Invert"; }
const char* GetDescription(IPluginObject*) { return "Inverts the picture"; }
int GetNumInputs(IPluginObject*) { return 1; }
int GetNumOutputs(IPluginObject*) { return 1; }
uint32_t GetBodyColor(IPluginObject*) { return 0x102030; }
uint32_t GetCaptionColor(IPluginObject*) { return 0x405060; }
int GetWidth(IPluginObject*) { return 30; }
// The test may ask for more flags (source-image mode) through the environment.
int GetFlags(IPluginObject*) {
  const char* extra = std::getenv("NODES20_PLUGIN_FLAGS");
  return kPluginRenderContext | kPluginStoredMark | (extra ? std::atoi(extra) : 0);
}
int GetParams(IPluginObject*, PluginParamRecord* r) {
  std::strcpy(r[0].name, "Amount");
  r[0].value = 100;
  r[0].min = 0;
  r[0].max = 100;
  r[0].kind = 0;
  std::strcpy(r[1].name, "note");
  r[1].kind = 7;
  return 2;
}
int GetDrawMode(IPluginObject*) { return 0; }
void Draw(IPluginObject*, void*, int, int, int, int, float, int, PluginParamRecord*) {}
int OnParamChanged(IPluginObject*, PluginParamRecord*, int) { return 0; }
void SetRenderContext(IPluginObject* self, int, int, int, int, double, double, double, double, double zoom) {
  reinterpret_cast<TestPlugin*>(self)->zoom = zoom;
}
void Process(IPluginObject*, uint8_t* out, const uint8_t* in, int w, int h, PluginParamRecord* r) {
  const double a = r[0].value / 100;
  // The text record arrives cut to 255 characters and zero-terminated.
  const bool long_text = std::strlen(r[1].name) == 255;
  for (long i = 0; i < static_cast<long>(w) * h; ++i)
    for (int c = 0; c < 3; ++c)
      out[i * 4 + c] = static_cast<uint8_t>(in[i * 4 + c] + (255 - 2 * in[i * 4 + c]) * a);
  if (long_text && w * h > 0) out[3] = 7;  // a mark the test reads
}
void Process2(IPluginObject*, uint8_t*, const uint8_t*, const uint8_t*, int, int, PluginParamRecord*) {}
int Mouse(IPluginObject*, int, int, int, int, PluginParamRecord*) { return 0; }
int OnButton(IPluginObject*, int, int, PluginParamRecord*) { return 5; }

const IPluginOps kOps = {GetName, GetDescription, GetNumInputs, GetNumOutputs, GetBodyColor, GetCaptionColor,
                         GetWidth, GetFlags, GetParams, GetDrawMode, Draw, OnParamChanged, SetRenderContext,
                         Process, Process2, Mouse, Mouse, Mouse, OnButton};

}  // namespace

EXPORT const char* GetPluginID() { return "nodes20test"; }
EXPORT IPluginObject* Create_Plugin() {
  TestPlugin* p = new TestPlugin;
  p->base.ops = &kOps;
  return &p->base;
}
EXPORT void Release_Plugin(IPluginObject* obj) { delete reinterpret_cast<TestPlugin*>(obj); }
