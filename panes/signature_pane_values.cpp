#include "panes/signature_pane_values.h"

#include <algorithm>

namespace wyl {

SignatureMaskBox SignatureMaskBoxFor(int S, double a, int Wo, int Ho) {
  SignatureMaskBox b;
  const double e = S / 100.0 + 0.1;
  b.width = static_cast<int>(Wo * e * 0.25);
  b.height = static_cast<int>(b.width * a);
  b.longer = b.width;
  if (b.height > b.width) {
    b.height = static_cast<int>(Ho * e * 0.25);
    b.longer = b.height;
    b.width = a > 0 ? static_cast<int>(b.height / a) : 0;
  }
  return b;
}

int SignaturePenWidth(int B, int longer) { return std::max(1, static_cast<int>(B / 100.0 * longer / 25.0)); }

double SignatureBrushScale(int B, int longer) { return B / 100.0 * 2.0 * longer / 100.0; }

}  // namespace wyl
