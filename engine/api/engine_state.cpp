// The process-wide state of the library.
#include "engine/api/engine_state.h"

#include <cstring>

#include "engine/core/record.h"
#include "engine/nodes/node_types.h"
#include "engine/windows/inplace_wnd.h"
#include "engine/windows/node_timer_window.h"
#include "engine/windows/wait_pump.h"

namespace wyl::engine {

EngineState& State() {
  static EngineState* state = new EngineState();  // lives as long as the process
  return *state;
}

std::recursive_mutex& EngineLock() {
  static std::recursive_mutex* m = new std::recursive_mutex();
  return *m;
}

namespace {
std::mutex g_token_mutex;
std::shared_ptr<std::atomic<bool>> g_stop_token;
}  // namespace

void PublishStopToken() {
  std::lock_guard lock(g_token_mutex);
  g_stop_token = State().graph ? State().graph->StopToken() : nullptr;
}

void RequestStopOfCurrentGraph() {
  std::shared_ptr<std::atomic<bool>> token;
  {
    std::lock_guard lock(g_token_mutex);
    token = g_stop_token;
  }
  if (token) token->store(true);
}

void ApplyStoredMessages(CGraphMaster& g) {
  EngineState& s = State();
  if (s.finish_id && s.abort_id && s.start_msg) g.SetMessages(s.finish_id, s.abort_id, s.start_msg);
}

CGraphMaster& EnsureGraph() {
  EngineState& s = State();
  if (!s.graph) {
    static const bool once = (RegisterNodeTypes(), InstallWaitPump(), InstallNodeTimerWindow(),
                                 InstallCurveEditorOpener(), true);
    (void)once;
    s.graph = std::make_unique<CGraphMaster>();
    PublishStopToken();
  }
  return *s.graph;
}

const char* ToTextBuffer(const std::string& str) {
  char* buf = State().text;
  const std::string cut = Utf8Prefix(str, 8191);
  size_t n = std::min(cut.size(), sizeof(State().text) - 1);
  // Never end inside a multi-byte character.
  while (n > 0 && n < cut.size() && (static_cast<unsigned char>(cut[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buf, cut.data(), n);
  buf[n] = 0;
  return buf;
}

namespace {
class HostNotifier : public CNotifyWindow {
 public:
  explicit HostNotifier(const VortrelNotify& n) : m_n(n) {}
  void SendMessage(unsigned msg, uintptr_t w, intptr_t l) override {
    if (m_n.send_message) m_n.send_message(m_n.context, msg, w, l);
  }
  void SendCommand(unsigned id) override {
    if (m_n.send_command) m_n.send_command(m_n.context, id);
  }

 private:
  VortrelNotify m_n;
};
}  // namespace

std::shared_ptr<CNotifyWindow> MakeNotifier(const VortrelNotify* notify) {
  if (!notify) return nullptr;
  return std::make_shared<HostNotifier>(*notify);
}

}  // namespace wyl::engine
