// The pixels and the pointer rules of graphic objects: the preparation of an
// object's picture (scaled to its size, recoloured by blend mode, tint and
// opacity into a normal, a pressed and a disabled variant), the items and
// geometry of a combo's list, and how a layer answers a press, a release
// and a move. The window draws and notifies; everything it decides comes
// from here.
#pragma once

#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "tools/graphic_layout.h"

namespace wyl {

// The commands a layout window sends (wParam of its notification).
enum GraphicCommand { NOP = 0, COMMAND_CLICKED_ON = 1, COMMAND_VALUE_CHANGING = 2, COMMAND_FINISHED = 3 };

// Rebuilds the object's caches when they do not fit the client size.
void PrepareGraphicObject(CGraphicObject& o, int cw, int ch);

// A combo's items: its text cut at every "\r\n". In the open list the last
// item is trimmed and left out when nothing remains.
std::vector<std::string> GraphicComboItems(const std::string& text, bool openList);
// The text the combo's face shows: item number value, the last item when
// the value is out of range.
std::string GraphicComboFace(const CGraphicObject& o);

// Places the open list of a combo (stored in the object for hit tests).
void PlaceGraphicList(CGraphicObject& o, int cw, int ch, int dx, int dy);
// Item i of the placed list: as drawn, or as hit (a whole pitch high).
Rect GraphicListItemRect(const CGraphicObject& o, int i, bool hit);
// The first item whose hit rectangle holds the point sets the value.
bool HitGraphicListItem(CGraphicObject& o, Point pt);

// The value a slider takes for a pointer x (0..255).
int GraphicSliderValue(const CGraphicObject& o, int x, int cw);

// The layer's answers to the pointer; true when something happened (the
// command and object id are then in the layer's last command and last
// object id).
bool GraphicLayerButtonDown(CGraphicLayer& l, Point pt, int cw, int ch, bool sharedOnly);
// A press in the window: the current layer first, then the shared objects
// of the base layer. An empty part of a see-through layer shows the layers
// under it, so a shared base object there takes the press before the
// layer's own empty-part answer. The layer that answered, or null.
CGraphicLayer* GraphicPressTarget(CGraphicLayer& current, CGraphicLayer& base, Point pt, int cw, int ch);
bool GraphicLayerButtonUp(CGraphicLayer& l);
bool GraphicLayerMouseMove(CGraphicLayer& l, Point pt, int cw, int ch);

// The darkening of the picture under an open list, per blue, green, red,
// fourth byte pixel.
void DarkenGraphicSnapshot(uint8_t* bgra, size_t pixels);

}  // namespace wyl
