// CAngelScriptEngine: the binding between the script node and the AngelScript
// library. It owns one library engine, one context and the module "module"
// built from the script text; it registers the globals and types scripts see,
// runs "void main()" under a limit of processor time and a stop flag, and keeps the library's
// messages in a console of text lines.
//
// The module is always compiled from its source: byte code found in a stored
// record is skipped, never executed. Unsafe references are off, and buffers
// that a script replaces (Resize, Copy) stay alive until the run ends, so a
// reference an accessor handed out can never point into freed memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/quick_bitmap.h"

// The system's add-on library is built with the library's types in the
// AngelScript namespace, so every user of the library compiles so too.
namespace AngelScript {
class asIScriptEngine;
class asIScriptContext;
struct asSMessageInfo;
}  // namespace AngelScript

namespace wyl::engine {

using AngelScript::asIScriptContext;
using AngelScript::asIScriptEngine;
using AngelScript::asSMessageInfo;

class CRecord;
class CByteImage;
class CFloatImage;

// The values scripts see as globals; each engine registers its own by address.
struct ScriptGlobals {
  int input = 0, input1 = 1, input2 = 2;
  float zoom = 1.0f;
  int full_width = 100, full_height = 100;
  float var[6] = {0, 0, 0, 0, 0, 0};
};

class CAngelScriptEngine {
 public:
  // Run results.
  enum : int { kRunOk = 0, kRunNotRunnable = 2, kRunException = 3 };
  static constexpr int kDefaultTimeLimit = 5;  // seconds

  CAngelScriptEngine();
  virtual ~CAngelScriptEngine();
  CAngelScriptEngine(const CAngelScriptEngine&) = delete;
  CAngelScriptEngine& operator=(const CAngelScriptEngine&) = delete;

  // Creates the library engine and registers everything; false when the
  // library refuses (the console then says why).
  bool Create();
  bool HasEngine() const { return m_pEngine != nullptr; }
  // Compiles `text` into the module; the library's result, negative on failure.
  int BuildFromSource(const std::string& text);
  // Makes the module ready: always from the source (stored byte code is not
  // trusted). 0, or 2 when nothing could be built.
  int LoadFromByteCode();
  // Runs main once under the time limit; 0 when main finished.
  int Run();
  // Asks a running script to stop (any thread).
  void Abort();
  // 1 while main runs (any thread).
  int IsRunning() const;
  int IsBuilt() const { return m_bBuilt; }
  void ClearBuilt() { m_bBuilt = 0; }
  void Serialize(CRecord& ar);
  void AddConsoleLine(const std::string& s) { m_Console.push_back(s); }

  // Image transfer for the script types.
  void FillByteImage(CByteImage& img, unsigned which);
  void FillFloatImage(CFloatImage& img, unsigned which);
  void StoreByteImage(const CByteImage& img);
  void StoreFloatImage(const CFloatImage& img);
  // Keeps a replaced pixel buffer of `bytes` bytes alive until the run ends;
  // false when the run has retired too much already (the script then stops).
  bool RetireBuffer(std::shared_ptr<void> buffer, uint64_t bytes);
  static constexpr uint64_t kMaxRetiredBytes = 1ull << 28;

  // The engine whose script runs on this thread (or was last created here).
  static CAngelScriptEngine* Current();

  // Set by the node before a run.
  CQuickBitmap* m_pInput1 = nullptr;
  CQuickBitmap* m_pInput2 = nullptr;
  CQuickBitmap* m_pOutput = nullptr;
  std::string m_sSource;  // UTF-8
  int m_nTimeLimit = kDefaultTimeLimit;  // seconds of the script's own processor time, every run
  int m_bLoopProtection = 1;
  ScriptGlobals m_Globals;

  const std::vector<std::string>& GetConsole() const { return m_Console; }
  const std::vector<unsigned>& GetErrorLines() const { return m_ErrorLines; }
  const std::vector<unsigned>& GetWarningLines() const { return m_WarningLines; }
  // The first error of the last build or run, for a status text.
  const std::string& GetLastError() const { return m_sLastError; }
  asIScriptEngine* GetLibraryEngine() const { return m_pEngine; }

 private:
  void MessageCallback(const asSMessageInfo* msg);
  static void LineCallback(asIScriptContext* ctx, CAngelScriptEngine* self);
  void LogException();
  void ReleaseContext();

  std::vector<unsigned> m_ErrorLines;
  std::vector<unsigned> m_WarningLines;
  std::vector<std::string> m_Console;
  std::vector<std::shared_ptr<void>> m_Retired;
  uint64_t m_nRetiredBytes = 0;
  asIScriptEngine* m_pEngine = nullptr;
  asIScriptContext* m_pContext = nullptr;
  int m_bBuilt = 0;
  std::string m_sLastError;
  std::string m_sAbortReason;
  std::atomic<bool> m_bStopRequested{false};
  // Up while the context executes main: other threads ask this, never the
  // context, which the running thread releases when a run ends.
  std::atomic<bool> m_bExecuting{false};
  uint64_t m_nDeadlineMs = 0;  // of the running thread's processor time
  uint32_t m_nLinesSinceClock = 0;
};

// Registers the script types (rndgen, fpixel, pixel, RGBQUAD, image, fimage),
// the math functions and the array type.
int RegisterScriptTypes(asIScriptEngine* engine);

}  // namespace wyl::engine
