// The node base: construction from a type declaration, parameter access,
// links, run state, pin anchors, colour functions and the node record.
#include "engine/core/graph_node.h"

#include <cmath>
#include <cstring>

#include "engine/core/graph_master.h"
#include "engine/core/image_record.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "imglib/pixel_ops.h"

namespace wyl::engine {

void CopyImage(CQuickBitmap& dst, const CQuickBitmap& src) {
  if (&dst == &src) return;
  if (!src.IsValid()) {
    dst.Free();
    return;
  }
  dst.CopyFrom(src);
}

CGraphNode::CGraphNode() { ApplyDefaults(); }

CGraphNode::CGraphNode(const NodeTypeInfo& info) {
  ApplyDefaults();
  ApplyType(info);
}

CGraphNode::CGraphNode(const std::string& name, const std::string& description, const std::string& keyword) {
  ApplyDefaults();
  m_sName = name;
  m_sDescription = description;
  m_sKeyword = keyword;
}

CGraphNode::~CGraphNode() = default;

void CGraphNode::ApplyDefaults() {
  for (int i = 0; i < 256; ++i) m_LookupTable[i] = static_cast<uint8_t>(i);
  // Icons are drawn again and again at one size; outputs change every run.
  m_Output.SetCacheDisabled(true);
  m_Icon.SetCacheDisabled(false);
}

void CGraphNode::ApplyType(const NodeTypeInfo& t) {
  m_nTypeId = t.type_id;
  m_sName = t.display_name ? t.display_name : "";
  m_sKeyword = t.keyword ? t.keyword : "";
  m_sSearchWords = t.search_words ? t.search_words : "";
  m_sDescription = t.description ? t.description : "";
  m_nCategory = static_cast<uint8_t>(t.category);
  m_nInputs = t.inputs;
  m_nOutputs = t.outputs;
  m_nWidth = t.width;
  m_nHeight = t.height;
  m_crBody = t.body_color;
  m_crCaption = t.caption_color;
  const uint32_t f = t.flags;
  m_bUtility = (f & kNodeUtility) ? 1 : 0;
  m_bControl = (f & kNodeControl) ? 1 : 0;
  m_bPassive = (f & kNodePassive) ? 1 : 0;
  m_bPreviewOnly = (f & kNodePreviewOnly) ? 1 : 0;
  m_bBridgePin = (f & kNodeBridgePin) ? 1 : 0;
  m_bPassThrough = (f & kNodePassThrough) ? 1 : 0;
  m_bSlow = (f & kNodeSlow) ? 1 : 0;
  m_bKeepOutput = (f & kNodeKeepOutput) ? 1 : 0;
  m_bAnyInputSize = (f & kNodeAnyInputSize) ? 1 : 0;
  m_bMemoryHeavy = (f & kNodeMemoryHeavy) ? 1 : 0;
  m_bShowCaption = (f & kNodeHideCaption) ? 0 : 1;
  m_bInCanvasEditor = (f & kNodeInCanvasEditor) ? 1 : 0;
  m_bStoreIcon = (f & kNodeStoreIcon) ? 1 : 0;
  m_bHistogramIcon = (f & kNodeHistogramIcon) ? 1 : 0;
  m_bDrawWhenBypassed = (f & kNodeDrawWhenBypassed) ? 1 : 0;
  m_bNoSelectionGlow = (f & kNodeNoSelectionGlow) ? 1 : 0;
  m_nStoredMark = (f & kNodeStoredMark) ? 1 : 0;
  m_nPositionParam = t.position_param_index;
  m_nLinkParam = t.link_param_index;
  m_paramDecls = t.params;
  for (const NodeParamDecl& p : t.params) AddParam(p.label ? p.label : "", p.value, p.min, p.max, p.kind, p.aux);
}

// --- processing defaults ------------------------------------------------------

int CGraphNode::Process(CQuickBitmap* in) {
  if (m_nTypeId != kTypeMainImage && m_nTypeId != kTypeOutput) return 0;
  if (!in) {
    m_sStatus = "Serious Error";
    return 0;
  }
  if (!in->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  CopyImage(m_Output, *in);
  return m_Output.IsValid() ? 1 : 0;
}

int CGraphNode::TestProcess2(CQuickBitmap* in1, CQuickBitmap* in2) {
  if (in1) CopyImage(m_Output, *in1);
  return 1;
}

int CGraphNode::TestProcess(CQuickBitmap* in) {
  if (in) CopyImage(m_Output, *in);
  return 1;
}

void CGraphNode::GetModuleIcon(uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0) return;
  std::memset(rgb, 64, static_cast<size_t>(width) * height * 3);
  CQuickBitmap icon;
  if (!LoadPictureFile(GetModulePath(), icon)) return;
  icon.Resize(width, height);
  if (icon.GetWidth() == width && icon.GetHeight() == height) icon.CopyToRGB(rgb, width, height);
}

// --- parameters -----------------------------------------------------------------

void CGraphNode::AddParam(const std::string& label, double value, double min, double max, int kind,
                          double aux) {
  m_Params.Add(label, value, min, max, kind, aux, 0, 0);
}

double CGraphNode::GetParam(int i) const {
  const double v = m_Params.GetValue(i);
  double lo = -1e9, hi = 1e9;
  bool ranged = false;
  if (i >= 0 && static_cast<size_t>(i) < m_ownRanges.size() && m_ownRanges[i][0] <= m_ownRanges[i][1]) {
    lo = m_ownRanges[i][0];
    hi = m_ownRanges[i][1];
    ranged = true;
  } else if (i >= 0 && static_cast<size_t>(i) < m_paramDecls.size()) {
    const NodeParamDecl& d = m_paramDecls[i];
    if (d.min < d.max && !IsTextKind(d.kind)) {
      lo = d.min;
      hi = d.max;
      ranged = true;
    }
  }
  if (v != v) return ranged ? lo : 0.0;
  return v < lo ? lo : v > hi ? hi : v;
}

void CGraphNode::SetParamRange(int i, double min, double max) {
  m_Params.SetRange(i, min, max);
  if (i < 0 || i >= m_Params.GetCount()) return;
  if (m_ownRanges.size() <= static_cast<size_t>(i)) m_ownRanges.resize(static_cast<size_t>(i) + 1, {1.0, 0.0});
  // An empty range of the node's own (a text row, a selector of one item)
  // holds the value at that point.
  m_ownRanges[i] = {std::min(min, max), std::max(min, max)};
}

void CGraphNode::ClearParamMarks() {
  if (m_nTypeId == kTypeBridgePin) return;
  m_Params.ClearMarks();
}

int CGraphNode::FireButtons() {
  int fired = 0;
  for (int i = 0; i < m_Params.GetCount(); ++i) {
    if (m_Params.GetKind(i) != kKindButton) continue;
    const double v = m_Params.GetValue(i);
    if (v > 0) {
      m_Params.GetEntry(i)->value = 0;
      OnParamChanged(i, static_cast<int>(v));
      fired = 1;
    }
  }
  return fired;
}

// --- identity and links -----------------------------------------------------------

void CGraphNode::SetTypeId(int type_id) {
  m_nTypeId = type_id;
  if (type_id == kTypeMainImage) m_crBody = 0x25285A;
  if (type_id == kTypeOutput) m_crBody = 0x5F3221;
}

int CGraphNode::GetSourceId(int pin) const {
  if (m_nInputs == 1) return m_nSource1;
  if (m_nInputs == 2) return pin == 2 ? m_nSource2 : m_nSource1;
  return 0;
}

int CGraphNode::ReplaceSource(int new_id, int pin) {
  int old = 0;
  if (m_nInputs == 1) {
    old = m_nSource1;
    m_nSource1 = new_id;
  } else if (m_nInputs == 2) {
    int& s = pin == 2 ? m_nSource2 : m_nSource1;
    old = s;
    s = new_id;
  }
  return old;
}

int CGraphNode::HasOutput() {
  if (m_bHasOutput && !m_Output.IsValid()) m_bHasOutput = 0;
  return m_bHasOutput;
}

int CGraphNode::CountUse(bool free_when_done) {
  ++m_nConsumersThisRun;
  if (free_when_done && m_nConsumersThisRun == m_nConsumersLastRun) {
    m_Output.Free();
    m_bHasOutput = 0;
  }
  return m_nConsumersThisRun;
}

uint8_t* CGraphNode::GetOutputData(int& width, int& height) {
  width = m_Output.GetWidth();
  height = m_Output.GetHeight();
  return m_Output.GetData();
}

void CGraphNode::SetOutputPixels(const uint8_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) {
    m_Output.Free();
    return;
  }
  CopyBufferInto(m_Output, pixels, width, height);
}

void CGraphNode::SetControlPos(double x) {
  if (std::isnan(x) || x < 0) x = 0;
  if (x > 1) x = 1;
  m_dControlPos = x;
}

// --- curve ---------------------------------------------------------------------------

void CGraphNode::SetCurvePoint(int i, int x, int y) {
  if (i < 0 || i >= 10) return;
  m_CurveX[i] = static_cast<uint8_t>(x);
  m_CurveY[i] = static_cast<uint8_t>(y);
}

Point CGraphNode::GetCurvePoint(int i) const {
  if (i < 0 || i >= 10) return {0, 0};
  return {m_CurveX[i], m_CurveY[i]};
}

void CGraphNode::SetLookupTable(const uint8_t* t) {
  if (t) std::memcpy(m_LookupTable.data(), t, 256);
}

// --- geometry ------------------------------------------------------------------------

Point CGraphNode::GetInputPinPoint(int pin) const {
  if (!m_bCollapsed || m_bBridgePin) {
    if (m_nInputs != 2) return {m_nX, m_nY + m_nHeight / 2};
    if (pin == 2) return {m_nX, m_nY + (m_nHeight / 3) * 2 + 4};
    return {m_nX, m_nY + m_nHeight / 3 - 4};
  }
  return {m_nX - 20, m_nY + 10};
}

Point CGraphNode::GetOutputPinPoint() const {
  if (!m_bCollapsed || m_bBridgePin) return {m_nX + m_nWidth, m_nY + m_nHeight / 2};
  return {m_nX + m_nCollapsedBoxW + 20, m_nY + 10};
}

bool CGraphNode::IsSecondPinAtBottom() const {
  if (m_nInputs != 2) return false;
  if (m_bCollapsed && !m_bBridgePin) return false;
  const Point p = GetInputPinPoint(2);
  return p.y == m_nY + m_nHeight && p.x > m_nX + 10;
}

Rect CGraphNode::ScaleRect(const Rect& r, int ox, int oy, float zoom) {
  return {static_cast<int>((r.left + ox) * zoom), static_cast<int>((r.top + oy) * zoom),
          static_cast<int>((r.right + ox) * zoom), static_cast<int>((r.bottom + oy) * zoom)};
}

Rect CGraphNode::GetCanvasRect(int ox, int oy, float zoom) const {
  const int l = static_cast<int>((m_nX + ox) * zoom);
  const int t = static_cast<int>((m_nY + oy) * zoom);
  return {l, t, l + static_cast<int>(m_nWidth * zoom), t + static_cast<int>(m_nHeight * zoom)};
}

// --- colours ----------------------------------------------------------------------------

Colorref CGraphNode::LightenColor(Colorref c) {
  auto up = [](int v) { return v >= 236 ? 255 : v + 20; };
  return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

Colorref CGraphNode::GetColorModelColor(int model, bool same_group) {
  switch (model) {
    case 1: return same_group ? 0x087375 : 0x28A6A8;
    case 2: return same_group ? 0x426819 : 0x6AA828;
    case 3: return 0x945F14;
    case 4: return 0x945FFF;
    default: return 0x483D38;
  }
}

std::string CGraphNode::GetChannelNames(int model, bool with_model_name, bool with_alpha) {
  static const char* const kNames[5] = {
      "Red Channel|Green Channel|Blue Channel", "H (Hue)|S (Saturation)|L (Lightness)",
      "H (Hue)|S (Saturation)|V (Value)", "L Channel|a Channel|b Channel",
      "C (Cyan) Channel|M (Magenta) Channel|Y (Yellow) Channel"};
  static const char* const kModels[5] = {"RGB", "HSL", "HSV", "Lab", "CMYK"};
  if (model < 0 || model > 4) return "";
  std::string s = with_model_name ? std::string(kModels[model]) + "|" + kNames[model] : kNames[model];
  if (with_alpha) s += model == 4 ? "|K (Black) Channel" : "|Alpha Channel";
  return s;
}

std::string CGraphNode::GetChannelShortName(int model, int channel) {
  static const char* const kModels[5] = {"RGB", "HSL", "HSV", "Lab", "CMYK"};
  static const char* const kLetters[5] = {"RGBA", "HSLA", "HSVA", "LabA", "CMYK"};
  if (model < 0 || model > 4) return "";
  std::string s = kModels[model];
  if (channel >= 1 && channel <= 4) s += kLetters[model][channel - 1];
  return s;
}

Colorref CGraphNode::GetPaletteColor(int index) {
  static const Colorref kPalette[14] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA,
                                        0xB4BF9A, 0x83B6F7, 0xC0ABD8, 0x83F7BB, 0x8AC1E4,
                                        0x8AE492, 0xC38AE4, 0xF7F183, 0x8398F7};
  return kPalette[(index < 0 ? 0 : index) % 14];
}

std::string CGraphNode::GetModulePath() const {
  return (ModulesFolder() / (m_sKeyword + ".png")).string();
}

// --- node record -----------------------------------------------------------------------------

void CGraphNode::SerializeNode(CRecord& ar, int no_images) {
  if (ar.IsStoring()) {
    ar.WriteInt(m_nId);
    ar.WriteInt(m_nTypeId);
    ar.WriteInt(m_nX);
    ar.WriteInt(m_nY);
    ar.WriteInt(m_nWidth);
    ar.WriteInt(m_nHeight);
    ar.WriteInt(m_bShowCaption);
    ar.WriteString(m_sName);
    ar.WriteString(m_sDescription);
    ar.WriteString(m_sKeyword);
    ar.WriteInt(m_bUtility);
    ar.WriteInt(m_bControl);
    ar.WriteInt(m_nReserved0);
    ar.WriteDouble(m_dControlPos);
    ar.WriteInt(m_nStoredMark);
    ar.WriteInt(m_nInputs);
    ar.WriteInt(m_nOutputs);
    ar.WriteInt(m_bStoreIcon);
    ar.WriteInt(no_images);
    ar.WriteInt(m_nHasCurve);
    if (m_nHasCurve > 0) {
      for (int i = 0; i < 10; ++i) {
        ar.WriteByte(m_CurveX[i]);
        ar.WriteByte(m_CurveY[i]);
      }
      ar.WriteBytes(m_LookupTable.data(), 256);
    }
    if (no_images == 0 && m_bStoreIcon) {
      const int present = m_Icon.IsValid() ? 1 : 0;
      ar.WriteInt(present);
      if (present) WriteImageRecord(ar, m_Icon);
    }
    ar.WriteInt(m_nSource1 < 0 ? 0 : m_nSource1);
    ar.WriteInt(m_nSource2 < 0 ? 0 : m_nSource2);
    m_Params.Serialize(ar);
    ar.WriteInt(static_cast<int>(m_crBody));
    for (int v : {m_nConsumersLastRun, m_nBadge, m_nGroupId, m_bCollapsed, m_bHidden, m_nHiddenPins,
                  m_bNoSelectionGlow, m_nReserved1, m_nReserved2, m_bGroupFrameMember, m_nReserved3,
                  m_nReserved4, m_bPreviewOnly, m_bBridgePin, m_bPinOnOutputSide, m_bInCanvasEditor,
                  m_bPassive})
      ar.WriteInt(v);
    SerializeExtra(ar, no_images);
    ar.WriteInt(255);
    ar.WriteInt(m_bBypass);
    ar.WriteInt(255);
    ar.WriteInt(static_cast<int>(m_crCaption));
    ar.WriteInt(m_nWireStyle);
    return;
  }

  m_nId = ar.ReadInt();
  m_nTypeId = ar.ReadInt();
  m_nX = ar.ReadInt();
  m_nY = ar.ReadInt();
  m_nWidth = ar.ReadInt();
  m_nHeight = ar.ReadInt();
  m_bShowCaption = ar.ReadInt();
  m_sName = ar.ReadString();
  m_sDescription = ar.ReadString();
  m_sKeyword = ar.ReadString();
  m_bUtility = ar.ReadInt();
  m_bNeedsProcessing = 0;
  m_bControl = ar.ReadInt();
  m_nReserved0 = ar.ReadInt();
  m_dControlPos = ar.ReadDouble();
  m_dStoredControlPos = m_dControlPos;
  m_nStoredMark = ar.ReadInt();
  m_nInputs = ar.ReadInt();
  m_nOutputs = ar.ReadInt();
  // Only 0, 1 and 2 inputs exist; anything else would make the evaluator and
  // the drawing index links that are not there.
  if (m_nInputs < 0 || m_nInputs > 2) CRecord::Fail("node record: bad input count");
  if (m_nOutputs < 0 || m_nOutputs > 1) CRecord::Fail("node record: bad output count");
  m_bStoreIcon = ar.ReadInt();
  const int stored_no_images = ar.ReadInt();
  m_nHasCurve = ar.ReadInt();
  if (m_nHasCurve > 0) {
    for (int i = 0; i < 10; ++i) {
      m_CurveX[i] = ar.ReadByte();
      m_CurveY[i] = ar.ReadByte();
    }
    ar.ReadBytes(m_LookupTable.data(), 256);
  }
  if (stored_no_images == 0 && m_bStoreIcon) {
    const int present = ar.ReadInt();
    if (present) {
      CQuickBitmap pic;
      ReadImageRecord(ar, pic);
      if (pic.IsValid()) CopyImage(m_Icon, pic);
    }
  }
  const int s1 = ar.ReadInt();
  const int s2 = ar.ReadInt();
  if (s1 > 0) m_nSource1 = s1;
  if (s2 > 0) m_nSource2 = s2;
  m_Params.Serialize(ar);
  m_crBody = static_cast<Colorref>(ar.ReadInt());
  m_nConsumersThisRun = 0;
  int* const block[] = {&m_nConsumersLastRun, &m_nBadge, &m_nGroupId, &m_bCollapsed, &m_bHidden,
                        &m_nHiddenPins, &m_bNoSelectionGlow, &m_nReserved1, &m_nReserved2,
                        &m_bGroupFrameMember, &m_nReserved3, &m_nReserved4, &m_bPreviewOnly,
                        &m_bBridgePin, &m_bPinOnOutputSide, &m_bInCanvasEditor, &m_bPassive};
  for (int* p : block) *p = ar.ReadInt();
  SerializeExtra(ar, no_images);
  if (ar.ReadInt() != 255) return FinishLoad();
  m_bBypass = ar.ReadInt();
  if (ar.ReadInt() != 255) return FinishLoad();
  m_crCaption = static_cast<Colorref>(ar.ReadInt());
  const int wire = ar.ReadInt();
  if (wire > 0) m_nWireStyle = wire;
  FinishLoad();
}

void CGraphNode::FinishLoad() {
  if (m_nTypeId != kTypePlugin) return;
  const std::string path = FindPluginPath(m_sKeyword);
  if (!path.empty()) LoadPlugin(path);
}

void CGraphNode::ResizeBitmap(CQuickBitmap& image, int width, int height) {
  if (!image.IsValid() || width <= 0 || height <= 0) return;
  if (image.GetWidth() == width && image.GetHeight() == height) return;
  CQuickBitmap out;
  out.Create(width, height);
  if (!out.IsValid()) return;
  if (!img::ResizeImage(image.GetData(), image.GetWidth(), image.GetHeight(), image.GetWidth() * 4, out.GetData(),
                        width, height, width * 4, 4, 17))
    return;
  const int tag1 = image.GetTag1(), tag2 = image.GetTag2();
  CopyImage(image, out);
  image.SetTag1(tag1);
  image.SetTag2(tag2);
}

}  // namespace wyl::engine
