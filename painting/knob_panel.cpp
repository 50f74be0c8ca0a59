// The parameter registry: registration, lookups, typed access, positions,
// monitor thumbnails and the registry's random numbers.
#include "painting/knob_panel.h"

#include <algorithm>
#include <cmath>

#include "painting/param_catalogue.h"
#include "platform/core/saturate.h"

namespace wyl {

namespace {

bool IsSwitchLike(int32_t type) {
  return type == static_cast<int32_t>(KnobType::Switch) ||
         type == static_cast<int32_t>(KnobType::Bypass);
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Two-pass bilinear resize of a top-down RGB buffer.
std::vector<uint8_t> ResizeRgbBilinear(const std::vector<uint8_t>& src, int sw, int sh, int dw,
                                       int dh) {
  std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * 3);
  for (int y = 0; y < dh; ++y) {
    double fy = (dh > 1 && sh > 1) ? (y + 0.5) * sh / dh - 0.5 : 0.0;
    fy = std::clamp(fy, 0.0, static_cast<double>(sh - 1));
    int y0 = static_cast<int>(fy);
    int y1 = std::min(y0 + 1, sh - 1);
    double wy = fy - y0;
    for (int x = 0; x < dw; ++x) {
      double fx = (dw > 1 && sw > 1) ? (x + 0.5) * sw / dw - 0.5 : 0.0;
      fx = std::clamp(fx, 0.0, static_cast<double>(sw - 1));
      int x0 = static_cast<int>(fx);
      int x1 = std::min(x0 + 1, sw - 1);
      double wx = fx - x0;
      for (int c = 0; c < 3; ++c) {
        auto at = [&](int xx, int yy) {
          return static_cast<double>(src[(static_cast<size_t>(yy) * sw + xx) * 3 + c]);
        };
        double top = at(x0, y0) * (1 - wx) + at(x1, y0) * wx;
        double bot = at(x0, y1) * (1 - wx) + at(x1, y1) * wx;
        double v = top * (1 - wy) + bot * wy;
        dst[(static_cast<size_t>(y) * dw + x) * 3 + c] =
            static_cast<uint8_t>(std::clamp(static_cast<int>(v + 0.5), 0, 255));
      }
    }
  }
  return dst;
}

}  // namespace

// ---------------------------------------------------------------------------
// CKnobItem

CKnobItem::CKnobItem()
    : m_crBack(RGB(48, 48, 48)), m_crFore(RGB(17, 119, 187)), m_crText(RGB(180, 180, 180)) {}

double CKnobItem::GetPosition() {
  if (m_fValue < m_fMin) m_fValue = m_fMin;
  if (m_fValue > m_fMax) m_fValue = m_fMax;
  double span = static_cast<double>(m_fMax) - m_fMin;
  if (span == 0.0) span = 1.0;
  return (static_cast<double>(m_fValue) - m_fMin) / span;
}

double CKnobItem::SetPosition(double pos) {
  // A fraction outside 0..1 (a modulator's own range beyond 0..100) stays at
  // the ends of the range; NaN counts as 0.
  pos = ClampFinite(pos, 0.0, 1.0, 0.0);
  double v = m_fMin + (static_cast<double>(m_fMax) - m_fMin) * pos;
  if (m_nType == static_cast<int32_t>(KnobType::Level) || m_nIntegral == 1)
    v = std::trunc(v + 0.5);
  if (IsSwitchLike(m_nType))
    m_fValue = v < 0.5 ? 0.0f : 1.0f;
  else
    m_fValue = static_cast<float>(v);
  return m_fValue;
}

Rect CKnobItem::GetRect(int x0, int y0, float scale) const {
  Rect r;
  r.left = static_cast<int>((x0 + m_nX) * scale);
  r.top = static_cast<int>((y0 + m_nY) * scale);
  r.right = static_cast<int>(m_nWidth * scale + r.left);
  r.bottom = static_cast<int>(m_nHeight * scale + r.top);
  return r;
}

int CKnobItem::GetDefaultWidth(int unit) const {
  switch (Type()) {
    case KnobType::Knob:
    case KnobType::Switch:
    case KnobType::Color:
    case KnobType::Bypass: return 4 * unit;
    case KnobType::Monitor: return unit / 2 + 200;
    case KnobType::MainMonitor: return unit / 2 + 300;
    default: return 10 * unit;
  }
}

int CKnobItem::GetDefaultHeight(int unit) const {
  switch (Type()) {
    case KnobType::Knob: return 5 * unit;
    case KnobType::Switch:
    case KnobType::Color:
    case KnobType::Bypass: return static_cast<int>(2.2 * unit);
    case KnobType::Monitor: return unit + unit / 2 + 200;
    case KnobType::MainMonitor: return unit + unit / 2 + 300;
    case KnobType::Mod:
    case KnobType::Rnd: return static_cast<int>(3.4 * unit);
    default: return static_cast<int>(2.2 * unit);
  }
}

std::string SelectorOption(const std::string& label, int n) {
  size_t last = label.rfind('|');
  if (last == std::string::npos) return n == 0 ? Trim(label) : label;
  // Non-empty pieces before the last separator.
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= last) {
    size_t bar = label.find('|', start);
    std::string piece = Trim(label.substr(start, bar - start));
    if (!piece.empty()) pieces.push_back(piece);
    start = bar + 1;
  }
  if (n >= 0 && n < static_cast<int>(pieces.size())) return pieces[n];
  std::string tail = Trim(label.substr(last + 1));
  if (n == static_cast<int>(pieces.size()) && !tail.empty()) return tail;
  return label;
}

// ---------------------------------------------------------------------------
// CKnobPanel

CKnobPanel::CKnobPanel() = default;
CKnobPanel::~CKnobPanel() = default;

CKnobItem* CKnobPanel::NewItem() {
  auto item = std::make_unique<CKnobItem>();
  std::lock_guard<std::mutex> g(m_lock);  // the list may be walked by the worker
  m_items.push_back(std::move(item));
  CKnobItem* it = m_items.back().get();
  it->m_nId = m_nNextId++;
  return it;
}

void CKnobPanel::TraceMissingKey(const std::string& /*key*/, const char* /*setter*/) {
  // Diagnostic hook: a setter found no item with the key. Writes nothing.
}

int CKnobPanel::AddParam(const std::string& longLabel, const std::string& shortLabel,
                         const std::string& key, double min, double max, int type, int x, int y,
                         int integral) {
  CKnobItem* it = NewItem();
  it->m_sLongLabel = longLabel;
  it->m_sShortLabel = shortLabel;
  it->m_sKey = key;
  it->m_fMin = static_cast<float>(min);
  it->m_fMax = static_cast<float>(max);
  it->m_nType = type;
  it->m_nX = x;
  it->m_nY = y;
  it->m_fValue = static_cast<float>(min);
  it->m_nIntegral = integral;
  switch (static_cast<KnobType>(type)) {
    case KnobType::Switch:
      it->m_fMin = 0.0f;
      it->m_fMax = 1.0f;
      break;
    case KnobType::Label:
      it->m_fValue = 1.0f;
      it->m_fMin = 1.0f;
      it->m_fMax = 3.0f;
      break;
    case KnobType::Text:
      it->m_fValue = 1.0f;
      it->m_fMin = 1.0f;
      it->m_fMax = 3.0f;
      it->m_crBack = RGB(45, 45, 48);
      it->m_crText = RGB(212, 212, 212);
      break;
    case KnobType::Effect:
    case KnobType::Palette: it->m_crFore = RGB(208, 133, 133); break;
    case KnobType::Mod:
      it->m_crBack = RGB(71, 43, 43);
      it->m_crFore = RGB(223, 157, 86);
      break;
    case KnobType::Rnd:
      it->m_crBack = RGB(71, 65, 43);
      it->m_crFore = RGB(218, 223, 86);
      break;
    case KnobType::Bypass:
      it->m_fMin = 0.0f;
      it->m_fMax = 1.0f;
      it->m_crBack = RGB(42, 66, 134);
      break;
    default: break;
  }
  if (key == "GLOBMOD") {
    it->m_crBack = RGB(71, 43, 60);
    it->m_crFore = RGB(223, 86, 138);
  }
  return it->m_nId;
}

int CKnobPanel::AddDivider(const std::string& longLabel) {
  CKnobItem* it = NewItem();
  it->m_sLongLabel = longLabel;
  it->m_sKey = "DIV" + std::to_string(it->m_nId);
  it->m_nType = static_cast<int32_t>(KnobType::Divider);
  return it->m_nId;
}

int CKnobPanel::AddEffectParam(const std::string& longLabel, const std::string& shortLabel,
                               const std::string& key, const std::string& filter,
                               const std::string& link) {
  CKnobItem* it = NewItem();
  it->m_sLongLabel = longLabel;
  it->m_sShortLabel = shortLabel;
  it->m_sKey = key;
  it->m_sFilter = filter;
  it->m_sLink = link;
  it->m_nType = static_cast<int32_t>(KnobType::Effect);
  it->m_fMin = it->m_fMax = it->m_fValue = 0.0f;
  return it->m_nId;
}

int CKnobPanel::AddItemCopy(const CKnobItem* source, int x, int y) {
  if (!source || source->Type() == KnobType::Divider) return -1;
  float value = source->m_fValue;
  for (const auto& p : m_items) {
    if (p->Type() == KnobType::Effect && !source->m_sKey.empty() && p->m_sLink == source->m_sKey) {
      value = static_cast<float>(p->m_slot.words[0]);
      break;
    }
  }
  CKnobItem* it = NewItem();
  it->m_sLongLabel = source->m_sLongLabel;
  it->m_sKey = source->m_sKey;
  it->m_sShortLabel = source->m_sShortLabel;
  it->m_fMin = source->m_fMin;
  it->m_fMax = source->m_fMax;
  it->m_nType = source->m_nType;
  it->m_fValue = value;
  it->m_nIntegral = source->m_nIntegral;
  it->m_crBack = source->m_crBack;
  it->m_crFore = source->m_crFore;
  it->m_crText = source->m_crText;
  it->m_sChoice = source->m_sChoice;
  it->m_sFilter = source->m_sFilter;
  it->m_sLink = source->m_sLink;
  it->m_slot = source->m_slot;
  it->m_nX = x;
  it->m_nY = y;
  return it->m_nId;
}

int CKnobPanel::SetLink(const std::string& key, const std::string& link) {
  CKnobItem* it = FindByKey(key);
  if (!it) return 0;
  it->m_sLink = link;
  return 1;
}

void CKnobPanel::RemoveAll() {
  std::lock_guard<std::mutex> g(m_lock);
  m_items.clear();
  m_nNextId = 0;
  m_bActive = 0;
}

void CKnobPanel::DeleteSelected() {
  std::lock_guard<std::mutex> g(m_lock);
  auto pos = std::find_if(m_items.begin(), m_items.end(),
                          [&](const auto& p) { return p->m_nId == m_nSelectedId; });
  if (pos == m_items.end()) return;
  // A deleted bypass releases its target, so no parameter stays switched off
  // with no element left to switch it on again.
  if ((*pos)->Type() == KnobType::Bypass && !(*pos)->m_sLink.empty()) {
    for (const auto& p : m_items) {
      if (p.get() != pos->get() && p->m_sKey == (*pos)->m_sLink) {
        p->m_bBypassed = 0;
        break;
      }
    }
  }
  m_items.erase(pos);
}

CKnobItem* CKnobPanel::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_items[index].get();
}

CKnobItem* CKnobPanel::FindById(int id) const {
  for (const auto& p : m_items)
    if (p->m_nId == id) return p.get();
  return nullptr;
}

CKnobItem* CKnobPanel::FindByKey(const std::string& key) const {
  if (key.empty()) return nullptr;
  for (const auto& p : m_items)
    if (p->m_sKey == key) return p.get();
  return nullptr;
}

int CKnobPanel::IndexOfKey(const std::string& key) const {
  if (key.empty()) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[i]->m_sKey == key) return i;
  return -1;
}

int CKnobPanel::HasKey(const std::string& key) const { return FindByKey(key) ? 1 : 0; }
int CKnobPanel::HasKeyAlt(const std::string& key) const { return HasKey(key); }

CKnobItem* CKnobPanel::GetLinkedItem(int index) const {
  CKnobItem* it = GetItem(index);
  if (!it || it->m_sLink.empty()) return nullptr;
  return FindByKey(it->m_sLink);
}

int CKnobPanel::IsItemType(int index, KnobType type) const {
  CKnobItem* it = GetItem(index);
  return it && it->Type() == type ? 1 : 0;
}

int CKnobPanel::CountValueItems() const {
  int n = 0;
  for (const auto& p : m_items) {
    switch (p->Type()) {
      case KnobType::Slider:
      case KnobType::Knob:
      case KnobType::Switch:
      case KnobType::Level:
      case KnobType::Selector:
      case KnobType::SliderLog:
      case KnobType::Effect:
      case KnobType::Palette:
      case KnobType::Color:
      case KnobType::Bypass:
      case KnobType::GlobMod: ++n; break;
      default: break;
    }
  }
  return n;
}

int CKnobPanel::CountModulators() const {
  return static_cast<int>(
      std::count_if(m_items.begin(), m_items.end(), [](const auto& p) { return p->Type() == KnobType::Mod; }));
}

int CKnobPanel::CountRandomizers() const {
  return static_cast<int>(
      std::count_if(m_items.begin(), m_items.end(), [](const auto& p) { return p->Type() == KnobType::Rnd; }));
}

int CKnobPanel::GetItemRectByKey(const std::string& key, int x0, int y0, Rect& rect,
                                 int& bypassed) const {
  CKnobItem* it = FindByKey(key);
  if (!it) return 0;
  rect = it->GetRect(x0, y0, 1.0f);
  bypassed = it->m_bBypassed;
  return 1;
}

// --- setters ---------------------------------------------------------------

int CKnobPanel::SetValue(const std::string& key, double v) {
  CKnobItem* it = FindByKey(key);
  if (!it) {
    TraceMissingKey(key, "SetValue");
    return 0;
  }
  if (!std::isfinite(v)) return 0;
  if (IsSwitchLike(it->m_nType))
    it->m_fValue = v > 0.5 ? 1.0f : 0.0f;
  else if (HoldsRangedValue(it->m_nType) && it->m_fMin <= it->m_fMax)
    // 0 stays: it is the unset value of many template settings, which the
    // run replaces by its own defaults.
    it->m_fValue = v == 0 ? 0.0f
                          : static_cast<float>(std::clamp(v, static_cast<double>(it->m_fMin),
                                                          static_cast<double>(it->m_fMax)));
  else
    it->m_fValue = static_cast<float>(std::clamp(v, -1e7, 1e7));
  return 1;
}

int CKnobPanel::SetValueColor(const std::string& key, Colorref colour, int on) {
  CKnobItem* it = FindByKey(key);
  if (!it) {
    TraceMissingKey(key, "SetValueColor");
    return 0;
  }
  it->m_crFore = colour;
  it->m_fValue = on ? 1.0f : 0.0f;
  return 1;
}

int CKnobPanel::SetValueVEVEV(const std::string& key, const std::string& name,
                              const VEVevEffectSlot* slot, int main) {
  CKnobItem* it = FindByKey(key);
  if (!it) {
    TraceMissingKey(key, "SetValueVEVEV");
    return 0;
  }
  it->m_sChoice = name;
  if (slot && slot->words[0] >= 0) {
    it->m_slot = *slot;
    it->m_slot.words[0] = main;
  }
  return 1;
}

int CKnobPanel::SetEffectSlot(const std::string& key, const std::string& name,
                              const VEVevEffectSlot* slot) {
  CKnobItem* it = FindByKey(key);
  if (!it) return 0;
  it->m_sChoice = name;
  if (slot && slot->words[0] >= 0) it->m_slot = *slot;
  return 1;
}

int CKnobPanel::SetPositionByKey(const std::string& key, double pos) {
  if (key.empty()) return 0;
  int found = 0;
  for (const auto& p : m_items) {
    if (p->m_sKey == key) {
      p->SetPosition(pos);
      found = 1;
    }
  }
  return found;
}

void CKnobPanel::CopyValuesFrom(const CKnobPanel& source) {
  for (const auto& p : source.m_items) {
    if (p->m_sKey.empty()) continue;
    KnobType t = p->Type();
    if (t == KnobType::Label || t == KnobType::Text || t == KnobType::Bypass ||
        t == KnobType::Divider)
      continue;
    SetValue(p->m_sKey, p->m_fValue);
    if (t == KnobType::Effect || t == KnobType::Palette)
      SetEffectSlot(p->m_sKey, p->m_sChoice, &p->m_slot);
    if (t == KnobType::Color) SetValueColor(p->m_sKey, p->m_crFore, p->m_fValue >= 1.0f ? 1 : 0);
  }
  m_bActive = 1;
}

// --- getters ---------------------------------------------------------------

void CKnobPanel::GetIntValue(const std::string& key, int& out) const {
  CKnobItem* it = FindByKey(key);
  if (!it || it->m_bBypassed) return;
  if (IsSwitchLike(it->m_nType))
    out = it->m_fValue > 0.5f ? 1 : 0;
  else
    out = SaturateCast<int>(it->m_fValue);
}

void CKnobPanel::GetUIntValue(const std::string& key, unsigned& out) const {
  CKnobItem* it = FindByKey(key);
  if (!it || it->m_bBypassed) return;
  if (IsSwitchLike(it->m_nType))
    out = it->m_fValue > 0.5f ? 1u : 0u;
  else
    out = static_cast<unsigned>(SaturateCast<int64_t>(it->m_fValue));
}

void CKnobPanel::GetBoolValue(const std::string& key, int& out) const {
  CKnobItem* it = FindByKey(key);
  if (!it || it->m_bBypassed) return;
  out = it->m_fValue > 0.5f ? 1 : 0;
}

void CKnobPanel::GetDoubleValue(const std::string& key, double& out) const {
  CKnobItem* it = FindByKey(key);
  if (!it || it->m_bBypassed) return;
  out = it->m_fValue;
}

int CKnobPanel::TryGetDoubleValue(const std::string& key, double& out) const {
  CKnobItem* it = FindByKey(key);
  if (!it || it->m_bBypassed) return 0;
  out = it->m_fValue;
  return 1;
}

void CKnobPanel::GetColorValue(const std::string& key, Colorref& out) const {
  CKnobItem* it = FindByKey(key);
  if (!it || it->m_bBypassed) return;
  out = it->m_crFore;
}

void CKnobPanel::GetEffectValue(const std::string& key, std::string& name, VEVevEffectSlot* slot,
                                int& main) const {
  CKnobItem* it = FindByKey(key);
  if (!it || it->m_bBypassed) return;
  name = it->m_sChoice;
  if (slot) {
    *slot = it->m_slot;
    if (!HasKey(it->m_sLink)) main = it->m_slot.words[0];
  }
}

double CKnobPanel::GetValueOr(const std::string& key, double deflt) const {
  CKnobItem* it = FindByKey(key);
  return it ? it->m_fValue : deflt;
}

double CKnobPanel::GetValueWithFallback(const std::string& key, const CKnobPanel* other,
                                        double deflt) const {
  if (CKnobItem* it = FindByKey(key)) return it->m_fValue;
  if (other) return other->GetValueOr(key, deflt);
  return deflt;
}

double CKnobPanel::GetPositionByKey(const std::string& key) const {
  CKnobItem* it = FindByKey(key);
  return it ? it->GetPosition() : 0.0;
}

int CKnobPanel::GetIntValueOr(const std::string& key, int deflt) const {
  CKnobItem* it = FindByKey(key);
  return it ? SaturateCast<int>(it->m_fValue) : deflt;
}

// --- monitors --------------------------------------------------------------

int CKnobPanel::SetMonitorImage(const std::string& key, const uint8_t* data, int width, int height,
                                int channels, int keepAspect) {
  if (key.empty() || !data || width <= 0 || height <= 0) return 0;
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (!FindByKey(key)) return 0;
  }
  if (channels != 1 && channels != 3 && channels != 4) return 1;

  // Build the full-size RGB picture first, outside the lock.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* d = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      if (channels == 1) {
        d[0] = d[1] = d[2] = data[static_cast<size_t>(y) * width + x];
      } else if (channels == 3) {
        const uint8_t* s = &data[(static_cast<size_t>(y) * width + x) * 3];
        d[0] = s[0]; d[1] = s[1]; d[2] = s[2];
      } else {
        // Bottom-up blue, green, red, alpha.
        const uint8_t* s = &data[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        d[0] = s[2]; d[1] = s[1]; d[2] = s[0];
      }
    }
  }
  int tw = 200, th = 200;
  if (keepAspect) {
    th = static_cast<int>(200.0 * height / width);
    if (th > 200) {
      th = 200;
      tw = static_cast<int>(200.0 / (static_cast<double>(height) / width));
    }
    tw = std::max(tw, 1);
    th = std::max(th, 1);
  }
  std::vector<uint8_t> thumb = ResizeRgbBilinear(rgb, width, height, tw, th);

  // Look the item up again under the lock: the UI thread may have changed the
  // panel while the thumbnail was being made.
  std::lock_guard<std::mutex> g(m_lock);
  CKnobItem* it = FindByKey(key);
  if (!it) return 0;
  it->m_imgMonitor.width = tw;
  it->m_imgMonitor.height = th;
  it->m_imgMonitor.rgb = std::move(thumb);
  return 1;
}

bool CKnobPanel::CopyMonitorImage(const std::string& key, KnobMonitorImage& out) const {
  std::lock_guard<std::mutex> g(m_lock);
  CKnobItem* it = FindByKey(key);
  if (!it) return false;
  out = it->m_imgMonitor;
  return true;
}

// --- random numbers --------------------------------------------------------

void CKnobPanel::SeedRandom(uint32_t seed) {
  m_mt.InitGenRand(seed);
  m_nRandSum = 0;
}

uint32_t CKnobPanel::NextRandom() {
  m_nRandSum += m_mt.RandInt32();
  m_nRandSum += m_mt.RandInt32();
  return m_nRandSum;
}

}  // namespace wyl
