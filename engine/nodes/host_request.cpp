// The installed host handlers, guarded so that a call from the evaluator's
// thread never sees a half-replaced handler; each is called without the lock.
#include "engine/nodes/host_request.h"

#include <mutex>

namespace wyl::engine {

namespace {
std::mutex g_mutex;

template <typename H>
H& Slot() {
  static H h;
  return h;
}

template <typename H>
void Set(H handler) {
  std::lock_guard lock(g_mutex);
  Slot<H>() = std::move(handler);
}

template <typename H>
H Get() {
  std::lock_guard lock(g_mutex);
  return Slot<H>();
}
}  // namespace

void SetHostRequestHandler(HostRequestHandler handler) { Set(std::move(handler)); }

int SendHostRequest(CGraphNode* node, int code) {
  HostRequestHandler h = Get<HostRequestHandler>();
  return h ? h(node, code) : 0;
}

void SetHostMessageBoxHandler(HostMessageBoxHandler handler) { Set(std::move(handler)); }

int HostMessageBox(const std::string& text, unsigned type) {
  HostMessageBoxHandler h = Get<HostMessageBoxHandler>();
  if (h) return h(text, type);
  return (type & 0xF) == kHostMbYesNo ? kHostIdNo : kHostIdOk;
}

void SetHostSaveDialogHandler(HostSaveDialogHandler handler) { Set(std::move(handler)); }

bool HostSaveFileDialog(const std::string& title, const std::string& filter, const std::string& name,
                        std::string* chosen) {
  HostSaveDialogHandler h = Get<HostSaveDialogHandler>();
  return h && chosen && h(title, filter, name, chosen);
}

void SetHostOpenDialogHandler(HostOpenDialogHandler handler) { Set(std::move(handler)); }

bool HostOpenFileDialog(const std::string& title, const std::string& filter, const std::string& name,
                        const std::string& folder, std::string* chosen) {
  HostOpenDialogHandler h = Get<HostOpenDialogHandler>();
  return h && chosen && h(title, filter, name, folder, chosen);
}

void SetHostBeepHandler(HostBeepHandler handler) { Set(std::move(handler)); }

void HostBeep(unsigned type) {
  if (HostBeepHandler h = Get<HostBeepHandler>()) h(type);
}

}  // namespace wyl::engine
