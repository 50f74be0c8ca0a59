#include "panes/windows/right_pane_canvas.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/wyl_doc.h"
#include "files/path_functions.h"
#include "imaging/is_image_ex.h"
#include "platform/core/known_folders.h"
#include "platform/core/text.h"
#include "platform/gui/controls.h"
#include "ui/black_button.h"
#include "ui/black_slider.h"

namespace wyl {

namespace {
constexpr int kHeads[3] = {1036, 1034, 1035};
constexpr int kGridColumns = 3, kGridExpand = 300, kJpeg = 0;

}  // namespace

DialogTemplate CRightPaneCanvas::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 292};
  t.style = ws::kChild;
  // Apply and Reset Canvas come from the strip (1258, 1264).
  t.controls = {
      {K::StaticText, 1036, {0, 2, 159, 12}, "Canvas Presets"},
      {K::PushButton, PanePresetGrid::kSaveButton, {133, 3, 143, 11}, "%+"},
      {K::PushButton, PanePresetGrid::kDeleteButton, {145, 3, 155, 11}, "%-"},
      {K::StaticText, PanePresetGrid::kPlaceholder, {4, 15, 155, 83}, ""},
      {K::StaticText, 1034, {0, 88, 159, 98}, "Canvas Texture"},
      {K::ComboBox, kCanvasList, {6, 102, 153, 114}, "", ws::kDropDownList},
      {K::StaticText, -1, {6, 119, 153, 127}, "Strength"},
      {K::Slider, kStrength, {6, 128, 153, 140}, ""},
      {K::StaticText, 1035, {0, 146, 159, 156}, "Paint Tenuity"},
      {K::CheckBox, kFlatAreas, {6, 160, 153, 170}, "Canvas in Flat Areas"},
      {K::ComboBox, kTenuity, {6, 174, 153, 186}, "", ws::kDropDownList},
      {K::StaticText, kProfile, {6, 192, 153, 288}, ""},
  };
  return t;
}

CRightPaneCanvas::CRightPaneCanvas(Window* parent) : CPresetPane(Template(), parent, kCanvasPresets) {
  for (int i = 0; i < 3; ++i) Attach(kHeads[i], m_head[i]);
  Attach(kCanvasList, m_canvas);
  Attach(kTenuity, m_tenuity);
}

std::string CRightPaneCanvas::ProgramFolder() const { return GetStockContentFolder().string(); }

void CRightPaneCanvas::BuildCanvasList(const std::string& programFolder, std::vector<std::string>& names,
                                       std::vector<std::string>& paths) {
  namespace fs = std::filesystem;
  names = {"No Canvas", "WYL Oil Canvas", "WYL Paper Canvas"};
  const std::string root = files::AddTrailingBackslash(programFolder);
  paths = {"", root + "objectpacks/canvas1.bgp", root + "objectpacks/canvas2.bgp"};
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(root + "Canvas"), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2)) continue;
    if (ToLowerAscii(it->path().extension().string()) == ".jpg") found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); });
  for (const std::string& p : found) {
    std::string name = files::GetFileNameFromPath(p);
    name = files::CapitalizeFirstLetter(name.substr(0, name.size() - 4));
    names.push_back(name);
    paths.push_back(p);
  }
}

bool CRightPaneCanvas::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  BindStrip(this, kApply, kRemove);
  SetupSlider(kStrength, 0, 200, 100, ui::CBlackSlider::kPlain);
  m_tenuity.ResetContent();
  for (const char* n : kCanvasTenuityNames) m_tenuity.AddString(n);
  m_tenuity.SetCurSel(0);
  m_presets.Create(*this, kGridColumns, kGridExpand);
  m_profile.m_dTension = kCanvasProfileTension;
  m_profile.SetDisplayOptions(false, false, false, false);
  if (Window* ph = GetControl(kProfile)) {
    m_profile.CreateOverControl(this, ph);
    ph->ShowWindow(false);
  }
  m_profile.RemoveAllPoints();
  m_profile.AddPoint(0, 0);
  m_profile.AddPoint(1, 1);
  m_profile.UpdateCurve();
  StoreProfile();
  BuildCanvasList(ProgramFolder(), m_names, m_paths);
  m_canvas.ResetContent();
  for (const std::string& n : m_names) m_canvas.AddString(n);
  m_canvas.SetCurSel(0);
  m_presets.Rebuild(-1);
  if (!m_presets.Listing().fileNames.empty()) m_presets.Grid().SetCurSel(m_presets.DefaultPosition());
  if (m_pDoc) {
    COutputComposer& c = m_pDoc->Composer();
    c.SetCanvasTextureLive({});
    c.SetCanvasModeLive(0);
    c.SetCanvasStrengthLive(100);
    c.SetCanvasInFlatAreas(0);
    m_pDoc->FreePaneBitmaps();
  }
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kFlatAreas))) b->SetCheck(0);
  EnableControls();
  return true;
}

bool CRightPaneCanvas::MayEdit() const {
  return m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage();
}

bool CRightPaneCanvas::FlatAreasChecked() const {
  auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kFlatAreas));
  return b && b->GetCheck() != 0;
}

void CRightPaneCanvas::SetProfileEditable() {
  const bool flat = m_pDoc && m_pDoc->Composer().CanvasInFlatAreas();
  m_profile.SetEditable(m_bEnabled && (flat || m_tenuity.GetCurSel() == kCustomProfile));
  if (m_profile.IsCreated()) m_profile.Invalidate();
}

void CRightPaneCanvas::EnableControls() {
  const bool was = m_bEnabled;
  m_bEnabled = MayEdit();
  EnableSlider(kStrength, m_bEnabled);
  m_canvas.EnableWindow(m_bEnabled);
  const bool flat = m_pDoc && m_pDoc->Composer().CanvasInFlatAreas();
  m_tenuity.EnableWindow(m_bEnabled && !flat);
  EnablePaneControl(*this, kFlatAreas, m_bEnabled);
  EnablePaneControl(*this, PanePresetGrid::kSaveButton, m_bEnabled);
  EnablePaneControl(*this, PanePresetGrid::kDeleteButton, m_bEnabled);
  EnableStrip(m_bEnabled);
  if (m_presets.IsCreated()) {
    m_presets.Grid().EnableWindow(m_bEnabled);
    if (was != m_bEnabled) m_presets.Grid().Invalidate();
  }
  SetProfileEditable();
}

void CRightPaneCanvas::StoreProfile() {
  if (!m_pDoc) return;
  m_pointsX.clear();
  m_pointsY.clear();
  for (int i = 0; i < m_profile.GetPointCount(); ++i) {
    m_pointsX.push_back(static_cast<uint32_t>(std::clamp(m_profile.GetPointX(i), 0.0, 1.0) * 10000));
    m_pointsY.push_back(static_cast<uint32_t>(std::clamp(m_profile.GetPointY(i), 0.0, 1.0) * 10000));
  }
  std::array<uint8_t, 256> curve;
  std::copy(std::begin(m_profile.m_table), std::end(m_profile.m_table), curve.begin());
  m_pDoc->Composer().SetCanvasCurveLive(curve);
}

void CRightPaneCanvas::SetPending(bool on) {
  if (m_bPending == on) return;
  m_bPending = on;
  if (m_pStrip) m_pStrip->SetApplyHighlight(on);
}

void CRightPaneCanvas::RefreshPreview() {
  SetPending(true);
  if (m_pDoc) m_pDoc->UpdateCanvasPreview();
}

void CRightPaneCanvas::OnPaneActivated() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  m_bActive = true;
  EnableControls();
  if (m_bEnabled) m_pDoc->EnterCanvasPreview();
}

void CRightPaneCanvas::OnPaneDeactivated() {
  if (!m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveCanvasPreview();
  m_bActive = false;
}

void CRightPaneCanvas::OnRunStateChanged(int running) {
  (void)running;
  if (!m_bCreated || !IsCreated() || !m_bActive) return;
  EnableControls();
  if (!m_pDoc) return;
  if (m_bEnabled)
    m_pDoc->EnterCanvasPreview();
  else
    m_pDoc->LeaveCanvasPreview();
}

void CRightPaneCanvas::SelectCanvasOfDocument() {
  const std::string path = ToLowerAscii(m_pDoc->Composer().CanvasTextureLive().string());
  int sel = 0;
  for (size_t i = 1; i < m_paths.size(); ++i)
    if (ToLowerAscii(m_paths[i]) == path) {
      sel = static_cast<int>(i);
      break;
    }
  m_canvas.SetCurSel(sel);
}

bool CRightPaneCanvas::LoadPreset(int position) {
  if (!m_bCreated || !m_pDoc || !MayEdit()) return false;
  const std::string path = m_presets.TakePresetAt(position);
  if (path.empty()) return false;
  CanvasPresetRecord record;
  if (!record.Load(path)) return false;  // a damaged record changes nothing
  record.ApplyToDocument(*m_pDoc, ProgramFolder());
  m_pointsX = record.pointsX;
  m_pointsY = record.pointsY;
  SetSliderPos(kStrength, record.strength);
  SelectCanvasOfDocument();
  m_tenuity.SetCurSel(record.tenuity);
  SetProfileEditable();
  m_profile.RemoveAllPoints();
  for (const ProfilePoint& p : record.ProfilePoints()) m_profile.AddPoint(p.x, p.y);
  if (m_profile.GetPointCount() < 2) m_profile.AddPoint(0, 0), m_profile.AddPoint(1, 1);
  m_profile.SortPoints();
  m_profile.UpdateCurve();
  if (m_profile.IsCreated()) m_profile.Invalidate();
  return true;
}

bool CRightPaneCanvas::SavePreset(std::string* error) {
  if (!m_bCreated || !m_pDoc || !MayEdit()) return false;
  std::vector<ProfilePoint> points;
  for (size_t i = 0; i < m_pointsX.size() && i < m_pointsY.size(); ++i)
    points.push_back({m_pointsX[i] / 10000.0, m_pointsY[i] / 10000.0});
  const CanvasPresetRecord record = CanvasPresetRecord::FromDocument(*m_pDoc, points);
  // The texture the preview shows, read here so that the thumbnail never reads an empty one.
  CISImageEx texture;
  const std::filesystem::path tex = m_pDoc->Composer().CanvasTextureLive();
  if (!tex.empty() && (texture.LoadFile(tex, kJpeg) != 0 || (texture.m_nBits != 24 && texture.ConvertToRGB() != 0)))
    texture.Free();
  const int level = texture.HasImage() ? CanvasTextureLevel(texture) : 0;
  const PresetSaveResult saved = m_presets.Save(
      m_presets.CurrentName(), [&](const std::string& p, std::string* why) { return record.Save(p, why); },
      m_presets.OnSample([&](CISImageEx& sample, const CISImageEx& mask) {
        CISImageEx mark;
        if (record.tenuity == kCustomProfile) DrawProfilePicture(record.table, points, 64, 64, mark);
        RenderCanvasPresetThumbnail(sample, mask, texture, level, record, mark.HasImage() ? &mark : nullptr);
      }));
  if (error) *error = saved.error;
  return saved.written;
}

bool CRightPaneCanvas::DeletePreset() {
  if (!m_bCreated || !m_pDoc || !MayEdit()) return false;
  return m_presets.DeleteSelected();
}

void CRightPaneCanvas::OnScroll(Orientation o, int code, int pos, Window* sender) {
  const bool fromGrid = m_presets.IsGrid(sender);
  const bool fromSlider = sender && sender != &m_profile && !fromGrid && sender->GetDlgCtrlID() == kStrength;
  if (!fromGrid && !fromSlider && sender != &m_profile) return CBlackDlg::OnScroll(o, code, pos, sender);
  if (!MayEdit()) return;
  if (fromGrid) {
    if (code != 8 || !LoadPreset(pos)) return;
  } else if (sender == &m_profile && code == 8) {
    StoreProfile();
  }
  m_pDoc->Composer().SetCanvasStrengthLive(std::clamp(GetSliderPos(kStrength), 0, 200));
  if (code == 8) RefreshPreview();
}

bool CRightPaneCanvas::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kApply:
    case kRemove:
      // Refused while a painting runs: the worker owns the output then.
      if (!MayEdit()) return true;
      SetPending(false);
      if (id == kApply)
        m_pDoc->ApplyCanvasToPainting();
      else
        m_pDoc->RemoveCanvasFromPainting();
      return true;
    case kCanvasList:
      if (code != CBN_SELCHANGE || !MayEdit()) return true;
      if (const int sel = m_canvas.GetCurSel(); sel >= 0 && sel < static_cast<int>(m_paths.size()))
        m_pDoc->Composer().SetCanvasTextureLive(m_paths[static_cast<size_t>(sel)]);
      m_pDoc->FreePaneBitmaps();
      RefreshPreview();
      return true;
    case kTenuity:
      if (code != CBN_SELCHANGE || !MayEdit()) return true;
      m_pDoc->Composer().SetCanvasModeLive(std::clamp(m_tenuity.GetCurSel(), 0, 3));
      SetProfileEditable();
      RefreshPreview();
      return true;
    case kFlatAreas:
      if (code != BN_CLICKED || !MayEdit()) return true;
      m_pDoc->Composer().SetCanvasInFlatAreas(FlatAreasChecked() ? 1 : 0);
      m_tenuity.EnableWindow(m_bEnabled && !m_pDoc->Composer().CanvasInFlatAreas());
      SetProfileEditable();
      RefreshPreview();
      return true;
    default:
      return CPresetPane::OnCommand(id, code, sender);
  }
}

}  // namespace wyl
