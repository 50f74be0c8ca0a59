// Sketch lines: stroke extraction, selection and drawing.
#include "painting/flow_ink_sketch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "painting/flow_ink_filters.h"

namespace wyl {

namespace {

struct Member {
  float t, x, y, w;
};
struct Fit {
  float cx = 0, cy = 0, dx = 1, dy = 0, spread = 0, tmin = 0, tmax = 0;
  bool valid = false;
};
struct Segment {
  float cx, cy, dx, dy, tmin, tmax, strength;
  int serial = 0, index = 0, count = 0;
};
struct Stroke {
  int first = 0, count = 0;
  bool selected = false, rejected = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, texture = 0, length = 0;
  float chord = 0, ux = 1, uy = 0, mx = 0, my = 0;
};

struct Prefix {
  std::vector<double> w, wx, wy, wxx, wxy, wyy;
};

Fit FitSegment(const std::vector<Member>& m, const Prefix& P, int i, int j) {
  Fit f;
  const double W = P.w[j] - P.w[i];
  if (W < 0.000001) return f;
  const double cx = (P.wx[j] - P.wx[i]) / W, cy = (P.wy[j] - P.wy[i]) / W;
  const double cxx = (P.wxx[j] - P.wxx[i]) / W - cx * cx, cyy = (P.wyy[j] - P.wyy[i]) / W - cy * cy;
  const double cxy = (P.wxy[j] - P.wxy[i]) / W - cx * cy;
  const double q = cxx - cyy, l = std::sqrt(4 * cxy * cxy + q * q);
  double vx, vy;
  if (std::fabs(cxy) > 0.000000001) {
    vx = (q + l) / 2;
    vy = cxy;
  } else if (cxx >= cyy) {
    vx = 1; vy = 0;
  } else {
    vx = 0; vy = 1;
  }
  const double vl = std::sqrt(vx * vx + vy * vy);
  if (vl < 0.000000001) return f;
  f.cx = float(cx);
  f.cy = float(cy);
  f.dx = float(vx / vl);
  f.dy = float(vy / vl);
  f.spread = float(std::sqrt(std::max((cxx + cyy - l) / 2, 0.0)));
  double tmin = 1e9, tmax = -1e9;
  for (int k = i; k < j; ++k) {
    const double t = (m[k].x - cx) * f.dx + (m[k].y - cy) * f.dy;
    tmin = std::min(tmin, t);
    tmax = std::max(tmax, t);
  }
  f.tmin = float(tmin);
  f.tmax = float(tmax);
  f.valid = true;
  return f;
}

}  // namespace

void DrawFlowInkSketch(const FlowInkAnalysis& an, const FlowInkParams& p, std::vector<float>& me) {
  const int ws = an.ws, hs = an.hs;
  const size_t N = static_cast<size_t>(ws) * hs;
  auto id = [ws](int x, int y) { return static_cast<size_t>(y) * ws + x; };
  const float dh = ClampFloat(p.sketchDensity, 0.0f, 1.5f);
  const float dg = ClampFloat((dh - 0.75f) / 0.75f, 0.0f, 1.0f);
  float a = std::max(ws, hs) / 1100.0f;
  a = a >= 0.35f ? std::min(a, 4.0f) : 0.35f;
  const float B = 4 * a;
  const int rb = ClampInt(int(4 * a + 0.5f), 2, 16), d = ClampInt(int(2 * a + 0.5f), 1, 8);
  const float contrast = 9 - 6 * dg;
  const float low = (1 - 0.6f * dg) * 0.65f * p.edgeCutoff;
  const float high = std::max(std::max(p.edgeCutoff + 0.01f, p.edgeSolid), low + 0.01f);
  const int minPiece = ClampInt(int(10 * a * a + 0.5f), 6, 200);
  const float finalLen = std::max(9 * a, 9.6f);
  std::vector<float> scratch;

  // Texture measure.
  std::vector<float> T;
  if (p.useTextureMeasure >= 1) {
    std::vector<float> g0, g1, g2, c1 = an.L, c2 = an.L;
    GradientMagnitude(an.L.data(), ws, hs, g0);
    BoxBlurFloat(c1.data(), ws, hs, ClampInt(int(3 * a + 0.5f), 2, 10), scratch);
    BoxBlurFloat(c2.data(), ws, hs, ClampInt(int(8 * a + 0.5f), 3, 24), scratch);
    GradientMagnitude(c1.data(), ws, hs, g1);
    GradientMagnitude(c2.data(), ws, hs, g2);
    T.resize(N);
    for (size_t i = 0; i < N; ++i)
      T[i] = 0.17f * ClampFloat(g2[i] / (0.24f * g0[i] + 3), 0, 1) + 0.18f * ClampFloat(g1[i] / (0.42f * g0[i] + 4), 0, 1) +
             0.25f * ClampFloat((g1[i] - 13) / 72, 0, 1) + 0.4f * ClampFloat((g2[i] - 9) / 54, 0, 1);
  }
  // Candidates.
  if (an.Stopped()) return;
  std::vector<float> G = an.L, P(N, 0.0f);
  BoxBlurFloat(G.data(), ws, hs, rb, scratch);
  for (int y = 0; y < hs; ++y)
    for (int x = 0; x < ws; ++x) {
      const float gy = G[id(x, ClampInt(y + d, 0, hs - 1))] - G[id(x, ClampInt(y - d, 0, hs - 1))];
      const float gx = G[id(ClampInt(x + d, 0, ws - 1), y)] - G[id(ClampInt(x - d, 0, ws - 1), y)];
      const size_t i = id(x, y);
      const float c = an.flow.valid[i] ? std::fabs(gy * an.flow.tx[i] - gx * an.flow.ty[i]) : std::fabs(gy) + std::fabs(gx);
      if (c >= contrast) P[i] = ClampFloat((an.S[i] - low) / (high - low), 0, 1);
    }
  // Pieces, split into segments, into strokes.
  if (an.Stopped()) return;
  std::vector<int> label(N, -1);
  std::vector<Segment> segs;
  std::vector<Stroke> strokes;
  std::vector<int> stack, members;
  int next = 0;
  for (int sy = 0; sy < hs; ++sy) {
    if (an.Stopped()) return;
    for (int sx = 0; sx < ws; ++sx) {
      const size_t si = id(sx, sy);
      if (label[si] >= 0 || P[si] < 0.2f || !an.flow.valid[si]) continue;
      const int lab = next++;
      label[si] = lab;
      stack.assign(1, int(si));
      members.assign(1, int(si));
      float gxs = 2 * an.flow.tx[si] * an.flow.ty[si], gys = an.flow.tx[si] * an.flow.tx[si] - an.flow.ty[si] * an.flow.ty[si];
      while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        const int cx = c % ws, cy = c / ws;
        for (int oy = -1; oy <= 1; ++oy)
          for (int ox = -1; ox <= 1; ++ox) {
            const int x = cx + ox, y = cy + oy;
            if (x < 1 || x > ws - 2 || y < 1 || y > hs - 2) continue;
            const size_t j = id(x, y);
            if (label[j] >= 0 || P[j] < 0.2f || !an.flow.valid[j]) continue;
            const float hx = 2 * an.flow.tx[j] * an.flow.ty[j], hy = an.flow.tx[j] * an.flow.tx[j] - an.flow.ty[j] * an.flow.ty[j];
            if ((hx * gxs + hy * gys) / (std::sqrt(gxs * gxs + gys * gys) + 0.000001f) < 0.5f) continue;
            label[j] = lab;
            stack.push_back(int(j));
            members.push_back(int(j));
            gxs += hx;
            gys += hy;
          }
      }
      if (int(members.size()) < minPiece) continue;
      double W = 0, mx = 0, my = 0;
      for (int m : members) {
        const double w = P[m];
        W += w; mx += w * (m % ws); my += w * (m / ws);
      }
      if (W < 0.000001) continue;
      mx /= W; my /= W;
      double sxx = 0, syy = 0, sxy = 0;
      for (int m : members) {
        const double w = P[m], ddx = m % ws - mx, ddy = m / ws - my;
        sxx += w * ddx * ddx; syy += w * ddy * ddy; sxy += w * ddx * ddy;
      }
      const double q = sxx - syy, r = std::sqrt(4 * sxy * sxy + q * q);
      if (r < 0.000000001) continue;
      double ax, ay;
      if (std::fabs(sxy) > 0.000000001) {
        ax = (r + q) / 2; ay = sxy;
        const double l = std::sqrt(ax * ax + ay * ay);
        ax /= l; ay /= l;
      } else if (sxx >= syy) {
        ax = 1; ay = 0;
      } else {
        ax = 0; ay = 1;
      }
      std::vector<Member> mem;
      mem.reserve(members.size());
      for (int m : members) {
        const float x = float(m % ws), y = float(m / ws);
        mem.push_back({float((x - mx) * ax + (y - my) * ay), x, y, P[m]});
      }
      std::sort(mem.begin(), mem.end(), [](const Member& l, const Member& r2) { return l.t < r2.t; });
      const int n = int(mem.size());
      Prefix pre;
      for (auto* v : {&pre.w, &pre.wx, &pre.wy, &pre.wxx, &pre.wxy, &pre.wyy}) v->assign(n + 1, 0.0);
      for (int k = 0; k < n; ++k) {
        const double w = mem[k].w, x = mem[k].x, y = mem[k].y;
        pre.w[k + 1] = pre.w[k] + w; pre.wx[k + 1] = pre.wx[k] + w * x; pre.wy[k + 1] = pre.wy[k] + w * y;
        pre.wxx[k + 1] = pre.wxx[k] + w * x * x; pre.wxy[k + 1] = pre.wxy[k] + w * x * y; pre.wyy[k + 1] = pre.wyy[k] + w * y * y;
      }
      std::vector<std::pair<int, int>> runs, todo{{0, n}};
      for (int pops = 0; !todo.empty() && pops < 511; ++pops) {
        const auto [i, j] = todo.back();
        todo.pop_back();
        const Fit f = FitSegment(mem, pre, i, j);
        if (!f.valid) continue;
        const float len = f.tmax - f.tmin;
        if (f.spread <= 1.6f * a || len < 14 * a) {
          if (len >= 7 * a && f.spread <= 1.6f * a) runs.push_back({i, j});
          continue;
        }
        int k = i;
        float best = -1;
        for (int m = i; m < j; ++m) {
          const float dist = std::fabs((mem[m].y - f.cy) * f.dx - (mem[m].x - f.cx) * f.dy);
          if (dist > best) { best = dist; k = m; }
        }
        if (k <= i || k >= j - 1) k = i + (j - i) / 2;
        todo.push_back({i, k});
        todo.push_back({k, j});
      }
      if (runs.empty()) continue;
      std::sort(runs.begin(), runs.end());
      std::vector<Fit> fits;
      float total = 0;
      for (const auto& rr : runs) {
        fits.push_back(FitSegment(mem, pre, rr.first, rr.second));
        total += fits.back().tmax - fits.back().tmin;
      }
      if (total < 6 * a || total / runs.size() < (10 - 3 * dg) * a) continue;
      double sw = 0, sw2 = 0, tex = 0;
      for (const Member& m : mem) {
        sw += m.w; sw2 += double(m.w) * m.w;
        if (!T.empty()) tex += T[id(int(m.x), int(m.y))];
      }
      const float strength = sw <= 0.000001 ? 0.55f : std::max(0.55f, float(sw2 / sw));
      Stroke st;
      st.first = int(segs.size());
      st.count = int(fits.size());
      for (size_t k = 0; k < fits.size(); ++k)
        segs.push_back({fits[k].cx, fits[k].cy, fits[k].dx, fits[k].dy, fits[k].tmin, fits[k].tmax, strength, 0, int(k), int(fits.size())});
      st.x0 = fits.front().cx + fits.front().dx * fits.front().tmin;
      st.y0 = fits.front().cy + fits.front().dy * fits.front().tmin;
      st.x1 = fits.back().cx + fits.back().dx * fits.back().tmax;
      st.y1 = fits.back().cy + fits.back().dy * fits.back().tmax;
      st.texture = T.empty() ? 0.0f : float(tex / mem.size());
      st.length = total;
      strokes.push_back(st);
    }
  }

  // Selection.
  if (an.Stopped()) return;
  for (Stroke& s : strokes) {
    const float cx = s.x1 - s.x0, cy = s.y1 - s.y0;
    s.chord = std::sqrt(cx * cx + cy * cy);
    if (s.chord > 0.000001f) { s.ux = cx / s.chord; s.uy = cy / s.chord; }
    s.mx = (s.x0 + s.x1) / 2;
    s.my = (s.y0 + s.y1) / 2;
  }
  const int S = int(strokes.size());
  {
    float kf = dh >= 0.75f ? 1.0f : dh / 0.75f * 0.9f + 0.1f;
    kf = ClampFloat(kf, 0.02f, 1.0f);
    std::vector<std::pair<float, int>> list;
    for (int i = 0; i < S; ++i)
      if (strokes[i].length >= finalLen) list.push_back({-((0.4f * strokes[i].texture + 0.6f) * strokes[i].length), i});
    std::sort(list.begin(), list.end());
    int n = std::min(int(list.size()), std::max(list.empty() ? 0 : 1, int(list.size() * kf + 0.5f)));
    for (int k = 0; k < n; ++k) strokes[list[k].second].selected = true;
  }
  const bool tm = p.useTextureMeasure >= 1;
  for (int i = 0; i < S; ++i) {
    Stroke& s = strokes[i];
    if (s.chord >= 60 * a || (tm && s.texture >= 0.8f)) continue;
    int k = 0, par = 0;
    bool rejected = false;
    for (int j = 0; j < S; ++j) {
      if (j == i) continue;
      const Stroke& o = strokes[j];
      const float ratio = (o.chord + 0.001f) / (s.chord + 0.001f);
      if (ratio < 0.45454544f || ratio > 2.2f) continue;
      if (std::hypot(o.mx - s.mx, o.my - s.my) > 1.25f * s.chord) continue;
      ++k;
      if (std::fabs(o.ux * s.ux + o.uy * s.uy) >= 0.94f) ++par;
      if (!tm && (par >= 3 || k >= 5)) { rejected = true; break; }
      if (tm && k == 12) break;
    }
    if (!tm) {
      if (rejected) { s.selected = false; s.rejected = true; }
      continue;
    }
    float f = par < 3 ? 1.0f : (s.texture >= 0.7f ? 0.52f : 0.14f);
    if (k >= 7) f *= s.texture >= 0.7f ? 0.3f : 0.06f;
    if (k >= 4 && s.texture < 0.62f) {
      const float tau = ClampFloat(s.texture / 0.62f, 0, 1), rho = 0.88f - 0.45f * tau;
      const float kap = ClampFloat((k - 3) / 7.0f, 0, 1);
      f *= ClampFloat(1 - rho * kap, 0.1f, 1.0f);
    }
    if (f < 0.999f) {
      f *= s.chord;
      if (f < 6 * a) { s.selected = false; s.rejected = true; }
      else if (f < 8 * a) s.selected = false;
    }
  }
  const int rf = ClampInt(int(3.5f * a + 0.5f), 2, 8) + 1, rB = ClampInt(int(2 * a + 0.5f), 1, 8);
  std::vector<uint8_t> A(N, 0), Bm(N, 0), C(N, 0);
  auto samples = [&](const Segment& g, auto&& fn) {
    for (float t = g.tmin; t <= g.tmax; t += 1.0f) {
      const int x = RoundInk(g.cx + t * g.dx), y = RoundInk(g.cy + t * g.dy);
      if (x >= 0 && y >= 0 && x < ws && y < hs) fn(x, y);
    }
  };
  auto mark = [&](const Segment& g, std::vector<uint8_t>& m, int r) {
    samples(g, [&](int x, int y) {
      for (int yy = std::max(0, y - r); yy <= std::min(hs - 1, y + r); ++yy)
        for (int xx = std::max(0, x - r); xx <= std::min(ws - 1, x + r); ++xx) m[id(xx, yy)] = 1;
    });
  };
  auto coverage = [&](const Stroke& s, const std::vector<uint8_t>& m, int* total = nullptr) {
    int all = 0, set = 0;
    for (int k = 0; k < s.count; ++k) samples(segs[s.first + k], [&](int x, int y) { ++all; set += m[id(x, y)]; });
    if (total) *total = all;
    return all ? float(set) / all : 0.0f;
  };
  {
    std::vector<std::pair<float, int>> order;
    for (int i = 0; i < S; ++i)
      if (!strokes[i].rejected) order.push_back({-strokes[i].chord, i});
    std::sort(order.begin(), order.end());
    for (const auto& o : order) {
      Stroke& s = strokes[o.second];
      if (!s.selected) continue;
      if (coverage(s, A) >= 0.5f) { s.rejected = true; s.selected = false; continue; }
      for (int k = 0; k < s.count; ++k) mark(segs[s.first + k], A, rf);
    }
  }
  for (const Stroke& s : strokes)
    if (s.selected)
      for (int k = 0; k < s.count; ++k) mark(segs[s.first + k], Bm, rB);
  for (int pass = 0; pass < 3; ++pass) {
    bool any = false;
    for (Stroke& s : strokes) {
      if (s.selected || s.rejected) continue;
      auto touches = [&](float fx, float fy) {
        const int x = RoundInk(fx), y = RoundInk(fy);
        for (int yy = std::max(0, y - rB); yy <= std::min(hs - 1, y + rB); ++yy)
          for (int xx = std::max(0, x - rB); xx <= std::min(ws - 1, x + rB); ++xx)
            if (Bm[id(xx, yy)]) return true;
        return false;
      };
      if (!touches(s.x0, s.y0) && !touches(s.x1, s.y1)) continue;
      int total = 0;
      if (coverage(s, A, &total) >= 0.5f && total > 0) { s.rejected = true; continue; }
      s.selected = true;
      any = true;
      for (int k = 0; k < s.count; ++k) {
        mark(segs[s.first + k], Bm, rB);
        mark(segs[s.first + k], A, rf);
      }
    }
    if (!any) break;
  }
  std::vector<uint8_t> enabled(segs.size(), 1);
  {
    std::vector<std::pair<float, int>> order;
    for (const Stroke& s : strokes)
      if (s.selected)
        for (int k = 0; k < s.count; ++k) order.push_back({-(segs[s.first + k].tmax - segs[s.first + k].tmin), s.first + k});
    std::sort(order.begin(), order.end());
    for (const auto& o : order) {
      int all = 0, set = 0;
      samples(segs[o.second], [&](int x, int y) { ++all; set += C[id(x, y)]; });
      if (all > 0 && set * 2 >= all) enabled[o.second] = 0;
      else mark(segs[o.second], C, rf);
    }
  }
  std::vector<Segment> draw;
  int serial = 0;
  for (const Stroke& s : strokes) {
    if (!s.selected) continue;
    float len = 0;
    int cnt = 0;
    for (int k = 0; k < s.count; ++k)
      if (enabled[s.first + k]) { len += segs[s.first + k].tmax - segs[s.first + k].tmin; ++cnt; }
    if (len < finalLen) continue;
    int idx = 0;
    for (int k = 0; k < s.count; ++k)
      if (enabled[s.first + k]) {
        Segment g = segs[s.first + k];
        g.serial = serial;
        g.index = idx++;
        g.count = cnt;
        draw.push_back(g);
      }
    ++serial;
  }

  // Drawing.
  me.assign(N, 0.0f);
  const float k = ClampFloat(p.sketchOvershoot, 0.0f, 1.5f);
  const float E0 = (3 * k + 1) * 2.5f * a, v = 0.65f * k + 0.35f, pr = 0.45f * k + 0.55f;
  const float bw = ClampFloat(p.edgeThickness, 0.0f, 5.0f), cap = 0.08f * std::max(ws, hs);
  for (const Segment& g : draw) {
    const uint32_t n = static_cast<uint32_t>(g.serial);
    float e1 = E0, e2 = E0;
    const float span = (g.tmax - g.tmin) * 0.2f * g.count + B;
    if (g.index == 0)
      e1 = pr >= HashToUnit(n * 1013904226u) ? ClampFloat((HashToUnit(n * 1013904242u) * 0.5f + 0.75f) * span * v, 0, cap) : 0.0f;
    if (g.index == g.count - 1)
      e2 = pr >= HashToUnit(n * 1013904226u - 1640531535u)
               ? ClampFloat((HashToUnit(n * 1013904242u - 1640531527u) * 0.5f + 0.75f) * span * v, 0, cap)
               : 0.0f;
    for (float t = g.tmin - e1; t <= g.tmax + e2; t += 0.5f) {
      const float x = g.cx + t * g.dx, y = g.cy + t * g.dy;
      const int px = RoundInk(x), py = RoundInk(y);
      if (!(px > 0 && px < ws - 1 && py > 0 && py < hs - 1)) continue;
      if (p.skyMask && SkyMaskAt(p, x / ws, y / hs) > 0.5f) continue;
      float ink = g.strength;
      if (g.index == 0 && t < g.tmin && e1 > 0.5f) {
        const float q = (g.tmin - t) / e1;
        if (q > 0.7f) ink = g.strength * ((1 - q) / 0.3f) * ((1 - q) / 0.3f);
      } else if (g.index == g.count - 1 && t > g.tmax && e2 > 0.5f) {
        const float q = (t - g.tmax) / e2;
        if (q > 0.7f) ink = g.strength * ((1 - q) / 0.3f) * ((1 - q) / 0.3f);
      }
      if (bw <= 0.01f) {
        me[id(px, py)] = std::max(me[id(px, py)], ink);
        continue;
      }
      const float rho = (ink / g.strength * 0.65f + 0.35f) * bw + 0.35f;
      const int R = int(rho + 0.9999f);
      for (int oy = -R; oy <= R; ++oy)
        for (int ox = -R; ox <= R; ++ox) {
          const float cov = std::min(1.0f, rho + 0.5f - std::sqrt(float(ox * ox + oy * oy)));
          const int xx = px + ox, yy = py + oy;
          if (cov <= 0 || !(xx > 0 && xx < ws - 1 && yy > 0 && yy < hs - 1)) continue;
          me[id(xx, yy)] = std::max(me[id(xx, yy)], ink * cov);
        }
    }
  }
}

}  // namespace wyl
