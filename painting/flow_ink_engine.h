// FlowInkEngine: pen-and-ink lines over a picture. An analysis at a reduced
// working size (luminance, colour planes, edge and flow direction fields, a
// flow-based difference of Gaussians) feeds the edge layer, which is composed
// into the full-size 32-bit buffer in black, white or colour ink.
#pragma once

#include <cstdint>
#include <vector>

#include "painting/flow_ink_params.h"
#include "painting/stop_check.h"

namespace wyl {

// One direction field: a unit tangent and a valid flag per working pixel.
struct FlowInkField {
  std::vector<float> tx, ty;
  std::vector<uint8_t> valid;
};

// The maps of one engine call, at working size ws x hs.
struct FlowInkAnalysis {
  int width = 0, height = 0;  // full size
  int ws = 0, hs = 0;         // working size
  float scale = 1.0f;         // working size / full size
  std::vector<float> L;       // luminance, smoothed
  std::vector<float> C[3];    // colour planes, only for colour ink
  FlowInkField edge, flow;
  std::vector<float> E;       // normalised response ^ lineExponent
  std::vector<float> S;       // normalised response ^ edgeExponent (mode >= 1)
  // The call's stop request; once seen the maps are incomplete and the
  // stages draw nothing more.
  StopCheck stop;
  mutable bool stopped = false;
  bool Stopped() const {
    if (!stopped && StopRequested(stop)) stopped = true;
    return stopped;
  }
};

// The working size of a width x height picture (longer side at most workSize,
// shorter side at least 8).
void FlowInkWorkingSize(int width, int height, int workSize, int& ws, int& hs);

// Steps of the analysis on the pixels as given; false when the engine would
// do nothing (null buffer, a side below 8, inkLevel not positive).
bool AnalyzeFlowInk(const uint32_t* pixels, int width, int height, const FlowInkParams& p,
                    FlowInkAnalysis& a, const StopCheck& stop = {});
// The base gamma on the full-size buffer (alpha unchanged).
void ApplyFlowInkBaseGamma(uint32_t* pixels, int width, int height, float gamma);
// The edge mask from the analysis (thinned, widened and softened).
void BuildFlowInkEdgeMask(const FlowInkAnalysis& a, const FlowInkParams& p,
                          std::vector<float>& mask);
// Composes an edge mask into the full-size buffer.
void ComposeFlowInkEdges(uint32_t* pixels, const FlowInkAnalysis& a, const FlowInkParams& p,
                         const std::vector<float>& mask);

// Traces the flow lines through the flow field, draws them on a doubled grid
// and composes them into the full-size buffer.
void ComposeFlowInkLines(uint32_t* pixels, const FlowInkAnalysis& a, const FlowInkParams& p);

// The whole engine on a buffer of 32-bit words (channel 0 in bits 0..7,
// alpha in 24..31), in place.
// A stop leaves the buffer as it was.
void FlowInkEngine(uint32_t* pixels, int width, int height, const FlowInkParams& p,
                   const StopCheck& stop = {});
// The engine on a packed 24-bit buffer (byte 0 becomes channel 0); nothing
// happens when the buffer is null or a side is below 8.
void ApplyFlowInkRGB(uint8_t* rgb, int width, int height, const FlowInkParams& p,
                     const StopCheck& stop = {});

}  // namespace wyl
