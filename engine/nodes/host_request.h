// The nodes' requests to the host program (window message 2039 with the
// node and a code: 0 mask editor, 3 crop and rotation of an image, 4 a file
// edited by an external program changed). The host installs a handler when
// it starts; without one every request is answered with 0.
#pragma once

#include <functional>

namespace wyl::engine {

class CGraphNode;

enum HostRequestCode : int {
  kHostMaskEditor = 0,
  kHostCropRotate = 3,
  kHostFileChanged = 4,
};

using HostRequestHandler = std::function<int(CGraphNode* node, int code)>;
void SetHostRequestHandler(HostRequestHandler handler);
int SendHostRequest(CGraphNode* node, int code);

}  // namespace wyl::engine
