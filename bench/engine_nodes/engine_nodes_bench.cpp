// Node processing speed on a 4800 x 3200 picture: BM_Node/<type id> runs one
// node type's Process (or Process2) alone; BM_TenNodeGraph/<chain> runs a
// ten-node graph through the evaluator and reports each node's last run time
// (ms) as a counter named after its type; BM_NodeThreads/<type>/<threads>
// runs the slowest nodes on one thread and on all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/core/graph_master.h"
#include "engine/nodes/node_types.h"
#include "platform/core/parallel.h"

namespace {

using namespace wyl;
using namespace wyl::engine;

constexpr int kW = 4800, kH = 3200;

// A picture with smooth gradients and hard-edged bands, opaque.
const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> px = [] {
    std::vector<uint8_t> v(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t* p = &v[(static_cast<size_t>(y) * kW + x) * 4];
        p[0] = static_cast<uint8_t>(x * 255 / kW);
        p[1] = static_cast<uint8_t>(y * 255 / kH);
        p[2] = static_cast<uint8_t>(((x / 97 + y / 61) & 1) ? 220 : 40);
        p[3] = 255;
      }
    return v;
  }();
  return px;
}

// The ten node types of each graph, in chain order: blurs, blends and
// scaling; then turbulence, gradient blend, relief light, noise reduction,
// emboss, harmonic blend, halftone, inset, light studio and mosaic.
const int kChains[2][10] = {{12, 27, 55, 86, 5, 10, 59, 76, 103, 41},
                            {66, 113, 80, 81, 58, 75, 56, 62, 104, 99}};

void RunNode(benchmark::State& state, const char* suffix) {
  RegisterNodeTypes();
  const int type = static_cast<int>(state.range(0));
  CGraphMaster g;
  std::unique_ptr<CGraphNode> n(g.CreateNode(type, true));
  n->SetRenderContext(kW, kH, kW, kH, 0, 0, 1, 1, 1);
  CQuickBitmap a, b;
  a.Create(kW, kH);
  std::copy(Picture().begin(), Picture().end(), a.GetData());
  b.CopyFrom(a);
  const bool two = n->GetNumInputs() == 2;
  for (auto _ : state) benchmark::DoNotOptimize(two ? n->Process2(&a, &b) : n->Process(&a));
  state.SetLabel(n->m_sName + suffix);
  state.counters["MPix/s"] =
      benchmark::Counter(static_cast<double>(kW) * kH / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}
void BM_Node(benchmark::State& state) { RunNode(state, ""); }
BENCHMARK(BM_Node)->Arg(12)->Arg(27)->Arg(55)->Arg(86)->Arg(5)->Arg(10)->Arg(59)->Arg(76)->Arg(103)->Arg(41)
    ->Unit(benchmark::kMillisecond);
// The light, generator, mixing, geometry, FFT, sharpen, denoise, edge,
// morphology, text and screen nodes: one run each (some take seconds).
BENCHMARK(BM_Node)
    ->Arg(113)->Arg(75)->Arg(62)->Arg(83)->Arg(80)->Arg(104)->Arg(3)->Arg(53)->Arg(82)->Arg(66)->Arg(89)
    ->Arg(116)->Arg(65)->Arg(95)->Arg(99)->Arg(47)->Arg(46)->Arg(73)->Arg(43)->Arg(74)->Arg(90)->Arg(14)
    ->Arg(81)->Arg(42)->Arg(70)->Arg(98)->Arg(84)->Arg(58)->Arg(114)->Arg(77)->Arg(52)->Arg(88)->Arg(37)
    ->Arg(56)->Arg(57)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// The slowest nodes for one thread and for all: Shock Smoothing, Segmentation,
// Mean Shift, Threshold Blur and Median.
void BM_NodeThreads(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(1));
  SetParallelThreadLimit(threads);
  RunNode(state, threads == 1 ? ", 1 thread" : ", all threads");
  SetParallelThreadLimit(0);
}
BENCHMARK(BM_NodeThreads)
    ->Args({42, 1})->Args({42, 0})->Args({88, 1})->Args({88, 0})->Args({98, 1})->Args({98, 0})
    ->Args({86, 1})->Args({86, 0})->Args({55, 1})->Args({55, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_TenNodeGraph(benchmark::State& state) {
  RegisterNodeTypes();
  CGraphMaster g;
  int prev = 1;
  std::vector<int> ids;
  for (int type : kChains[state.range(0)]) {
    const int id = g.AddNode(type, 100 + 80 * static_cast<int>(ids.size()), 60, nullptr);
    g.Connect(prev, id, 1);
    if (g.FindNode(id)->GetNumInputs() == 2) g.Connect(1, id, 2);
    ids.push_back(id);
    prev = id;
  }
  g.Connect(prev, 2, 1);
  for (auto _ : state) {
    g.FreeOutputs();
    g.SetInputImage(Picture().data(), kW, kH);
    g.RunFullNoMT(nullptr);
  }
  for (int id : ids) {
    CGraphNode* n = g.FindNode(id);
    state.counters[n->m_sName + " ms"] = n->m_nLastRunTime.load();
  }
}
BENCHMARK(BM_TenNodeGraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
