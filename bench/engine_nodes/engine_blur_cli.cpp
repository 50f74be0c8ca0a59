// The Gaussian Blur node run whole-process through libvortrel.so, for peak
// memory figures (run it under /usr/bin/time -v):
//   engine_blur_cli make EFFECT.vevev RADIUS   writes main -> Gaussian Blur -> output
//   engine_blur_cli run EFFECT.vevev WIDTH HEIGHT [RUNS]
// `run` fills one host picture, runs the effect on it RUNS times (default 1)
// and reads the output back into the same picture, as a host does; it prints
// a checksum of the result so that two builds can be compared.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/nodes/node_types.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: engine_blur_cli make EFFECT.vevev RADIUS\n"
               "       engine_blur_cli run EFFECT.vevev WIDTH HEIGHT [RUNS]\n");
  return 2;
}

int Make(const char* path, double radius) {
  using namespace wyl::engine;
  RegisterNodeTypes();
  CGraphMaster g;
  const int blur = g.AddNode(12, 150, 60, nullptr);
  if (!blur) return 1;
  g.Connect(1, blur, 1);
  g.Connect(blur, 2, 1);
  g.FindNode(blur)->SetParam(0, radius);
  CGraphParameter table;
  CVFBoxHeader h;
  h.Name = "Blur";
  return SaveEffectFile(path, g, table, h, 0) ? 0 : 1;
}

int Run(const char* path, int w, int h, int runs) {
  if (vortrel_LoadVeVev(path) != 1) {
    std::fprintf(stderr, "cannot load %s\n", path);
    return 1;
  }
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  uint32_t s = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 214013u + 2531011u;
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<unsigned char>((x * 255) / w ^ ((s >> 16) & 31));
      p[1] = static_cast<unsigned char>((y * 255) / h ^ ((s >> 21) & 31));
      p[2] = static_cast<unsigned char>(((x + y) & 255) ^ ((s >> 26) & 31));
      p[3] = 255;
    }
  for (int i = 0; i < runs; ++i) {
    if (vortrel_ProcessFullImageNoMT(px.data(), w, h, nullptr) != 1) {
      std::fprintf(stderr, "run %d produced no output\n", i);
      return 1;
    }
    int ow = 0, oh = 0;
    vortrel_GetOutputSize(&ow, &oh);
    if (ow != w || oh != h || vortrel_GetOutputBuffer(px.data(), w, h) != 1) {
      std::fprintf(stderr, "run %d: no output of %d x %d\n", i, w, h);
      return 1;
    }
  }
  uint64_t sum = 1469598103934665603ull;  // FNV-1a over the result
  for (unsigned char c : px) sum = (sum ^ c) * 1099511628211ull;
  std::printf("%dx%d runs %d checksum %016llx\n", w, h, runs, static_cast<unsigned long long>(sum));
  vortrel_DeInitializeIS6();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "make" && argc == 4) return Make(argv[2], std::atof(argv[3]));
  if (cmd == "run" && argc >= 5) {
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const int runs = argc > 5 ? std::atoi(argv[5]) : 1;
    if (w <= 0 || h <= 0 || runs <= 0) return Usage();
    return Run(argv[2], w, h, runs);
  }
  return Usage();
}
