// DocTypes: the document's own types and constants, shared by the hub and its
// parts (every part derives from it, so CWYLDoc::RunWorkingValues and the part's
// own unqualified names both find them).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "imaging/quick_bitmap8.h"
#include "painting/brush_flow_field.h"
#include "painting/brush_tip_profile.h"
#include "painting/stamp_params.h"
#include "painting/stroke_path_tracer.h"
#include "painting/stop_check.h"
#include "painting/stroke_search.h"
#include "painting/swirl_field.h"
#include "painting/advanced_switches.h"  // stroke effects
#include "painting/relief_light.h"       // stroke effects
#include "painting/graph_parameter.h"
#include "painting/knob_panel.h"
#include "platform/core/colorref.h"
#include "platform/core/guarded.h"
#include "templates/brush_angles.h"
#include "templates/make_zef_model.h"
#include "templates/style_settings_record.h"
#include "document/settings/painter_settings.h"  // painting run
#include "document/run/paint_reporter.h"    // painting run
#include "painting/thread.h"            // painting run
#include "document/doc_status.h"
#include "document/document_host.h"
#include "document/flashback/flashback_thumbnails.h"
#include "document/run/run_log.h"
#include "document/effects/effect_stage.h"
#include "layers/layer_master.h"        // run finish
#include "painting/general_brush.h"      // run processes and pane services
#include "imaging/my_trace.h"               // run processes and pane services

namespace wyl {

class Archive;
class Profile;

// The application's Painter settings (document/settings/painter_settings.h): the
// application object owns the real set and points the document at it.

// The outline pane's values that the outline record stores.
struct OutlineSettings {
  int32_t method = 0;       // 0..3
  int32_t source = 0;       // 0 input image, 1 dry reveal
  double simplify = 0;      // slider position / 10
  double density = 40;      // 40 - slider position / 10
  int32_t style = 0;        // 0..3
  double brushSize = 0;     // slider position / 100
  Colorref colour = 0;
  int32_t pressure = 127;
  std::string brushPath;
  int32_t mixMode = 0;      // 0..6
  int32_t strength = 255;   // opacity 0..255 ("Strength"), also the template's override
  int32_t sharpness = 0;
};

struct DocTypes {
  // The host's types, as the document's own.
  using SaveDialogRequest = wyl::SaveDialogRequest;
  using IFullScreenEditor = wyl::IFullScreenEditor;
  using ViewWindow = wyl::ViewWindow;
  using enum wyl::ViewWindow;

  // --- image slots (doc_slots.cpp) ---
  // 2560 numbered 32-bit buffers, top row first, pixel (x, y) at y * width + x,
  // blue in bits 0-7, green 8-15, red 16-23, alpha 24-31. Slot 0 working
  // canvas, 2.. and 302.. brush banks, 1000 display copy, 1100 reference,
  // 1110 double-size paint layer (thickness in alpha), 2555 curved-stroke
  // scratch, 2556 saved reference. Slot numbers out of 0..2559 are refused.
  static constexpr int kImageSlotCount = 2560;
  struct ImageSlot {
    int32_t width = 0, height = 0;          // kept when freed
    std::unique_ptr<uint32_t[]> data;       // null = empty
    uint32_t* pixels() const { return data.get(); }
  };
  static bool IsValidSlot(int n) { return n >= 0 && n < kImageSlotCount; }

  // --- stroke renderers (doc_strokes.cpp) ---
  struct PaintLayerStampState {
    StampGeometry geo;
    StampParams p;
    int32_t valueKind = 0;
    float tolerance = 0.001f;
    uint32_t* layer = nullptr;
    uint8_t* transparency = nullptr;
    uint8_t* height = nullptr;
    int32_t thicknessIncrement = 1;
    int32_t heightLevelMode = 0, heightCeiling = 255, heightRate = 100, heightGain = 255;
    int32_t colourCb = 0, colourCr = 0;  // colorize chroma of the colour, once per stamp
    bool mix = false;
    bool cube = false;
    bool avx2 = false;  // rows take the eight-pixel path where it applies
  };
  struct SweepContext {
    int slot = 0;
    float scale = 1, step = 2, cap = 0.16f, stretch = 1.8f, axisAngle = 0;
    int32_t* errorMap = nullptr;
    StampParams p;      // the working canvas
    StampParams full;   // the full canvas (wetness, value map and detail mask)
  };

  // --- simplify segments (doc_simplify.cpp) ---
  // Buffers set up by the run: source w x h (red 16-23, green 8-15, blue
  // 0-7), output with its row stride, four accumulators of w x h.
  struct SimplifyBuffers {
    const uint32_t* source = nullptr;
    int32_t w = 0, h = 0;
    uint32_t* output = nullptr;
    int32_t outStride = 0;
    std::vector<uint32_t> count, red, green, blue;
  };

  // The run paints the input on the worker thread (m_paintThread): stages
  // preparation, underpaint, detail and finish, reported through
  // the host's run reports (message 2049). The UI side starts, pauses, continues and
  // stops it; the flags they share are atomic (PainterSettings::m_bIdle,
  // m_bPaused) and the output is only touched by the worker while it runs.
  enum RunStage : int { kStageIdle = 0, kStagePreparation = 1, kStageUnderpaint = 2, kStageDetail = 3,
                        kStageFinish = 4 };

  // --- working values of a run (doc_working_values.cpp) ---
  // The values a run paints with that have no document field of their own:
  // the template's settings area (defaults, then the header, the variation
  // and the knob panel), completed by the clamps, the painting type and the
  // palette mode. cBGColor is 0x00RRGGBB.
  struct RunWorkingValues {
    int32_t paintingType = 0, cycleType = 0, nUseSmudge = 2, nSmudgeTransp = 190, nSmudgeOverlay = 20,
            nArtsyType = 0, nArtsyOffset = 0, nSmudgeTranspMask = 220, nSmudgeOverlayMask = 20,
            bSmudgeOutside = 0, segmentSplit = 0, simplifySplit = 0, nMinDetail = 0, nMaxDetail = 255,
            segmentSteps = 100, simplifyAmount = 100, segmentLength = 100, simplifyLength = 100,
            nSmudgeFidelity = 6, nSmudgeSmooth = 100, nSmudgeTime = 100, nFocusRing = 0,
            nSmudgeBorderType = 0, nLevelsMin = 0, nLevelsMax = 255, nSaturation = 100, prepassBlur = 0,
            segmentBlur = 0, nFillCanvas = 0, searchSetting = 0, brushLock = 0, gridX = 0, gridY = 0,
            nReduceColors = 0, bBGColor = 0, bBGColorAsWhite = 1;
    uint32_t cBGColor = 0xFFFFFF;
    int32_t reflection = 0;  // opack.reflection (header byte 14)
    // Completed by CompleteWorkingValues.
    int32_t monochrome = 0, mixType = 0, mixOffset = 0;
  };
  // The stroke cycles' plan from the cycle type, the brush count, "Detail
  // Brushes" (1..7) and "Strokes". Ranges are brush indices [first, end).
  struct CyclePlan {
    int32_t mode = 0, step = 1, cycles = 1;
    bool allBrushesDetail = false;
    int64_t budget = 2, underpaintEnd = 0, mediumEnd = 0;  // N, P and D
    int32_t underFirst = 0, underEnd = 0, mediumFirst = 0, mediumEnd2 = 0, detailFirst = 0, detailEnd = 0;
  };
  // One stroke of the run: chosen by the brush and refinement searches and
  // laid on both canvases (doc_search.cpp).
  struct RunStrokeSettings {
    int32_t first = 0, end = 0, step = 1;  // brush indices
    float m = 0.1f, r = 0.1f;              // size minimum and span (tip multiples)
    int32_t speed = 1, tries = 1, refineTries = 1;
    bool detailPhase = false, parallel = false, coverageWeight = false;
    int32_t blendLevel = 0, wetness = 0;
  };
  // The states the update rules of the document's commands read, and the
  // rules themselves: a pure function of those states.
  struct CommandState {
    bool idle = true, paused = false, input = false, output = false, workInput = false, kept = false,
         underpaintLayer = false, detailLayer = false, path = false, strokesStarted = false,
         simplifyRunning = false, defocusMask = false, detailMask = false, portraitMask = false, nonStop = false,
         clearCanvas = false, keepTransparency = false, autoReset = false, onScreenGuide = false,
         tamsorPending = false, vortrelPending = false, inputAlpha = false;
  };
  struct CommandUpdate {
    bool enabled = true;
    bool hasCheck = false, checked = false;
  };

  // What comes after the stroke cycles and what is kept: the flashback states
  // of a run, state files, the output composition of the side panes, the
  // finish of a run with its auto-backup, and saving.
  // --- flashback states (doc_flashback.cpp) ---
  // The loop block: the eight values the stroke loop needs to resume.
  enum FlashbackLoopValue : int { kLoopDryRevealPending = 0, kLoopMode2MaskDone, kLoopStage,
                                  kLoopDetailMaskDone, kLoopInputReplaced, kLoopFirstBrush,
                                  kLoopBrushCount, kLoopEndBrush, kLoopBlockSize };
  static constexpr std::array<uint8_t, 256> IdentityCurve() {
    std::array<uint8_t, 256> c{};
    for (int i = 0; i < 256; ++i) c[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return c;
  }

  // --- saving (doc_save.cpp) ---
  // The save variants and their proposed names (the suffix table).
  enum SaveVariant : int { kSaveOutput = 0, kSaveDouble, kSaveHalf, kSaveWithAlpha, kSaveNoCanvas, kSave360,
                           kSaveInput, kSavePaused };
  // --- pre-pass values of the template (doc_prepass.cpp) ---
  // Read from the template's settings block when the pre-passes start; the
  // painter's painting-type override replaces the painting type.
  struct PrePassValues {
    int32_t paintType = 0;
    int32_t segmentationSplits = 0, simplifySplits = 0;
    int32_t segmentationStepsPercent = 100, simplifyAmountPercent = 100;
    int32_t segmentationLength = 100, simplifyLength = 100;
    int32_t prePassBlur = 0, segmentationBlur = 0;
    int32_t smudgeFidelity = 6, smudgeSmooth = 100;
    // The dry reveal's darken and lighten pairs (away from and on the portrait).
    int32_t smudgeDarken = 0, smudgeDarkenMask = 0, smudgeLighten = 0, smudgeLightenMask = 0;
  };
  // --- the mosaic mask and the effect masks (doc_run_masks.cpp) ---
  // The inverse of a full-size (2W x 2H) mask, brought to the mosaic mask's
  // W x H, replaces it, is taken from it or added to it (saturating); the
  // mosaic then keeps strokes out where the mask holds paint back.
  enum MosaicMerge : int { kMosaicSet = 0, kMosaicSubtract, kMosaicAdd };
};

}  // namespace wyl
