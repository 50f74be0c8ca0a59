// CVFBoxProcess: the program's one way to the effect engine, libvortrel.so,
// linked at load time. A thin object over the engine's exported functions
// that also decides who may use the engine's one process-wide graph.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/api/vortrel.h"

namespace wyl {

// The engine keeps one current graph for the whole process. Each user holds
// a CVFBoxProcess and keeps the engine for a whole load, set, run and read
// sequence: Acquire takes the engine (waiting as long as the caller says),
// Release gives it back. While one object holds the engine, another thread's
// calls are refused (or wait, when the caller asked to wait), so no caller
// can reset or reload the graph that another caller is running. Calls made
// without an explicit Acquire hold the engine for that one call, waiting
// SetCallWait milliseconds (0 by default: refused at once when busy).
//
// The object also remembers whether the engine's graph is still the one it
// loaded: as soon as any other object resets or loads a graph, this object's
// parameter, run and read calls fail instead of acting on another user's
// effect (OwnsGraph is false then).
//
// Holding is recursive on one thread, so the handlers of a synchronous run
// (finish command, progress message) may call the same or another wrapper on
// the thread that runs. A thread that never holds the engine must not wait
// for ever while the holder waits for it (a UI thread answering a worker's
// progress message): wait 0 there, which is the default.
class CVFBoxProcess {
 public:
  static constexpr int kWaitForever = -1;

  // Resets the engine's graph when the engine is free at once (the object
  // then owns the empty graph); when another thread holds the engine nothing
  // is reset, and the object owns no graph until it loads one.
  CVFBoxProcess();
  // Has the engine free its graph when the graph is this object's, then
  // gives back any hold the object still has.
  virtual ~CVFBoxProcess();
  CVFBoxProcess(const CVFBoxProcess&) = delete;
  CVFBoxProcess& operator=(const CVFBoxProcess&) = delete;

  // --- holding the engine ----------------------------------------------------
  // Takes the engine for this object (nested calls count). waitMs: how long
  // to wait when another thread holds it (kWaitForever: until it is free);
  // `stop`, when given, is asked every 50 ms and ends the wait early. False
  // when the engine stayed busy (WasRefused is then true).
  bool Acquire(int waitMs = kWaitForever, const std::function<bool()>& stop = {});
  void Release();
  // This object holds the engine through Acquire.
  bool HoldsEngine() const { return m_nHolds > 0; }
  // Another thread holds the engine now.
  static bool IsEngineBusy();
  // The wait of the one-call hold (milliseconds; kWaitForever allowed).
  void SetCallWait(int waitMs) { m_nCallWait = waitMs; }
  // The last call or Acquire could not get the engine.
  bool WasRefused() const { return m_bRefused; }
  // The engine's graph is the one this object last reset or loaded.
  bool OwnsGraph() const;

  // --- methods with logic of their own -------------------------------------
  // Loads an effect file. 1 loaded (the path is remembered), 0 failed: the
  // engine then holds an empty graph and the remembered path is cleared.
  int Load(const std::string& path);
  std::string GetPath() const { return path; }
  std::string GetParamLabel(int index);
  // Both 0 first; 0 x 0 too when the graph is not this object's.
  void GetOutputSize(int& width, int& height);
  // Reloads the remembered effect when the engine holds another one.
  int EnsureLoaded();
  // Resets the engine's graph (this object owns the empty graph) and forgets
  // the path.
  void Reset();

  // Full run on the graph the engine holds: the engine's test run, the
  // synchronous full run, the output read back and resampled (bilinear) to
  // width x height, then copied into `pixels` (32-bit, bottom-up). 1 when the
  // buffer holds the result; 0 when the engine is busy, has no graph, the run
  // failed or produced no output, or the read-back failed: the buffer then
  // keeps the input it held. waitMs as for Acquire.
  static int RunFull(uint8_t* pixels, int width, int height, const VortrelNotify* notify,
                     int waitMs = 0);
  // The same with the quick run (preview as large as the buffer, zoom the
  // ratio of the buffer to the full image).
  static int RunQuick(uint8_t* pixels, int width, int height, const VortrelNotify* notify, double zoom,
                      int waitMs = 0);
  // The engine's node card of `nodeId` into `pixels` (w x h, 32-bit). Never
  // waits: when another thread holds the engine (the painting worker inside
  // a run) nothing is drawn and the result is false.
  static bool GrabCurrentNode(const VortrelSurface* dc, uint8_t* pixels, int width, int height,
                              unsigned nodeId, unsigned background, int x, int y);

  // --- one-to-one forwarders -------------------------------------------------
  // Each takes the engine for the call as described above; a refused call
  // returns 0 (or leaves its out-arguments at 0) and does nothing. Calls on
  // the graph also return 0 when the graph is not this object's.
  int GetNumParams();
  void GetAllParams(int index, int& kind, double& value, double& minimum, double& maximum, double& extra);
  double GetParam01(int index);
  double GetParams(int index);
  int SetParam01(int index, double value01);
  int SetParams(int index, double value);
  int TestProcessNoMT();
  int SetMessages(unsigned finishId, unsigned abortId, unsigned startMsg);
  int ProcessFullImageNoMT(uint8_t* pixels, int width, int height, const VortrelNotify* notify);
  int ProcessQuickImageNoMT(uint8_t* pixels, int width, int height, const VortrelNotify* notify, double zoom);
  int ProcessFullImage(uint8_t* pixels, int width, int height, const VortrelNotify* notify);
  int ProcessQuickImage(uint8_t* pixels, int width, int height, const VortrelNotify* notify, double zoom);
  int GetOutputBuffer(uint8_t* pixels, int width, int height);
  int IsFinalImage();
  int IsRunning();
  void GetDrawSize(int& width, int& height);
  int GetDrawFlow(uint8_t* pixels, int width, int height);
  void GetStepPreviewSize(int& width, int& height);
  int GetStepPreview(uint8_t* pixels, int width, int height);
  int HasErrors();
  int GetNumObjects();
  int ProcessCleanUpMemory();
  int ReplaceInput(int n, const std::string& path);
  int CleanMemory();
  // Asks a run to stop; never waits for the engine (reaches a synchronous
  // run on another thread). wait != 0 also waits for a threaded run to end.
  void Abort(int wait);
  int Draw(const VortrelSurface* dc, int x, int y, VortrelRect clip, float zoom, int flags);
  int DrawMessage(const VortrelSurface* dc, const std::string& text, int x, int y, unsigned fill,
                  unsigned textColor);
  int CreateMultiControl(VortrelWindow parent, VortrelRect rect, unsigned background);
  int DeleteMultiControl();
  int ResizeMultiControl(VortrelWindow parent, VortrelRect rect);
  int UpdateMultiControl(int changed, VortrelWindow host);
  int UpdateExtMultiControl(VortrelWindow panel, int changed, VortrelWindow host);
  VortrelWindow GetMultiControlHWND();
  int SetMultiControlLabelColor(unsigned a, unsigned b);

 private:
  class CallHold;
  static int RunStatic(uint8_t* pixels, int width, int height, const VortrelNotify* notify, bool quick,
                       double zoom, int waitMs);
  void TakeGraph();  // this object now owns the engine's graph

  std::string path;  // the effect this object loaded last with success
  uint64_t m_nSerial = 0;
  int m_nHolds = 0;
  int m_nCallWait = 0;
  bool m_bRefused = false;
};

}  // namespace wyl
