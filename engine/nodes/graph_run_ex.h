// CGraphRunEx, the Run External App node, and its command-line rules; its
// declaration and parameter table are in graph_run_ex.cpp.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/graph_painter.h"
#include "engine/core/node_timer.h"
#include "engine/core/record.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/host_request.h"
#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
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
  ~CGraphRunEx() override {
    m_Timer.StopTimer();
    DropOwnTemp();
  }

  void Initialize() override { LoadRecentPrograms(); }

  int SetRenderContext(int W, int H, int mainW, int mainH, double left, double top, double right, double bottom,
                       double zoom) override {
    if (W == 0 || H == 0 || mainW == 0 || mainH == 0) return 0;
    if (left != m_dLeft || top != m_dTop || right != m_dRight || bottom != m_dBottom || zoom != m_dZoom ||
        m_Output.GetWidth() != mainW || m_Output.GetHeight() != mainH)
      m_Output.Free();
    CEffectNode::SetRenderContext(W, H, mainW, mainH, left, top, right, bottom, zoom);
    // A file saved since it was read is read again, whether or not a timer
    // tick has noticed it yet.
    if (m_Output.IsValid() && FileChangedSinceRead()) m_sLastRead.clear();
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
    StartPolling();
    if (!m_Icon.IsValid()) {
      // The thumbnail: the output fitted into 50 x 50 over the checkerboard.
      const double a = static_cast<double>(m_Output.GetWidth()) / m_Output.GetHeight();
      int tw = 50, th = static_cast<int>(50 / a);
      if (th > 50) th = 50, tw = static_cast<int>(50 * a);
      ResizeInto(m_Icon, m_Output, std::max(tw, 1), std::max(th, 1));
      m_Icon.CompositeOverChecker();
    }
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
        if (HostMessageBox("Temporary File Reset\nThis will switch to a temporary file and reset it.\n(This is done "
                           "usually when you change Main Image)\n\nContinue?",
                           kHostMbYesNo) != kHostIdYes)
          return 0;
        if (m_bTemporary) DropOwnTemp();
        m_sConnection.clear();
        CreateTempFile("");
        return 1;
      case 11: SaveCopyAs(); return 1;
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
      const int format = static_cast<int>(GetParam(9));
      if (format == m_nFormat && m_bTemporary) return;
      if (!m_bTemporary) {
        if (HostMessageBox("Copy to Temporary\nYou are about to copy the current permanent image file to a temporary "
                           "file and then start using the temporary file instead.\nIs this what you want?",
                           kHostMbYesNo) != kHostIdYes) {
          SetParam(9, m_nFormat);
          DetectFileFormat();
          return;
        }
      } else if ((format == 0 || format == 3) && (m_nFormat == 1 || m_nFormat == 2)) {
        if (HostMessageBox("Removing Alpha Channel\nChanging to 24-bit file from 32-bit file will remove the Alpha "
                           "Channel from the temporary image.\n\nContinue?",
                           kHostMbYesNo) != kHostIdYes) {
          SetParam(9, m_nFormat);
          return;
        }
      }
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
    const bool selected = sel == m_nId;
    DrawBodyAlt(dc, ox, oy, selected ? LightenColor(m_crBody) : m_crBody,
                selected ? LightenColor(m_crCaption) : m_crCaption, zoom);
    if (selected) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
    if (m_Output.IsValid()) m_nHeight = 65;
    if (m_Icon.IsValid()) {
      // The thumbnail hangs below the bar on a plate: pink for a temporary
      // connection file, brown for a permanent one.
      const Rect r = GetCanvasRect(ox, oy, zoom);
      const int w = static_cast<int>(m_Icon.GetWidth() * zoom), h = static_cast<int>(m_Icon.GetHeight() * zoom);
      const int left = (r.left + r.right) / 2 - w / 2, top = r.top + static_cast<int>(28 * zoom);
      const Rect pic{left, top, left + w, top + h};
      Rect plate = pic;
      plate.InflateRect(static_cast<int>(3 * zoom), static_cast<int>(3 * zoom));
      dc.RoundRect(plate, 10 * zoom, SolidBrush(m_bTemporary ? 0x9997D4 : 0x7A4714), kNoPen);
      dc.DrawImage(m_Icon, pic);
    }
    DrawPins(dc, ox, oy, zoom);
    DrawStatusBadge(dc, ox, oy, zoom);
    m_sName = "Run External App";
  }

  // The output pin sits 10 below the top of the bar, not at mid-height.
  Point GetOutputPinPoint() const override {
    if (m_bCollapsed) return CEffectNode::GetOutputPinPoint();
    return {m_nX + m_nWidth, m_nY + 10};
  }

  // Copies the connection file to a file the user chooses, which becomes the
  // connection file from then on.
  bool SaveCopyAs() {
    const std::string current = GetParamLabel(8);
    if (current.empty() || current == "<image file>") return false;
    static const char* const kFilters[4] = {"Bitmap File *.bmp|*.bmp||", "Tiff file|*.tiff||", "PNG file|*.png||",
                                            "Jpg file|*.jpg||"};
    static const char* const kNames[4] = {"*.bmp", "*.tiff", "*.png", "*.jpg"};
    const int f = std::clamp(m_nFormat, 0, 3);
    std::string chosen;
    if (!HostSaveFileDialog("Save temporaty image as", kFilters[f], kNames[f], &chosen)) return false;
    std::string error;
    if (chosen.empty() || !CopyFileTo(current, chosen, true, &error)) {
      HostMessageBox("Error\nThe image could not be saved as " + chosen + "\n" + error, kHostMbOk);
      return false;
    }
    Params().SetLabel(8, chosen);
    m_sConnection = chosen;
    m_bTemporary = false;  // the user's file, never the node's to delete
    Params().SetLabel(11, "Save Copy As...");
    m_sLastRead.clear();
    return true;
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
      HostBeep(kHostMbIconInfo);
      return false;
    }
    if (m_nTargetW == 0) {
      HostMessageBox("Error\nYou need to have Main Image loaded in order to run external application", kHostMbOk);
      return false;
    }
    std::error_code ec;
    if (!fs_::is_regular_file(program, ec)) return false;
    CreateTempFile("");
    std::string error;
    if (!StartDetachedProcess(BuildRunArguments(program, GetParamLabel(6), m_sConnection), {}, &error)) {
      HostMessageBox("Run External App\n" + error, kHostMbOk);
      return false;
    }
    AddRecentProgram(program);
    return true;
  }

  bool IsPolling() const { return m_Timer.IsRunning(); }

 private:
  void DropOwnTemp() {
    if (!m_bTemporary || m_sConnection.empty()) return;
    std::error_code ec;
    fs_::remove(m_sConnection, ec);  // a file still held open elsewhere just stays
    m_bTemporary = false;
  }

  // The connection file is checked once a second for a save by the program.
  void StartPolling() {
    if (!m_Timer.IsRunning()) m_Timer.StartTimer(1000, [this] { CheckFileChanged(); });
  }

  bool FileChangedSinceRead() const {
    if (m_sConnection.empty() || m_sConnection != m_sLastRead) return false;
    std::error_code ec;
    const auto size = fs_::file_size(m_sConnection, ec);
    if (ec) return false;
    const auto time = fs_::last_write_time(m_sConnection, ec);
    return !ec && (size != m_nSize || time != m_Time);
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
    StartPolling();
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
  CTimerWnd m_Timer;
};

}  // namespace wyl::engine
