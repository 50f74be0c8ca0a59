// CGraphInput (Image, type 7): a secondary picture from a file, camera raw
// files included, loaded at the render context and fitted, tiled or placed on
// a canvas of the main image's size. The loaded output is kept until a
// setting that changes it does; bare names are looked for in the engine's
// "textures" folder and in the user's Vortrel/Textures folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/graph_painter.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/host_request.h"
#include "engine/nodes/node_types.h"
#include "imaging/is_image_ex.h"
#include "imglib/errors.h"
#include "imglib/raw.h"
#include "imglib/text.h"
#include "platform/core/temp_folder.h"

namespace wyl::engine {

namespace fs = std::filesystem;

namespace {

// Bilinear rotation of a 32-bit bitmap by `angle` radians (counter-clockwise
// in picture terms) onto a canvas just large enough; uncovered pixels are
// white with alpha 0.
void RotateBitmap(CQuickBitmap& bmp, double angle) {
  const int w = bmp.GetWidth(), h = bmp.GetHeight();
  const double c = std::cos(angle), s = std::sin(angle);
  const int nw = std::max(1, static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-9)));
  const int nh = std::max(1, static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-9)));
  CQuickBitmap out;
  out.Create(nw, nh);
  const double cx = w / 2.0, cy = h / 2.0, ncx = nw / 2.0, ncy = nh / 2.0;
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x) {
      const double dx = x + 0.5 - ncx, dy = y + 0.5 - ncy;
      const double sx = c * dx + s * dy + cx - 0.5, sy = -s * dx + c * dy + cy - 0.5;
      uint8_t* o = PixelAt(out, x, y);
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
        o[0] = o[1] = o[2] = 255;
        o[3] = 0;
        continue;
      }
      const double fx = sx - x0, fy = sy - y0;
      double acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const int xx = x0 + (k & 1), yy = y0 + (k >> 1);
        const double wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const uint8_t white[4] = {255, 255, 255, 0};
        const uint8_t* p = (xx >= 0 && yy >= 0 && xx < w && yy < h) ? PixelAt(bmp, xx, yy) : white;
        for (int ch = 0; ch < 4; ++ch) acc[ch] += p[ch] * wgt;
      }
      for (int ch = 0; ch < 4; ++ch) o[ch] = ClampByte(acc[ch] + 0.5);
    }
  CopyImage(bmp, out);
}

// The sub-rectangle of a bitmap given as fractions (left, right, top,
// bottom; top 0 is the top of the picture).
void CropBitmapFractions(CQuickBitmap& bmp, double l, double r, double t, double b) {
  const int w = bmp.GetWidth(), h = bmp.GetHeight();
  const int x0 = std::clamp(static_cast<int>(l * w), 0, w - 1);
  const int x1 = std::clamp(static_cast<int>(r * w), x0 + 1, w);
  const int top = std::clamp(static_cast<int>(t * h), 0, h - 1);
  const int bottom = std::clamp(static_cast<int>(b * h), top + 1, h);
  CQuickBitmap out;
  out.Create(x1 - x0, bottom - top);
  for (int y = 0; y < out.GetHeight(); ++y) {
    const int src_row = h - bottom + y;  // memory rows are bottom-up
    std::copy_n(PixelAt(bmp, x0, src_row), static_cast<size_t>(out.GetWidth()) * 4, PixelAt(out, 0, y));
  }
  CopyImage(bmp, out);
}

std::string FileNamePart(const std::string& path) {
  const size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace

class CGraphInput : public CEffectNode {
 public:
  explicit CGraphInput(const NodeTypeInfo& info) : CEffectNode(info) {
    for (int i = 6; i <= 10; ++i) Params().SetKind(i, kKindDivider);
  }
  ~CGraphInput() override {
    std::error_code ec;
    for (const fs::path& p : m_TempFiles) fs::remove(p, ec);
  }

  void SerializeExtra(CRecord& ar, int) override {
    if (GetParamKind(11) != kKindButton) return;
    double* v[13] = {&m_dCropL, &m_dCropR, &m_dCropT, &m_dCropB, &m_dAngle};
    for (int i = 0; i < 8; ++i) v[5 + i] = &m_Corners[i];
    if (ar.IsStoring()) {
      for (double* d : v) ar.WriteDouble(*d);
      ar.WriteInt(0);
    } else {
      for (double* d : v) {
        const double x = ar.ReadDouble();
        *d = std::isfinite(x) ? x : 0;
      }
      ar.ReadInt();
      // Fractions outside the picture are not a crop rectangle.
      if (!(m_dCropL >= 0 && m_dCropL < m_dCropR && m_dCropR <= 1 && m_dCropT >= 0 && m_dCropT < m_dCropB &&
            m_dCropB <= 1)) {
        m_dCropL = 0, m_dCropR = 1, m_dCropT = 0, m_dCropB = 1;
      }
    }
  }

  int Process(CQuickBitmap* in) override {
    if (!in) {
      m_sStatus = "Serious Error";
      return 0;
    }
    if (!in->IsValid()) {
      m_sStatus = "No Valid Input";
      return 0;
    }
    if (m_bMissing) m_nErrorStatus = kErrorInput;
    if (m_Output.IsValid()) return 1;
    m_Output.Free();
    return 0;
  }

  void UpdateParams(int index) override {
    if (index == 1) {
      m_dCropL = 0, m_dCropR = 1, m_dCropT = 0, m_dCropB = 1;
      m_dAngle = 0;
    } else if (index == 2) {
      ShowModeRows(static_cast<int>(GetParam(2)));
    }
  }

  int OnParamChanged(int index, int) override {
    if (index == 11) SendHostRequest(this, kHostCropRotate);
    return 1;
  }

  int SetRenderContext(int W, int H, int mainW, int mainH, double left, double top, double right, double bottom,
                       double zoom) override {
    if (W == 0 || H == 0 || mainW == 0 || mainH == 0) return 0;
    CEffectNode::SetRenderContext(W, H, mainW, mainH, left, top, right, bottom, zoom);
    const int mode = static_cast<int>(GetParam(2));
    if (m_Output.IsValid()) {
      bool changed = mode != m_Snap.mode;
      if (mode == 3 && std::max(1, static_cast<int>(GetParam(3))) != m_Snap.tile) changed = true;
      if (mode == 4 && (static_cast<int>(GetParam(10)) != m_Snap.align || GetParam(7) * 0.01 != m_Snap.size ||
                        GetParam(8) * 0.01 != m_Snap.ox || GetParam(9) * 0.01 != m_Snap.oy))
        changed = true;
      if (m_Output.GetWidth() != mainW || m_Output.GetHeight() != mainH) changed = true;
      if (left != m_Snap.ctx[0] || top != m_Snap.ctx[1] || right != m_Snap.ctx[2] || bottom != m_Snap.ctx[3] ||
          zoom != m_Snap.ctx[4])
        changed = true;
      if (GetParamLabel(1) != m_sLoadedPath) changed = true;
      if (IsParamOn(12) != m_Snap.flip_h || IsParamOn(13) != m_Snap.flip_v) changed = true;
      if ((m_Snap.mode == 1 || m_Snap.mode == 4) && static_cast<int>(GetParam(4)) != m_Snap.background) changed = true;
      if (IsParamOn(5) != m_Snap.preserve) changed = true;
      if (changed) m_Output.Free();
    }
    m_bMissing = 0;
    if (!m_Output.IsValid() && !Load(W, H, mainW, mainH, left, top, right, bottom, zoom)) return 0;
    if (!m_Output.IsValid()) {
      m_bNeedsProcessing = 1;
      m_bHasOutput = 0;
      m_nErrorStatus = kErrorInput;
      return 0;
    }
    if (m_Output.GetWidth() != mainW || m_Output.GetHeight() != mainH) ResizeWithMode(m_Output, mainW, mainH, 17);
    m_bHasOutput = 1;
    m_bNeedsProcessing = 0;
    m_nErrorStatus = 0;
    if (!m_Icon.IsValid()) {
      // The node's thumbnail: the output fitted into 50 x 50.
      const double a = static_cast<double>(m_Output.GetWidth()) / m_Output.GetHeight();
      int tw = 50, th = static_cast<int>(50 / a);
      if (th > 50) th = 50, tw = static_cast<int>(50 * a);
      ResizeInto(m_Icon, m_Output, std::max(tw, 1), std::max(th, 1));
      if (IsParamOn(5)) m_Icon.CompositeOverChecker();
    }
    return 1;
  }

  // The standard body; at zoom above 1 the thumbnail on the bottom edge, and
  // the file's name as a tag.
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    DrawStandard(dc, ox, oy, sel, zoom);
    int e = 0;
    if (zoom > 1 && m_Icon.IsValid()) {
      const Rect r = GetCanvasRect(ox, oy, zoom);
      const int w = static_cast<int>(m_Icon.GetWidth() * zoom), h = static_cast<int>(m_Icon.GetHeight() * zoom);
      const int left = (r.left + r.right) / 2 - w / 2, top = r.bottom - h / 2;
      const Rect pic{left, top, left + w, top + h};
      Rect back = pic;
      back.InflateRect(static_cast<int>(2 * zoom), static_cast<int>(2 * zoom));
      dc.RoundRect(back, 10 * zoom, SolidBrush(RGB(48, 48, 48)), kNoPen);
      dc.DrawImage(m_Icon, pic);
      e = static_cast<int>(m_Icon.GetHeight() * 0.75);
    }
    std::string name = GetParamLabel(1);
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    DrawLabelTag(dc, name, ox, oy + e, 0x968984, 0x000000, zoom);
  }

  const std::string& GetLoadedPath() const { return m_sLoadedPath; }

 private:
  struct Snapshot {
    int mode = -1, tile = 1, align = 0, background = 0, preserve = 1, flip_h = 0, flip_v = 0;
    double size = 0, ox = 0, oy = 0;
    double ctx[5] = {0, 0, 0, 0, 1};
  };

  void ShowModeRows(int mode) {
    CGraphParameter& p = Params();
    if (mode == 4) {
      p.SetKind(6, kKindSection);
      p.SetKind(7, kKindSlider);
      p.SetKind(8, kKindSlider);
      p.SetKind(9, kKindSlider);
      p.SetKind(10, kKindDropDown);
      p.ShowParam(3, false);
    } else {
      for (int i = 6; i <= 10; ++i) p.SetKind(i, kKindDivider);
      p.ShowParam(3, mode == 3);
    }
  }

  // The "Missing" picture: "Missing: <path>" in black on a transparent white
  // ground (the text drawn white on black, its brightness taken as alpha and
  // the colours inverted); transparent black for an empty path.
  void MakeMissing(const std::string& path, int w, int h) {
    m_bMissing = 1;
    m_sStatus = path.empty() ? std::string() : "Missing: " + path;
    if (path.empty()) {
      m_Output.Create(w, h);
      m_Output.Fill(0, 0);
      return;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 0);
    img::TextFont font;
    font.height = -std::max(w / 40, 5);
    font.weight = 400;
    img::DrawSmoothTextOnRGB2(rgb.data(), w, h, w * 3, "Missing: " + path, font, 2, img::TextRect{0, 0, w, h},
                              img::kTextCenter | img::kTextVCenter | img::kTextSingleLine, 4, 0xFFFFFF);
    m_Output.SetFromRGB(rgb.data(), w, h);
    uint8_t* d = m_Output.GetData();
    for (int64_t i = 0, n = int64_t(w) * h; d && i < n; ++i) {
      uint8_t* p = d + i * 4;
      p[3] = p[0];
      p[0] = static_cast<uint8_t>(255 - p[0]);
      p[1] = static_cast<uint8_t>(255 - p[1]);
      p[2] = static_cast<uint8_t>(255 - p[2]);
    }
  }

  // Reads a camera raw file through a JPEG copy in the process's own temp
  // folder, named after the full path, size and time of the raw file so that
  // another file of the same name never stands in for it.
  bool ReadRaw(const fs::path& path, CISImageEx& img) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    const std::string key = fs::absolute(path, ec).string() + "|" + std::to_string(size) + "|" + std::to_string(time);
    const size_t hash = std::hash<std::string>{}(key);
    char name[64];
    std::snprintf(name, sizeof name, "_%016zx.jpg", hash);
    const fs::path copy = GetTempFolder() / (path.stem().string() + name);
    if (!fs::exists(copy, ec)) {
      uint32_t w = 0, h = 0;
      uint8_t* rgb = img::ReadCameraRaw(path, w, h);
      if (!rgb) return false;
      CISImageEx jpg;
      const bool made = jpg.CreateFromRGB(rgb, static_cast<int32_t>(w), static_cast<int32_t>(h)) == kISOk;
      img::FreeBlock(rgb);
      if (!made) return false;
      jpg.m_nJPGQuality = 98;
      if (jpg.SaveFile(copy, 0) != kISOk) return false;
      m_TempFiles.push_back(copy);
    }
    return img.LoadFile(copy) == kISOk && img.HasImage();
  }

  bool Load(int W, int H, int mainW, int mainH, double left, double top, double right, double bottom, double zoom) {
    Snapshot s;
    s.mode = static_cast<int>(GetParam(2));
    s.tile = std::max(1, static_cast<int>(GetParam(3)));
    s.size = GetParam(7) * 0.01;
    s.ox = GetParam(8) * 0.01;
    s.oy = GetParam(9) * 0.01;
    s.align = static_cast<int>(GetParam(10));
    s.background = static_cast<int>(GetParam(4));
    s.preserve = IsParamOn(5);
    s.flip_h = IsParamOn(12);
    s.flip_v = IsParamOn(13);
    s.ctx[0] = left, s.ctx[1] = top, s.ctx[2] = right, s.ctx[3] = bottom, s.ctx[4] = zoom;
    m_Snap = s;
    m_Icon.Free();
    std::string path = GetParamLabel(1);
    if (path == "<file>") path.clear();
    std::error_code ec;
    if (!path.empty() && !fs::is_regular_file(path, ec)) {
      const std::string name = FileNamePart(path);
      // Only a plain name is looked up in the textures folders.
      if (!name.empty() && name != "." && name != "..") {
        path = (StockTexturesFolder() / name).string();
        if (!fs::is_regular_file(path, ec)) path = CUserData().GetFilePath("Textures", name).string();
      }
    }
    if (path.empty() || !fs::is_regular_file(path, ec)) {
      MakeMissing(path, mainW, mainH);
      m_sLoadedPath = path.empty() ? GetParamLabel(1) : path;
      return true;
    }
    CISImageEx img;
    img.m_bWantRGBA = 1;
    img.m_bAutoOrient = 1;
    const bool read = CISImageEx::IsCameraRawFile(path) ? ReadRaw(path, img) : (img.LoadFile(path) == kISOk && img.HasImage());
    if (!read || (img.m_nBits != 32 && img.ConvertToRGBA() != kISOk)) {
      MakeMissing(path, mainW, mainH);
      return false;
    }
    CQuickBitmap work;
    work.SetFromRGBA(img.GetPixels(), static_cast<int>(img.m_nWidth), static_cast<int>(img.m_nHeight));
    if (s.flip_h || s.flip_v) Flip(work, s.flip_h, s.flip_v);
    if (m_dAngle != 0) RotateBitmap(work, 2 * 3.141592653589793 - m_dAngle);
    if (m_dCropL != 0 || m_dCropR != 1 || m_dCropT != 0 || m_dCropB != 1)
      CropBitmapFractions(work, m_dCropL, m_dCropR, m_dCropT, m_dCropB);
    m_sLoadedPath = path;

    int Wt = static_cast<int>(W * zoom);
    int Ht = static_cast<int>(W * zoom / (static_cast<double>(W) / H));
    if (Ht < H * zoom) {
      Ht = static_cast<int>(H * zoom);
      Wt = static_cast<int>((static_cast<double>(W) / H) * H * zoom);
    }
    const bool full = W == mainW && H == mainH;
    if (full) {
      Wt = mainW;
      Ht = mainH;
    }
    Wt = std::max(Wt, 1);
    Ht = std::max(Ht, 1);
    ShowModeRows(s.mode);
    const int resample_mode = full ? 16 : 17;
    const double a = static_cast<double>(work.GetWidth()) / work.GetHeight();
    const Colorref bg = static_cast<Colorref>(s.background);
    const int bg_alpha = s.preserve ? 0 : 255;
    if (s.mode == 3) {
      const int tw = std::max(2, static_cast<int>(work.GetWidth() * zoom / s.tile));
      const int th = std::max(2, static_cast<int>(work.GetHeight() * zoom / s.tile));
      CQuickBitmap tile;
      ResizeInto(tile, work, tw, th);
      m_Output.Create(mainW, mainH);
      for (int y = 0; y < mainH; ++y)
        for (int x = 0; x < mainW; ++x) {
          uint8_t* o = PixelAt(m_Output, x, y);
          std::copy_n(PixelAt(tile, x % tw, y % th), 4, o);
          o[3] = 255;
        }
      return true;
    }
    if (s.mode == 0) {
      ResizeWithMode(work, Wt, Ht, resample_mode);
    } else if (s.mode == 1 || s.mode == 2) {
      int w = Wt, h = static_cast<int>(Wt / a);
      if ((s.mode == 1 && h > Ht) || (s.mode == 2 && h < Ht)) {
        w = static_cast<int>(Ht * a);
        h = Ht;
      }
      ResizeWithMode(work, std::max(w, 1), std::max(h, 1), resample_mode);
      CQuickBitmap canvas;
      canvas.Create(Wt, Ht);
      canvas.Fill(bg, bg_alpha);
      const int dx = (Wt - work.GetWidth()) / 2, dy = (Ht - work.GetHeight()) / 2;
      for (int y = 0; y < work.GetHeight(); ++y)
        for (int x = 0; x < work.GetWidth(); ++x) {
          const int cx = x + dx, cy = y + dy;
          if (cx >= 0 && cy >= 0 && cx < Wt && cy < Ht) std::copy_n(PixelAt(work, x, y), 4, PixelAt(canvas, cx, cy));
        }
      CopyImage(work, canvas);
    } else if (s.mode == 4) {
      CQuickBitmap canvas;
      canvas.Create(Wt, Ht);
      canvas.Fill(bg, bg_alpha);
      const int w4 = std::max(1, static_cast<int>(Wt * s.size)), h4 = std::max(1, static_cast<int>(w4 / a));
      ResizeWithMode(work, w4, h4, resample_mode);
      const double ox = Wt * s.ox, oy = Ht * s.oy;
      for (int j = 0; j < work.GetHeight(); ++j)
        for (int k = 0; k < work.GetWidth(); ++k) {
          int x, y;
          switch (s.align) {
            case 0: x = static_cast<int>(k + ox); y = static_cast<int>((Ht - h4) + j - oy); break;
            case 1: x = static_cast<int>(k + (Wt - w4) - ox); y = static_cast<int>((Ht - h4) + j - oy); break;
            case 2: x = static_cast<int>(k + ox); y = static_cast<int>(j + oy); break;
            case 3: x = static_cast<int>(k + (Wt - w4) - ox); y = static_cast<int>(j + oy); break;
            default: x = Wt / 2 - w4 / 2 + k; y = Ht / 2 - h4 / 2 + j; break;
          }
          if (x >= 0 && y >= 0 && x < Wt && y < Ht) std::copy_n(PixelAt(work, k, j), 4, PixelAt(canvas, x, y));
        }
      CopyImage(work, canvas);
    }
    if (left == 0 && top == 0 && right == 1 && bottom == 1) {
      if (work.GetWidth() != mainW || work.GetHeight() != mainH) ResizeWithMode(work, mainW, mainH, resample_mode);
    } else {
      const int w = work.GetWidth(), h = work.GetHeight();
      const int x0 = static_cast<int>(left * w);
      const int cw = std::max(10, static_cast<int>(right * w) - x0);
      const int row0 = static_cast<int>((1 - bottom) * h);
      const int ch = std::max(10, static_cast<int>((1 - top) * h) - row0);
      CQuickBitmap cut;
      cut.Create(cw, ch);
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
          const int sx = x0 + x, sy = row0 + y;
          uint8_t* o = PixelAt(cut, x, y);
          // Positions outside the working bitmap (on any side) are blue.
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
            o[0] = 255, o[1] = 0, o[2] = 0, o[3] = 0;
          } else {
            std::copy_n(PixelAt(work, sx, sy), 4, o);
          }
        }
      ResizeWithMode(cut, mainW, mainH, resample_mode);
      CopyImage(work, cut);
    }
    if (!s.preserve) work.SetAlpha(255);
    CopyImage(m_Output, work);
    return true;
  }

  static void Flip(CQuickBitmap& b, bool horizontal, bool vertical) {
    const int w = b.GetWidth(), h = b.GetHeight();
    if (horizontal)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) std::swap_ranges(PixelAt(b, x, y), PixelAt(b, x, y) + 4, PixelAt(b, w - 1 - x, y));
    if (vertical)
      for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(PixelAt(b, 0, y), PixelAt(b, 0, y) + static_cast<size_t>(w) * 4, PixelAt(b, 0, h - 1 - y));
  }

  std::string m_sLoadedPath;
  Snapshot m_Snap;
  int m_bMissing = 0;
  std::vector<fs::path> m_TempFiles;
  double m_dCropL = 0, m_dCropR = 1, m_dCropT = 0, m_dCropB = 1;
  double m_dAngle = 0;
  double m_Corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
};

static const NodeParamDecl kInputParams[] = {
    {"Image", 0, 0, 0, kKindSection, 0},
    {"<file>", 0, 0, 0, kKindFile, 0},
    {"Stretch|Fit Inside|Fit Outside|Tile|Size and Place", 2, 0, 4, kKindSelector, 0},
    {"Tile Factor", 1, 1, 10, kKindSlider, 0},
    {"Background Color", 0, 0, 16777215, kKindColor, 0},
    {"Preserve Transparency", 1, 0, 1, kKindOnOff, -5},
    // Rows 6 to 10 have no row until the mode is "Size and Place".
    {"Size and Place", 0, 0, 0, kKindDivider, 0},
    {"Size", 25, 0, 100, kKindDivider, 0},
    {"X offset", 10, 0, 50, kKindDivider, 0},
    {"Y offset", 10, 0, 50, kKindDivider, 0},
    {"Align Top Left|Align Top Right|Align Bottom Left|Align Bottom Right|Middle", 0, 0, 4, kKindDivider, 0},
    {"Edit Crop and Rotation", 0, 0, 1, kKindButton, 0},
    {"Flip Horizontal", 0, 0, 1, kKindOnOff, 0},
    {"Flip Vertical", 0, 0, 1, kKindOnOff, 0},
    {"Relative path: put the image in 'textures' folder", 0, 0, 4, kKindNote, 0},
};

const NodeTypeInfo kInputType = {
    .type_id = kTypeImage, .class_name = "CGraphInput", .display_name = "Image", .keyword = "input2",
    .search_words = "file",
    .description = "Secondary Input Image. In order for all Secondary Images to work, the Main Image has to be "
                   "defined first (either a file or empty canvas). All Secondary images will be resized "
                   "accordingly to fit the main image.",
    .category = 1, .inputs = 0, .outputs = 1, .flags = kNodeStoredMark, .width = 100, .height = 50,
    .body_color = 0x31462F, .params = kInputParams, .create = &MakeNode<CGraphInput>,
};

}  // namespace wyl::engine
