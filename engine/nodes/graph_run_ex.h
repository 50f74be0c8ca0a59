// CGraphRunEx, the Run External App node, and its command-line rules; its
// declaration and parameter table are in graph_run_ex.cpp.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/record.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/host_request.h"
#include "imaging/is_image_ex.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/temp_folder.h"

namespace wyl::engine {

// The node's "Additional arguments" split into arguments: blanks separate,
// double quotes group (and are dropped).
std::vector<std::string> SplitArguments(const std::string& text);
// program, the additional arguments, then the connection file as one argument.
std::vector<std::string> BuildRunArguments(const std::string& program, const std::string& extra,
                                           const std::string& connection);

namespace fs_ = std::filesystem;

namespace run_ex_detail {
inline const char* const kExtensions[4] = {".bmp", ".tiff", ".png", ".jpg"};
inline std::string FileNameOf(const std::string& p) {
  const size_t i = p.find_last_of("/\\");
  return i == std::string::npos ? p : p.substr(i + 1);
}
}  // namespace run_ex_detail

// The node; its operations are written inline so that tests can reach the
// file-change check and the planned command.
class CGraphRunEx : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  ~CGraphRunEx() override { DropOwnTemp(); }

  void Initialize() override { LoadRecentPrograms(); }

  int SetRenderContext(int W, int H, int mainW, int mainH, double left, double top, double right, double bottom,
                       double zoom) override {
    if (W == 0 || H == 0 || mainW == 0 || mainH == 0) return 0;
    if (left != m_dLeft || top != m_dTop || right != m_dRight || bottom != m_dBottom || zoom != m_dZoom ||
        m_Output.GetWidth() != mainW || m_Output.GetHeight() != mainH)
      m_Output.Free();
    CEffectNode::SetRenderContext(W, H, mainW, mainH, left, top, right, bottom, zoom);
    if (m_Output.IsValid() && m_sConnection != m_sLastRead) m_Output.Free();
    if (!m_Output.IsValid()) {
      m_Icon.Free();
      std::string P = GetParamLabel(8);
      std::error_code ec;
      if (P == "<image file>" || (!P.empty() && !fs_::is_regular_file(P, ec))) {
        m_sConnection.clear();
        CreateTempFile("");
        P = GetParamLabel(8);
      }
      if (!P.empty() && fs_::is_regular_file(P, ec)) ReadConnection(P, mainW, mainH);
    }
    if (!m_Output.IsValid()) {
      m_sConnection.clear();
      m_bNeedsProcessing = 1;
      m_bHasOutput = 0;
      m_nErrorStatus = kErrorInput;
      return 0;
    }
    m_bHasOutput = 1;
    m_nErrorStatus = 0;
    RecordStatus();
    return 1;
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
    if (m_Output.IsValid() && m_Output.GetWidth() == in->GetWidth() && m_Output.GetHeight() == in->GetHeight())
      return 1;
    m_Output.Free();
    return 0;
  }

  int OnLButtonDblClk() override { return RunProgram() ? 1 : 0; }

  int OnParamChanged(int index, int) override {
    switch (index) {
      case 3: RunProgram(); return 1;
      case 10:
        m_sConnection.clear();
        CreateTempFile("");
        return 1;
      default: return 1;
    }
  }

  void UpdateParams(int index) override {
    if (index == 2) {
      const int i = static_cast<int>(GetParam(2));
      if (i >= 0 && i < static_cast<int>(m_Recent.size())) {
        const std::string p = m_Recent[static_cast<size_t>(i)];
        Params().SetLabel(1, p);
        AddRecentProgram(p);
        SetParam(2, 0);
      }
    } else if (index == 8) {
      const std::string p = GetParamLabel(8);
      if (p != m_sConnection) {
        if (m_bTemporary && p != m_sConnection) DropOwnTemp();
        m_sLastRead.clear();
        m_sConnection = p;
        DetectFileFormat();
        SendHostRequest(this, kHostFileChanged);
      }
    } else if (index == 9) {
      if (m_sConnection.empty()) {
        CreateTempFile("");
        return;
      }
      if (static_cast<int>(GetParam(9)) == m_nFormat && m_bTemporary) return;
      const std::string old = m_sConnection;
      const bool old_temp = m_bTemporary;
      m_bTemporary = false;  // the old file is the source now, not ours to replace
      m_sConnection.clear();
      CreateTempFile(old);
      if (old_temp) {
        std::error_code ec;
        fs_::remove(old, ec);
      }
    }
  }

  void SerializeExtra(CRecord& ar, int) override {
    if (ar.IsStoring()) return;
    m_sConnection = GetParamLabel(8);
    std::error_code ec;
    if (!m_sConnection.empty() && m_sConnection != "<image file>" && !fs_::is_regular_file(m_sConnection, ec)) {
      m_sConnection.clear();
      Params().SetLabel(8, "");
    }
    if (m_sConnection == "<image file>") m_sConnection.clear();
    m_bTemporary = false;  // a path from a file is never the node's to delete
    m_sLastRead.clear();
    if (!m_sConnection.empty()) DetectFileFormat();
  }

  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    const std::string prog = run_ex_detail::FileNameOf(GetParamLabel(1));
    m_sName = prog.empty() ? "External App" : prog.substr(0, prog.size() > 4 ? prog.size() - 4 : 0);
    Params().SetLabel(11, m_bTemporary ? "Save Temporary File As...*" : "Save Copy As...");
    Params().SetAux(8, m_bTemporary ? 1 : 0);
    m_nHeight = 20;
    DrawStandard(dc, ox, oy, sel, zoom);
    if (m_Output.IsValid()) m_nHeight = 65;
    m_sName = "Run External App";
  }

  // The timer's tick: when the connection file's time or size changed, the
  // next render context reads it again and the host is told.
  void CheckFileChanged() {
    if (m_sConnection.empty()) return;
    std::error_code ec;
    const auto size = fs_::file_size(m_sConnection, ec);
    const auto time = fs_::last_write_time(m_sConnection, ec);
    if (ec) return;
    if (size == m_nSize && time == m_Time) return;
    m_sLastRead.clear();
    SendHostRequest(this, kHostFileChanged);
  }

  // The argument vector the run button would start (empty when it would not start).
  std::vector<std::string> PlannedCommand() const {
    const std::string program = GetParamLabel(1);
    if (program.empty() || m_sConnection.empty()) return {};
    return BuildRunArguments(program, GetParamLabel(6), m_sConnection);
  }
  const std::string& GetConnection() const { return m_sConnection; }
  bool IsTemporary() const { return m_bTemporary; }

  bool RunProgram() {
    const std::string program = GetParamLabel(1);
    if (program.empty()) {
      m_sStatus = "No program chosen";
      return false;
    }
    if (m_nTargetW == 0) {
      m_sStatus = "Error\nYou need to have Main Image loaded in order to run external application";
      return false;
    }
    std::error_code ec;
    if (!fs_::is_regular_file(program, ec)) return false;
    CreateTempFile("");
    std::string error;
    if (!StartDetachedProcess(BuildRunArguments(program, GetParamLabel(6), m_sConnection), {}, &error)) {
      m_sStatus = error;
      return false;
    }
    AddRecentProgram(program);
    return true;
  }

 private:
  void DropOwnTemp() {
    if (!m_bTemporary || m_sConnection.empty()) return;
    std::error_code ec;
    fs_::remove(m_sConnection, ec);  // a file still held open elsewhere just stays
    m_bTemporary = false;
  }

  void RecordStatus() {
    std::error_code ec;
    m_nSize = fs_::file_size(m_sConnection, ec);
    m_Time = fs_::last_write_time(m_sConnection, ec);
  }

  void ReadConnection(const std::string& P, int mainW, int mainH) {
    CISImageEx img;
    img.m_bWantRGBA = 1;
    if (img.LoadFile(P) != kISOk || !img.HasImage()) return;
    if (img.m_nBits != 32 && img.ConvertToRGBA() != kISOk) return;
    if (!(m_dLeft == 0 && m_dTop == 0 && m_dRight == 1 && m_dBottom == 1))
      img.CropRelative(m_dLeft, m_dTop, m_dRight, m_dBottom);
    m_Output.SetFromRGBA(img.GetPixels(), static_cast<int>(img.m_nWidth), static_cast<int>(img.m_nHeight));
    m_sLastRead = m_sConnection = P;
    if (m_Output.IsValid() && (m_Output.GetWidth() != mainW || m_Output.GetHeight() != mainH))
      ResizeWithMode(m_Output, mainW, mainH, 17);
  }

  void CreateTempFile(const std::string& source) {
    std::error_code ec;
    if (!m_sConnection.empty() && fs_::is_regular_file(m_sConnection, ec)) return;
    if (m_nTargetW <= 0 || m_nTargetH <= 0) return;
    m_sLastRead.clear();
    const int F = std::clamp(static_cast<int>(GetParam(9)), 0, 3);
    m_nFormat = F;
    // A name of its own in the private temp folder: no other graph or
    // process can take it.
    fs_::path path;
    for (int n = 0; n < 1000; ++n) {
      path = GetTempFolder() / ("temp" + std::to_string(m_nId) + (n ? "_" + std::to_string(n) : "") + run_ex_detail::kExtensions[F]);
      if (!fs_::exists(path, ec)) break;
    }
    CISImageEx img;
    img.m_bWantRGBA = (F == 1 || F == 2) ? 1 : 0;
    bool read = !source.empty() && img.LoadFile(source) == kISOk && img.HasImage();
    if (read) {
      if (static_cast<int>(img.m_nWidth) != m_nTargetW || static_cast<int>(img.m_nHeight) != m_nTargetH)
        img.Resize(m_nTargetW, m_nTargetH, 17);
      if ((F == 1 || F == 2) && img.m_nBits != 32) img.ConvertToRGBA();
      if ((F == 0 || F == 3) && img.m_nBits != 24) img.ConvertToRGB();
    } else {
      if (img.Create(static_cast<uint32_t>(m_nTargetW), static_cast<uint32_t>(m_nTargetH), (F == 1 || F == 2) ? 32 : 24) != kISOk)
        return;
      std::fill_n(img.GetPixels(), CISImageEx::GetBufferSize(img.m_nWidth, img.m_nHeight, img.m_nBits), uint8_t{0});
    }
    bool ok;
    if (F == 1) ok = img.SaveRGBATIFF(path);
    else if (F == 2) ok = img.SaveRGBAPNG(path);
    else ok = img.SaveFile(path, F == 0 ? 2 : 0) == kISOk;
    if (!ok) return;
    m_sConnection = path.string();
    m_bTemporary = true;
    Params().SetLabel(8, m_sConnection);
    RecordStatus();
  }

  void DetectFileFormat() {
    if (m_sConnection.size() < 3) return;
    std::string e = m_sConnection.substr(m_sConnection.size() - 3);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e == "bmp") SetParam(9, 0);
    else if (e == "iff" || e == "tif") SetParam(9, 1);
    else if (e == "png") SetParam(9, 2);
    else if (e == "jpg") SetParam(9, 3);
    m_nFormat = static_cast<int>(GetParam(9));
  }

  void LoadRecentPrograms() {
    m_Recent.clear();
    Profile& p = Profile::App();
    for (int i = 0; i < 10; ++i) {
      const std::string v = p.GetProfileString("Settings", "LastRunPrgs" + std::to_string(i), "");
      if (v.empty()) break;
      m_Recent.push_back(v);
    }
    ShowRecentList();
    if (GetParamLabel(1).empty() && !m_Recent.empty()) Params().SetLabel(1, m_Recent.front());
  }
  void ShowRecentList() {
    std::string label;
    for (size_t i = 0; i < m_Recent.size(); ++i) label += (i ? "|" : "") + run_ex_detail::FileNameOf(m_Recent[i]);
    Params().SetLabel(2, label);
    Params().SetRange(2, 0, std::max(0, static_cast<int>(m_Recent.size()) - 1));
  }
  // Only programs the user actually started join the list.
  void AddRecentProgram(const std::string& path) {
    auto it = std::find(m_Recent.begin(), m_Recent.end(), path);
    if (it != m_Recent.end()) m_Recent.erase(it);
    m_Recent.insert(m_Recent.begin(), path);
    if (m_Recent.size() > 10) m_Recent.resize(10);
    ShowRecentList();
    Profile& p = Profile::App();
    for (size_t i = 0; i < m_Recent.size(); ++i)
      p.WriteProfileString("Settings", "LastRunPrgs" + std::to_string(i), m_Recent[i]);
  }

  std::string m_sConnection;
  std::string m_sLastRead;
  bool m_bTemporary = false;
  std::vector<std::string> m_Recent;
  int m_nFormat = 0;
  uintmax_t m_nSize = 0;
  fs_::file_time_type m_Time{};
};

}  // namespace wyl::engine
