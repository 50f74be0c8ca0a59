// The host's services behind the nodes' requests, message boxes, save
// dialogs and beeps.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/engine_state.h"
#include "engine/api/vortrel.h"
#include "engine/core/graph_node.h"
#include "engine/nodes/host_request.h"

using namespace wyl::engine;

VORTREL_API void vortrel_SetHost(const VortrelHost* host) {
  try {
    if (!host) {
      SetHostRequestHandler(nullptr);
      SetHostMessageBoxHandler(nullptr);
      SetHostSaveDialogHandler(nullptr);
      SetHostBeepHandler(nullptr);
      return;
    }
    const VortrelHost h = *host;
    SetHostRequestHandler(h.request ? HostRequestHandler([h](CGraphNode* node, int code) {
      return h.request(h.context, node ? node->GetId() : 0, code);
    })
                                    : HostRequestHandler());
    SetHostMessageBoxHandler(h.message_box ? HostMessageBoxHandler([h](const std::string& text, unsigned type) {
      return h.message_box(h.context, text.c_str(), type);
    })
                                           : HostMessageBoxHandler());
    SetHostSaveDialogHandler(h.save_file ? HostSaveDialogHandler([h](const std::string& title, const std::string& filter,
                                                                     const std::string& name, std::string* chosen) {
      std::vector<char> buf(4096, 0);
      if (!h.save_file(h.context, title.c_str(), filter.c_str(), name.c_str(), buf.data(), int(buf.size()))) {
        return false;
      }
      buf.back() = 0;
      *chosen = buf.data();
      return !chosen->empty();
    })
                                         : HostSaveDialogHandler());
    SetHostBeepHandler(h.beep ? HostBeepHandler([h](unsigned type) { h.beep(h.context, type); }) : HostBeepHandler());
  } catch (...) {
  }
}
