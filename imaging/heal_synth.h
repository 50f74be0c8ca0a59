// CHealSynth: patch-matching texture synthesis that fills the target pixels
// of a buffer from the pixels of a corpus. Every target pixel takes the
// colour of one corpus pixel, chosen so that its patch of nearest pixels
// with values matches the patch around the corpus pixel; candidates come
// from the sources of the neighbours (so neighbours tend to copy neighbours)
// and from random probes. The target is swept at most six times, each sweep
// refining the earlier choices, so a run always ends.
//
// HealArea and GrowMask: the spot heal built on it. The mask is grown by a
// radius; the ring between grown and original mask is the only place copied
// from; everything is cropped to the ring's box.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace wyl {

// The heal always passes these defaults. With tiling on, a neighbour beyond
// an edge of the target or the corpus continues at the opposite edge (off:
// it is skipped, or costs as a missing corpus pixel); extra map channels
// (guide values after the colour bytes) are compared with mapWeight and
// never copied.
struct HealSynthParams {
  int tileHorizontally = 0;
  int tileVertically = 0;
  int matchContext = 1;  // pixels outside the target count as known context
  double mapWeight = 0.5;
  double sensitivity = 0.117;
  unsigned patchSize = 30;  // neighbours compared, the pixel itself included; at most 64
  unsigned probeCount = 200;
};

// One flag byte followed by the colour bytes, then the map channels.
struct SynthPixelFormat {
  int colorChannels = 3;
  int bytesPerPixel = 4;
  int firstColorByte = 1;
  int mapChannels = 0;
};

// Target flag 255 = to synthesize, 0 = context; corpus flag 255 = may serve
// as a source. Colour bytes R, G, B.
struct SynthBuffer {
  int width = 0, height = 0, bytesPerPixel = 4;
  std::vector<uint8_t> data;
  uint8_t* At(int x, int y) { return data.data() + (static_cast<size_t>(y) * width + x) * bytesPerPixel; }
  const uint8_t* At(int x, int y) const {
    return data.data() + (static_cast<size_t>(y) * width + x) * bytesPerPixel;
  }
};

using HealProgress = std::function<void(int percent, void* user)>;

class CHealSynth {
 public:
  static constexpr int kDone = 0;
  static constexpr int kPatchTooLarge = 3;
  static constexpr int kNoTarget = 5;
  static constexpr int kNoCorpus = 6;
  static constexpr int kNoMemory = 130;  // the working maps could not be allocated

  // The colour bytes of the target pixels receive the synthesized colours;
  // the corpus is not changed. The progress callback may set *cancel, which
  // ends the run after the current sweep (the result is still 0).
  static int Synthesize(const HealSynthParams& params, const SynthPixelFormat& format, SynthBuffer& target,
                        const SynthBuffer& corpus, const HealProgress& progress, void* user, const int* cancel);

  // The seed of every run's random numbers (the classic C runtime generator).
  static constexpr uint32_t kSeed = 1198472;
};

constexpr int kHealRingEmpty = 120;
constexpr int kHealNoMemory = 130;

// Heals the pixels of an RGB picture (3 bytes a pixel, no padding) that the
// mask marks (bytes above 128). On return every mask byte is 255 (it was
// above 128) or 0. Result: the engine's (0, 3, 5, 6), 120 when the ring is
// empty (nothing or everything marked), 130 when memory ran out; the picture
// is unchanged except after 0 (a cancelled run writes what it made).
int HealArea(const HealSynthParams& params, uint8_t* image, uint8_t* mask, int width, int height, int radius,
             const HealProgress& progress, const int* cancel);

// Grey-level growth in place: every byte becomes the maximum over a disc of
// the radius around it (rows beyond the top and bottom count as 0, columns
// beyond the sides as copies of the edge columns). Nothing for radius <= 0.
void GrowMask(uint8_t* buffer, int width, int height, int radius);

}  // namespace wyl
