// The exports of the graph picture and drawing.
#include <cstring>

#include "engine/api/engine_state.h"
#include "engine/api/vortrel.h"

using namespace wyl;
using namespace wyl::engine;

VORTREL_API void vortrel_Draw(const VortrelSurface* dc, int x, int y, VortrelRect clip, float zoom, int flags) {}

VORTREL_API void vortrel_DrawMessageCHAR(const VortrelSurface* dc, const char* text, int x, int y, unsigned fill,
                                         unsigned text_color) {}

VORTREL_API void vortrel_GetDrawSize(int* w, int* h) {
  if (w) *w = 0;
  if (h) *h = 0;
}

VORTREL_API void vortrel_GetDrawFlow(unsigned char* pixels, int w, int h) {}

VORTREL_API void vortrel_GrabCurrentNode(const VortrelSurface* dc, unsigned char* pixels, int w, int h,
                                         unsigned node_id, unsigned back, int x, int y) {}
