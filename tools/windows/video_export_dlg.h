// CExportVideo: the "Video Export" dialog. It shows the frames captured
// during a painting in a preview with a scrub slider, holds the timing,
// sharpening, size and format settings, finds the external encoder, asks for
// the output file and runs the frame pipeline when the user presses Process;
// Stop ends a run between two frames (also a running encoder), and a stopped
// or failed run leaves nothing under the output's name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dialog.h"
#include "tools/video_pipeline.h"
#include "ui/black_slider.h"
#include "ui/head_static.h"
#include "ui/image_wnd.h"

namespace wyl {

class Profile;

class CExportVideo : public Dialog, private VideoExportUi {
 public:
  enum {
    kTemplateId = 331, kProcess = IDOK, kClose = IDCANCEL, kLength = 1001, kHold = 1002, kDryReveal = 1003,
    kFinalTrans = 1004, kSharpen = 1006, k360 = 1007, kResize = 1008, kFps = 1009, kCrisp = 1011,
    kFormat = 1012, kSize = 1013, kStop = 1015, kSlider = 1022, kPreviewHolder = 1058, kStatus = 1223,
    kProgress = 1240, kTip = 1395, kGetEncoder = 1421
  };
  enum { kPreviewTimer = 1 };

  // Reads the stored settings from `profile` (the program's when null).
  explicit CExportVideo(Window* parent, Profile* profile = nullptr);
  ~CExportVideo() override;
  static DialogTemplate MakeTemplate();

  // Set by the opener before DoModal.
  std::vector<std::string> m_Frames;  // capture order, the finished picture last
  int m_nDryRevealStart = 0, m_nDryRevealEnd = 0;
  VideoExportValues m_Values;  // m_b360 set by the opener

  VideoFrameCaches m_Caches;
  int m_bStop = 0;
  bool IsRunning() const { return m_bRunning; }
  const VideoExportReport& LastReport() const { return m_LastReport; }
  // The frame the preview shows.
  int PreviewIndex() const { return m_nPreviewIndex; }
  ui::CBlackSlider& Slider() { return m_Slider; }
  ui::CImgWnd& Preview() { return m_Preview; }
  ComboBox& FormatBox() { return m_FormatBox; }
  ComboBox& SizeBox() { return m_SizeBox; }
  ProgressBar& Progress() { return m_ProgressBar; }
  // The controls into the values (edits, check boxes, combo boxes).
  bool ReadControls();
  void Process();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;

 private:
  // VideoExportUi
  void SetStatus(const std::string& text) override;
  void SetProgressRange(int low, int high) override;
  void SetProgressPos(int pos) override;
  void Pump() override;
  bool StopRequested() override { return m_bStop != 0; }
  void Message(const std::string& text) override;
  bool LocateEncoder(std::filesystem::path& encoder) override;
  bool ChooseOutputFile(int format, std::filesystem::path& output) override;
  void SetRunning(bool running) override;

  void ShowFrame(int index);
  void UpdateEncoderButton();
  void OnGetEncoder();

  Profile& m_Profile;
  ComboBox m_FormatBox, m_SizeBox;
  ProgressBar m_ProgressBar;
  ui::CHelpStatic m_Tip;
  ui::CBlackSlider m_Slider;
  ui::CImgWnd m_Preview;
  int m_nPreviewIndex = -1;
  bool m_bRunning = false;
  std::unique_ptr<OverrideCursor> m_pWait;
  VideoExportReport m_LastReport;
};

}  // namespace wyl
