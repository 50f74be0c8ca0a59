// The document's mask editor request answered by the editor dialog: the
// host of the document (the main frame) runs it modally and hands the
// answer back in the request.
#pragma once

#include <functional>
#include <string>

#include "document/document_host.h"
#include "platform/core/profile.h"

namespace wyl {

class Window;

// True when the user accepted. Accepted: the mask, its size and the values
// (removal mode: the repaired picture into request.result). Not accepted:
// request.cleared tells that the user dropped the mask.
bool RunMaskEditor(Window* parent, MaskEditRequest& request, Profile& profile = Profile::App(),
                   const std::function<void(const std::string&)>& showHelp = {});

}  // namespace wyl
