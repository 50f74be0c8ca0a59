#include "tools/windows/draw_signature_dlg.h"

#include <filesystem>

#include "platform/gui/cursor.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "ui/black_slider.h"
#include "ui/head_static.h"

namespace wyl {

CDrawSignatureDlg::CDrawSignatureDlg(Window* parent, Profile& profile)
    : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {}

DialogTemplate CDrawSignatureDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Draw Signature";
  t.size = {773, 414};
  const uint32_t button = ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, kPlaceholder, {7, 7, 766, 336}, "", ws::kBorder},
      {ControlKind::Custom, kHeadSmoothing, {7, 342, 222, 352}, "Auto Smoothing"},
      {ControlKind::Slider, kSlider, {7, 356, 140, 369}, ""},
      {ControlKind::Edit, kSmoothingEdit, {144, 356, 170, 369}, "", ws::kClientEdge | ws::kReadOnly},
      {ControlKind::PushButton, kRelax, {176, 355, 222, 369}, "Relax", button},
      {ControlKind::Custom, kHeadStrokes, {236, 342, 342, 352}, "Strokes"},
      {ControlKind::PushButton, kEraseAll, {236, 355, 288, 369}, "Erase All", button},
      {ControlKind::PushButton, kUndo, {294, 355, 342, 369}, "Undo", button},
      {ControlKind::Custom, kHeadTrace, {356, 342, 482, 352}, "Trace Line Drawing"},
      {ControlKind::PushButton, kTrace, {356, 355, 400, 369}, "Trace", button},
      {ControlKind::PushButton, kRemoveOrphans, {404, 355, 482, 369}, "Remove Orphans", button},
      {ControlKind::PushButton, IDOK, {656, 393, 706, 407}, "OK", ws::kDefaultButton | button},
      {ControlKind::PushButton, IDCANCEL, {716, 393, 766, 407}, "Cancel", button},
  };
  return t;
}

std::unique_ptr<Window> CDrawSignatureDlg::CreateControl(const ControlTemplate& t) {
  if (t.id == kHeadSmoothing || t.id == kHeadStrokes || t.id == kHeadTrace) return std::make_unique<ui::CHeadStatic>();
  return CBlackDlg::CreateControl(t);
}

bool CDrawSignatureDlg::OnInitDialog() {
  ExcludeControl(kPlaceholder);
  CBlackDlg::OnInitDialog();
  m_Drawing.CreateOverControl(this, GetControl(kPlaceholder));
  SetupSlider(kSlider, 1, 100, m_profile.GetProfileInt("Settings", "LineRelax", 50), ui::CBlackSlider::kPlain);
  ApplySmoothing();
  return true;
}

void CDrawSignatureDlg::ApplySmoothing() {
  const int v = GetSliderPos(kSlider);
  m_Drawing.m_Drawing.fitTolerance = v;
  m_Drawing.m_Drawing.drawingEnabled = 1;
  m_Drawing.m_Drawing.smoothingEnabled = 1;
  m_nSmoothing = v;
  SetControlText(kSmoothingEdit, std::to_string(v));
}

void CDrawSignatureDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == GetControl(kSlider) && code == 8) ApplySmoothing();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CDrawSignatureDlg::LoadTraceFile(const std::string& path) {
  bool changed = false;
  if (SignatureInputExtension(path) == "svg") {
    std::string error;
    changed = ReadSignatureSvg(path, m_Drawing.m_Drawing, &error);
    if (!changed) MessageBox(this, error.empty() ? kSvgReadError : error, {}, MB_OK);
  } else {
    OverrideCursor wait;
    // An image that does not load is passed over without a message.
    changed = TraceSignatureImage(path, m_Drawing.m_Drawing);
  }
  m_Drawing.Invalidate(false);
  ApplySmoothing();
  return changed;
}

void CDrawSignatureDlg::OnTrace() {
  FileDialog fd(true, "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd;*.Svg", {}, FileDialog::kFileMustExist,
                kFileFilter, this);
  fd.SetTitle("Load image file");
  fd.SetInitialFolder(m_profile.GetProfileString("Document", "Path2", ""));
  if (fd.DoModal() != IDOK) return;
  const std::filesystem::path chosen = fd.GetPathName();
  m_profile.WriteProfileString("Document", "Path2", chosen.parent_path().string());
  LoadTraceFile(chosen.string());
}

bool CDrawSignatureDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    switch (id) {
      case kRelax: m_Drawing.RelaxAll(); return true;
      case kEraseAll:
        m_Drawing.ClearStrokes();
        m_Drawing.Invalidate(false);
        return true;
      case kUndo:
        m_Drawing.Strokes().UndoLastStroke();
        m_Drawing.Invalidate(false);
        return true;
      case kRemoveOrphans:
        m_Drawing.Strokes().RemoveOrphans(kOrphanThreshold);
        m_Drawing.Invalidate(false);
        return true;
      case kTrace: OnTrace(); return true;
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
