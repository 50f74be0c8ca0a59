// Gaussian blur, median filter and resize of a 6000 x 4000 photo: the image
// object (imageops_cli) against libvips (the `vips` program), each run as a
// whole process that reads the JPEG, works and writes a JPEG. Prints the
// time ratios (ours / vips) after the runs.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "tests/support/test_data.h"

extern char** environ;

namespace {

std::filesystem::path g_dir, g_photo, g_cli;
std::map<std::string, double> g_seconds;  // best wall time per run name

bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A 6000 x 4000 JPEG made from a real photo (enlarged), once per build folder.
bool MakePhoto() {
  g_dir = std::filesystem::temp_directory_path() / "wyl_bench_imageops";
  std::filesystem::create_directories(g_dir);
  g_photo = g_dir / "photo_6000x4000.jpg";
  if (std::filesystem::exists(g_photo)) return true;
  wyl::CISImageEx src, big;
  if (src.LoadFile(wyl::test::TestDataFile("photos/astronaut.png"))) return false;
  if (big.ResizeFrom(src, 6000, 4000, 6, false, false)) return false;
  big.m_nJPGQuality = 92;
  return big.SaveFile(g_photo, 0) == 0;
}

void Process(benchmark::State& state, const std::string& name, std::vector<std::string> args) {
  double best = 1e30;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!Run(args)) {
      state.SkipWithError(("failed: " + args[0]).c_str());
      return;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    best = std::min(best, s);
  }
  g_seconds[name] = best;
  state.counters["MPix/s"] = 24.0 / best;
}

void Register() {
  const std::string in = g_photo.string(), out_ours = (g_dir / "ours.jpg").string(),
                    out_vips = (g_dir / "vips.jpg").string() + "[Q=92]";
  struct Op { const char* name; std::vector<std::string> ours, vips; };
  const std::vector<Op> ops = {
      {"gauss_sigma3", {g_cli.string(), "gauss", in, out_ours, "3"}, {"vips", "gaussblur", in, out_vips, "3"}},
      {"median_5x5", {g_cli.string(), "median", in, out_ours, "5"}, {"vips", "rank", in, out_vips, "5", "5", "12"}},
      {"resize_half", {g_cli.string(), "resize", in, out_ours, "0.5"}, {"vips", "resize", in, out_vips, "0.5"}},
  };
  for (const Op& op : ops) {
    const std::string n = op.name;
    benchmark::RegisterBenchmark(("ours/" + n).c_str(), [=](benchmark::State& s) { Process(s, "ours/" + n, op.ours); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark(("vips/" + n).c_str(), [=](benchmark::State& s) { Process(s, "vips/" + n, op.vips); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_cli = std::filesystem::canonical("/proc/self/exe").parent_path() / "imageops_cli";
  if (!MakePhoto()) {
    std::fprintf(stderr, "could not make the 6000 x 4000 photo\n");
    return 1;
  }
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nratio ours / vips (best wall time of whole processes; < 1 means faster):\n");
  for (const char* n : {"gauss_sigma3", "median_5x5", "resize_half"}) {
    const auto a = g_seconds.find(std::string("ours/") + n), b = g_seconds.find(std::string("vips/") + n);
    if (a != g_seconds.end() && b != g_seconds.end())
      std::printf("  %-14s ours %.3f s  vips %.3f s  ratio %.2f\n", n, a->second, b->second, a->second / b->second);
  }
  return 0;
}
