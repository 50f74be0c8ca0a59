// The document's effect stage as the document sees it: one short-lived object
// that runs one effect file of the effect engine over one image. The engine
// lives above the document (the effects bridge drives libvortrel.so), so the
// document only holds this interface and a factory that the program fills in
// when it starts (tests fill it in too).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace wyl {

// Where a stage's run reports, as the engine reports: the start message
// (wparam 0, lparam 0 at the start, then the percent done and the id of the
// node about to run) and the finish or abort command. Called on the thread
// that runs; returns once the receiver has handled it.
class IEffectProgress {
 public:
  virtual ~IEffectProgress() = default;
  virtual void OnEffectMessage(unsigned msg, uintptr_t wparam, intptr_t lparam) = 0;
  virtual void OnEffectCommand(unsigned id) = 0;
};

// One effect run. The calling order: set the input; load (resolved or
// direct); optionally set further parameters; run once; on success copy the
// result out; destroy. Results are 1 for success and 0 for failure; a failed
// run leaves the stage's image as the input was, and callers copy nothing.
class IEffectStage {
 public:
  virtual ~IEffectStage() = default;
  // The stage could not get the engine (another user held it); every call
  // then fails.
  virtual bool IsBusy() const = 0;
  // Top-down 24-bit red, green, blue.
  virtual void SetInputImage(const uint8_t* rgb, int width, int height) = 0;
  // Top-down 0x00RRGGBB values (the top byte is ignored).
  virtual void SetInputFromColors(const uint32_t* colors, int width, int height) = 0;
  // A bare effect file name looked up in the user's and then the program's
  // effect folders; mainValue 0..1 goes to parameter 0 by RunWithMainValue.
  virtual int LoadEffectResolved(const std::string& name, double mainValue) = 0;
  // A full path.
  virtual int LoadEffect(const std::string& path) = 0;
  virtual int GetNumParams() = 0;
  virtual int SetParam01(int index, double value01) = 0;
  virtual int RunWithMainValue(IEffectProgress* notify) = 0;
  virtual int RunWithParams(IEffectProgress* notify, double value0, double value1) = 0;
  virtual int RunAsIs(IEffectProgress* notify) = 0;
  // The result at width x height (resampled when that is not the stage's
  // size): top-down 24-bit red, green, blue, or top-down 0x00RRGGBB.
  virtual void CopyResultTo(uint8_t* rgb, int width, int height) = 0;
  virtual void GetResultAsColors(uint32_t* colors, int width, int height) = 0;
};

// Makes a stage. `stop`, when given, tells a stage that waits for a busy
// engine to give up (the painting run was asked to stop).
using EffectStageFactory = std::function<std::unique_ptr<IEffectStage>(const std::function<bool()>& stop)>;

}  // namespace wyl
