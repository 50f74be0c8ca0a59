// The exports of the graph picture and drawing, over the engine's canvas on
// the window layer. The host's window layer application must be running (the
// program starts it before it loads the library's first effect).
#include <cstring>

#include "engine/api/engine_state.h"
#include "engine/api/vortrel.h"
#include "engine/windows/dc_graph_painter.h"
#include "engine/windows/graph_canvas.h"

using namespace wyl;
using namespace wyl::engine;

namespace {
bool UsableSurface(const VortrelSurface* s) {
  return s && s->bits && s->width > 0 && s->height > 0 && s->stride >= s->width * 4;
}
}  // namespace

VORTREL_API void vortrel_Draw(const VortrelSurface* dc, int x, int y, VortrelRect clip, float zoom, int flags) {
  VORTREL_GUARD(, {
    CGraphMaster* g = State().graph.get();
    if (!g || !UsableSurface(dc)) return;
    DcGraphPainter target(dc->bits, dc->width, dc->height, dc->stride);
    CGraphCanvas(*g).Draw(target, x, y, Rect(clip.left, clip.top, clip.right, clip.bottom), zoom, flags != 0);
    target.CopyToTopDown(dc->bits, dc->width, dc->height, dc->stride);
  })
}

VORTREL_API void vortrel_DrawMessageCHAR(const VortrelSurface* dc, const char* text, int x, int y, unsigned fill,
                                         unsigned text_color) {
  VORTREL_GUARD(, {
    CGraphMaster* g = State().graph.get();
    if (!g || !UsableSurface(dc) || !text) return;
    DcGraphPainter target(dc->bits, dc->width, dc->height, dc->stride);
    CGraphCanvas(*g).DrawTag(target, text, x, y, 0, 0, fill, text_color, 1.0f, true);
    target.CopyToTopDown(dc->bits, dc->width, dc->height, dc->stride);
  })
}

VORTREL_API void vortrel_GetDrawSize(int* w, int* h) {
  Size s;
  try {
    std::lock_guard<std::recursive_mutex> lock(EngineLock());
    if (CGraphMaster* g = State().graph.get()) s = CGraphCanvas(*g).GetDrawSize();
  } catch (...) {
    s = Size();
  }
  if (w) *w = s.cx;
  if (h) *h = s.cy;
}

VORTREL_API void vortrel_GetDrawFlow(unsigned char* pixels, int w, int h) {
  VORTREL_GUARD(, {
    if (CGraphMaster* g = State().graph.get()) CGraphCanvas(*g).GetDrawFlow(pixels, w, h);
  })
}

VORTREL_API void vortrel_GrabCurrentNode(const VortrelSurface* dc, unsigned char* pixels, int w, int h,
                                         unsigned node_id, unsigned back, int x, int y) {
  VORTREL_GUARD(, {
    CGraphMaster* g = State().graph.get();
    if (!g || !pixels || w <= 0 || h <= 0) return;
    const int id = node_id == 0 ? g->GetMainImageId() : static_cast<int>(node_id);
    CGraphCanvas(*g).GrabNode(pixels, w, h, id, back, x, y);
  })
}
