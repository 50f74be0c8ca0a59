// Headless painting: the document runs on its worker as in the program, hosted
// by the terminal: progress and messages are printed, the effect inserts run
// through the effect engine, and every window request does its default.
#include "app/headless_paint.h"
#include "effects_bridge/vf_box_stage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "app/program_start.h"
#include "document/settings/painter_profile.h"
#include "document/wyl_doc.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {

class TerminalHost : public DocumentHost {
 public:
  void OnWorkerMessage(int code, int value, const std::string& text) override {
    if (code == kWorkerMessageText) {
      std::string t;
      for (char c : text) t += c == '\n' ? std::string(": ") : std::string(1, c);
      std::fprintf(stderr, "wylvora: %s\n", t.c_str());
    } else if (code == kWorkerBars && verbose) {
      std::fprintf(stderr, "\rpainting %5.1f %%", value / 10.0);
      if (value >= 1000) std::fprintf(stderr, "\n");
    }
  }
  bool ShowsPainting() const override { return false; }
  bool HasEffectEngine() const override { return true; }
  std::unique_ptr<IEffectStage> MakeEffectStage(const std::function<bool()>& stop) override {
    return m_stages(stop);
  }
  bool verbose = false;

 private:
  EffectStageFactory m_stages = MakeVFBoxStageFactory();
};

void PrintMessage(const std::string& text) {
  std::string t;
  for (char c : text) t += c == '\n' ? std::string(": ") : std::string(1, c);
  std::fprintf(stderr, "wylvora: %s\n", t.c_str());
}

bool ParseInt(const char* s, long lo, long hi, long& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!end || *end || end == s || v < lo || v > hi) return false;
  out = v;
  return true;
}

int Usage(const std::string& why) {
  std::fprintf(stderr, "wylvora: %s\n", why.c_str());
  PrintUsage(stderr);
  return 2;
}

}  // namespace

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: wylvora [PHOTO]\n"
               "       wylvora --paint INPUT --template TEMPLATE.zef --out OUT [--variation N]\n"
               "               [--size smallest|largest|0..6|PIXELS] [--palette N|match|match+|mono]\n"
               "               [--strokes N] [--seed S] [--threads N] [--progress|--no-progress]\n"
               "       wylvora --help | --version\n"
               "Without --paint the program opens its window, with PHOTO loaded when given.\n"
               "With --paint it paints the photo INPUT with the style TEMPLATE.zef, without a\n"
               "window, and saves the painting as\n"
               "OUT (.png, .jpg, .bmp, .tif ...). The stock styles are in\n"
               "  %s\n"
               "--size picks one of the output sizes, 0\n"
               "(smallest, 1600 pixels on the long side) to 6 (largest, 6400), or the one\n"
               "nearest a length in pixels. Progress is shown when standard error is a\n"
               "terminal.\n"
               "Exit code: 0 painted and saved, 1 failed, 2 bad usage.\n",
               (GetStockContentFolder() / "objectpacks").c_str());
}

bool IsHeadlessPaintRequest(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--paint") == 0) return true;
  return false;
}

int RunHeadlessPaint(int argc, char** argv) {
  std::string input, templ, out, size = "smallest";
  long variation = 0, seed = 0, threads = 0, palette = -1, strokes = 0;
  // Progress is for a person watching; a log or a pipe gets only the messages.
  bool progress = StandardErrorIsTerminal();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& dst) {
      if (i + 1 >= argc) return false;
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--paint") {
      if (!value(input)) return Usage("--paint needs a file");
    } else if (a == "--template") {
      if (!value(templ)) return Usage("--template needs a file");
    } else if (a == "--out") {
      if (!value(out)) return Usage("--out needs a file");
    } else if (a == "--size") {
      long pixels = 0;
      if (!value(size) || (size != "smallest" && size != "largest" && !ParseInt(size.c_str(), 0, 100000, pixels)))
        return Usage("--size needs smallest, largest, 0..6 or a pixel length");
    } else if (a == "--variation") {
      if (!value(v) || !ParseInt(v.c_str(), 0, 999, variation)) return Usage("--variation needs 0..999");
    } else if (a == "--seed") {
      if (!value(v) || !ParseInt(v.c_str(), 0, 0x7FFFFFFF, seed)) return Usage("--seed needs a number");
    } else if (a == "--threads") {
      if (!value(v) || !ParseInt(v.c_str(), 0, 1024, threads)) return Usage("--threads needs a number");
    } else if (a == "--strokes") {
      if (!value(v) || !ParseInt(v.c_str(), 2, 10000000, strokes)) return Usage("--strokes needs 2..10000000");
    } else if (a == "--palette") {
      if (!value(v)) return Usage("--palette needs a value");
      if (v == "match") palette = 100;
      else if (v == "match+") palette = 101;
      else if (v == "mono") palette = 102;
      else if (!ParseInt(v.c_str(), 0, 99, palette)) return Usage("--palette needs 0..99, match, match+ or mono");
    } else if (a == "--progress") {
      progress = true;
    } else if (a == "--no-progress") {
      progress = false;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (input.empty() || templ.empty() || out.empty()) return Usage("--paint, --template and --out are needed");
  // A painting without the program's effects would not be the style's; the
  // run is refused rather than saved short of them.
  if (const std::string missing = MissingStockContent(GetStockContentFolder()); !missing.empty()) {
    PrintMessage(missing);
    return 1;
  }

  // The application's stored settings (sharpening, borders, canvas strength,
  // the high-frequency boost, backup ...), as a start of the program reads
  // them. A run without a window never waits for the user: it ends after its
  // last cycle instead of painting on non-stop, and leaves out the dry
  // reveal, which can pause for the user to look.
  PainterSettings settings;
  LoadPainterSettings(Profile::App(), settings);
  settings.m_bNonStop = 0;
  settings.m_bDryReveal = 0;
  TerminalHost host;  // outlives the document
  host.verbose = progress;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  doc.SetHost(&host);
  const DocStatus loaded = doc.LoadInput(input);
  if (!loaded) {
    PrintMessage(loaded.Message());
    return 1;
  }
  // A damaged photo is painted as far as it could be read; the user learns
  // why the painting may show a grey or smeared part.
  if (loaded.HasMessage()) PrintMessage(loaded.Message());
  // The size: a resolution step, or the output's long side in pixels (the
  // step whose output comes nearest).
  long res = 0, askedPixels = 0;
  if (size == "smallest") {
    res = 0;
  } else if (size == "largest") {
    res = 6;
  } else if (!ParseInt(size.c_str(), 0, 100000, res)) {
    return Usage("--size needs smallest, largest, 0..6 or a pixel length");
  } else if (res > 6) {
    askedPixels = res;
    const int32_t side = static_cast<int32_t>(std::max(doc.InputImage().m_nWidth, doc.InputImage().m_nHeight));
    long best = 0, bestDiff = -1;
    for (int r = 0; r <= 6; ++r) {
      const long d = std::labs(2L * CWYLDoc::WorkingSide(side, r) - res);
      if (bestDiff < 0 || d < bestDiff) best = r, bestDiff = d;
    }
    res = best;
  }
  // The template as the Painter pane chooses it: its own painter values and
  // its panel, then the command line's size.
  if (const DocStatus selected = doc.SelectTemplateForRun(templ, static_cast<int>(variation)); !selected) {
    PrintMessage(selected.Message());
    return 1;
  }
  settings.m_nResolution = static_cast<int32_t>(res);
  if (palette >= 0) settings.m_nPaletteIndex = static_cast<int32_t>(palette);
  if (strokes > 0) settings.m_nNumStrokes = static_cast<int32_t>(strokes);
  settings.m_nRunSeed = static_cast<uint32_t>(seed);
  settings.m_nThreads = static_cast<int32_t>(threads);
  settings.m_bMultithreading = threads == 1 ? 0 : 1;
  doc.UpdateOutputSizeText();
  // The painting's sizes are the working size's steps (the photo is fitted
  // to the working box first), so a length in pixels is met by the nearest
  // step; the user is told which one, and what the steps are.
  if (askedPixels > 0 && std::max(doc.OutputWidth(), doc.OutputHeight()) != askedPixels) {
    const int32_t side = static_cast<int32_t>(std::max(doc.InputImage().m_nWidth, doc.InputImage().m_nHeight));
    std::string steps;
    for (int r = 0; r <= 6; ++r) steps += (r ? ", " : "") + std::to_string(2 * CWYLDoc::WorkingSide(side, r));
    std::fprintf(stderr,
                 "wylvora: --size %ld: the painting is %d x %d, the output size nearest to it (the sizes of "
                 "this photo's long side are %s pixels)\n",
                 askedPixels, doc.OutputWidth(), doc.OutputHeight(), steps.c_str());
  }
  doc.SetRunOutputPath(out);
  if (const DocStatus started = doc.StartPainting(); !started) {
    PrintMessage(started.Message());
    return 1;
  }
  while (!doc.PaintThread().WaitForEnd(1000)) {
  }
  if (!doc.RunError().empty()) return 1;
  std::error_code ec;
  if (!std::filesystem::exists(out, ec)) return 1;
  std::printf("wylvora: saved %s (%d x %d)\n", out.c_str(), doc.OutputWidth(), doc.OutputHeight());
  return 0;
}

}  // namespace wyl
