#include "tools/graphic_layout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "imglib/codecs.h"
#include "imglib/settings.h"
#include "platform/core/archive.h"

namespace wyl {

bool CGraphicObject::s_bPortrait = false;

namespace {

constexpr int32_t kEndMarker = 255;
// A layout a window can show is small; anything larger is not a layout.
constexpr int32_t kMaxLayers = 4096, kMaxObjects = 65536, kMaxImageSide = 8192;

// The object's picture as the PNG record of the image object: int 1, width,
// height, bytes per pixel (4), length, the PNG, int -1. The PNG carries the
// bitmap's own bytes (bottom-up rows of blue, green, red, alpha) as if they
// were top-down rows of red, green, blue, alpha.
void WriteImage(Archive& ar, const CQuickBitmap& bmp) {
  const uint32_t w = uint32_t(bmp.Width()), h = uint32_t(bmp.Height());
  std::vector<uint8_t> bytes;
  {
    auto dst = img::OpenVectorDest(bytes);
    auto lock = img::LockSettings();
    img::ClearPNGOutputText();
    if (img::WritePNG(*dst, bmp.GetData(), w, h, w * 4, 8, 0, nullptr, 6, 0.0, img::Resolution{}, 0) == 0)
      throw ArchiveError("cannot encode the object's picture");
  }
  ar.WriteInt32(1);
  ar.WriteUInt32(w);
  ar.WriteUInt32(h);
  ar.WriteUInt32(4);
  ar.WriteUInt32(uint32_t(bytes.size()));
  ar.WriteBytes(bytes);
  ar.WriteInt32(-1);
}

void ReadImage(Archive& ar, CQuickBitmap& bmp) {
  if (ar.ReadInt32() != 1) throw ArchiveError("not a picture record");
  const uint32_t w = ar.ReadUInt32(), h = ar.ReadUInt32(), bpp = ar.ReadUInt32(), length = ar.ReadUInt32();
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide || bpp != 4)
    throw ArchiveError("the object's picture has an impossible size");
  ar.RequireRemaining(length);
  const std::vector<uint8_t> bytes = ar.ReadBytes(length);
  if (ar.ReadInt32() != -1) throw ArchiveError("the picture record does not end");
  bmp.Create(int(w), int(h));
  // A picture that decodes to another size keeps the bitmap blank.
  auto src = img::OpenMemorySource(bytes.data(), bytes.size());
  uint32_t dw = 0, dh = 0;
  uint8_t* px = src ? img::ReadPNG(*src, dw, dh, 32, nullptr) : nullptr;
  if (px && dw == w && dh == h) std::memcpy(bmp.GetData(), px, size_t(w) * h * 4);
  if (px) img::FreeBlock(px);
}

}  // namespace

double CGraphicObject::GetX() const { return s_bPortrait && m_bHasPortrait ? m_dPortraitX : m_dX; }
double CGraphicObject::GetY() const { return s_bPortrait && m_bHasPortrait ? m_dPortraitY : m_dY; }
double CGraphicObject::GetWidth() const { return s_bPortrait && m_bHasPortrait ? m_dPortraitWidth : m_dWidth; }
double CGraphicObject::GetHeight() const { return s_bPortrait && m_bHasPortrait ? m_dPortraitHeight : m_dHeight; }
int32_t CGraphicObject::GetFontSize() const {
  return s_bPortrait && m_bHasPortrait ? m_nPortraitFontSize : m_nFontSize;
}

Rect CGraphicObject::GetRect(int32_t cw, int32_t ch, int32_t dx, int32_t dy) const {
  Rect r;
  r.left = static_cast<int>(dx + GetX() * cw);
  r.top = static_cast<int>(dy + GetY() * ch);
  r.right = r.left + static_cast<int>(GetWidth() * cw);
  r.bottom = r.top + static_cast<int>(GetHeight() * ch);
  return r;
}

void CGraphicObject::MakePortraitCopy() {
  if (m_bHasPortrait) return;
  m_dPortraitX = m_dX;
  m_dPortraitY = m_dY;
  m_dPortraitWidth = m_dWidth;
  m_dPortraitHeight = m_dHeight;
  m_nPortraitFontSize = m_nFontSize;
  m_bHasPortrait = true;
}

void CGraphicObject::SetWidth(double fraction) {
  if (s_bPortrait) {
    MakePortraitCopy();
    m_dPortraitWidth = fraction;
  } else {
    m_dWidth = fraction;
  }
}

void CGraphicObject::SetHeight(double fraction) {
  if (s_bPortrait) {
    MakePortraitCopy();
    m_dPortraitHeight = fraction;
  } else {
    m_dHeight = fraction;
  }
}

void CGraphicObject::SetPressed(int pressed) {
  if (m_bPassive) return;
  if (!m_bToggle) {
    m_nState = pressed;
    if (m_nKind != kSlider && m_nKind != kCombo) m_nValue = pressed ? 1 : 0;
  } else if (pressed) {
    m_nState = m_nState ? 0 : 1;
    m_nValue = m_nState;
  }
}

void CGraphicObject::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(m_nKind);
    ar.WriteInt32(m_nId);
    ar.WriteString(m_sName);
    ar.WriteString(m_sText);
    ar.WriteInt32(m_nKind);
    ar.WriteInt32(m_nValue);
    for (double d : {m_dX, m_dY, m_dWidth, m_dHeight}) ar.WriteDouble(d);
    ar.WriteBool(m_bHasPortrait);
    for (double d : {m_dPortraitX, m_dPortraitY, m_dPortraitWidth, m_dPortraitHeight, m_dRefWidth, m_dRefHeight})
      ar.WriteDouble(d);
    ar.WriteInt32(m_nReserved);
    ar.WriteDouble(m_dRefScale);
    for (bool b : {m_bHidden, m_bPassive, m_bToggle, m_bReservedFlag, m_bKeepAspect, m_bFill, m_bFrame, m_bShared})
      ar.WriteBool(b);
    for (int32_t v : {m_nBlendMode, m_nPressedBlendMode, m_nFontSize, m_nPortraitFontSize}) ar.WriteInt32(v);
    for (Colorref c : {m_crBase, m_crColor1, m_crColor2, m_crColor3}) ar.WriteUInt32(c);
    ar.WriteInt32(m_nReserved2);
    ar.WriteInt32(m_nOpacity);
    ar.WriteUInt32(m_crTint);
    ar.WriteUInt32(m_crPressedTint);
    ar.WriteInt32(kEndMarker);
    const bool image = m_Source.GetData() && m_Source.Width() > 0 && m_Source.Height() > 0;
    ar.WriteInt32(image ? 1 : 0);
    if (image) WriteImage(ar, m_Source);
    ar.WriteInt32(kEndMarker);
    return;
  }
  m_nKind = ar.ReadInt32();
  m_nId = ar.ReadInt32();
  m_sName = ar.ReadString();
  m_sText = ar.ReadString();
  m_nKind = ar.ReadInt32();  // the second kind is the one kept
  m_nValue = ar.ReadInt32();
  for (double* d : {&m_dX, &m_dY, &m_dWidth, &m_dHeight}) *d = ar.ReadDouble();
  m_bHasPortrait = ar.ReadBool();
  for (double* d : {&m_dPortraitX, &m_dPortraitY, &m_dPortraitWidth, &m_dPortraitHeight, &m_dRefWidth, &m_dRefHeight})
    *d = ar.ReadDouble();
  m_dRefWidth = m_dWidth;
  m_dRefHeight = m_dHeight;
  m_nReserved = ar.ReadInt32();
  m_dRefScale = ar.ReadDouble();
  for (bool* b : {&m_bHidden, &m_bPassive, &m_bToggle, &m_bReservedFlag, &m_bKeepAspect, &m_bFill, &m_bFrame,
                  &m_bShared})
    *b = ar.ReadBool();
  for (int32_t* v : {&m_nBlendMode, &m_nPressedBlendMode, &m_nFontSize, &m_nPortraitFontSize}) *v = ar.ReadInt32();
  for (Colorref* c : {&m_crBase, &m_crColor1, &m_crColor2, &m_crColor3}) *c = ar.ReadUInt32();
  m_nReserved2 = ar.ReadInt32();
  m_nOpacity = ar.ReadInt32();
  m_crTint = ar.ReadUInt32();
  m_crPressedTint = ar.ReadUInt32();
  ar.ReadInt32();  // marker
  const int32_t image = ar.ReadInt32();
  m_Source.Free();
  if (image == 1) ReadImage(ar, m_Source);
  else if (image != 0) throw ArchiveError("the object's picture flag is neither 0 nor 1");
  ar.ReadInt32();  // end marker
}

CGraphicObject* CGraphicLayer::FindObject(int32_t id) const {
  if (id == 0) return nullptr;
  for (const auto& o : m_Objects)
    if (o->m_nId == id) return o.get();
  return nullptr;
}

int32_t CGraphicLayer::GetObjectValue(int32_t id) const {
  const CGraphicObject* o = FindObject(id);
  return o ? o->m_nValue : 0;
}

CGraphicObject& CGraphicLayer::AddObject() {
  m_Objects.push_back(std::make_unique<CGraphicObject>());
  return *m_Objects.back();
}

void CGraphicLayer::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(m_nNextObjectId);
    ar.WriteInt32(m_nId);
    ar.WriteString(m_sName);
    ar.WriteInt32(m_nDesignWidth);
    ar.WriteInt32(m_nDesignHeight);
    ar.WriteUInt32(m_crBackground);
    ar.WriteBool(m_bSeeThrough);
    ar.WriteInt32(static_cast<int32_t>(m_Objects.size()));
    for (const auto& o : m_Objects) o->Serialize(ar);
    ar.WriteInt32(kEndMarker);
    return;
  }
  RemoveAllObjects();
  m_bPressing = false;
  m_nNextObjectId = ar.ReadInt32();
  m_nId = ar.ReadInt32();
  m_sName = ar.ReadString();
  m_nDesignWidth = ar.ReadInt32();
  m_nDesignHeight = ar.ReadInt32();
  m_crBackground = ar.ReadUInt32();
  m_bSeeThrough = ar.ReadBool();
  const int32_t count = ar.ReadInt32();
  if (count < 0 || count > kMaxObjects) throw ArchiveError("the layer's object count is impossible");
  for (int32_t i = 0; i < count; ++i) AddObject().Serialize(ar);
  ar.ReadInt32();  // end marker
}

CGraphicLayout::CGraphicLayout() { AddDefaultLayer(); }

void CGraphicLayout::AddDefaultLayer() {
  m_crBackground = RGB(37, 37, 38);
  m_nDesignWidth = 1920;
  m_nDesignHeight = 1080;
  m_nNextLayerId = 1;
  char name[32];
  std::snprintf(name, sizeof name, "SD_LAYER_%d", 0);
  CGraphicLayer& layer = AddLayer(0, name);
  layer.m_nDesignWidth = m_nDesignWidth;
  layer.m_nDesignHeight = m_nDesignHeight;
  layer.m_crBackground = m_crBackground;
  m_nCurrentLayer = 0;
}

CGraphicLayer& CGraphicLayout::AddLayer(int32_t id, const std::string& name) {
  m_Layers.push_back(std::make_unique<CGraphicLayer>());
  m_Layers.back()->m_nId = id;
  m_Layers.back()->m_sName = name;
  return *m_Layers.back();
}

bool CGraphicLayout::Load(const std::filesystem::path& path) {
  auto ar = Archive::OpenForLoading(path);
  if (!ar) return false;
  // Read into a fresh layout and take it only when the whole record read,
  // so a damaged file leaves the shown layout as it was.
  CGraphicLayout loaded;
  try {
    loaded.Serialize(*ar);
  } catch (const ArchiveError&) {
    return false;
  }
  m_crBackground = loaded.m_crBackground;
  m_nNextLayerId = loaded.m_nNextLayerId;
  m_Layers = std::move(loaded.m_Layers);
  return true;
}

bool CGraphicLayout::Save(const std::filesystem::path& path, std::string* error) {
  Archive ar = Archive::ForStoring();
  try {
    Serialize(ar);
  } catch (const ArchiveError& e) {
    if (error) *error = e.what();
    return false;
  }
  return ar.SaveToFile(path, error);
}

CGraphicLayer& CGraphicLayout::GetBaseLayer() {
  if (m_Layers.empty()) AddDefaultLayer();
  return *m_Layers.front();
}

CGraphicLayer* CGraphicLayout::FindLayer(int32_t id) const {
  for (const auto& l : m_Layers)
    if (l->m_nId == id) return l.get();
  return nullptr;
}

CGraphicLayer* CGraphicLayout::SelectLayer(int32_t id) {
  CGraphicLayer* l = FindLayer(id);
  if (l) m_nCurrentLayer = id;
  return l;
}

CGraphicObject* CGraphicLayout::FindObject(int32_t id) const {
  for (const auto& l : m_Layers)
    if (CGraphicObject* o = l->FindObject(id)) return o;
  return nullptr;
}

std::string CGraphicLayout::GetObjectName(int32_t id) const {
  const CGraphicObject* o = FindObject(id);
  return o ? o->m_sName : std::string();
}

int32_t CGraphicLayout::GetObjectValue(int32_t id) const {
  const CGraphicObject* o = FindObject(id);
  return o ? o->m_nValue : 0;
}

void CGraphicLayout::SetObjectText(int32_t id, const std::string& text) {
  if (CGraphicObject* o = FindObject(id)) o->m_sText = text;
}

void CGraphicLayout::SetObjectDisabled(int32_t id, bool disabled) {
  if (CGraphicObject* o = FindObject(id)) o->m_bDisabled = disabled;
}

void CGraphicLayout::SetObjectFrame(int32_t id, bool frame) {
  if (CGraphicObject* o = FindObject(id)) o->m_bFrame = frame;
}

void CGraphicLayout::SetObjectVisible(int32_t id, bool visible) {
  if (CGraphicObject* o = FindObject(id)) o->m_bHidden = !visible;
}

void CGraphicLayout::SetObjectValue(int32_t id, int32_t value) {
  CGraphicObject* o = FindObject(id);
  if (!o) return;
  o->m_nValue = value;
  if (o->m_bToggle) o->m_nState = value == 1 ? 1 : 0;
}

void CGraphicLayout::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteUInt32(m_crBackground);
    ar.WriteInt32(m_nNextLayerId);
    ar.WriteInt32(static_cast<int32_t>(m_Layers.size()));
    for (const auto& l : m_Layers) l->Serialize(ar);
    ar.WriteInt32(kEndMarker);
    return;
  }
  RemoveAllLayers();
  m_crBackground = ar.ReadUInt32();
  m_nNextLayerId = ar.ReadInt32();
  const int32_t count = ar.ReadInt32();
  if (count < 0 || count > kMaxLayers) throw ArchiveError("the layout's layer count is impossible");
  for (int32_t i = 0; i < count; ++i) {
    m_Layers.push_back(std::make_unique<CGraphicLayer>());
    m_Layers.back()->Serialize(ar);
  }
  ar.ReadInt32();  // end marker
}

}  // namespace wyl
