#include "tools/windows/video_export_dlg.h"

#include <algorithm>
#include <climits>

#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/control_theme.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "tools/video_encoder.h"

namespace wyl {

namespace {

// Dialog-unit rectangle from the left, top, width and height.
Rect R(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

constexpr int kAnyInt = INT_MAX / 2;

bool Checked(const Dialog& d, int id) {
  const auto* b = d.Control<Button>(id);
  return b && b->GetCheck() == 1;
}

void Check(Dialog& d, int id, bool on) {
  if (auto* b = d.Control<Button>(id)) b->SetCheck(on ? 1 : 0);
}

}  // namespace

CExportVideo::CExportVideo(Window* parent, Profile* profile)
    : Dialog(MakeTemplate(), parent), m_Profile(profile ? *profile : Profile::App()) {
  m_Values.Read(m_Profile);
  Attach(kFormat, m_FormatBox);
  Attach(kSize, m_SizeBox);
  Attach(kProgress, m_ProgressBar);
  Attach(kTip, m_Tip);
  Attach(kSlider, m_Slider);
  BindInt(kLength, &m_Values.m_nVideoLength, -kAnyInt, kAnyInt);
  BindInt(kHold, &m_Values.m_nHoldTime, -kAnyInt, kAnyInt);
  BindInt(kDryReveal, &m_Values.m_nDryRevealTime, -kAnyInt, kAnyInt);
  BindInt(kFps, &m_Values.m_nBaseFPS, -kAnyInt, kAnyInt);
  BindInt(kFinalTrans, &m_Values.m_nFinalTrans, -kAnyInt, kAnyInt);
  BindInt(kCrisp, &m_Values.m_nCrispLevel, -kAnyInt, kAnyInt);
}

CExportVideo::~CExportVideo() = default;

DialogTemplate CExportVideo::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Video Export";
  t.font_face = "MS Shell Dlg";
  t.size = {619, 274};
  const uint32_t num = ws::kClientEdge | ws::kTabStop | ws::kNumber;
  using K = ControlKind;
  t.controls = {
      {K::StaticText, -1, R(7, 15, 88, 8), "Length of video:", ws::kRight},
      {K::Edit, kLength, R(101, 13, 26, 14), "", num},
      {K::StaticText, -1, R(133, 15, 12, 8), "sec"},
      {K::StaticText, -1, R(180, 15, 28, 8), "FPS", ws::kRight},
      {K::Edit, kFps, R(212, 13, 30, 14), "", num},
      {K::StaticText, -1, R(7, 36, 88, 8), "+ Dry Reveal Transition", ws::kRight},
      {K::Edit, kDryReveal, R(101, 34, 25, 14), "", num},
      {K::StaticText, -1, R(132, 36, 12, 8), "sec"},
      {K::StaticText, -1, R(7, 57, 88, 8), "+ PP Transition", ws::kRight},
      {K::Edit, kFinalTrans, R(101, 54, 25, 14), "", num},
      {K::StaticText, -1, R(133, 57, 12, 8), "sec"},
      {K::StaticText, -1, R(7, 78, 88, 8), "+ Hold finished", ws::kRight},
      {K::Edit, kHold, R(101, 76, 25, 14), "", num},
      {K::StaticText, -1, R(132, 78, 12, 8), "sec"},
      {K::CheckBox, k360, R(101, 99, 205, 10), "360 Video (Cubic to Equirectangular Conversion)",
       ws::kTabStop | ws::kDisabled},
      {K::CheckBox, kResize, R(101, 116, 44, 10), "Resize", ws::kTabStop},
      {K::ComboBox, kSize, R(150, 114, 92, 13), "", ws::kTabStop | ws::kDropDownList},
      {K::CheckBox, kSharpen, R(101, 134, 120, 10), "High Frequency Sharpening", ws::kTabStop},
      {K::Edit, kCrisp, R(222, 132, 20, 14), "", num},
      {K::Custom, kTip, R(7, 152, 302, 32), ""},
      {K::StaticText, -1, R(7, 194, 88, 8), "Format:", ws::kRight},
      {K::ComboBox, kFormat, R(101, 191, 150, 13), "", ws::kTabStop | ws::kDropDownList},
      {K::PushButton, kGetEncoder, R(256, 190, 53, 14), "Get ffmpeg", ws::kTabStop},
      {K::StaticText, kStatus, R(8, 211, 300, 9), "Static"},
      {K::ProgressBar, kProgress, R(8, 224, 300, 14), ""},
      {K::StaticText, kPreviewHolder, R(319, 3, 288, 236), "", ws::kHidden},
      {K::Custom, kSlider, R(321, 249, 285, 15), ""},
      {K::PushButton, kStop, R(7, 253, 50, 14), "Stop", ws::kTabStop},
      {K::PushButton, kProcess, R(186, 253, 62, 14), "Process", ws::kTabStop | ws::kDefaultButton},
      {K::PushButton, kClose, R(252, 253, 50, 14), "close", ws::kTabStop},
  };
  return t;
}

bool CExportVideo::OnInitDialog() {
  Dialog::OnInitDialog();
  ApplyControlTheme(*this, DarkControlTheme());
  for (const char* name : kVideoFormatNames) m_FormatBox.AddString(name);
  m_FormatBox.SetCurSel(m_Values.m_nFormat);
  Check(*this, k360, m_Values.m_b360 != 0);
  if (m_Values.m_b360)
    if (Window* w = GetControl(k360)) w->EnableWindow(true);
  Check(*this, kResize, m_Values.m_bResize != 0);
  Check(*this, kSharpen, m_Values.m_bSharpen != 0);
  // The template's placeholder text is no status.
  SetStatus({});
  m_Tip.m_strText = kVideoExportTip;
  m_Tip.Invalidate();
  const int n = int(m_Frames.size());
  m_Slider.SetRange(0, std::max(0, n - 1), ui::CBlackSlider::kPlain);
  m_Slider.SetBarMode(true, false, 1.0f);
  m_Slider.SetPos(std::max(0, n - 1));
  if (Window* holder = GetControl(kPreviewHolder)) m_Preview.CreateOver(this, holder);
  ShowFrame(n - 1);
  for (const std::string& s : VideoSizeItems(m_Values.m_b360 != 0)) m_SizeBox.AddString(s);
  m_SizeBox.SetCurSel(0);
  m_Values.m_nSizeChoice = 0;
  UpdateEncoderButton();
  return true;
}

void CExportVideo::UpdateEncoderButton() {
  Window* b = GetControl(kGetEncoder);
  if (!b) return;
  b->ShowWindow(ResolveEncoder(m_Values.m_sEncoderPath).empty());
  b->EnableWindow(m_Values.m_nFormat == VideoExportValues::kMp4 && !m_bRunning);
}

void CExportVideo::ShowFrame(int index) {
  if (index < 0 || index >= int(m_Frames.size()) || !m_Preview.IsCreated()) return;
  m_nPreviewIndex = index;
  m_Preview.LoadImageFile(m_Frames[size_t(index)]);
  m_Preview.Invalidate();
}

bool CExportVideo::ReadControls() {
  const bool ok = UpdateData(true);
  m_Values.m_b360 = Checked(*this, k360) ? 1 : 0;
  m_Values.m_bResize = Checked(*this, kResize) ? 1 : 0;
  m_Values.m_bSharpen = Checked(*this, kSharpen) ? 1 : 0;
  m_Values.m_nFormat = m_FormatBox.GetCurSel() == VideoExportValues::kMp4 ? VideoExportValues::kMp4
                                                                           : VideoExportValues::kAvi;
  m_Values.m_nSizeChoice = std::max(0, m_SizeBox.GetCurSel());
  return ok;
}

void CExportVideo::OnOK() { Process(); }

void CExportVideo::OnCancel() {
  // Escape during a run stops it; the dialog closes only when idle.
  if (m_bRunning) {
    m_bStop = 1;
    return;
  }
  Dialog::OnCancel();
}

void CExportVideo::Process() {
  if (m_bRunning) return;
  KillTimer(kPreviewTimer);
  ReadControls();
  m_bStop = 0;
  VideoExportJob job;
  job.frames = m_Frames;
  job.dryRevealStart = m_nDryRevealStart;
  job.dryRevealEnd = m_nDryRevealEnd;
  job.values = m_Values;
  m_LastReport = RunVideoExport(job, m_Caches, *this, m_Profile);
}

bool CExportVideo::OnCommand(int id, int code, Window* sender) {
  if (id == kStop && code == BN_CLICKED) {
    m_bStop = 1;
    return true;
  }
  if (id == kFormat && code == CBN_SELCHANGE) {
    ReadControls();
    m_Profile.WriteProfileInt(kExportSection, "m_nFormat", m_Values.m_nFormat);
    UpdateEncoderButton();
    return true;
  }
  if (id == kGetEncoder && code == BN_CLICKED) {
    OnGetEncoder();
    return true;
  }
  return Dialog::OnCommand(id, code, sender);
}

void CExportVideo::OnGetEncoder() {
  // The encoder comes from the system's packages; a program downloaded by
  // hand is only ever run when the user picks it here.
  const int answer = MessageBox(this,
                                "FFMPEG\nThe MP4 export uses the ffmpeg program of your system. Install the "
                                "package \"ffmpeg\" of your distribution, or pick an ffmpeg program you trust.\n"
                                "Press YES to pick the ffmpeg program now.",
                                {}, MB_YESNO);
  if (answer != IDYES) return;
  std::filesystem::path encoder;
  m_Values.m_sEncoderPath.clear();
  if (LocateEncoder(encoder)) UpdateEncoderButton();
}

void CExportVideo::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_Slider) {
    // One preview load, 100 ms after the last movement.
    SetTimer(kPreviewTimer, 100);
    return;
  }
  Dialog::OnScroll(o, code, pos, sender);
}

void CExportVideo::OnTimer(int id) {
  if (id == kPreviewTimer) {
    KillTimer(kPreviewTimer);
    ShowFrame(std::min(m_Slider.GetPos(), int(m_Frames.size()) - 1));
    return;
  }
  Dialog::OnTimer(id);
}

void CExportVideo::SetStatus(const std::string& text) {
  if (Window* w = GetControl(kStatus)) w->SetWindowText(text);
}

void CExportVideo::SetProgressRange(int low, int high) { m_ProgressBar.SetRange(low, high); }

void CExportVideo::SetProgressPos(int pos) { m_ProgressBar.SetPos(pos); }

void CExportVideo::Pump() { Application::ProcessEvents(); }

void CExportVideo::Message(const std::string& text) { MessageBox(this, text, {}, MB_OK); }

bool CExportVideo::LocateEncoder(std::filesystem::path& encoder) {
  encoder = ResolveEncoder(m_Values.m_sEncoderPath);
  if (!encoder.empty()) return true;
  MessageBox(this, "Ffmpeg path no set\r\nPlease select ffmpeg on your computer.", {}, MB_OK);
  FileDialog fd(true, {}, "ffmpeg", FileDialog::kFileMustExist, "ffmpeg|ffmpeg||", this);
  fd.SetTitle("Locate ffmpeg");
  if (fd.DoModal() != IDOK) return false;
  const std::filesystem::path chosen = fd.GetPathName();
  if (!IsExecutableFile(chosen)) {
    MessageBox(this, "FFmpeg not found", {}, MB_OK);
    return false;
  }
  m_Values.m_sEncoderPath = chosen.string();
  m_Profile.WriteProfileString(kEncoderSection, kEncoderEntry, m_Values.m_sEncoderPath);
  encoder = chosen;
  return true;
}

bool CExportVideo::ChooseOutputFile(int format, std::filesystem::path& output) {
  const bool mp4 = format == VideoExportValues::kMp4;
  FileDialog fd(false, mp4 ? "mp4" : "avi", {}, FileDialog::kOverwritePrompt,
                mp4 ? "MP4 Video File (*.mp4)|*.mp4||" : "AVI Video File (*.avi)|*.avi||", this);
  fd.SetTitle(mp4 ? "Export MP4 Animation" : "Export AVI Animation");
  const std::string folder = m_Profile.GetProfileString(kExportSection, "Path", "");
  if (!folder.empty()) fd.SetInitialFolder(folder);
  if (fd.DoModal() != IDOK) return false;
  output = fd.GetPathName();
  if (output.empty()) return false;
  // The encoder picks the container by the extension.
  if (output.extension().empty()) output += mp4 ? ".mp4" : ".avi";
  m_Profile.WriteProfileString(kExportSection, "Path", output.parent_path().string());
  return true;
}

void CExportVideo::SetRunning(bool running) {
  m_bRunning = running;
  for (int id : {kProcess, kClose})
    if (Window* w = GetControl(id)) w->EnableWindow(!running);
  m_Slider.SetEnabled(!running);
  m_Slider.EnableWindow(!running);
  UpdateEncoderButton();
  if (running) m_pWait = std::make_unique<OverrideCursor>();
  else m_pWait.reset();
}

}  // namespace wyl
