// The installed host request handler, guarded so that a request from the
// evaluator's thread never sees a half-replaced handler.
#include "engine/nodes/host_request.h"

#include <mutex>

namespace wyl::engine {

namespace {
std::mutex g_mutex;
HostRequestHandler& Handler() {
  static HostRequestHandler h;
  return h;
}
}  // namespace

void SetHostRequestHandler(HostRequestHandler handler) {
  std::lock_guard lock(g_mutex);
  Handler() = std::move(handler);
}

int SendHostRequest(CGraphNode* node, int code) {
  HostRequestHandler h;
  {
    std::lock_guard lock(g_mutex);
    h = Handler();
  }
  return h ? h(node, code) : 0;
}

}  // namespace wyl::engine
