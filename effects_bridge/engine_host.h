// The program's answers to what the effect engine's nodes ask of their host:
// requests (message 2039: a node id and a code), message boxes, save- and
// open-file dialogs and a beep. The engine shows no window for these itself; the
// program installs its own handlers (its dark message box, its file dialog)
// once at start, and they are reached through libvortrel's host interface.
// A handler must not call back into the engine: it may run while another
// thread holds the engine (a node's file check ticks on the UI thread).
#pragma once

#include <functional>
#include <string>

namespace wyl {

struct EngineHostServices {
  // The node's id and the request code; the answer (the program answers 0).
  std::function<int(int nodeId, int code)> request;
  // "title\nbody" and the type (0 OK, 4 Yes/No); the answer (1 OK, 6 Yes, 7 No).
  std::function<int(const std::string& text, unsigned type)> messageBox;
  // Title, filter ("Name|*.ext||") and default name; true with *chosen set.
  std::function<bool(const std::string& title, const std::string& filter, const std::string& name,
                     std::string* chosen)>
      saveFile;
  std::function<void(unsigned type)> beep;
  // Title, filter, default name and start folder of an open-file dialog for
  // an existing file; true with *chosen set.
  std::function<bool(const std::string& title, const std::string& filter, const std::string& name,
                     const std::string& folder, std::string* chosen)>
      openFile;
};

// Hands the services to the engine (replacing any installed before).
void InstallEngineHostServices(EngineHostServices services);
// Takes them back: the engine then answers its nodes as if dismissed.
void RemoveEngineHostServices();

}  // namespace wyl
