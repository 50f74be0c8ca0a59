// What the nodes ask of the host program. Requests (window message 2039 with
// the node and a code: 0 mask editor, 3 crop and rotation of an image, 4 a
// file edited by an external program changed), message boxes, the save-file
// dialog and the beep: the library shows no window of its own for these; the
// host installs handlers when it starts. Without a handler a request answers
// 0, a message box answers as if it were dismissed (OK, or No for a question,
// so nothing changes), a file dialog is cancelled and a beep is silent.
#pragma once

#include <functional>
#include <string>

namespace wyl::engine {

class CGraphNode;

enum HostRequestCode : int {
  kHostMaskEditor = 0,
  kHostCropRotate = 3,
  kHostFileChanged = 4,
};

// Message box types and answers, with the system's values.
enum : unsigned { kHostMbOk = 0x0, kHostMbYesNo = 0x4, kHostMbIconInfo = 0x40 };
enum : int { kHostIdOk = 1, kHostIdYes = 6, kHostIdNo = 7 };

using HostRequestHandler = std::function<int(CGraphNode* node, int code)>;
void SetHostRequestHandler(HostRequestHandler handler);
int SendHostRequest(CGraphNode* node, int code);

// text is "title\nbody"; type kHostMbOk or kHostMbYesNo; the answer an id.
using HostMessageBoxHandler = std::function<int(const std::string& text, unsigned type)>;
void SetHostMessageBoxHandler(HostMessageBoxHandler handler);
int HostMessageBox(const std::string& text, unsigned type);

// A save-file dialog: the title, a filter ("Name|*.ext||"), the default file
// name; true with *chosen set when the user chose a file.
using HostSaveDialogHandler =
    std::function<bool(const std::string& title, const std::string& filter, const std::string& name, std::string* chosen)>;
void SetHostSaveDialogHandler(HostSaveDialogHandler handler);
bool HostSaveFileDialog(const std::string& title, const std::string& filter, const std::string& name,
                        std::string* chosen);

// An open-file dialog for an existing file: the title, a filter, the default
// file name and the folder it starts in; true with *chosen set when the user
// chose a file.
using HostOpenDialogHandler = std::function<bool(const std::string& title, const std::string& filter,
                                                 const std::string& name, const std::string& folder,
                                                 std::string* chosen)>;
void SetHostOpenDialogHandler(HostOpenDialogHandler handler);
bool HostOpenFileDialog(const std::string& title, const std::string& filter, const std::string& name,
                        const std::string& folder, std::string* chosen);

using HostBeepHandler = std::function<void(unsigned type)>;
void SetHostBeepHandler(HostBeepHandler handler);
void HostBeep(unsigned type);

}  // namespace wyl::engine
