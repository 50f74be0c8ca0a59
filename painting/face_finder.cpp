#include "painting/face_finder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "platform/core/files_util.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// What a cascade may hold: more would be a file made to exhaust memory.
constexpr size_t kMostStages = 1000, kMostStumps = 100000, kMostFeatures = 100000;
constexpr int32_t kMostWindow = 256;

// Faces are looked for in the picture brought down to this long side: a face
// a twentieth of the picture across is still as large as the cascade's window.
constexpr int32_t kSearchSide = 400;
// Each search scale this much larger than the last.
constexpr double kScaleStep = 1.1;
// A face is where at least this many windows of near one place and size
// pass: a face is passed by a dozen or more at neighbouring places and
// scales, while a badge, a glove or a shuttle's window, which a few windows
// pass, is no face.
constexpr int kLeastNeighbours = 10;
// A cascade that passes more windows than this passes nearly everything: it
// finds no face, and grouping its windows would take long.
constexpr size_t kMostHits = 20000;

// The text between <tag> and </tag>, the first after `at` and before `end`;
// `at` moves past it. False when there is none.
bool NextTag(std::string_view text, size_t& at, size_t end, std::string_view tag, std::string_view& inner) {
  const std::string open = "<" + std::string(tag) + ">", close = "</" + std::string(tag) + ">";
  const size_t a = text.find(open, at);
  if (a == std::string_view::npos || a >= end) return false;
  const size_t b = text.find(close, a + open.size());
  if (b == std::string_view::npos || b > end) return false;
  inner = text.substr(a + open.size(), b - a - open.size());
  at = b + close.size();
  return true;
}

// The numbers of a tag's text, separated by white space.
template <class T>
bool Numbers(std::string_view s, std::vector<T>& out) {
  out.clear();
  size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    if (i == s.size()) return true;
    T v{};
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc() || (r.ptr < s.data() + s.size() && *r.ptr != ' ' && *r.ptr != '\n' && *r.ptr != '\r' &&
                                *r.ptr != '\t'))
      return false;
    out.push_back(v);
    i = static_cast<size_t>(r.ptr - s.data());
  }
}

template <class T>
bool OneNumber(std::string_view s, T& v) {
  std::vector<T> all;
  if (!Numbers(s, all) || all.size() != 1) return false;
  v = all[0];
  return true;
}

// A grey picture brought down to w x h (no larger than it): each new pixel
// is the mean of the pixels it covers, at least one.
std::vector<uint8_t> Scaled(const uint8_t* grey, int32_t width, int32_t height, uint32_t stride, int32_t w, int32_t h) {
  std::vector<uint8_t> out(static_cast<size_t>(w) * h);
  const double fx = static_cast<double>(width) / w, fy = static_cast<double>(height) / h;
  parallel_for(0, h, [&](int64_t line) {
    const int32_t y = static_cast<int32_t>(line);
    const int32_t y0 = std::min(height - 1, static_cast<int32_t>(y * fy));
    const int32_t y1 = std::clamp(static_cast<int32_t>(std::ceil((y + 1) * fy)), y0 + 1, height);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t x0 = std::min(width - 1, static_cast<int32_t>(x * fx));
      const int32_t x1 = std::clamp(static_cast<int32_t>(std::ceil((x + 1) * fx)), x0 + 1, width);
      uint32_t sum = 0;
      for (int32_t yy = y0; yy < y1; ++yy)
        for (int32_t xx = x0; xx < x1; ++xx) sum += grey[static_cast<size_t>(yy) * stride + xx];
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      out[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((sum + n / 2) / n);
    }
  });
  return out;
}

// Boxes of near one place and size are one face.
bool Alike(const FaceBox& a, const FaceBox& b) {
  const double delta = 0.2 * (std::min(a.width, b.width) + std::min(a.height, b.height)) * 0.5;
  return std::abs(a.x - b.x) <= delta && std::abs(a.y - b.y) <= delta &&
         std::abs(a.x + a.width - b.x - b.width) <= delta && std::abs(a.y + a.height - b.y - b.height) <= delta;
}

std::vector<FaceBox> Grouped(const std::vector<FaceBox>& hits) {
  std::vector<size_t> root(hits.size());
  std::iota(root.begin(), root.end(), size_t{0});
  const auto find = [&](size_t i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  for (size_t i = 0; i < hits.size(); ++i)
    for (size_t j = i + 1; j < hits.size(); ++j)
      if (Alike(hits[i], hits[j])) root[find(i)] = find(j);
  struct Sum {
    double x = 0, y = 0, w = 0, h = 0;
    int n = 0;
  };
  std::vector<Sum> sums(hits.size());
  for (size_t i = 0; i < hits.size(); ++i) {
    Sum& s = sums[find(i)];
    s.x += hits[i].x, s.y += hits[i].y, s.w += hits[i].width, s.h += hits[i].height, ++s.n;
  }
  std::vector<FaceBox> faces;
  for (const Sum& s : sums)
    if (s.n >= kLeastNeighbours)
      faces.push_back({static_cast<int32_t>(std::lround(s.x / s.n)), static_cast<int32_t>(std::lround(s.y / s.n)),
                       static_cast<int32_t>(std::lround(s.w / s.n)), static_cast<int32_t>(std::lround(s.h / s.n))});
  // A smaller box whose middle lies in a larger one is a part of that face.
  std::vector<FaceBox> kept;
  for (const FaceBox& f : faces) {
    const int32_t cx = f.x + f.width / 2, cy = f.y + f.height / 2;
    const bool inside = std::any_of(faces.begin(), faces.end(), [&](const FaceBox& g) {
      return g.width > f.width && cx >= g.x && cx < g.x + g.width && cy >= g.y && cy < g.y + g.height;
    });
    if (!inside) kept.push_back(f);
  }
  return kept;
}

}  // namespace

bool FaceCascade::Load(std::string_view xml, std::string* error) {
  *this = FaceCascade();
  const auto fail = [&](const std::string& why) {
    *this = FaceCascade();
    if (error) *error = "not a face cascade: " + why;
    return false;
  };
  size_t at = 0;
  std::string_view inner;
  if (!NextTag(xml, at, xml.size(), "stageType", inner) || inner != "BOOST") return fail("no boosted stages");
  if (!NextTag(xml, at, xml.size(), "featureType", inner) || inner != "LBP") return fail("not of binary patterns");
  int32_t height = 0, width = 0;
  if (!NextTag(xml, at, xml.size(), "height", inner) || !OneNumber(inner, height) ||
      !NextTag(xml, at, xml.size(), "width", inner) || !OneNumber(inner, width) || width < 3 || height < 3 ||
      width > kMostWindow || height > kMostWindow)
    return fail("its window size is missing or out of range");
  const size_t stagesAt = xml.find("<stages>", at), stagesEnd = xml.find("</stages>", at);
  if (stagesAt == std::string_view::npos || stagesEnd == std::string_view::npos || stagesEnd < stagesAt)
    return fail("no stages");
  // Each stage's threshold, then its stumps up to the next stage's threshold.
  std::vector<size_t> starts;
  for (size_t p = xml.find("<stageThreshold>", stagesAt); p != std::string_view::npos && p < stagesEnd;
       p = xml.find("<stageThreshold>", p + 1))
    starts.push_back(p);
  if (starts.empty() || starts.size() > kMostStages) return fail("no stages, or too many");
  std::vector<double> nodes, leaves;
  for (size_t s = 0; s < starts.size(); ++s) {
    size_t p = starts[s];
    const size_t end = s + 1 < starts.size() ? starts[s + 1] : stagesEnd;
    double threshold = 0;
    if (!NextTag(xml, p, end, "stageThreshold", inner) || !OneNumber(inner, threshold) || !std::isfinite(threshold))
      return fail("a stage's threshold is not a number");
    Stage stage;
    stage.threshold = static_cast<float>(threshold);
    stage.first = m_stumps.size();
    while (NextTag(xml, p, end, "internalNodes", inner)) {
      // A stump: left and right leaf (0 and -1), the feature, 8 words of patterns.
      std::vector<int64_t> n;
      if (!Numbers(inner, n) || n.size() != 11 || n[0] != 0 || n[1] != -1 || n[2] < 0)
        return fail("a classifier is not a single split");
      if (!NextTag(xml, p, end, "leafValues", inner) || !Numbers(inner, leaves) || leaves.size() != 2 ||
          !std::isfinite(leaves[0]) || !std::isfinite(leaves[1]))
        return fail("a classifier lacks its two leaves");
      Stump st;
      st.feature = static_cast<int32_t>(std::min<int64_t>(n[2], INT32_MAX));
      for (int k = 0; k < 8; ++k) st.subset[k] = static_cast<uint32_t>(static_cast<int32_t>(n[3 + k]));
      st.leaf[0] = static_cast<float>(leaves[0]);
      st.leaf[1] = static_cast<float>(leaves[1]);
      if (m_stumps.size() >= kMostStumps) return fail("too many classifiers");
      m_stumps.push_back(st);
    }
    stage.count = m_stumps.size() - stage.first;
    if (stage.count == 0) return fail("a stage without classifiers");
    m_stages.push_back(stage);
  }
  size_t fp = xml.find("<features>", stagesEnd);
  const size_t featuresEnd = xml.find("</features>", stagesEnd);
  if (fp == std::string_view::npos || featuresEnd == std::string_view::npos) return fail("no features");
  std::vector<int64_t> r;
  while (NextTag(xml, fp, featuresEnd, "rect", inner)) {
    if (!Numbers(inner, r) || r.size() != 4 || r[0] < 0 || r[1] < 0 || r[2] < 1 || r[3] < 1 ||
        r[0] + 3 * r[2] > width || r[1] + 3 * r[3] > height)
      return fail("a feature does not fit the window");
    if (m_features.size() >= kMostFeatures) return fail("too many features");
    m_features.push_back({static_cast<int32_t>(r[0]), static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2]),
                          static_cast<int32_t>(r[3])});
  }
  for (const Stump& st : m_stumps)
    if (static_cast<size_t>(st.feature) >= m_features.size()) return fail("a classifier names a missing feature");
  m_width = width;
  m_height = height;
  return true;
}

bool FaceCascade::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::string text, why;
  if (!ReadWholeFile(file, &text, &why)) {
    *this = FaceCascade();
    if (error) *error = file.string() + ": " + why;
    return false;
  }
  return Load(text, error);
}

bool FaceCascade::Passes(const int32_t* integral, int32_t rowWords, int32_t x, int32_t y) const {
  const auto sum = [&](int32_t x0, int32_t y0, int32_t w, int32_t h) {
    const int32_t* top = integral + static_cast<ptrdiff_t>(y0) * rowWords + x0;
    const int32_t* bottom = top + static_cast<ptrdiff_t>(h) * rowWords;
    return bottom[w] - bottom[0] - top[w] + top[0];
  };
  for (const Stage& stage : m_stages) {
    float total = 0;
    for (size_t i = stage.first; i < stage.first + stage.count; ++i) {
      const Stump& st = m_stumps[i];
      const Block& f = m_features[static_cast<size_t>(st.feature)];
      int32_t s[9];
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) s[j * 3 + k] = sum(x + f.x + k * f.w, y + f.y + j * f.h, f.w, f.h);
      // The eight blocks around the middle one, clockwise from the top left,
      // each a bit: set where the block is at least as light as the middle.
      const int32_t c = s[4];
      const int code = (s[0] >= c ? 128 : 0) | (s[1] >= c ? 64 : 0) | (s[2] >= c ? 32 : 0) | (s[5] >= c ? 16 : 0) |
                       (s[8] >= c ? 8 : 0) | (s[7] >= c ? 4 : 0) | (s[6] >= c ? 2 : 0) | (s[3] >= c ? 1 : 0);
      total += st.leaf[(st.subset[code >> 5] >> (code & 31)) & 1u ? 0 : 1];
    }
    if (total < stage.threshold) return false;
  }
  return true;
}

std::vector<FaceBox> FaceCascade::Find(const uint8_t* grey, int32_t width, int32_t height, uint32_t stride) const {
  if (Empty() || !grey || width <= 0 || height <= 0 || stride < static_cast<uint32_t>(width)) return {};
  const double reduce = std::max(1.0, static_cast<double>(std::max(width, height)) / kSearchSide);
  const int32_t rw = std::max(1, static_cast<int32_t>(std::lround(width / reduce)));
  const int32_t rh = std::max(1, static_cast<int32_t>(std::lround(height / reduce)));
  std::vector<FaceBox> hits;
  for (double scale = 1.0; m_width * scale <= rw && m_height * scale <= rh; scale *= kScaleStep) {
    const int32_t sw = static_cast<int32_t>(rw / scale), sh = static_cast<int32_t>(rh / scale);
    if (sw < m_width || sh < m_height) break;
    const std::vector<uint8_t> picture = Scaled(grey, width, height, stride, sw, sh);
    const int32_t rowWords = sw + 1;
    std::vector<int32_t> integral(static_cast<size_t>(rowWords) * (sh + 1), 0);
    for (int32_t y = 0; y < sh; ++y) {
      int32_t row = 0;
      for (int32_t x = 0; x < sw; ++x) {
        row += picture[static_cast<size_t>(y) * sw + x];
        integral[static_cast<size_t>(y + 1) * rowWords + x + 1] = integral[static_cast<size_t>(y) * rowWords + x + 1] + row;
      }
    }
    const int32_t lines = sh - m_height + 1;
    std::vector<std::vector<int32_t>> passed(static_cast<size_t>(lines));
    parallel_for(0, lines, [&](int64_t line) {
      const int32_t y = static_cast<int32_t>(line);
      for (int32_t x = 0; x + m_width <= sw; ++x)
        if (Passes(integral.data(), rowWords, x, y)) passed[static_cast<size_t>(y)].push_back(x);
    });
    const double toPicture = scale * reduce;
    size_t count = hits.size();
    for (const std::vector<int32_t>& row : passed) count += row.size();
    if (count > kMostHits) return {};
    for (int32_t y = 0; y < lines; ++y)
      for (int32_t x : passed[static_cast<size_t>(y)])
        hits.push_back({static_cast<int32_t>(std::lround(x * toPicture)), static_cast<int32_t>(std::lround(y * toPicture)),
                        static_cast<int32_t>(std::lround(m_width * toPicture)),
                        static_cast<int32_t>(std::lround(m_height * toPicture))});
  }
  return Grouped(hits);
}

std::vector<float> FaceWeights(const std::vector<FaceBox>& faces, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<float> weights(static_cast<size_t>(width) * height, 0.0f);
  for (const FaceBox& f : faces) {
    if (f.width <= 0 || f.height <= 0) continue;
    // The box runs from the brows to the mouth: the oval reaches the chin
    // below it and the forehead above.
    const double cx = f.x + f.width * 0.5, cy = f.y + f.height * 0.55;
    const double rx = f.width * 0.62, ry = f.height * 0.8;
    const int32_t x0 = std::max(0, static_cast<int32_t>(cx - rx)), x1 = std::min(width, static_cast<int32_t>(cx + rx) + 1);
    const int32_t y0 = std::max(0, static_cast<int32_t>(cy - ry)), y1 = std::min(height, static_cast<int32_t>(cy + ry) + 1);
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        const double d = std::sqrt(dx * dx + dy * dy);
        // Full within three quarters of the way to the rim, easing out to it.
        const double t = std::clamp((1.0 - d) / 0.25, 0.0, 1.0);
        float& w = weights[static_cast<size_t>(y) * width + x];
        w = std::max(w, static_cast<float>(t * t * (3.0 - 2.0 * t)));
      }
  }
  return weights;
}

std::vector<float> FaceWeightsInColour(const FaceCascade& cascade, const uint8_t* pixels, int32_t width,
                                       int32_t height, size_t pixelBytes, size_t rowBytes) {
  if (cascade.Empty() || !pixels || width <= 0 || height <= 0) return {};
  std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* q = row + pixelBytes * static_cast<size_t>(x);
      grey[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>((299 * q[0] + 587 * q[1] + 114 * q[2] + 500) / 1000);
    }
  }
  const std::vector<FaceBox> faces = cascade.Find(grey.data(), width, height, static_cast<uint32_t>(width));
  if (faces.empty()) return {};
  return FaceWeights(faces, width, height);
}

void SpareFaces(const uint8_t* before, uint8_t* after, const float* faces, int32_t width, int32_t height,
                size_t pixelBytes, size_t rowBytes, int32_t percent) {
  if (!before || !after || !faces || percent <= 0) return;
  const float share = std::min(percent, 100) / 100.0f;
  parallel_for(0, height, [&](int64_t y) {
    const uint8_t* b = before + static_cast<size_t>(y) * rowBytes;
    uint8_t* a = after + static_cast<size_t>(y) * rowBytes;
    const float* f = faces + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x, b += pixelBytes, a += pixelBytes) {
      const float k = f[x] * share;
      if (k <= 0.0f) continue;
      for (int c = 0; c < 3; ++c) a[c] = static_cast<uint8_t>(std::lround(a[c] + k * (b[c] - a[c])));
    }
  });
}

}  // namespace wyl
