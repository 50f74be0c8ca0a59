// The AngelScript binding of the script node.
#include "engine/nodes/script_engine.h"

#include <angelscript.h>

#include <cstdio>
#include <cstring>

#include "engine/core/record.h"
#include "engine/nodes/script_types.h"
#include "platform/core/process.h"

namespace wyl::engine {

using namespace AngelScript;

namespace {
thread_local CAngelScriptEngine* t_pCurrent = nullptr;

// The time limit counts the processor time of the script's own thread, so a
// sound script on a busy machine (its thread waiting for a core) is not
// taken for an endless loop. The clock is read every kLinesPerClockRead
// lines: reading it costs a system call.
constexpr uint32_t kLinesPerClockRead = 256;

// Trace output has no receiver in this system: the functions exist so that
// scripts calling them build.
void ScriptTraceInt(const int&) {}
void ScriptTraceFloat(const float&) {}

const char kMissingMain[] = "Missing correct declaration of main must be \"void main()";
// Longest source handed to the compiler (a record field, so outside input).
constexpr size_t kMaxSourceBytes = 4u << 20;

// The system's AngelScript library keeps its own assertions on: a few
// malformed scripts (a call of a void function used as an operand, for one)
// stop its compiler with abort() instead of an error. Each source is first
// compiled in a copy of the process; a script that takes the copy down is
// refused. A copy that cannot be made or that hangs (a lock another thread
// held when it was made) tells nothing, and the build goes on as before.
constexpr int kTrialBuildMs = 60000;
int BuildInTrial(void* module) { return static_cast<asIScriptModule*>(module)->Build() < 0 ? 1 : 0; }
const char kCompilerStopped[] = "Build Failed: the script compiler cannot take this script";
}  // namespace

CAngelScriptEngine* CAngelScriptEngine::Current() { return t_pCurrent; }

CAngelScriptEngine::CAngelScriptEngine() = default;

CAngelScriptEngine::~CAngelScriptEngine() {
  ReleaseContext();
  if (m_pEngine) m_pEngine->ShutDownAndRelease();
  m_pEngine = nullptr;
  if (t_pCurrent == this) t_pCurrent = nullptr;
}

void CAngelScriptEngine::ReleaseContext() {
  if (m_pContext) m_pContext->Release();
  m_pContext = nullptr;
}

bool CAngelScriptEngine::Create() {
  if (m_pEngine) return true;
  // The installed library checks the version it is given against its own.
  m_pEngine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
  if (!m_pEngine) {
    AddConsoleLine("Failed to create script engine.\n");
    m_sLastError = "Failed to create script engine.";
    return false;
  }
  t_pCurrent = this;
  m_pEngine->SetMessageCallback(asMETHOD(CAngelScriptEngine, MessageCallback), this, asCALL_THISCALL);
  // References into script objects only where the library can prove them safe.
  m_pEngine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, false);
  m_pEngine->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, true);
  m_pEngine->SetEngineProperty(asEP_DISALLOW_VALUE_ASSIGN_FOR_REF_TYPE, false);
  int r = 0;
  ScriptGlobals& g = m_Globals;
  r |= m_pEngine->RegisterGlobalProperty("int INPUT", &g.input) < 0;
  r |= m_pEngine->RegisterGlobalProperty("int INPUT1", &g.input1) < 0;
  r |= m_pEngine->RegisterGlobalProperty("int INPUT2", &g.input2) < 0;
  r |= m_pEngine->RegisterGlobalProperty("float ZOOM", &g.zoom) < 0;
  r |= m_pEngine->RegisterGlobalProperty("int FULLWIDTH", &g.full_width) < 0;
  r |= m_pEngine->RegisterGlobalProperty("int FULLHEIGHT", &g.full_height) < 0;
  static const char* const kVars[6] = {"float VAR1", "float VAR2", "float VAR3",
                                       "float VAR4", "float VAR5", "float VAR6"};
  for (int i = 0; i < 6; ++i) r |= m_pEngine->RegisterGlobalProperty(kVars[i], &g.var[i]) < 0;
  r |= m_pEngine->RegisterGlobalFunction("void traceint(const int &in)", asFUNCTION(ScriptTraceInt), asCALL_CDECL) < 0;
  r |= m_pEngine->RegisterGlobalFunction("void tracefloat(const float &in)", asFUNCTION(ScriptTraceFloat),
                                         asCALL_CDECL) < 0;
  r |= RegisterScriptTypes(m_pEngine) < 0;
  if (r) {
    m_sLastError = "Failed to register the script types: " + m_sLastError;
    AddConsoleLine(m_sLastError);
    m_pEngine->ShutDownAndRelease();
    m_pEngine = nullptr;
    return false;
  }
  return true;
}

void CAngelScriptEngine::MessageCallback(const asSMessageInfo* msg) {
  std::string prefix = "\x03";
  const char* label = "ERROR";
  if (msg->type == asMSGTYPE_WARNING) {
    prefix += "02,00>";
    m_WarningLines.push_back(static_cast<unsigned>(msg->row));
    label = "WARNING";
  } else if (msg->type == asMSGTYPE_INFORMATION) {
    prefix += "14,00";
    label = "INFO";
  }
  char line[64];
  std::snprintf(line, sizeof line, "line %d : %s : ", msg->row, label);
  std::string text = std::string(line) + (msg->message ? msg->message : "") + "\n";
  if (msg->type == asMSGTYPE_ERROR) {
    prefix += "00,04>";
    m_ErrorLines.push_back(static_cast<unsigned>(msg->row));
    if (m_sLastError.empty()) m_sLastError = text.substr(0, text.size() - 1);
  }
  m_Console.push_back(prefix + text);
}

int CAngelScriptEngine::BuildFromSource(const std::string& text) {
  m_bBuilt = 0;
  m_sSource = text;
  m_ErrorLines.clear();
  m_WarningLines.clear();
  m_Console.clear();
  m_sLastError.clear();
  if (!m_pEngine) {
    m_sLastError = "No script engine";
    return asERROR;
  }
  if (text.size() > kMaxSourceBytes) {
    m_sLastError = "Script too long";
    AddConsoleLine("Build Failed");
    return asERROR;
  }
  ReleaseContext();
  t_pCurrent = this;
  asIScriptModule* mod = m_pEngine->GetModule("module", asGM_ALWAYS_CREATE);
  mod->AddScriptSection("Script", text.data(), text.size());
  if (RunInChild(&BuildInTrial, mod, kTrialBuildMs).end == ChildRun::kKilledBySignal) {
    m_pEngine->DiscardModule("module");
    AddConsoleLine(kCompilerStopped);
    m_sLastError = kCompilerStopped;
    return asERROR;
  }
  const int r = mod->Build();
  if (r < 0) {
    AddConsoleLine("Build Failed");
    if (m_sLastError.empty()) m_sLastError = "Build Failed";
    return r;
  }
  if (mod->GetFunctionByName("main")) {
    m_bBuilt = 1;
    AddConsoleLine("Build OK");
    return r;
  }
  AddConsoleLine(kMissingMain);
  m_sLastError = kMissingMain;
  m_sLastError += "\"";
  return r;
}

int CAngelScriptEngine::LoadFromByteCode() {
  m_bBuilt = 0;
  m_ErrorLines.clear();
  m_WarningLines.clear();
  m_Console.clear();
  m_sLastError.clear();
  ReleaseContext();
  AddConsoleLine("Bytecode Not loaded");
  if (m_sSource.empty()) {
    m_sLastError = "Empty script";
    return kRunNotRunnable;
  }
  const std::string source = m_sSource;
  BuildFromSource(source);
  return m_bBuilt ? 0 : kRunNotRunnable;
}

void CAngelScriptEngine::LineCallback(asIScriptContext* ctx, CAngelScriptEngine* self) {
  if (self->m_bStopRequested.load(std::memory_order_relaxed)) {
    self->m_sAbortReason = "Stopped";
    ctx->Abort();
    return;
  }
  if (!self->m_bLoopProtection || ++self->m_nLinesSinceClock < kLinesPerClockRead) return;
  self->m_nLinesSinceClock = 0;
  if (GetThreadCpuTimeMs() > self->m_nDeadlineMs) {
    self->m_sAbortReason = "Infinite Loop Protection Engaged";
    ctx->Abort();
  }
}

void CAngelScriptEngine::Abort() {
  m_bStopRequested.store(true);
  // The context itself is only touched by the running thread's line callback.
}

int CAngelScriptEngine::IsRunning() const { return m_bExecuting.load(std::memory_order_acquire) ? 1 : 0; }

bool CAngelScriptEngine::RetireBuffer(std::shared_ptr<void> buffer, uint64_t bytes) {
  if (!buffer) return true;
  m_Retired.push_back(std::move(buffer));
  m_nRetiredBytes += bytes;
  return m_nRetiredBytes <= kMaxRetiredBytes;
}

int CAngelScriptEngine::Run() {
  m_sLastError.clear();
  m_sAbortReason.clear();
  if (!m_bBuilt || !m_pEngine) {
    m_sLastError = "Script not built";
    return kRunNotRunnable;
  }
  t_pCurrent = this;
  m_Console.clear();
  asIScriptModule* mod = m_pEngine->GetModule("module", asGM_ONLY_IF_EXISTS);
  asIScriptFunction* fn = mod ? mod->GetFunctionByDecl("void main()") : nullptr;
  if (!fn) {
    AddConsoleLine("Cannot find void main()");
    m_sLastError = "Cannot find void main()";
    return kRunNotRunnable;
  }
  if (!m_pContext) m_pContext = m_pEngine->CreateContext();
  if (!m_pContext) {
    m_sLastError = "Cannot create the script context";
    return kRunNotRunnable;
  }
  m_pContext->SetLineCallback(asFUNCTION(LineCallback), this, asCALL_CDECL);
  if (m_pContext->Prepare(fn) < 0) {
    ReleaseContext();
    m_sLastError = "Cannot prepare the script";
    return kRunNotRunnable;
  }
  const int limit = m_nTimeLimit > 0 ? m_nTimeLimit : kDefaultTimeLimit;
  m_nDeadlineMs = GetThreadCpuTimeMs() + static_cast<uint64_t>(limit) * 1000u;
  m_nLinesSinceClock = 0;
  m_bExecuting.store(true, std::memory_order_release);
  const int r = m_pContext->Execute();
  m_bExecuting.store(false, std::memory_order_release);
  m_bStopRequested.store(false);
  int result;
  if (r == asEXECUTION_FINISHED) {
    result = kRunOk;
  } else if (r == asEXECUTION_ABORTED) {
    AddConsoleLine("\x03" "00,04" + m_sAbortReason);
    AddConsoleLine("Script aborted");
    m_sLastError = m_sAbortReason.empty() ? "Script aborted" : m_sAbortReason;
    ReleaseContext();
    result = kRunNotRunnable;
  } else if (r == asEXECUTION_EXCEPTION) {
    AddConsoleLine("\x03" "00,04Exception");
    LogException();
    result = kRunException;
  } else if (r == asCONTEXT_NOT_PREPARED) {
    ReleaseContext();
    m_sLastError = "Script not prepared";
    result = r;
  } else {
    AddConsoleLine("unhandled error: " + std::to_string(r));
    m_sLastError = "unhandled error: " + std::to_string(r);
    result = r;
  }
  if (m_pContext) m_pContext->Unprepare();
  m_Retired.clear();
  m_nRetiredBytes = 0;
  // The library keeps a block per thread that ran a script; scripts run on
  // worker threads that end without telling it, so the block goes now (the
  // next run on this thread makes a new one).
  asThreadCleanup();
  return result;
}

void CAngelScriptEngine::LogException() {
  const int line = m_pContext->GetExceptionLineNumber();
  const asIScriptFunction* f = m_pContext->GetExceptionFunction();
  const char* desc = m_pContext->GetExceptionString();
  AddConsoleLine("line: " + std::to_string(line));
  AddConsoleLine(std::string("func: ") + (f ? f->GetDeclaration(true, true) : ""));
  AddConsoleLine(std::string("desc: ") + (desc ? desc : ""));
  m_ErrorLines.push_back(static_cast<unsigned>(line));
  m_sLastError = "line " + std::to_string(line) + " : " + (desc ? desc : "Exception");
}

void CAngelScriptEngine::Serialize(CRecord& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(m_sSource);
    // Compiled code is never stored: the source is compiled when loaded.
    ar.WriteInt(0);
    ar.WriteInt(m_nTimeLimit);
    ar.WriteInt(0);
    return;
  }
  std::string source = ar.ReadString();
  const int len = ar.ReadInt();
  if (len < 0 || static_cast<uint64_t>(len) + 8 > ar.GetRemaining()) CRecord::Fail("script byte code does not fit");
  // Byte code of another library build is skipped unread: it is never run.
  std::vector<uint8_t> skip(static_cast<size_t>(len));
  if (len > 0) ar.ReadBytes(skip.data(), skip.size());
  const int limit = ar.ReadInt();
  ar.ReadInt();
  m_sSource = std::move(source);
  m_nTimeLimit = limit > 0 && limit <= 3600 ? limit : kDefaultTimeLimit;
  m_bBuilt = 0;
}

void CAngelScriptEngine::FillByteImage(CByteImage& img, unsigned which) {
  const CQuickBitmap* bmp = which == 2 ? m_pInput2 : m_pInput1;
  if (!bmp) return;
  if (!bmp->IsValid()) {
    img.SetSize(1, 1);
    return;
  }
  img.LoadFromBitmap(*bmp);
}

void CAngelScriptEngine::FillFloatImage(CFloatImage& img, unsigned which) {
  const CQuickBitmap* bmp = which == 2 ? m_pInput2 : m_pInput1;
  if (!bmp) return;
  if (!bmp->IsValid()) {
    img.SetSize(1, 1);
    return;
  }
  img.LoadFromBitmap(*bmp);
}

void CAngelScriptEngine::StoreByteImage(const CByteImage& img) {
  if (m_pOutput && img.Width() && img.Height()) img.StoreToBitmap(*m_pOutput);
}

void CAngelScriptEngine::StoreFloatImage(const CFloatImage& img) {
  if (m_pOutput && img.Width() && img.Height()) img.StoreToBitmap(*m_pOutput);
}

}  // namespace wyl::engine
