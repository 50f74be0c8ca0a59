// The document's own commands in the main frame: their menu entries (texts
// from the document's command map), their update rules and their routing.
// The frame's own handlers come first; an id the frame does not handle but
// the document's map knows goes to the document.
#pragma once

#include <string>
#include <vector>

#include "platform/core/command_ui.h"
#include "platform/gui/menu.h"

namespace wyl {

class CWYLDoc;

// The File menu's entries after Save: reload, next and previous in the
// folder, and the "Save Variants" popup.
std::vector<MenuItem> FileDocumentItems();
// The Image menu's flips.
std::vector<MenuItem> ImageDocumentItems();
// The Paint menu's run options (Clear Canvas on Start, Paint Non-Stop).
std::vector<MenuItem> PaintDocumentItems();
// The Mask menu: the masks painted in the mask editor and Remove Unwanted Parts.
std::vector<MenuItem> MaskDocumentItems();
// The Tools menu's auto-backup settings.
std::vector<MenuItem> ToolsDocumentItems();

// Fills `ui` from the document's rule; false for an id the document does not know.
bool UpdateDocumentCommand(const CWYLDoc& doc, CommandUi& ui);
// Runs a command of the document's map; false for an id it does not know.
// `error` receives what the document reports of a refused or failed command.
bool RouteDocumentCommand(CWYLDoc& doc, int id, std::string* error);

}  // namespace wyl
