// CVFBoxStage: the document's effect stage. Runs one effect file of the
// engine over one image for the painting run (effect inserts, outlines) and
// the output commands; implements the document's IEffectStage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "document/effects/effect_stage.h"
#include "effects_bridge/vf_box_process.h"
#include "imaging/quick_bitmap.h"

namespace wyl {

// A style's effect-slot record: word 0 the main value 0..255 (negative: the
// record holds no values), words 1 to 9 parameters 1 to 9 on 0..255
// (negative: keep the effect file's value).
constexpr int kEffectSlotWords = 10;

// Message ids the stage registers with the engine: finish, abort, start.
constexpr unsigned kStageFinishCommand = 2050;
constexpr unsigned kStageAbortCommand = 2051;
constexpr unsigned kStageStartMessage = 2052;

// A short-lived object of one call. It holds the engine from construction to
// destruction (see CVFBoxProcess), so no other user can reset the graph
// between its load and its read-back; a stage that could not get the engine
// is busy and every call fails. The working image is always at the input's
// size; every engine result is checked, so a failed run leaves the input.
class CVFBoxStage : public IEffectStage {
 public:
  // waitMs: how long to wait for an engine that another thread holds
  // (CVFBoxProcess::kWaitForever: until free, unless `stop` says to give up).
  // A user-interface thread must not wait for ever (the worker may be waiting
  // for it to handle a progress message): the default refuses at once.
  explicit CVFBoxStage(int waitMs = 0, const std::function<bool()>& stop = {});
  ~CVFBoxStage() override;
  CVFBoxStage(const CVFBoxStage&) = delete;
  CVFBoxStage& operator=(const CVFBoxStage&) = delete;

  bool IsBusy() const override { return !process.HoldsEngine(); }

  void SetInputImage(const uint8_t* rgb, int width, int height) override;
  void SetInputFromColors(const uint32_t* colors, int width, int height) override;
  void SetInputImageRGBA(const uint8_t* rgba, int width, int height);

  int LoadEffectResolved(const std::string& name, double value) override;
  int LoadEffect(const std::string& filePath) override;

  int GetNumParams() override { return process.GetNumParams(); }
  int SetParam01(int index, double value01) override { return process.SetParam01(index, value01); }
  // Applies an effect-slot record (words as above): nothing when it is null
  // or word 0 is negative; else parameters 1 .. min(count, 10) - 1 whose
  // words are not negative get word / 255. Parameter 0 stays the main value's.
  void ApplyEffectSlot(const int32_t* words);

  int RunWithMainValue(IEffectProgress* notify) override;
  int RunWithParams(IEffectProgress* notify, double value0, double value1) override;
  int RunAsIs(IEffectProgress* notify) override;
  // The same with the engine's own notification structure.
  int RunWithMainValue(const VortrelNotify* notify);

  void CopyResultTo(uint8_t* rgb, int width, int height) override;
  void GetResultAsColors(uint32_t* colors, int width, int height) override;

  static int FileExists(const std::string& filePath);
  // The file name part of a stored effect name (after the last '/' or '\');
  // empty for names that are no file name ("", ".", "..").
  static std::string EffectFileName(const std::string& name);

  const CQuickBitmap& GetImage() const { return image; }
  const std::string& GetEffectPath() const { return effectPath; }
  double GetMainValue() const { return mainValue; }

  double mainValue = 0.5;
  CQuickBitmap image;
  CVFBoxProcess process;
  std::string effectPath;

 private:
  enum class RunKind { kMainValue, kTwoValues, kAsIs };
  int Run(RunKind kind, const VortrelNotify* notify, double value0, double value1);
  int FetchOutput();
  bool m_bLoaded = false;
};

// The factory the document's effect inserts use: stages that wait for a busy
// engine until it is free or `stop` says the run is stopping.
EffectStageFactory MakeVFBoxStageFactory();

}  // namespace wyl
