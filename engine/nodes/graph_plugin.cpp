// CGraphPlugin (type 0xFFFFFF): an effect from a plug-in library. LoadPlugin
// opens the library (dlopen), creates its object, takes the node's name,
// description, pins, colours, width, flags and parameters from it, and from
// then on forwards processing, drawing, parameter changes, buttons, mouse
// events and the render context through the record block of plugin_abi.h.
//
// Which libraries load: LoadPlugin runs for a path the user chose, or for the
// path the engine's plug-in list gives for a stored identifier (FinishLoad);
// no path is ever taken from an effect file.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/graph_master.h"
#include "engine/core/graph_painter.h"
#include "engine/core/image_record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"
#include "engine/nodes/plugin_abi.h"
#include "imaging/is_image_ex.h"
#include "platform/core/process.h"

namespace wyl::engine {

namespace {

bool IsTextKindForRecord(int kind) { return kind == 5 || kind == 7 || kind == 9 || kind == 17 || kind == 23; }
bool IsAuxKindForRecord(int kind) { return kind == 15 || kind == 20 || kind == 21; }
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

class CGraphPlugin : public CEffectNode {
 public:
  explicit CGraphPlugin(const NodeTypeInfo& info) : CEffectNode(info), m_Records(new PluginParamRecord[kPluginRecordCount]) {
    for (int i = 0; i < kPluginRecordCount; ++i) {
      std::memset(&m_Records[i], 0, sizeof(PluginParamRecord));
      std::strcpy(m_Records[i].name, "empty");
    }
  }
  ~CGraphPlugin() override {
    if (m_pObject && m_pRelease) m_pRelease(m_pObject);
    m_pObject = nullptr;
  }

  void LoadPlugin(const std::string& path) override {
    if (m_pObject) return;  // a node takes one library in its life
    DynamicLibrary lib;
    if (!lib.Open(path)) {
      m_sStatus = "Plugin Error: " + lib.GetError();
      return;
    }
    auto get_id = lib.GetFunction<GetPluginIDFn>("GetPluginID");
    auto create = lib.GetFunction<CreatePluginFn>("Create_Plugin");
    auto release = lib.GetFunction<ReleasePluginFn>("Release_Plugin");
    if (!create || !release) {
      m_sStatus = "Plugin Error: not a plug-in library (Create_Plugin and Release_Plugin are missing)";
      return;
    }
    LoadPluginIcon(path);
    if (get_id) m_sKeyword = Text(get_id());
    IPluginObject* obj = create();
    if (!obj || !obj->ops) {
      m_sStatus = "Plugin Error: the library made no plug-in object";
      if (obj) release(obj);
      return;
    }
    m_Library = std::move(lib);
    m_pObject = obj;
    m_pRelease = release;
    const IPluginOps* ops = obj->ops;
    m_sPluginName = ops->GetName ? Text(ops->GetName(obj)) : std::string();
    m_sName = m_sPluginName + " (Plug-In)";
    m_sDescription = ops->GetDescription ? Text(ops->GetDescription(obj)) : std::string();
    m_nFlags = ops->GetFlags ? ops->GetFlags(obj) : 0;
    if (m_nFlags & kPluginStoredMark) SetStoredMark();
    if (m_nFlags & kPluginUtility) SetUtility();
    const bool control = (m_nFlags & kPluginControl) != 0;
    if (control) {
      SetControlNode();
      SetRangeParamIndex(1);
    }
    if (m_nFlags & kPluginPassive) SetPassive();
    if (m_nFlags & kPluginPreviewOnly) SetPreviewOnly();
    if (m_nFlags & kPluginSlow) SetSlow();
    // Values from outside are clamped to what the graph can hold.
    SetNumInputs(std::clamp(ops->GetNumInputs ? ops->GetNumInputs(obj) : 1, 0, 2));
    SetNumOutputs(std::clamp(ops->GetNumOutputs ? ops->GetNumOutputs(obj) : 1, 0, 1));
    if (ops->GetBodyColor) m_crBody = ops->GetBodyColor(obj);
    if (ops->GetCaptionColor) m_crCaption = ops->GetCaptionColor(obj);
    m_nWidth = std::clamp(ops->GetWidth ? ops->GetWidth(obj) : 60, 50, 100);
    // Record 29 carries the host window in source-image mode, so such a
    // plug-in keeps 29 records of its own; a control plug-in's first two
    // records are the node's link and value.
    int limit = kPluginRecordCount - (control ? 2 : 0) - ((m_nFlags & kPluginSourceImage) ? 1 : 0);
    PluginParamRecord* own = m_Records.get() + (control ? 2 : 0);
    int count = ops->GetParams ? ops->GetParams(obj, own) : 0;
    count = std::clamp(count, 0, limit);
    CGraphParameter saved;
    const bool had = GetParamCount() > 0;
    if (had) {
      saved.CopyFrom(Params());
      Params().RemoveAll();
    }
    if (control) {
      AddParam("<no link>", 0, 0, 0, kKindSelector, 0);
      AddParam("Value", 0, 0, 1, kKindSlider, 0);
    }
    for (int i = 0; i < count; ++i) {
      own[i].name[255] = 0;
      AddParam(own[i].name, own[i].value, own[i].min, own[i].max, own[i].kind, own[i].aux);
    }
    m_nRecordCount = count + (control ? 2 : 0);
    if (had) Params().CopyValuesFrom(saved);
    m_sStatus.clear();
  }

  void SyncParams() {
    if (m_nFlags & kPluginControl) SetParam(1, GetControlPos());
    for (int i = 0; i < m_nRecordCount && i < GetParamCount(); ++i) {
      PluginParamRecord& r = m_Records[i];
      r.value = GetParam(i);
      if (IsTextKindForRecord(r.kind)) {
        const std::string label = GetParamLabel(i);
        const size_t n = std::min<size_t>(label.size(), 255);
        std::memcpy(r.name, label.data(), n);
        r.name[n] = 0;
      }
      if (IsAuxKindForRecord(r.kind)) r.aux = GetParamAux(i);
    }
  }

  int Process(CQuickBitmap* in) override {
    if (!StartFrom(in)) return 0;
    SyncParams();
    if (!m_pObject) return 1;  // no plug-in: the copy stays
    if (m_nFlags & kPluginSourceImage) {
      ProcessSourceImage(*in);
      return 1;
    }
    if (m_pObject->ops->Process)
      m_pObject->ops->Process(m_pObject, m_Output.GetData(), in->GetData(), in->GetWidth(), in->GetHeight(),
                              m_Records.get());
    return 1;
  }

  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override {
    if (!in1 || !in2) {
      m_sStatus = "Serious Error";
      return 0;
    }
    if (!in1->IsValid() || !in2->IsValid() || in1->GetWidth() != in2->GetWidth() ||
        in1->GetHeight() != in2->GetHeight()) {
      m_sStatus = "No Valid Input";
      return 0;
    }
    if (!StartFrom(in1)) return 0;
    SyncParams();
    if (m_pObject && m_pObject->ops->Process2)
      m_pObject->ops->Process2(m_pObject, m_Output.GetData(), in1->GetData(), in2->GetData(), in1->GetWidth(),
                               in1->GetHeight(), m_Records.get());
    return 1;
  }

  void UpdateParams(int index) override {
    if (!m_pObject || !(m_nFlags & kPluginUtility) || !m_pObject->ops->OnParamChanged) return;
    SyncParams();
    m_pObject->ops->OnParamChanged(m_pObject, m_Records.get(), index);
  }

  int OnParamChanged(int index, int value) override {
    if (!m_pObject || !m_pObject->ops->OnButton) return 1;
    const int r = m_pObject->ops->OnButton(m_pObject, index, value, m_Records.get());
    TakeControlValue(r);
    return r;
  }

  int OnLButtonDown(Point p) override {
    if (!MouseWanted() || !m_pObject->ops->OnLButtonDown) return 0;
    SyncParams();
    const int r = m_pObject->ops->OnLButtonDown(m_pObject, p.x - m_nX, p.y - m_nY, m_nWidth, m_nHeight, m_Records.get());
    TakeControlValue(r);
    return r;
  }
  int OnMouseMove(Point p) override {
    if (!MouseWanted() || !m_pObject->ops->OnMouseMove) return 0;
    const int r = m_pObject->ops->OnMouseMove(m_pObject, p.x - m_nX, p.y - m_nY, m_nWidth, m_nHeight, m_Records.get());
    TakeControlValue(r);
    return r;
  }
  int OnLButtonUp() override {
    if (!MouseWanted() || !m_pObject->ops->OnLButtonUp) return 0;
    const int r = m_pObject->ops->OnLButtonUp(m_pObject, 0, 0, m_nWidth, m_nHeight, m_Records.get());
    TakeControlValue(r);
    return r;
  }

  int SetRenderContext(int w, int h, int mw, int mh, double x0, double y0, double sx, double sy,
                       double zoom) override {
    if (!CEffectNode::SetRenderContext(w, h, mw, mh, x0, y0, sx, sy, zoom)) return 0;
    if (m_pObject && (m_nFlags & kPluginRenderContext) && m_pObject->ops->SetRenderContext)
      m_pObject->ops->SetRenderContext(m_pObject, w, h, mw, mh, x0, y0, sx, sy, zoom);
    return 1;
  }

  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = m_pObject ? m_sPluginName : "Error";
    m_bShowCaption = 1;
    if (!m_pObject) {
      DrawWithIcon(dc, ox, oy, sel, zoom);
      DrawErrorTag(dc, "Plugin Error", ox, oy, zoom);
    } else {
      const int mode = m_pObject->ops->GetDrawMode ? m_pObject->ops->GetDrawMode(m_pObject) : 0;
      if (mode == 0) {
        DrawWithIcon(dc, ox, oy, sel, zoom);
        DrawBadge(dc, ox, oy, sel == m_nId, zoom);
      } else if (mode >= 1 && mode <= 3) {
        const bool selected = sel == m_nId;
        if (mode == 1) {
          DrawBody(dc, ox, oy, selected ? LightenColor(m_crBody) : m_crBody,
                   selected ? LightenColor(m_crCaption) : m_crCaption, zoom);
        } else if (mode == 2) {
          m_bShowCaption = 0;
          DrawBodyAlt(dc, ox, oy, m_crBody, m_crCaption, zoom);
        } else {
          m_bShowCaption = 0;
        }
        if (mode != 3) DrawBadge(dc, ox, oy, selected, zoom);
        SyncParams();
        if (m_pObject->ops->Draw)
          m_pObject->ops->Draw(m_pObject, &dc, ox + m_nX, oy + m_nY, m_nWidth, m_nHeight, zoom, selected ? 1 : 0,
                               m_Records.get());
        if (selected && mode != 3) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
        DrawPins(dc, ox, oy, zoom);
        DrawStatusBadge(dc, ox, oy, zoom);
        if (mode == 3) DrawBadge(dc, ox, oy, selected, zoom);
      }
    }
    m_sName = m_sPluginName + " (Plug-In)";
  }

  // The small "plug-in" badge at the lower right of the box, tinted with
  // the body colour (none when the node shows the default plug-in icon).
  void DrawBadge(GraphPainter& dc, int ox, int oy, bool selected, float zoom) {
    if (m_bDefaultIcon) return;
    if (!m_Badge.IsValid() && !m_sBadgeKeyword.empty()) {
      if (!LoadPictureFile(ModulesFolder() / (m_sBadgeKeyword + ".png"), m_Badge)) {
        m_Badge.Free();
        m_sBadgeKeyword.clear();  // not tried again
      }
    }
    if (!m_Badge.IsValid()) return;
    const Rect r = GetCanvasRect(ox, oy, zoom);
    const int h = static_cast<int>(16 * zoom);
    int w = m_Badge.GetHeight() ? h * m_Badge.GetWidth() / m_Badge.GetHeight() : 0;
    int bh = h;
    const int room = r.Width() - static_cast<int>(3 * zoom);
    if (w > room && w > 0) {
      bh = h * room / w;
      w = room;
    }
    const int right = r.right - static_cast<int>(2 * zoom), bottom = r.bottom - static_cast<int>(2 * zoom);
    const int top = bottom - h + (h - bh) / 2;
    CQuickBitmap tinted;
    tinted.CopyFrom(m_Badge);
    const Colorref body = selected ? LightenColor(m_crBody) : m_crBody;
    const int add[3] = {int((body >> 16) & 0xFF), int((body >> 8) & 0xFF), int(body & 0xFF)};  // blue, green, red
    uint8_t* d = tinted.GetData();
    for (int64_t i = 0, n = int64_t(tinted.GetWidth()) * tinted.GetHeight(); d && i < n; ++i)
      for (int c = 0; c < 3; ++c) d[i * 4 + c] = static_cast<uint8_t>(std::min(255, d[i * 4 + c] + add[c]));
    dc.DrawImage(tinted, {right - w, top, right, top + bh});
  }

  int IsDefaultIcon() const { return m_bDefaultIcon; }

 private:
  // Source-image mode: the plug-in works on the graph's source picture (its
  // imaging-library buffer, rows top to bottom) instead of the input; the
  // result, cut to the visible area, becomes the output at the input's size.
  // Without a source picture the output stays the copy of the input.
  void ProcessSourceImage(const CQuickBitmap& in) {
    CGraphMaster* g = GetMaster();
    const std::string path = g ? g->m_sSourceImagePath : std::string();
    if (!path.empty() && path != m_sSourcePath) {
      m_Source.Free();
      m_sSourcePath = path;
      CISImageEx img;
      img.m_bWantRGBA = 1;
      if (img.LoadFile(path) == kISOk && img.HasImage() && (img.m_nBits == 32 || img.ConvertToRGBA() == kISOk)) {
        m_Source.TakeOver(img);
      }
    }
    if (!m_Source.HasImage() || !m_pObject->ops->Process) return;
    PluginParamRecord& window = m_Records[kPluginRecordCount - 1];
    std::memset(&window, 0, sizeof window);
    std::strcpy(window.name, "window");
    window.kind = 0;  // no host window handle crosses into a plug-in here
    CISImageEx copy;
    if (copy.Copy(m_Source) != kISOk) return;
    m_pObject->ops->Process(m_pObject, copy.GetPixels(), m_Source.GetPixels(), static_cast<int>(m_Source.m_nWidth),
                            static_cast<int>(m_Source.m_nHeight), m_Records.get());
    if (!(m_dLeft == 0 && m_dTop == 0 && m_dRight == 1 && m_dBottom == 1))
      copy.CropRelative(m_dLeft, m_dTop, m_dRight, m_dBottom);
    m_Output.SetFromRGBA(copy.GetPixels(), static_cast<int>(copy.m_nWidth), static_cast<int>(copy.m_nHeight));
    if (m_Output.IsValid() && (m_Output.GetWidth() != in.GetWidth() || m_Output.GetHeight() != in.GetHeight()))
      ResizeWithMode(m_Output, in.GetWidth(), in.GetHeight(), 17);
  }

  bool MouseWanted() const { return m_pObject && (m_nFlags & kPluginMouse); }
  void TakeControlValue(int result) {
    if (result && (m_nFlags & kPluginControl) && m_nRecordCount > 1) {
      SetControlPos(m_Records[1].value);
      SetParam(1, m_Records[1].value);
    }
  }
  void LoadPluginIcon(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    std::string icon = (dot == std::string::npos || dot == 0) ? std::string(".png") : path.substr(0, dot) + ".png";
    std::error_code ec;
    m_bDefaultIcon = 0;
    if (!std::filesystem::is_regular_file(icon, ec)) {
      icon = (ModulesFolder() / "plugin.png").string();
      m_bDefaultIcon = 1;
    }
    CISImageEx img;
    img.m_bForceRGB = 1;
    if (img.LoadFile(icon) == kISOk && img.HasImage() && img.m_nBits == 24) {
      m_Icon.SetFromRGB(img.GetPixels(), static_cast<int>(img.m_nWidth), static_cast<int>(img.m_nHeight));
    } else {
      m_Icon.Create(10, 10);
      m_Icon.Fill(0, 0);
      m_bDefaultIcon = 0;
    }
  }

  DynamicLibrary m_Library;
  IPluginObject* m_pObject = nullptr;
  ReleasePluginFn m_pRelease = nullptr;
  std::unique_ptr<PluginParamRecord[]> m_Records;
  int m_nRecordCount = 0;
  std::string m_sPluginName;
  int m_nFlags = 0;
  int m_bDefaultIcon = 0;
  CISImageEx m_Source;
  std::string m_sSourcePath;
  CQuickBitmap m_Badge;
  std::string m_sBadgeKeyword = "miniplug";
};

const NodeTypeInfo kPluginType = {
    .type_id = kTypePlugin, .class_name = "CGraphPlugin", .display_name = "Plugin", .keyword = "",
    .description = "plugin", .category = 1, .inputs = 2, .outputs = 1, .flags = kNodeKeepOutput, .width = 60,
    .height = 50, .body_color = 0x4D529D, .caption_color = 0x828282, .create = &MakeNode<CGraphPlugin>,
};

}  // namespace wyl::engine
