#include "painting/divided_colour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wyl {

namespace {

// The light (the channels' mean) from which a colour takes its whole turn.
constexpr double kFullTurnLight = 96.0;

}  // namespace

uint32_t DivideColour(uint32_t rgb, int32_t amount, double u1, double u2) {
  if (amount <= 0) return rgb & 0xFFFFFFu;
  // Never nothing: every dot is a touch of a colour of its own. Warm raises
  // red and lowers blue alike, so the channels' sum, the dot's lightness,
  // stays.
  const double size = std::min(amount, 100) * (0.5 + 0.5 * u2);
  const double r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  // A dark colour turns in proportion to its light, below a middle dark: a
  // whole turn made a navy jacket's dots brown and bright blue, where its own
  // channels lie at twenty to forty.
  const double dark = std::min(1.0, (r + g + b) / 3.0 / kFullTurnLight);
  const double warm = dark * size * std::cos(2.0 * std::numbers::pi * u1) / std::numbers::sqrt2;
  // Near white or black a colour has little room: the turn shrinks to what
  // fits, the same toward warm and toward cool, so a white cup's dots stay
  // white and the dots still mix back into the place's colour.
  const double fit = warm == 0 ? 0.0 : std::min(1.0, std::min({r, 255.0 - r, b, 255.0 - b}) / std::abs(warm));
  const auto channel = [](double v) { return static_cast<uint32_t>(std::clamp<long>(std::lround(v), 0, 255)); };
  return channel(r + fit * warm) << 16 | static_cast<uint32_t>(g) << 8 | channel(b - fit * warm);
}

}  // namespace wyl
