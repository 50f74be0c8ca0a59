#include "panes/windows/right_pane_final.h"

#include <system_error>

#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "ui/path_dialog.h"

namespace wyl {

using namespace final_id;

namespace {
constexpr int kHeads[7] = {1034, 1035, 1036, 1037, 1038, 1039, 1040};
}

DialogTemplate CRightPaneFinal::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 262};
  t.style = ws::kChild;
  t.controls = {
      {K::StaticText, 1034, {0, 2, 159, 12}, "Auto-Incremental Quick Save"},
      {K::Edit, kFolder, {6, 16, 128, 28}, "", ws::kClientEdge | ws::kReadOnly},
      {K::PushButton, kChooseFolder, {131, 16, 153, 28}, "..."},
      {K::Edit, kNextName, {6, 31, 153, 43}, "", ws::kClientEdge | ws::kReadOnly},
      {K::PushButton, kQuickSave, {6, 46, 153, 60}, "Quick Save"},
      {K::StaticText, 1035, {0, 66, 159, 76}, "Save Image"},
      {K::PushButton, kSaveAs, {6, 80, 153, 94}, "Save As..."},
      {K::StaticText, 1036, {0, 100, 159, 110}, "Save Special"},
      {K::PushButton, kSaveHalf, {6, 114, 78, 128}, "Save Half Size..."},
      {K::PushButton, kSaveDouble, {81, 114, 153, 128}, "Save 2X Size..."},
      {K::StaticText, 1037, {0, 134, 159, 144}, "Custom Size"},
      {K::PushButton, kBake, {6, 148, 153, 162}, "Bake / Resize"},
      {K::StaticText, -1, {6, 164, 153, 180}, "There are More Save Options in the File menu.", ws::kCenter},
      {K::StaticText, 1038, {0, 184, 159, 194}, "Options"},
      {K::StaticText, -1, {6, 200, 110, 208}, "Set Output file DPI flag:"},
      {K::Edit, kDpi, {113, 198, 153, 210}, "", ws::kClientEdge | ws::kNumber},
      {K::StaticText, 1039, {0, 216, 159, 226}, "Video (Enable in Advanced tab)"},
      {K::PushButton, kSaveVideo, {6, 230, 153, 244}, "Save Video"},
      {K::StaticText, 1040, {0, 250, 159, 260}, "AI Upscale for Print"},
      {K::PushButton, kEnhance, {6, 264, 153, 278}, "Enhance with the Image Enhancer"},
  };
  t.size = {159, 282};
  return t;
}

CRightPaneFinal::CRightPaneFinal(Window* parent) : CBlackDlg(Template(), parent) {
  for (int i = 0; i < 7; ++i) Attach(kHeads[i], m_head[i]);
}

Profile& CRightPaneFinal::Settings() const { return m_pProfile ? *m_pProfile : Profile::App(); }

void CRightPaneFinal::SetProfile(Profile* profile) {
  m_pProfile = profile;
  m_names.folder = Settings().GetProfileString("Settings", "QuickSavepath", "");
  m_nCustomDpi = Settings().GetProfileInt("Settings", "CustomDPI", 92);
}

bool CRightPaneFinal::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_bCreated = true;
  for (int id : {kChooseFolder, kQuickSave, kSaveHalf, kSaveDouble, kBake, kSaveVideo, kEnhance})
    SetButtonRaised(id, true);
  DataOut();
  UpdateControls();
  return true;
}

void CRightPaneFinal::DataIn() {
  if (!IsCreated()) return;
  AcceptDpiText(GetControlText(kDpi), &m_nCustomDpi);
}

void CRightPaneFinal::DataOut() {
  if (!IsCreated()) return;
  m_bFilling = true;
  SetControlText(kFolder, m_names.folder);
  SetControlText(kNextName, m_names.nextName);
  SetControlText(kDpi, std::to_string(m_nCustomDpi));
  m_bFilling = false;
}

void CRightPaneFinal::UpdateControls() {
  const bool idle = m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting();
  const FinalButtonsState st = FinalButtons(idle, m_pDoc != nullptr, m_pDoc && m_pDoc->Output().HasImage(), m_bPaused);
  m_bEnabled = st.enabled;
  if (!IsCreated()) return;
  for (int id : {kDpi, kSaveAs, kSaveHalf, kSaveDouble, kBake, kSaveVideo, kEnhance}) EnableControl(id, st.enabled);
  EnableControl(kQuickSave, st.quickSave);
  EnableControl(kNextName, st.quickSave);
}

void CRightPaneFinal::OnPaneActivated() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  UpdateControls();
  m_bActive = true;
  if (m_bEnabled && m_pDoc) m_pDoc->RefreshOutputView();
}

void CRightPaneFinal::OnPaneDeactivated() {
  if (m_bCreated && IsCreated()) m_bActive = false;
}

void CRightPaneFinal::SetBaseName(const std::string& base) {
  DataIn();
  m_names.SetBaseName(base);
  DataOut();
}

void CRightPaneFinal::SetPaused(int paused) {
  if (!m_bCreated) return;
  m_bPaused = paused != 0;
  UpdateControls();
}

void CRightPaneFinal::OnRunStateChanged(int) {
  m_bPaused = false;
  if (!m_bCreated || !m_bActive) return;
  UpdateControls();
  if (m_bEnabled && m_pDoc) m_pDoc->RefreshOutputView();
}

bool CRightPaneFinal::ChooseFolder() {
  DataIn();
  std::string chosen;
  bool ok = false;
  if (m_fnChooseFolder) {
    ok = m_fnChooseFolder(m_names.folder, &chosen);
  } else {
    ui::CPathDialog dlg("Select Directory", "Output Folder", m_names.folder, this);
    ok = dlg.DoModal() == IDOK;
    if (ok) chosen = dlg.GetPathName();
  }
  if (!ok || chosen.empty()) return false;
  m_names.SetFolder(chosen);
  Settings().WriteProfileString("Settings", "QuickSavepath", m_names.folder);
  DataOut();
  return true;
}

void CRightPaneFinal::QuickSave() {
  DataIn();
  if (m_names.folder.empty()) ChooseFolder();
  if (m_names.folder.empty() || m_names.nextPath.empty()) return;
  if (const DocStatus saved = m_pDoc->QuickSave(m_names.nextPath); !saved && saved.HasMessage())
    m_pDoc->Host().MessageBox(saved.Message());
}

void CRightPaneFinal::Enhance() {
  const EnhancerSetup setup = EnhancerSetup::Read(Settings());
  const std::filesystem::path program = setup.FindProgram();
  if (program.empty()) {
    m_pDoc->Host().MessageBox(
        "Image Enhancer\nThe image enhancer was not found. It is a separate application that upscales images for "
        "print; install it, run it once on its own, and then it can be used from here.");
    if (!setup.webPage.empty()) ShellOpen(setup.webPage);
    return;
  }
  CUserDiffData exchange(setup.exchangeFolderName, "input");
  const std::filesystem::path folder = exchange.CreateUserFolders();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    m_pDoc->Host().MessageBox("Image Enhancer\nThe exchange folder of the image enhancer could not be made.");
    return;
  }
  const std::filesystem::path input = folder / "input.png", output = folder / "output.png";
  std::filesystem::remove(output, ec);
  if (const DocStatus handed = m_pDoc->WriteOutputFile(input, 0); !handed) {
    m_pDoc->Host().MessageBox(handed.HasMessage() ? handed.Message()
                                                  : "Image Enhancer\nThe painting could not be handed over.");
    return;
  }
  std::string error;
  const std::vector<std::string> argv = EnhancerArguments(program, EnhancerName(m_pDoc->MakeProposedName("_WYL")));
  const bool started = m_fnStartProgram ? m_fnStartProgram(argv) : StartDetachedProcess(argv, {}, &error);
  if (!started) m_pDoc->Host().MessageBox("Image Enhancer\nThe image enhancer could not be started. " + error);
}

bool CRightPaneFinal::OnCommand(int id, int code, Window* sender) {
  if (id == kDpi && code == EN_CHANGE) {
    if (!m_bFilling && AcceptDpiText(GetControlText(kDpi), &m_nCustomDpi)) {
      Settings().WriteProfileInt("Settings", "CustomDPI", m_nCustomDpi);
      if (m_pDoc) m_pDoc->App().m_nCustomDPI = m_nCustomDpi;
    }
    return true;
  }
  if (code == BN_CLICKED) {
    if (id == kChooseFolder) {
      ChooseFolder();
      return true;
    }
    if (!m_pDoc) return true;
    switch (id) {
      case kQuickSave: QuickSave(); return true;
      case kSaveAs: m_pDoc->DoSave({}, true); return true;
      case kSaveHalf:
        if (m_pCommandTarget) m_pCommandTarget->PostCommand(32947, 0, this);
        return true;
      case kSaveDouble:
        if (m_pCommandTarget) m_pCommandTarget->PostCommand(32953, 0, this);
        return true;
      case kBake:
        if (m_pCommandTarget) m_pCommandTarget->PostCommand(32883, 0, this);
        return true;
      case kSaveVideo:
        if (m_pDoc->PaintRun().CapturedFrames().empty())
          m_pDoc->Host().MessageBox(
              "Save Video\nThe video frames were not captured during the painting.\r\nTo enable video output, please "
              "set Capture Video Frames in the Advanced tab before painting.\r\n(The painting process will take "
              "longer)");
        else
          m_pDoc->Commands().OpenVideoExport();
        return true;
      case kEnhance: Enhance(); return true;
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CRightPaneFinal::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
