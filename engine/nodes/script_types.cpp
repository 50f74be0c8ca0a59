// The script types and their registration with the script library.
#include "engine/nodes/script_types.h"

#include <angelscript.h>
#include <angelscript/scriptarray.h>
#include <angelscript/scriptmath.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "engine/algo/gaussian_rec_blur.h"
#include "engine/nodes/script_engine.h"
#include "imaging/2pass_scale.h"

namespace wyl::engine {

using namespace AngelScript;

namespace {

uint8_t Clamp255(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
uint8_t ClampD(double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v)); }

void SetException(const char* text) {
  if (asIScriptContext* ctx = asGetActiveContext()) ctx->SetException(text);
}

// Checks x, then y, then the channel; the text of the last failing check is
// the script's exception.
bool CheckXY(uint32_t w, uint32_t h, uint32_t x, uint32_t y, int ch = 0) {
  const char* err = nullptr;
  if (x >= w) err = "X Out of range";
  if (y >= h) err = "Y Out of range";
  if (ch < 0 || ch > 3) err = "Channel Out of range";
  if (err) SetException(err);
  return err == nullptr;
}

// What a failed accessor returns: a reference the script may write into
// harmlessly (the exception stops it before the value is used).
uint8_t g_dummyBytes[4];
float g_dummyFloats[4];

uint64_t TickMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WarnIfOnePixel(uint32_t w, uint32_t h) {
  if (w != 1 || h != 1) return;
  asIScriptContext* ctx = asGetActiveContext();
  if (!ctx) return;
  ctx->GetEngine()->WriteMessage("", ctx->GetLineNumber(), 0, asMSGTYPE_WARNING, "No input image exist");
}

// --- rndgen ------------------------------------------------------------------
CRndGen* RndFactory() {
  auto* g = new CRndGen;
  g->Randomize();
  return g;
}
void RndAddRef(CRndGen* g) { ++g->m_nRef; }
void RndRelease(CRndGen* g) {
  if (--g->m_nRef == 0) delete g;
}
CRndGen& RndAssign(const CRndGen& o, CRndGen* g) {
  g->m_nSeed = o.m_nSeed;
  return *g;
}
void RndRandomize(CRndGen* g) { g->Randomize(); }
void RndSetSeed(uint32_t s, CRndGen* g) { g->m_nSeed = s; }
uint32_t RndGetSeed(CRndGen* g) { return g->m_nSeed; }
float RndGetFloat(CRndGen* g) { return g->GetFloat(); }

// --- pixels --------------------------------------------------------------------
void Pix3(uint8_t r, uint8_t g, uint8_t b, uint8_t* p) { p[0] = b, p[1] = g, p[2] = r, p[3] = 255; }
void Pix4(uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t* p) { p[0] = b, p[1] = g, p[2] = r, p[3] = a; }
void FPix3(float r, float g, float b, float* p) { p[0] = b, p[1] = g, p[2] = r, p[3] = 1.0f; }
void FPix4(float r, float g, float b, float a, float* p) { p[0] = b, p[1] = g, p[2] = r, p[3] = a; }

// --- math -------------------------------------------------------------------------
float ScriptMin(float a, float b) { return a >= b ? b : a; }
float ScriptMax(float a, float b) { return a > b ? a : b; }
float ScriptClamp(float v, float lo, float hi) { return v > hi ? hi : (v >= lo ? v : lo); }
uint32_t ScriptClamp255(uint32_t v) { return v < 256 ? v : 255; }

// --- image -------------------------------------------------------------------------
CByteImage* ImgFactory0() {
  auto* im = new CByteImage;
  im->SetSize(1, 1);
  return im;
}
CByteImage* ImgFactory2(uint32_t w, uint32_t h) {
  auto* im = new CByteImage;
  if (!im->SetSize(std::max(w, 1u), std::max(h, 1u))) SetException("Image too large");
  return im;
}
CByteImage* ImgFactoryInput(uint32_t which) {
  auto* im = new CByteImage;
  CAngelScriptEngine* eng = CAngelScriptEngine::Current();
  if (!eng) {
    im->SetSize(1, 1);
    return im;
  }
  eng->FillByteImage(*im, which);
  WarnIfOnePixel(im->Width(), im->Height());
  return im;
}
CByteImage* ImgFactoryCopy(const CByteImage& o) {
  auto* im = new CByteImage;
  im->CopyOf(o);
  return im;
}
void ImgAddRef(CByteImage* im) { ++im->m_nRef; }
void ImgRelease(CByteImage* im) {
  if (--im->m_nRef == 0) delete im;
}
uint8_t& ImgIndex(uint32_t i, CByteImage* im) {
  if (!im->Data() || static_cast<uint64_t>(i) >= static_cast<uint64_t>(im->Width()) * im->Height() * 4) {
    SetException("Index out of bounds");
    return g_dummyBytes[0];
  }
  return im->Data()[i];
}
void ImgCopy(const CByteImage& o, CByteImage* im) { im->CopyOf(o); }
uint32_t ImgWidth(CByteImage* im) { return im->Width(); }
uint32_t ImgHeight(CByteImage* im) { return im->Height(); }
void ImgResize(uint32_t w, uint32_t h, CByteImage* im) { im->Resize(std::max(w, 1u), std::max(h, 1u)); }
void ImgSetOutput(CByteImage* im) {
  if (CAngelScriptEngine* eng = CAngelScriptEngine::Current()) eng->StoreByteImage(*im);
}
void ImgSetRGB(uint32_t x, uint32_t y, int r, int g, int b, CByteImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return;
  uint8_t* p = im->PixelPtr(x, y);
  p[0] = Clamp255(b), p[1] = Clamp255(g), p[2] = Clamp255(r);
}
template <int C>
void ImgSetC(uint32_t x, uint32_t y, int v, CByteImage* im) {
  if (CheckXY(im->Width(), im->Height(), x, y)) im->PixelPtr(x, y)[C] = Clamp255(v);
}
void ImgBlur(float r, CByteImage* im) { im->Blur(r); }
void ImgSharpen(uint32_t a, CByteImage* im) { im->Sharpen(a); }
uint8_t ImgLuma(uint32_t x, uint32_t y, CByteImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return 0;
  const uint8_t* p = im->PixelPtr(x, y);
  return ClampD(0.2126 * p[2] + 0.7152 * p[1] + 0.0722 * p[0]);
}
void ImgFill(int r, int g, int b, int a, CByteImage* im) { im->Fill(r, g, b, a); }
void ImgRGB2YUV(CByteImage* im) { im->RGB2YUV(); }
void ImgYUV2RGB(CByteImage* im) { im->YUV2RGB(); }
template <int C>
uint8_t& ImgChan(uint32_t x, uint32_t y, CByteImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return g_dummyBytes[0];
  return im->PixelPtr(x, y)[C];
}
uint8_t& ImgChannel(uint32_t ch, uint32_t x, uint32_t y, CByteImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y, ch > 3 ? -1 : static_cast<int>(ch))) return g_dummyBytes[0];
  return im->PixelPtr(x, y)[ch];
}
uint8_t* ImgPixel(uint32_t x, uint32_t y, CByteImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return g_dummyBytes;
  return im->PixelPtr(x, y);
}

// --- fimage -------------------------------------------------------------------------
CFloatImage* FImgFactory0() {
  auto* im = new CFloatImage;
  im->SetSize(1, 1);
  return im;
}
CFloatImage* FImgFactory2(uint32_t w, uint32_t h) {
  auto* im = new CFloatImage;
  if (!im->SetSize(std::max(w, 1u), std::max(h, 1u))) SetException("Image too large");
  return im;
}
CFloatImage* FImgFactoryInput(uint32_t which) {
  auto* im = new CFloatImage;
  CAngelScriptEngine* eng = CAngelScriptEngine::Current();
  if (!eng) {
    im->SetSize(1, 1);
    return im;
  }
  eng->FillFloatImage(*im, which);
  WarnIfOnePixel(im->Width(), im->Height());
  return im;
}
CFloatImage* FImgFactoryCopy(const CFloatImage& o) {
  auto* im = new CFloatImage;
  im->CopyOf(o);
  return im;
}
void FImgAddRef(CFloatImage* im) { ++im->m_nRef; }
void FImgRelease(CFloatImage* im) {
  if (--im->m_nRef == 0) delete im;
}
void FImgCopy(const CFloatImage& o, CFloatImage* im) { im->CopyOf(o); }
uint32_t FImgWidth(CFloatImage* im) { return im->Width(); }
uint32_t FImgHeight(CFloatImage* im) { return im->Height(); }
void FImgResize(uint32_t w, uint32_t h, CFloatImage* im) {
  if (!im->Data()) return;
  im->ResizeWidth(std::max(w, 1u));
  im->ResizeHeight(std::max(h, 1u));
}
void FImgSetOutput(CFloatImage* im) {
  if (CAngelScriptEngine* eng = CAngelScriptEngine::Current()) eng->StoreFloatImage(*im);
}
void FImgSetRGB(uint32_t x, uint32_t y, float r, float g, float b, CFloatImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return;
  float* p = im->PixelPtr(x, y);
  p[0] = b, p[1] = g, p[2] = r;
}
float FImgLuma(uint32_t x, uint32_t y, CFloatImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return 0;
  const float* p = im->PixelPtr(x, y);
  return static_cast<float>(0.2126 * p[2] + 0.7152 * p[1] + 0.0722 * p[0]);
}
template <int C>
float& FImgChan(uint32_t x, uint32_t y, CFloatImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return g_dummyFloats[0];
  return im->PixelPtr(x, y)[C];
}
float& FImgChannel(uint32_t ch, uint32_t x, uint32_t y, CFloatImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y, ch > 3 ? -1 : static_cast<int>(ch))) return g_dummyFloats[0];
  return im->PixelPtr(x, y)[ch];
}
float* FImgPixel(uint32_t x, uint32_t y, CFloatImage* im) {
  if (!CheckXY(im->Width(), im->Height(), x, y)) return g_dummyFloats;
  return im->PixelPtr(x, y);
}

#define OBJLAST asCALL_CDECL_OBJLAST

int RegisterByteAccessors(asIScriptEngine* e, bool konst) {
  const std::string c = konst ? "const " : "";
  const std::string tail = konst ? ") const" : ")";
  int r = 0;
  r |= e->RegisterObjectMethod("image", (c + "uint8 &Blue(uint x, uint y" + tail).c_str(), asFUNCTION(ImgChan<0>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", (c + "uint8 &Green(uint x, uint y" + tail).c_str(), asFUNCTION(ImgChan<1>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", (c + "uint8 &Red(uint x, uint y" + tail).c_str(), asFUNCTION(ImgChan<2>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", (c + "uint8 &Alpha(uint x, uint y" + tail).c_str(), asFUNCTION(ImgChan<3>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", (c + "uint8 &Channel(uint ch, uint x, uint y" + tail).c_str(), asFUNCTION(ImgChannel), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", (c + "pixel &Pixel(uint x, uint y" + tail).c_str(), asFUNCTION(ImgPixel), OBJLAST) < 0;
  // A method named after a type: the library may refuse the name; the
  // "Pixel" accessor gives the same bytes.
  e->RegisterObjectMethod("image", (c + "RGBQUAD &RGBQUAD(uint x, uint y" + tail).c_str(), asFUNCTION(ImgPixel), OBJLAST);
  return r;
}

int RegisterFloatAccessors(asIScriptEngine* e, bool konst) {
  const std::string c = konst ? "const " : "";
  const std::string tail = konst ? ") const" : ")";
  int r = 0;
  r |= e->RegisterObjectMethod("fimage", (c + "float &Blue(uint x, uint y" + tail).c_str(), asFUNCTION(FImgChan<0>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", (c + "float &Green(uint x, uint y" + tail).c_str(), asFUNCTION(FImgChan<1>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", (c + "float &Red(uint x, uint y" + tail).c_str(), asFUNCTION(FImgChan<2>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", (c + "float &Alpha(uint x, uint y" + tail).c_str(), asFUNCTION(FImgChan<3>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", (c + "float &Channel(uint ch, uint x, uint y" + tail).c_str(), asFUNCTION(FImgChannel), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", (c + "fpixel &Pixel(uint x, uint y" + tail).c_str(), asFUNCTION(FImgPixel), OBJLAST) < 0;
  return r;
}

}  // namespace

// --- CRndGen -------------------------------------------------------------------------
void CRndGen::Randomize() { m_nSeed = static_cast<uint32_t>(TickMs()) * 475559465u + 69070u; }

// --- CByteImage -------------------------------------------------------------------------
void CByteImage::Replace(std::shared_ptr<uint8_t[]> p, uint32_t w, uint32_t h) {
  // A script may still hold a reference into the old pixels until its
  // statement ends: keep them until the run is over.
  if (m_pPixels)
    if (CAngelScriptEngine* eng = CAngelScriptEngine::Current(); eng && asGetActiveContext())
      if (!eng->RetireBuffer(std::shared_ptr<uint8_t>(m_pPixels, m_pPixels.get()),
                             static_cast<uint64_t>(m_nWidth) * m_nHeight * 4))
        SetException("Too many image copies");
  m_pPixels = std::move(p);
  m_nWidth = w, m_nHeight = h;
}

bool CByteImage::SetSize(uint32_t w, uint32_t h) {
  const uint64_t n = static_cast<uint64_t>(w) * h;
  if (n > kMaxScriptImagePixels) return false;
  std::shared_ptr<uint8_t[]> p(n ? new uint8_t[n * 4]() : nullptr);
  Replace(std::move(p), w, h);
  return true;
}

void CByteImage::LoadFromBitmap(const CQuickBitmap& bmp) {
  const uint32_t w = static_cast<uint32_t>(bmp.GetWidth()), h = static_cast<uint32_t>(bmp.GetHeight());
  if (!SetSize(w, h)) return;
  for (uint32_t y = 0; y < h; ++y)
    std::memcpy(PixelPtr(0, y), bmp.GetData() + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4);
}

void CByteImage::StoreToBitmap(CQuickBitmap& bmp) const {
  bmp.Create(static_cast<int>(m_nWidth), static_cast<int>(m_nHeight));
  for (uint32_t y = 0; y < m_nHeight; ++y)
    std::memcpy(bmp.GetData() + static_cast<size_t>(m_nHeight - 1 - y) * m_nWidth * 4, PixelPtr(0, y),
                static_cast<size_t>(m_nWidth) * 4);
}

void CByteImage::CopyOf(const CByteImage& o) {
  if (&o == this) return;
  const size_t n = static_cast<size_t>(o.m_nWidth) * o.m_nHeight * 4;
  std::shared_ptr<uint8_t[]> p(n ? new uint8_t[n] : nullptr);
  if (n && o.Data()) std::memcpy(p.get(), o.Data(), n);
  Replace(std::move(p), o.m_nWidth, o.m_nHeight);
}

void CByteImage::Resize(uint32_t w, uint32_t h) {
  if (!Data()) return;
  if (static_cast<uint64_t>(w) * h > kMaxScriptImagePixels) {
    SetException("Image too large");
    return;
  }
  std::shared_ptr<uint8_t[]> p(new uint8_t[static_cast<size_t>(w) * h * 4]());
  C2PassScale<CBilinearFilter, CDataRGBA_UBYTE> scale;
  scale.Scale(reinterpret_cast<const RGBA32Pixel*>(Data()), m_nWidth, m_nHeight, reinterpret_cast<RGBA32Pixel*>(p.get()),
              w, h);
  Replace(std::move(p), w, h);
}

void CByteImage::Blur(float radius) {
  if (!Data() || !(radius > 0)) return;
  CGaussianRecBlur().BlurDeriche(Data(), static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), radius, radius, 4);
}

void CByteImage::Sharpen(uint32_t amount) {
  if (!Data()) return;
  // The engine's 3 x 3 sharpen; alpha stays.
  const int a = static_cast<int>(std::min<uint32_t>(amount, 0x7FFFFFFF));
  CGaussianRecBlur().Sharpen(Data(), static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), 4, a);
}

void CByteImage::Fill(int r, int g, int b, int a) {
  if (!Data()) return;
  const uint8_t px[4] = {Clamp255(b), Clamp255(g), Clamp255(r), Clamp255(a)};
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) std::memcpy(Data() + i * 4, px, 4);
}

void CByteImage::RGB2YUV() {
  if (!Data()) return;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = Data() + i * 4;
    const double B = p[0], G = p[1], R = p[2];
    const double Y = 0.2989 * R + 0.5866 * G + 0.1145 * B;
    const double U = 0.436 * B - (0.289 * G + 0.147 * R) + 127.5;
    const double V = 0.615 * R - 0.515 * G - 0.1 * B + 127.5;
    p[2] = ClampD(Y), p[1] = ClampD(U), p[0] = ClampD(V);
  }
}

void CByteImage::YUV2RGB() {
  if (!Data()) return;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = Data() + i * 4;
    const double Y = p[2], U = p[1] - 127.5, V = p[0] - 127.5;
    p[2] = ClampD(Y + 1.14 * V);
    p[1] = ClampD(Y - 0.396 * U - 0.581 * V);
    p[0] = ClampD(Y + 2.029 * U);
  }
}

// --- CFloatImage -------------------------------------------------------------------------
void CFloatImage::Replace(std::shared_ptr<float[]> p, uint32_t w, uint32_t h) {
  if (m_pPixels)
    if (CAngelScriptEngine* eng = CAngelScriptEngine::Current(); eng && asGetActiveContext())
      if (!eng->RetireBuffer(std::shared_ptr<float>(m_pPixels, m_pPixels.get()),
                             static_cast<uint64_t>(m_nWidth) * m_nHeight * 16))
        SetException("Too many image copies");
  m_pPixels = std::move(p);
  m_nWidth = w, m_nHeight = h;
}

bool CFloatImage::SetSize(uint32_t w, uint32_t h) {
  const uint64_t n = static_cast<uint64_t>(w) * h;
  if (n > kMaxScriptImagePixels) return false;
  std::shared_ptr<float[]> p(n ? new float[n * 4]() : nullptr);
  Replace(std::move(p), w, h);
  return true;
}

void CFloatImage::LoadFromBitmap(const CQuickBitmap& bmp) {
  const uint32_t w = static_cast<uint32_t>(bmp.GetWidth()), h = static_cast<uint32_t>(bmp.GetHeight());
  if (!SetSize(w, h)) return;
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = bmp.GetData() + static_cast<size_t>(h - 1 - y) * w * 4;
    float* d = PixelPtr(0, y);
    for (size_t i = 0; i < static_cast<size_t>(w) * 4; ++i) d[i] = s[i] * (1.0f / 255.0f);
  }
}

void CFloatImage::StoreToBitmap(CQuickBitmap& bmp) const {
  bmp.Create(static_cast<int>(m_nWidth), static_cast<int>(m_nHeight));
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    uint8_t* d = bmp.GetData() + static_cast<size_t>(m_nHeight - 1 - y) * m_nWidth * 4;
    const float* s = PixelPtr(0, y);
    for (size_t i = 0; i < static_cast<size_t>(m_nWidth) * 4; ++i) {
      const float v = s[i] * 255.0f;
      d[i] = static_cast<uint8_t>(v > 255.0f ? 255 : v > 0 ? static_cast<int>(v) : 0);
    }
  }
}

void CFloatImage::CopyOf(const CFloatImage& o) {
  if (&o == this) return;
  const size_t n = static_cast<size_t>(o.m_nWidth) * o.m_nHeight * 4;
  std::shared_ptr<float[]> p(n ? new float[n] : nullptr);
  if (n && o.Data()) std::memcpy(p.get(), o.Data(), n * sizeof(float));
  Replace(std::move(p), o.m_nWidth, o.m_nHeight);
}

namespace {
// Box resampling of one line of `m` pixels (stride `step` floats between
// pixels) into `n` pixels, in 16.16 fixed point.
void ResampleLine(const float* src, size_t sstep, uint32_t m, float* dst, size_t dstep, uint32_t n) {
  if (n < m) {
    const uint64_t s = static_cast<uint64_t>(m) * 65536u / n;
    const float norm = static_cast<float>(65536.0 / static_cast<double>(s));
    for (uint32_t j = 0; j < n; ++j) {
      const uint64_t a = j * s, b = (j + 1) * s;
      float sum[4] = {0, 0, 0, 0};
      for (uint64_t i = a >> 16; i <= ((b - 1) >> 16) && i < m; ++i) {
        const uint64_t lo = std::max<uint64_t>(a, i << 16), hi = std::min<uint64_t>(b, (i + 1) << 16);
        const float wgt = static_cast<float>(hi - lo) / 65536.0f;
        for (int c = 0; c < 4; ++c) sum[c] += wgt * src[i * sstep + c];
      }
      for (int c = 0; c < 4; ++c) dst[j * dstep + c] = sum[c] * norm;
    }
  } else {
    const uint64_t s = static_cast<uint64_t>(n) * 65536u / m;
    for (uint32_t i = 0; i < m; ++i) {
      const uint64_t a = i * s, b = (i + 1) * s;
      for (uint64_t j = a >> 16; j <= ((b - 1) >> 16) && j < n; ++j) {
        const uint64_t lo = std::max<uint64_t>(a, j << 16), hi = std::min<uint64_t>(b, (j + 1) << 16);
        const float wgt = static_cast<float>(hi - lo) / 65536.0f;
        for (int c = 0; c < 4; ++c) dst[j * dstep + c] += wgt * src[i * sstep + c];
      }
    }
  }
}
}  // namespace

void CFloatImage::ResizeWidth(uint32_t n) {
  if (!Data() || n == m_nWidth) return;
  if (static_cast<uint64_t>(n) * m_nHeight > kMaxScriptImagePixels) {
    SetException("Image too large");
    return;
  }
  std::shared_ptr<float[]> p(new float[static_cast<size_t>(n) * m_nHeight * 4]());
  for (uint32_t y = 0; y < m_nHeight; ++y)
    ResampleLine(PixelPtr(0, y), 4, m_nWidth, p.get() + static_cast<size_t>(y) * n * 4, 4, n);
  Replace(std::move(p), n, m_nHeight);
}

void CFloatImage::ResizeHeight(uint32_t n) {
  if (!Data() || n == m_nHeight) return;
  if (static_cast<uint64_t>(n) * m_nWidth > kMaxScriptImagePixels) {
    SetException("Image too large");
    return;
  }
  std::shared_ptr<float[]> p(new float[static_cast<size_t>(n) * m_nWidth * 4]());
  const size_t stride = static_cast<size_t>(m_nWidth) * 4;
  for (uint32_t x = 0; x < m_nWidth; ++x)
    ResampleLine(Data() + x * 4, stride, m_nHeight, p.get() + x * 4, stride, n);
  Replace(std::move(p), m_nWidth, n);
}

// --- registration -------------------------------------------------------------------------
int RegisterScriptTypes(asIScriptEngine* e) {
  int r = 0;
  // rndgen
  r |= e->RegisterObjectType("rndgen", 0, asOBJ_REF) < 0;
  r |= e->RegisterObjectBehaviour("rndgen", asBEHAVE_FACTORY, "rndgen@ f()", asFUNCTION(RndFactory), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("rndgen", asBEHAVE_ADDREF, "void f()", asFUNCTION(RndAddRef), OBJLAST) < 0;
  r |= e->RegisterObjectBehaviour("rndgen", asBEHAVE_RELEASE, "void f()", asFUNCTION(RndRelease), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("rndgen", "rndgen &opAssign(const rndgen&in)", asFUNCTION(RndAssign), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("rndgen", "void Randomize()", asFUNCTION(RndRandomize), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("rndgen", "void SetSeed(uint)", asFUNCTION(RndSetSeed), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("rndgen", "uint GetSeed()", asFUNCTION(RndGetSeed), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("rndgen", "float GetFloat()", asFUNCTION(RndGetFloat), OBJLAST) < 0;
  // pixels
  r |= e->RegisterObjectType("fpixel", 16, asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS | asOBJ_APP_CLASS_ALLFLOATS) < 0;
  r |= e->RegisterObjectType("pixel", 4, asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS | asOBJ_APP_CLASS_ALLINTS) < 0;
  r |= e->RegisterObjectType("RGBQUAD", 4, asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS | asOBJ_APP_CLASS_ALLINTS) < 0;
  static const char* const kF[4] = {"float b", "float g", "float r", "float a"};
  for (int i = 0; i < 4; ++i) r |= e->RegisterObjectProperty("fpixel", kF[i], i * 4) < 0;
  static const char* const kP[4] = {"uint8 b", "uint8 g", "uint8 r", "uint8 a"};
  static const char* const kQ[4] = {"uint8 rgbBlue", "uint8 rgbGreen", "uint8 rgbRed", "uint8 rgbAlpha"};
  for (int i = 0; i < 4; ++i) r |= e->RegisterObjectProperty("pixel", kP[i], i) < 0;
  for (int i = 0; i < 4; ++i) r |= e->RegisterObjectProperty("RGBQUAD", kQ[i], i) < 0;
  r |= e->RegisterObjectBehaviour("fpixel", asBEHAVE_CONSTRUCT, "void f(float, float, float)", asFUNCTION(FPix3), OBJLAST) < 0;
  r |= e->RegisterObjectBehaviour("fpixel", asBEHAVE_CONSTRUCT, "void f(float, float, float, float)", asFUNCTION(FPix4), OBJLAST) < 0;
  for (const char* t : {"pixel", "RGBQUAD"}) {
    r |= e->RegisterObjectBehaviour(t, asBEHAVE_CONSTRUCT, "void f(uint8, uint8, uint8)", asFUNCTION(Pix3), OBJLAST) < 0;
    r |= e->RegisterObjectBehaviour(t, asBEHAVE_CONSTRUCT, "void f(uint8, uint8, uint8, uint8)", asFUNCTION(Pix4), OBJLAST) < 0;
  }
  // image
  r |= e->RegisterObjectType("image", 0, asOBJ_REF) < 0;
  r |= e->RegisterObjectBehaviour("image", asBEHAVE_FACTORY, "image@ f()", asFUNCTION(ImgFactory0), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("image", asBEHAVE_FACTORY, "image@ f(uint, uint)", asFUNCTION(ImgFactory2), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("image", asBEHAVE_FACTORY, "image@ f(uint)", asFUNCTION(ImgFactoryInput), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("image", asBEHAVE_FACTORY, "image @f(const image &in)", asFUNCTION(ImgFactoryCopy), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("image", asBEHAVE_ADDREF, "void f()", asFUNCTION(ImgAddRef), OBJLAST) < 0;
  r |= e->RegisterObjectBehaviour("image", asBEHAVE_RELEASE, "void f()", asFUNCTION(ImgRelease), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "uint8 &opIndex(uint)", asFUNCTION(ImgIndex), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "const uint8 &opIndex(uint) const", asFUNCTION(ImgIndex), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void Copy(const image &in)", asFUNCTION(ImgCopy), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "uint get_width() const property", asFUNCTION(ImgWidth), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "uint get_height() const property", asFUNCTION(ImgHeight), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void Resize(uint, uint)", asFUNCTION(ImgResize), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void SetOutput()", asFUNCTION(ImgSetOutput), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void SetRGB(uint, uint, int, int, int)", asFUNCTION(ImgSetRGB), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void SetB(uint, uint, int)", asFUNCTION(ImgSetC<0>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void SetG(uint, uint, int)", asFUNCTION(ImgSetC<1>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void SetR(uint, uint, int)", asFUNCTION(ImgSetC<2>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void SetA(uint, uint, int)", asFUNCTION(ImgSetC<3>), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void Blur(float)", asFUNCTION(ImgBlur), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void Sharpen(uint)", asFUNCTION(ImgSharpen), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "uint8 Luma(uint, uint)", asFUNCTION(ImgLuma), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void Fill(int, int, int, int)", asFUNCTION(ImgFill), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void RGB2YUV()", asFUNCTION(ImgRGB2YUV), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("image", "void YUV2RGB()", asFUNCTION(ImgYUV2RGB), OBJLAST) < 0;
  r |= RegisterByteAccessors(e, false);
  r |= RegisterByteAccessors(e, true);
  // fimage
  r |= e->RegisterObjectType("fimage", 0, asOBJ_REF) < 0;
  r |= e->RegisterObjectBehaviour("fimage", asBEHAVE_FACTORY, "fimage@ f()", asFUNCTION(FImgFactory0), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("fimage", asBEHAVE_FACTORY, "fimage@ f(uint, uint)", asFUNCTION(FImgFactory2), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("fimage", asBEHAVE_FACTORY, "fimage@ f(uint)", asFUNCTION(FImgFactoryInput), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("fimage", asBEHAVE_FACTORY, "fimage @f(const fimage &in)", asFUNCTION(FImgFactoryCopy), asCALL_CDECL) < 0;
  r |= e->RegisterObjectBehaviour("fimage", asBEHAVE_ADDREF, "void f()", asFUNCTION(FImgAddRef), OBJLAST) < 0;
  r |= e->RegisterObjectBehaviour("fimage", asBEHAVE_RELEASE, "void f()", asFUNCTION(FImgRelease), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", "void Copy(const fimage &in)", asFUNCTION(FImgCopy), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", "uint get_width() const property", asFUNCTION(FImgWidth), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", "uint get_height() const property", asFUNCTION(FImgHeight), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", "void Resize(uint, uint)", asFUNCTION(FImgResize), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", "void SetOutput()", asFUNCTION(FImgSetOutput), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", "void SetRGB(uint, uint, float, float, float)", asFUNCTION(FImgSetRGB), OBJLAST) < 0;
  r |= e->RegisterObjectMethod("fimage", "float Luma(uint, uint)", asFUNCTION(FImgLuma), OBJLAST) < 0;
  r |= RegisterFloatAccessors(e, false);
  r |= RegisterFloatAccessors(e, true);
  // math and arrays
  RegisterScriptMath(e);
  r |= e->RegisterGlobalFunction("float min(float, float)", asFUNCTION(ScriptMin), asCALL_CDECL) < 0;
  r |= e->RegisterGlobalFunction("float max(float, float)", asFUNCTION(ScriptMax), asCALL_CDECL) < 0;
  r |= e->RegisterGlobalFunction("float clamp(float, float, float)", asFUNCTION(ScriptClamp), asCALL_CDECL) < 0;
  r |= e->RegisterGlobalFunction("uint clamp255(uint)", asFUNCTION(ScriptClamp255), asCALL_CDECL) < 0;
  RegisterScriptArray(e, true);
  return r ? -1 : 0;
}

}  // namespace wyl::engine
