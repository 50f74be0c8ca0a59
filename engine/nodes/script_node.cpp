// The script node.
#include "engine/nodes/script_node.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/graph_master.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/node_types.h"
#include "imglib/text.h"
#include "platform/core/text.h"

namespace wyl::engine {

static const NodeParamDecl kScriptParams[] = {
    // label         value min max  kind (hidden plain value)      aux
    {"Variable 1", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Variable 2", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Variable 3", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Variable 4", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Variable 5", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Variable 6", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Edit Script", 0, 0, 1, kKindButton, 0},
};

const NodeTypeInfo kScriptType = {
    .type_id = kTypeScript,
    .class_name = "CGraphScript",
    .display_name = "Vortrel Script",
    .keyword = "Scriptc",
    .search_words = "script angelscript program code",
    .description = "This is a vortrel script object that uses c++ compiler",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 90,
    .body_color = 0x0099FF,
    .caption_color = 0x000000,
    .params = kScriptParams,
    .create = &MakeNode<CGraphScript>,
};

namespace {
int NowMs() {
  using namespace std::chrono;
  return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

CGraphScript::CGraphScript(const NodeTypeInfo& info) : CGraphNode(info) {}

void CGraphScript::Initialize() {
  if (!m_Engine.Create()) SetStatusText(m_Engine.GetLastError());
}

void CGraphScript::AbortProcessing() { m_Engine.Abort(); }

void CGraphScript::SerializeExtra(CRecord& ar, int) { m_Engine.Serialize(ar); }

void CGraphScript::ResetParams() {
  for (int i = 0; i < 6; ++i) SetParam(i, 0);
}

void CGraphScript::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) {
  m_sKeyword = "Script";
  DrawWithIcon(dc, ox, oy, selected_id, zoom);
}

int CGraphScript::OnLButtonDblClk() {
  if (m_Engine.IsRunning()) {
    if (CGraphMaster* g = GetMaster()) g->StopAll();
    m_Engine.Abort();
    return 0;
  }
  return 1;
}

int CGraphScript::SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0,
                                   double sx, double sy, double zoom) {
  if (width == 0 || height == 0 || main_width == 0 || main_height == 0) return 0;
  m_nFullWidth = width, m_nFullHeight = height;
  m_dX0 = x0, m_dY0 = y0, m_dSx = sx, m_dSy = sy;
  m_dZoom = zoom;
  return 1;
}

void CGraphScript::StoreGlobals() {
  ScriptGlobals& g = m_Engine.m_Globals;
  for (int i = 0; i < 6; ++i) g.var[i] = static_cast<float>(GetParam(i));
  g.full_width = m_nFullWidth;
  g.full_height = m_nFullHeight;
  g.zoom = static_cast<float>(m_dZoom);
}

void CGraphScript::LoadScriptFile(const std::filesystem::path& path) {
  if (path.empty()) return;
  std::ifstream f(path, std::ios::binary);
  if (!f) return;
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.size() > (8u << 20)) return;
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  // A byte-order mark would be a syntax error for the compiler.
  if (!text.empty() && text[0] == u'\xFEFF') text.erase(0, 1);
  m_Engine.m_sSource = Utf16ToUtf8(text);
}

void CGraphScript::DrawMessageImage(int w, int h, const std::string& text) {
  // Red text, bold in the user-interface face, centred on black at the
  // input's size.
  w = std::max(w, 1), h = std::max(h, 1);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 0);
  img::TextFont font;
  font.height = -std::max(10, w / 40);
  font.weight = 700;
  img::DrawSmoothTextOnRGB2(rgb.data(), w, h, w * 3, text, font, 2, img::TextRect{0, 0, w, h},
                            img::kTextCenter | img::kTextVCenter | img::kTextSingleLine, 0, 255);
  m_Output.SetFromRGB(rgb.data(), w, h);
  const int64_t n = int64_t(w) * h;
  uint8_t* d = m_Output.GetData();
  for (int64_t i = 0; d && i < n; ++i) d[i * 4 + 3] = 255;
}

void CGraphScript::Fail(CQuickBitmap* in, const std::string& why) {
  const std::string text = "'" + m_sName + "' was Aborted";
  DrawMessageImage(in->GetWidth(), in->GetHeight(), text);
  SetStatusText(why.empty() ? text : text + ": " + why);
  SetErrorStatus(kErrorAborted);
  ClearNeedsProcessing();
}

int CGraphScript::RunScript(CQuickBitmap* in1, CQuickBitmap* in2) {
  const int start = NowMs();
  StoreGlobals();
  // Every run is time-limited, final runs and runs at full size included.
  m_Engine.m_bLoopProtection = 1;
  if (!m_Engine.IsBuilt()) m_Engine.LoadFromByteCode();
  int result = CAngelScriptEngine::kRunNotRunnable;
  if (m_Engine.IsBuilt()) {
    m_Engine.m_pInput1 = in1;
    m_Engine.m_pInput2 = in2;
    m_Engine.m_pOutput = &m_Output;
    result = m_Engine.Run();
    m_Engine.m_pInput1 = m_Engine.m_pInput2 = m_Engine.m_pOutput = nullptr;
  }
  SetSlow(NowMs() - start > 3000);
  if (result == CAngelScriptEngine::kRunOk) return 1;
  Fail(in1, m_Engine.GetLastError());
  return 0;
}

int CGraphScript::Process(CQuickBitmap* in) {
  if (!in) {
    SetStatusText("Serious Error");
    return 0;
  }
  if (!in->IsValid()) {
    SetStatusText("No Valid Input");
    return 0;
  }
  m_Output.CopyFrom(*in);
  if (m_Engine.m_sSource.empty()) {
    LoadScriptFile(ModulesFolder() / "default.vtscript");
    m_Engine.ClearBuilt();
  }
  return RunScript(in, nullptr);
}

int CGraphScript::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  if (!in1) {
    SetStatusText("Serious Error");
    return 0;
  }
  if (!in1->IsValid()) {
    SetStatusText("No Valid Input");
    return 0;
  }
  if (!in2) {
    SetStatusText("Serious Error");
    return 0;
  }
  if (!in2->IsValid()) {
    SetStatusText("No Valid Input");
    return 0;
  }
  if (in1->GetWidth() != in2->GetWidth() || in1->GetHeight() != in2->GetHeight()) return 0;
  m_Output.CopyFrom(*in1);
  return RunScript(in1, in2);
}

}  // namespace wyl::engine
