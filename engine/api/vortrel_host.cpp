// The host's services behind the nodes' requests, message boxes, file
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
      SetHostOpenDialogHandler(nullptr);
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
    // The host writes the chosen UTF-8 path into a 4096-byte buffer; an empty
    // answer counts as a cancel.
    auto answer = [](auto&& ask, std::string* chosen) {
      std::vector<char> buf(4096, 0);
      if (!ask(buf.data(), int(buf.size()))) return false;
      buf.back() = 0;
      *chosen = buf.data();
      return !chosen->empty();
    };
    SetHostSaveDialogHandler(h.save_file ? HostSaveDialogHandler([h, answer](const std::string& title,
                                                                             const std::string& filter,
                                                                             const std::string& name,
                                                                             std::string* chosen) {
      return answer([&](char* buf, int size) {
        return h.save_file(h.context, title.c_str(), filter.c_str(), name.c_str(), buf, size);
      }, chosen);
    })
                                         : HostSaveDialogHandler());
    SetHostOpenDialogHandler(h.open_file ? HostOpenDialogHandler([h, answer](const std::string& title,
                                                                             const std::string& filter,
                                                                             const std::string& name,
                                                                             const std::string& folder,
                                                                             std::string* chosen) {
      return answer([&](char* buf, int size) {
        return h.open_file(h.context, title.c_str(), filter.c_str(), name.c_str(), folder.c_str(), buf, size);
      }, chosen);
    })
                                         : HostOpenDialogHandler());
    SetHostBeepHandler(h.beep ? HostBeepHandler([h](unsigned type) { h.beep(h.context, type); }) : HostBeepHandler());
  } catch (...) {
  }
}
