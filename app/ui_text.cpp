#include "app/ui_text.h"

#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/gui/gui_defs.h"
#include "platform/gui/graphics.h"

namespace wyl {

namespace {

struct Entry {
  int32_t size;
  int32_t weightClass;
  Font font;
};

std::mutex g_lock;
// Deques keep the addresses of their elements as they grow.
std::deque<Entry> g_table;     // at most 16
std::deque<Entry> g_overflow;  // pairs beyond the table, kept for the process
constexpr size_t kTableSize = 16;

}  // namespace

const Font& GetCachedUiFont(int32_t emSize, int32_t weight) {
  const int32_t size = std::abs(emSize);
  const int32_t cls = weight < 600 ? 400 : 600;
  std::lock_guard<std::mutex> l(g_lock);
  for (const Entry& e : g_table)
    if (e.size == size && e.weightClass == cls) return e.font;
  for (const Entry& e : g_overflow)
    if (e.size == size && e.weightClass == cls) return e.font;
  // "Segoe UI" is mapped by the window layer to an installed sans-serif
  // family when the system has none of that name.
  Font f;
  f.face = "Segoe UI";
  f.height = -std::max(1, size);
  f.weight = cls == 600 ? FW_BOLD : FW_NORMAL;
  std::deque<Entry>& into = g_table.size() < kTableSize ? g_table : g_overflow;
  into.push_back({size, cls, f});
  return into.back().font;
}

int CachedUiFontCount() {
  std::lock_guard<std::mutex> l(g_lock);
  return static_cast<int>(g_table.size());
}

void DrawTextGdiplus(Graphics& g, const Rect& r, std::string_view text, int32_t emSize, int32_t weight,
                     Colorref colour, unsigned flags) {
  const Font& font = GetCachedUiFont(emSize, weight);
  unsigned f = dt::kSingleLine | dt::kNoPrefix;
  if (flags & uitext::kCenter)
    f |= dt::kCenter;
  else if (flags & uitext::kRight)
    f |= dt::kRight;
  if (flags & uitext::kVCenter) f |= dt::kVCenter;
  if (flags & uitext::kEllipsis) f |= dt::kEndEllipsis;
  g.DrawString(text, font, Argb::FromColorref(colour), RectF(r), f);
}

}  // namespace wyl
