// CTraceLib: packs the picture into potrace's bitmap, traces it and turns the
// closed curves into move / line / Bezier point records.

#include "imaging/trace_lib.h"

#include <potracelib.h>

#include <climits>
#include <cmath>
#include <memory>
#include <new>

#include "imaging/quick_bitmap.h"  // CheckedImageBytes

namespace wyl {

void CTraceLib::SetBitmap(const uint8_t* rgb, int width, int height, int, int option, double speckle) {
  m_Records.clear();
  if (!rgb || width <= 0 || height <= 0) return;
  constexpr int kBits = static_cast<int>(sizeof(potrace_word) * CHAR_BIT);
  const int dy = (width + kBits - 1) / kBits;
  std::vector<potrace_word> map(CheckedImageBytes(dy, height, 1), 0);
  // potrace's row 0 is the bottom of the picture.
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgb + static_cast<size_t>(height - 1 - y) * width * 3;
    potrace_word* line = map.data() + static_cast<size_t>(y) * dy;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 3;
      if ((p[0] + p[1] + p[2]) / 3 < 128) line[x / kBits] |= potrace_word(1) << (kBits - 1 - x % kBits);
    }
  }
  potrace_bitmap_t bm{width, height, dy, map.data()};
  std::unique_ptr<potrace_param_t, decltype(&potrace_param_free)> param(potrace_param_default(), &potrace_param_free);
  if (!param) throw std::bad_alloc();
  param->turdsize = std::isfinite(speckle) && speckle >= 0 && speckle < 1e6 ? static_cast<int>(speckle) : 2;
  param->opticurve = option ? 0 : 1;
  std::unique_ptr<potrace_state_t, decltype(&potrace_state_free)> st(potrace_trace(param.get(), &bm), &potrace_state_free);
  if (!st) throw std::bad_alloc();
  if (st->status != POTRACE_STATUS_OK) return;
  auto add = [&](const potrace_dpoint_t& p, int code) { m_Records.push_back({p.x, height - p.y, code}); };
  for (const potrace_path_t* path = st->plist; path; path = path->next) {
    const potrace_curve_t& c = path->curve;
    if (c.n <= 0) continue;
    add(c.c[c.n - 1][2], 6);  // the curve is closed: it starts where it ends
    for (int i = 0; i < c.n; ++i) {
      const bool last = i == c.n - 1;
      if (c.tag[i] == POTRACE_CORNER) {
        add(c.c[i][1], 2);
        add(c.c[i][2], last ? 3 : 2);
      } else {
        add(c.c[i][0], 4);
        add(c.c[i][1], 4);
        add(c.c[i][2], last ? 5 : 4);
      }
    }
  }
}

int CTraceLib::GetData(int index, double* x, double* y) const {
  if (index < 0 || index >= GetDataCount()) return 0;
  const Record& r = m_Records[static_cast<size_t>(index)];
  if (x) *x = r.x;
  if (y) *y = r.y;
  return r.code;
}

}  // namespace wyl
