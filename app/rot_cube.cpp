#include "app/rot_cube.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "imaging/is_image_ex.h"
#include "platform/core/parallel.h"
#include "platform/gui/dc.h"

namespace wyl {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCamera = 10000;
constexpr double kDamping = 0.945, kRestPitch = 0.24, kIntroSeconds = 8.0;
constexpr float kAmbient = 0.42f, kDiffuse = 0.62f, kSpecular = 0.42f, kRim = 0.22f;
constexpr int kShininess = 26;
constexpr float kBevel = 0.055f, kBevelStrength = 1.15f;

const double kCorners[8][3] = {{2500, 2500, 2500},   {-2500, 2500, 2500},   {-2500, -2500, 2500},
                               {2500, -2500, 2500},  {2500, 2500, -2500},   {-2500, 2500, -2500},
                               {-2500, -2500, -2500}, {2500, -2500, -2500}};
const int kFaces[6][4] = {{1, 0, 3, 2}, {4, 5, 6, 7}, {0, 4, 7, 3}, {5, 1, 2, 6}, {5, 4, 0, 1}, {2, 3, 7, 6}};
const int kCarousel[4] = {0, 3, 1, 2};
const double kTexU[4] = {0, 1, 1, 0}, kTexV[4] = {0, 0, 1, 1};

struct F3 {
  float x, y, z;
};
F3 Norm(F3 a, float eps) {
  const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > eps ? F3{a.x / l, a.y / l, a.z / l} : a;
}
float Dot(F3 a, F3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct D3 {
  double x, y, z;
};
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
D3 NormD(D3 a, double eps) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > eps ? D3{a.x / l, a.y / l, a.z / l} : a;
}

const F3 kLight = Norm(F3{-0.35f, 0.62f, 0.7f}, 0);

}  // namespace

CRotCube::CRotCube() {
  for (int i = 0; i < 8; ++i) m_rot[size_t(i)] = {kCorners[i][0], kCorners[i][1], kCorners[i][2]};
  m_images.resize(kMaxImages);
  m_canvas.assign(size_t(m_cw) * m_ch * 3, 0);
}

CRotCube::~CRotCube() = default;

double CRotCube::NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool CRotCube::CreateCube(Window* parent, const Rect& r) {
  if (!Create(parent, r, kControlId, {}, ws::kChild | ws::kVisible)) return false;
  const Rect rc = GetClientRect();
  m_cw = std::max(3, rc.Width() * 3);
  m_ch = std::max(3, rc.Height() * 3);
  m_canvas.assign(size_t(m_cw) * m_ch * 3, 0);
  RotateVertices(NowMs());
  ProjectVertices();
  return true;
}

void CRotCube::SetFaceImage(int index, const CISImageEx& image) {
  if (!image.HasImage() || index < 0 || index >= kMaxImages) return;
  auto img = std::make_unique<CISImageEx>();
  if (img->ResampleFrom(kFaceSize, kFaceSize, image) != 0 || !img->HasImage() || img->m_nBits != 24) return;
  m_images[size_t(index)] = std::move(img);
  m_nImages = std::max(m_nImages, index + 1);
}

void CRotCube::Start() {
  m_nTopTex = std::max(0, m_nImages - 1);
  m_nBottomTex = 0;
  const double now = NowMs();
  RestartIntro(now);
  RotateVertices(now);
  ProjectVertices();
  ClearCanvas();
  Render();
  if (IsCreated()) SetTimer(kTimer, kTimerMs);
}

double CRotCube::EaseIntro(double x) {
  x = std::clamp(x, 0.0, 1.0);
  if (x <= 0.16) {
    const double t = x / 0.16;
    return (t * t * t - 0.5 * t * t * t * t) * 0.16 / 0.75;
  }
  if (x < 0.66) return (x - 0.16 + 0.08) / 0.75;
  const double t = (x - 0.66) / 0.34;
  return ((t - t * t * t + 0.5 * t * t * t * t) * 0.34 + 0.58) / 0.75;
}

void CRotCube::RestartIntro(double nowMs) {
  m_pitch = kRestPitch, m_yaw = m_roll = 0, m_vPitch = m_vYaw = m_vRoll = 0;
  for (int i = 0; i < 4; ++i) m_faceTex[size_t(kCarousel[i])] = i;
  m_faceTex[4] = std::clamp(m_nTopTex, 0, 15);
  m_faceTex[5] = std::clamp(m_nBottomTex, 0, 15);
  m_introStart = nowMs;
  m_lastYaw = m_lastPitch = -1e30;
  m_bIntro = true;
}

void CRotCube::RetextureHiddenFace(int q) {
  if (q + 2 < m_nImages) m_faceTex[size_t(kCarousel[((q - 2) % 4 + 4) % 4])] = q + 2;
  m_faceTex[4] = std::clamp(m_nTopTex, 0, 15);
  m_faceTex[5] = std::clamp(m_nBottomTex, 0, 15);
}

void CRotCube::UpdateMotion(double nowMs) {
  if (m_bIntro) {
    const double elapsed = (nowMs - m_introStart) / 1000.0 / kIntroSeconds;
    const int n = std::max(m_nImages - 1, 1);
    m_yaw = EaseIntro(elapsed) * n * kPi / 2;
    const double h = std::clamp(elapsed, 0.0, 1.0);
    m_pitch = kRestPitch + 0.52 * (1 - h) * (1 - h) * std::sin(5 * kPi * h);
    m_roll = 0;
    RetextureHiddenFace(int(std::floor(m_yaw / (kPi / 2) + 1e-9)));
    if (elapsed >= 1) {
      m_bIntro = false;
      m_vPitch = m_vYaw = m_vRoll = 0;
      m_yaw = n * kPi / 2;
    }
    return;
  }
  if (m_bDrag) return;
  m_pitch += m_vPitch, m_yaw += m_vYaw, m_roll += m_vRoll;
  m_vPitch *= kDamping, m_vYaw *= kDamping, m_vRoll *= kDamping;
  if (std::fabs(m_vPitch) < 0.0015 && std::fabs(m_vYaw) < 0.0015 && std::fabs(m_vRoll) < 0.0015) {
    m_vPitch = m_vYaw = m_vRoll = 0;
    const double target = std::floor(m_yaw / (kPi / 2) + 0.5) * kPi / 2;
    m_pitch += 0.14 * (kRestPitch - m_pitch);
    m_yaw += 0.14 * (target - m_yaw);
    m_roll += 0.14 * (0 - m_roll);
    if (std::fabs(m_yaw - target) < 8e-4 && std::fabs(m_pitch - kRestPitch) < 8e-4)
      m_yaw = target, m_pitch = kRestPitch, m_roll = 0;
  }
}

void CRotCube::RotateVertices(double nowMs) {
  UpdateMotion(nowMs);
  const double cd = std::cos(m_yaw), sd = std::sin(m_yaw), ca = std::cos(m_pitch), sa = std::sin(m_pitch),
               cg = std::cos(m_roll), sg = std::sin(m_roll);
  for (int i = 0; i < 8; ++i) {
    const double X = kCorners[i][0], Y = kCorners[i][1], Z = kCorners[i][2];
    const double x1 = X * cd + Z * sd, z1 = Z * cd - X * sd;
    const double y2 = Y * ca - z1 * sa, z2 = Y * sa + z1 * ca;
    m_rot[size_t(i)] = {x1 * cg - y2 * sg, x1 * sg + y2 * cg, z2};
  }
}

void CRotCube::ProjectVertices() {
  const double S = std::min(m_cw, m_ch), cx = m_cw / 2, cy = m_ch / 2;
  for (size_t i = 0; i < 8; ++i) {
    m_w[i] = std::max(1.0, kCamera - m_rot[i].z);
    m_sx[i] = cx + S * m_rot[i].x / m_w[i];
    m_sy[i] = cy - S * m_rot[i].y / m_w[i];
  }
}

void CRotCube::ClearCanvas() {
  for (size_t i = 0; i < m_canvas.size(); i += 3) m_canvas[i] = 37, m_canvas[i + 1] = 37, m_canvas[i + 2] = 38;
}

void CRotCube::Render() {
  RenderFaces();
  Downsample(m_canvas, m_cw, m_ch, m_out, m_outW, m_outH);
}

void CRotCube::RenderFaces() {
  if (m_canvas.empty()) return;
  struct Item {
    int face;
    double mz;
  };
  std::vector<Item> order;
  int front = -1;
  double frontZ = 0;
  for (int f = 0; f < 6; ++f) {
    const D3 a{m_rot[size_t(kFaces[f][0])].x, m_rot[size_t(kFaces[f][0])].y, m_rot[size_t(kFaces[f][0])].z};
    const D3 b{m_rot[size_t(kFaces[f][1])].x, m_rot[size_t(kFaces[f][1])].y, m_rot[size_t(kFaces[f][1])].z};
    const D3 c{m_rot[size_t(kFaces[f][2])].x, m_rot[size_t(kFaces[f][2])].y, m_rot[size_t(kFaces[f][2])].z};
    const D3 n = NormD(Cross(Sub(c, b), Sub(b, a)), 1e-12);
    D3 m{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      const V3& p = m_rot[size_t(kFaces[f][k])];
      m.x += p.x / 4, m.y += p.y / 4, m.z += p.z / 4;
    }
    const D3 v = NormD(D3{-m.x, -m.y, kCamera - m.z}, 1e-12);
    m_visible[size_t(f)] = v.x * n.x + v.y * n.y + v.z * n.z > 0;
    if (!m_visible[size_t(f)]) continue;
    if (front < 0 || m.z > frontZ) front = f, frontZ = m.z;
    order.push_back({f, m.z});
  }
  if (front >= 0) m_nFront = front;
  std::stable_sort(order.begin(), order.end(), [](const Item& a, const Item& b) { return a.mz < b.mz; });
  for (const Item& it : order) FillFace(it.face);
}

void CRotCube::FillFace(int face) {
  const int* idx = kFaces[face];
  auto P = [&](int k) { const V3& p = m_rot[size_t(idx[k])]; return D3{p.x, p.y, p.z}; };
  const D3 nD = NormD(Cross(Sub(P(2), P(1)), Sub(P(1), P(0))), 1e-12);
  const D3 uD = NormD(Sub(P(1), P(0)), 1e-12), vD = NormD(Sub(P(3), P(0)), 1e-12);
  const F3 N{float(nD.x), float(nD.y), float(nD.z)}, U{float(uD.x), float(uD.y), float(uD.z)},
      V{float(vD.x), float(vD.y), float(vD.z)};
  // Per corner: screen x, y and the values interpolated (1/w, u/w, v/w, x/w, y/w, z/w).
  double sx[4], sy[4], val[4][7];
  double mx = 0, my = 0;
  for (int k = 0; k < 4; ++k) mx += m_sx[size_t(idx[k])] / 4, my += m_sy[size_t(idx[k])] / 4;
  for (int k = 0; k < 4; ++k) {
    const size_t c = size_t(idx[k]);
    double x = m_sx[c], y = m_sy[c];
    const double dx = x - mx, dy = y - my, d = std::sqrt(dx * dx + dy * dy);
    // Pushed outwards a little, so neighbouring faces overlap and no seam shows.
    if (d > 1e-9) x += dx / d * 0.7, y += dy / d * 0.7;
    sx[k] = x, sy[k] = y;
    const double iw = 1.0 / m_w[c];
    val[k][0] = iw;
    val[k][1] = kTexU[k] * iw;
    val[k][2] = kTexV[k] * iw;
    val[k][3] = m_rot[c].x * iw;
    val[k][4] = m_rot[c].y * iw;
    val[k][5] = m_rot[c].z * iw;
    val[k][6] = 0;
  }
  const int tex = m_faceTex[size_t(face)];
  const CISImageEx* img = tex >= 0 && tex < kMaxImages ? m_images[size_t(tex)].get() : nullptr;
  const uint8_t* texBits = img ? img->GetPixels() : nullptr;
  const int texW = img ? int(img->m_nWidth) : 0, texH = img ? int(img->m_nHeight) : 0;
  const size_t texStride = img ? img->GetRowBytes() : 0;
  double minY = sy[0], maxY = sy[0];
  for (int k = 1; k < 4; ++k) minY = std::min(minY, sy[k]), maxY = std::max(maxY, sy[k]);
  const int r0 = std::clamp(int(std::ceil(minY)), 0, m_ch - 1), r1 = std::clamp(int(std::floor(maxY)), 0, m_ch - 1);
  if (r1 < r0) return;
  const float bevelK = 1.0f / kBevel;
  parallel_for(r0, r1 + 1, [&](int64_t row) {
    const double y = double(row) + 0.5;
    double cx[2], cv[2][6];
    int found = 0;
    for (int e = 0; e < 4 && found < 2; ++e) {
      const int a = e, b = (e + 1) % 4;
      const double y0 = sy[a], y1 = sy[b];
      if (y0 == y1 || !(std::min(y0, y1) <= y && y < std::max(y0, y1))) continue;
      const double t = (y - y0) / (y1 - y0);
      cx[found] = sx[a] + (sx[b] - sx[a]) * t;
      for (int j = 0; j < 6; ++j) cv[found][j] = val[a][j] + (val[b][j] - val[a][j]) * t;
      ++found;
    }
    if (found < 2) return;
    const int l = cx[0] <= cx[1] ? 0 : 1, r = 1 - l;
    const double xl = cx[l], xr = cx[r];
    if (xr - xl < 1e-9) return;
    const int p0 = std::clamp(int(std::ceil(xl - 0.5)), 0, m_cw - 1), p1 = std::clamp(int(std::floor(xr - 0.5)), 0, m_cw - 1);
    double cur[6], step[6];
    const double f0 = (p0 + 0.5 - xl) / (xr - xl);
    for (int j = 0; j < 6; ++j) {
      step[j] = (cv[r][j] - cv[l][j]) / (xr - xl);
      cur[j] = cv[l][j] + (cv[r][j] - cv[l][j]) * f0;
    }
    uint8_t* out = m_canvas.data() + size_t(row) * m_cw * 3;
    for (int px = p0; px <= p1; ++px) {
      if (cur[0] > 1e-12) {
        const double w = 1.0 / cur[0];
        const float u = float(cur[1] * w), v = float(cur[2] * w);
        const F3 p{float(cur[3] * w), float(cur[4] * w), float(cur[5] * w)};
        float tr = 14, tg = 99, tb = 156;
        if (texBits) {
          const float fu = std::clamp(u, 0.0f, 1.0f) * float(texW - 1), fv = std::clamp(v, 0.0f, 1.0f) * float(texH - 1);
          const int x0 = int(fu), y0 = int(fv), x1 = std::min(x0 + 1, texW - 1), y1 = std::min(y0 + 1, texH - 1);
          const float ax = fu - float(x0), ay = fv - float(y0);
          const uint8_t* q00 = texBits + size_t(y0) * texStride + size_t(x0) * 3;
          const uint8_t* q10 = texBits + size_t(y0) * texStride + size_t(x1) * 3;
          const uint8_t* q01 = texBits + size_t(y1) * texStride + size_t(x0) * 3;
          const uint8_t* q11 = texBits + size_t(y1) * texStride + size_t(x1) * 3;
          float ch[3];
          for (int k = 0; k < 3; ++k)
            ch[k] = (q00[k] * (1 - ax) + q10[k] * ax) * (1 - ay) + (q01[k] * (1 - ax) + q11[k] * ax) * ay;
          tr = ch[0], tg = ch[1], tb = ch[2];
        }
        const float eu = std::min(u, 1 - u), ev = std::min(v, 1 - v), e = std::min(eu, ev);
        const F3 tangent = eu < ev ? U : V;
        const float sign = (eu < ev ? u : v) >= 0.5f ? 1.0f : -1.0f;
        float g = (1 - bevelK * e) * (1 - bevelK * e);
        F3 n = N;
        if (e < kBevel) {
          n = Norm(F3{N.x + g * kBevelStrength * sign * tangent.x, N.y + g * kBevelStrength * sign * tangent.y,
                      N.z + g * kBevelStrength * sign * tangent.z},
                   1e-9f);
        } else {
          g = 0;
        }
        const F3 view = Norm(F3{-p.x, -p.y, float(kCamera) - p.z}, 1e-9f);
        const float A = std::clamp(Dot(kLight, n), 0.0f, 1.0f), C = std::clamp(Dot(view, n), 0.0f, 1.0f);
        float s = 0;
        if (A > 0) {
          const F3 h = Norm(F3{kLight.x + view.x, kLight.y + view.y, kLight.z + view.z}, 1e-9f);
          const float G = std::clamp(Dot(h, n), 0.0f, 1.0f);
          float pw = 1;
          for (int i = 0; i < kShininess; ++i) pw *= G;
          s = pw * kSpecular;
        }
        const float E = (kDiffuse * A + kAmbient) * (1 - 0.28f * g);
        const float rim = (1 - C) * (1 - C) * (1 - C) * (1 - C);
        const float F = (kRim * rim + s) * 255;
        const float chs[3] = {tr, tg, tb};
        for (int k = 0; k < 3; ++k) out[size_t(px) * 3 + size_t(k)] = uint8_t(std::clamp(int(chs[k] * E + F + 0.5f), 0, 255));
      }
      for (int j = 0; j < 6; ++j) cur[j] += step[j];
    }
  });
}

void CRotCube::Downsample(const std::vector<uint8_t>& canvas, int cw, int ch, std::vector<uint8_t>& out, int& ow,
                          int& oh) {
  const int w = cw / 3, h = ch / 3;
  if (w == 0 || h == 0) return;
  if (out.size() != size_t(w) * h * 3) out.assign(size_t(w) * h * 3, 0);
  ow = w, oh = h;
  parallel_for(0, h, [&](int64_t y) {
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        uint32_t sum = 0;
        for (int dy = 0; dy < 3; ++dy)
          for (int dx = 0; dx < 3; ++dx) sum += canvas[(size_t(y) * 3 + dy) * cw * 3 + (size_t(x) * 3 + dx) * 3 + k];
        out[(size_t(y) * w + x) * 3 + k] = uint8_t((sum * 7281) >> 16);
      }
  });
}

void CRotCube::Tick(double nowMs) {
  RotateVertices(nowMs);
  if (!m_bIntro && !m_bDrag && std::fabs(m_yaw - m_lastYaw) < 1e-9 && std::fabs(m_pitch - m_lastPitch) < 1e-9) return;
  m_lastYaw = m_yaw, m_lastPitch = m_pitch;
  ProjectVertices();
  ClearCanvas();
  Render();
  if (IsCreated()) Invalidate(false);
}

void CRotCube::OnTimer(int id) {
  if (id != kTimer) return;
  // The period counts from the end of a frame, so that a slow render leaves
  // the event loop its turn between frames.
  KillTimer(kTimer);
  Tick(NowMs());
  SetTimer(kTimer, kTimerMs);
}

void CRotCube::OnPaint(Dc& dc) {
  if (m_out.empty() || m_outW == 0) return;
  std::vector<uint8_t> bgra(size_t(m_outW) * m_outH * 4);
  for (size_t i = 0, j = 0; i < m_out.size(); i += 3, j += 4)
    bgra[j] = m_out[i + 2], bgra[j + 1] = m_out[i + 1], bgra[j + 2] = m_out[i], bgra[j + 3] = 255;
  dc.DrawTopDownRows(bgra.data(), m_outW, m_outH, m_outW * 4, Rect(0, 0, m_outW, m_outH), Rect(0, 0, m_outW, m_outH),
                     StretchMode::Nearest);
}

void CRotCube::OnLButtonDown(unsigned, Point pt) {
  m_bDrag = true;
  m_vPitch = m_vYaw = m_vRoll = 0;
  m_last = pt;
  SetCapture();
}

void CRotCube::OnMouseMove(unsigned, Point pt) {
  if (!m_bDrag) return;
  if (pt.x != m_last.x || pt.y != m_last.y) m_bMoved = true;
  const int dx = pt.x - m_last.x, dy = pt.y - m_last.y;
  m_vPitch = 0.01 * dy, m_vYaw = 0.01 * dx;
  m_pitch += 0.01 * dy, m_yaw += 0.01 * dx;
  m_last = pt;
  ProjectVertices();
  ClearCanvas();
  Render();
  RedrawWindow();
}

void CRotCube::OnLButtonUp(unsigned, Point) {
  ReleaseCapture();
  if (m_bDrag) {
    if (!m_bMoved) RestartIntro(NowMs());
    if (GetParent()) GetParent()->PostScroll(Orientation::Horizontal, 8, m_nFront, this);
  }
  m_bDrag = m_bMoved = false;
}

}  // namespace wyl
