// Write File (61), a sink that writes its input as a PNG in full-size runs,
// and Set DPI (92), a pass-through that hands a resolution, a copy switch and
// a default format to the graph master.
//
// Where Write File writes: the folder the host names for the full output
// (SetWriteFileFolder), else the user's documents folder. The name is built
// from the node's cleaned name parts, which can hold no folder separator, so
// a file never lands outside that folder; the save goes through the image
// object's atomic write.
#include "engine/nodes/graph_write_file.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/graph_master.h"
#include "engine/core/user_data.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"
#include "imaging/is_image_ex.h"

namespace wyl::engine {

namespace fs = std::filesystem;

namespace {
std::mutex g_folder_mutex;
fs::path g_folder;
}  // namespace

void SetWriteFileFolder(const fs::path& folder) {
  std::lock_guard lock(g_folder_mutex);
  g_folder = folder;
}

fs::path GetWriteFileFolder() {
  {
    std::lock_guard lock(g_folder_mutex);
    if (!g_folder.empty()) return g_folder;
  }
  return CUserData().GetRoot();
}

std::string CleanWriteFileName(const std::string& name) {
  static const std::string kForbidden = "#%;/\\\"'><.?:,&*|[]()-+=@";
  std::string out;
  for (char c : name)
    if (kForbidden.find(c) == std::string::npos && c != '\0') out.push_back(c);
  return out;
}

class CGraphWriteFile : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

  int SetRenderContext(int w, int h, int mw, int mh, double x0, double y0, double sx, double sy,
                       double zoom) override {
    if (!CEffectNode::SetRenderContext(w, h, mw, mh, x0, y0, sx, sy, zoom)) return 0;
    m_bFullSize = (w == mw && h == mh) ? 1 : 0;
    return 1;
  }

  std::string FileName() const {
    std::string name;
    if (IsParamOn(1)) name += CleanWriteFileName(GetParamLabel(2));
    if (IsParamOn(3)) name += CleanWriteFileName(GetParamLabel(4));
    if (IsParamOn(5)) {
      char num[32];
      std::snprintf(num, sizeof num, "%04d", static_cast<int>(GetParam(6)));
      name += num;
    }
    return name.empty() ? "temp" : name;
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
    if (!m_bFullSize) return 1;
    const fs::path target = GetWriteFileFolder() / (FileName() + ".png");
    const bool ok = CISImageEx::SaveBGRAAsPNG(target, in->GetData(), in->GetWidth(), in->GetHeight());
    m_nErrorStatus = ok ? 0 : 1;
    m_sStatus = ok ? std::string() : "Cannot write " + target.string();
    return 1;
  }

  // Output-less: the test run only checks the input.
  int TestProcess(CQuickBitmap* in) override { return in && in->IsValid() ? 1 : 0; }

  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    DrawWithIcon(dc, ox, oy, sel, zoom);
    std::string caption;
    if (IsParamOn(1)) caption += CleanWriteFileName(GetParamLabel(2));
    if (IsParamOn(3)) caption += CleanWriteFileName(GetParamLabel(4));
    if (IsParamOn(5)) {
      char num[32];
      std::snprintf(num, sizeof num, "%04d", static_cast<int>(GetParam(6)));
      caption += num;
    }
    if (!IsParamOn(1) && !IsParamOn(3) && !IsParamOn(5)) caption = "_ID" + std::to_string(m_nId);
    const int shift = zoom > 0 ? static_cast<int>((static_cast<int>(m_nHeight * zoom) / 10) / zoom) : 0;
    DrawLabelTag(dc, caption, ox, oy + shift, 0x00AFE3, 0, zoom);
  }

 private:
  int m_bFullSize = 0;
};

class CGraphSetDPI : public CEffectNode {
 public:
  explicit CGraphSetDPI(const NodeTypeInfo& info) : CEffectNode(info) {
    SetPassThrough();
    SetUtility();
  }
  void OnPassThrough() override {
    if (GetSourceId(0) == 0) m_nErrorStatus = kErrorInput;
    Hand();
  }
  void UpdateParams(int) override { Hand(); }
  int SetRenderContext(int w, int h, int mw, int mh, double x0, double y0, double sx, double sy,
                       double zoom) override {
    if (!CEffectNode::SetRenderContext(w, h, mw, mh, x0, y0, sx, sy, zoom)) return 0;
    m_bBypass = 1;
    m_bDrawWhenBypassed = 1;
    return 1;
  }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_bBypass = 1;
    m_bDrawWhenBypassed = 1;
    DrawWithIcon(dc, ox, oy, sel, zoom);
  }

 private:
  void Hand() {
    if (CGraphMaster* g = GetMaster())
      g->SetDpi(static_cast<int>(GetParam(0)), IsParamOn(1) ? 1 : 0, static_cast<int>(GetParam(3)));
  }
};

static const NodeParamDecl kWriteFileParams[] = {
    {"File Name", 0, 0, 1, kKindSection, 0},
    {"Name", 0, 0, 1, kKindOnOff, 3},
    {"MyFile", 0, 0, 1, kKindEditBox, 0},
    {"Suffix", 1, 0, 1, kKindOnOff, 5},
    {"_thumb", 0, 0, 1, kKindEditBox, 0},
    {"Add Number", 1, 0, 1, kKindOnOff, 7},
    {"Start Number", 1, 0, 4000, kKindInteger, 0},
    {"This works only during final Export. The file will be written to the folder where you save the Full Output",
     0, 0, 1, kKindNote, 0},
};
static const NodeParamDecl kSetDPIParams[] = {
    {"DPI", 300, 0, 4000, kKindInteger, 0},
    {"Copy DPI From Input Image", 0, 0, 1, kKindOnOff, -1},
    {"Set Default Format", 0, 0, 2, kKindSection, 0},
    {"JPG|PNG|PNG 32 bit|BMP", 0, 0, 3, kKindSelector, 0},
    {"Preselect this format in Export Full Size, Save Dialog", 0, 0, 2, kKindNote, 0},
};

const NodeTypeInfo kWriteFileType = {
    .type_id = 61, .class_name = "CGraphWriteFile", .display_name = "Write File", .keyword = "write",
    .description = "Write a secondary file with alternative name. Good for example for Thumbnails when you "
                   "combine it with Scale tool.",
    .category = 1, .inputs = 1, .outputs = 0, .flags = 0, .width = 70, .height = 50, .body_color = 0xFF6633,
    .caption_color = 0, .params = kWriteFileParams, .create = &MakeNode<CGraphWriteFile>,
};
const NodeTypeInfo kSetDPIType = {
    .type_id = 92, .class_name = "CGraphSetDPI", .display_name = "Set DPI", .keyword = "setdpi",
    .description = "Sets DPI during final writing", .category = 1, .inputs = 1, .outputs = 1,
    .flags = kNodeUtility | kNodePassThrough, .width = 60, .height = 50, .body_color = 0,
    .caption_color = 0x99FFFF, .params = kSetDPIParams, .create = &MakeNode<CGraphSetDPI>,
};

}  // namespace wyl::engine
