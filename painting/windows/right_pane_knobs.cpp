// The knobs pane: the catalogue list, saving the panel beside the preset,
// and the variation made from it.
#include "painting/windows/right_pane_knobs.h"

#include <cstring>

#include "files/user_diff_data.h"
#include "imaging/is_image_ex.h"
#include "painting/knobs_pane_model.h"
#include "platform/core/known_folders.h"
#include "platform/gui/gui_defs.h"

namespace wyl {

DialogTemplate CRightPaneKnobs::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 471};
  t.style = ws::kChild;
  t.controls = {
      {K::StaticText, kListPlaceholder, {4, 2, 155, 420}, ""},
      {K::PushButton, kSavePanel, {6, 428, 153, 442}, "Save Panel to Preset"},
      {K::PushButton, kCreateVariation, {6, 448, 153, 462}, "Create Variation"},
  };
  return t;
}

CRightPaneKnobs::CRightPaneKnobs(Window* parent) : CBlackDlg(Template(), parent) {}

CRightPaneKnobs::~CRightPaneKnobs() = default;

bool CRightPaneKnobs::CreatePane(Window* parent) {
  if (!CreateModeless(parent, true)) return false;
  m_bCreated = 1;
  return true;
}

void CRightPaneKnobs::SetDocument(CKnobPanel* catalogue, CKnobPanel* panel) {
  m_pCatalogue = catalogue;
  m_pPanel = panel;
  if (m_bCreated && IsCreated()) FillList();
}

bool CRightPaneKnobs::OnInitDialog() {
  m_bCreated = 1;
  CBlackDlg::OnInitDialog();
  m_list.m_bListMode = true;
  m_list.SetColumnCount(1);
  m_list.m_nRowHeight = 25;
  m_list.m_nExpandHeight = 0;
  m_list.m_nIndent = 20;
  m_list.m_bFixedIndent = true;
  m_list.m_bGroups = true;
  m_list.m_nPopSize = 0;
  m_list.m_bKeyboardSearch = false;
  m_list.CreateOverControl(this, GetControl(kListPlaceholder));
  for (int id : {kSavePanel, kCreateVariation}) SetButtonRaised(id, true);
  FillList();
  UpdateEnable();
  return true;
}

void CRightPaneKnobs::LoadModuleImage(const std::string& name, CISImageEx& out, int width, int height) const {
  const std::filesystem::path dir = m_modulesDir.empty() ? GetStockContentFolder() / "Modules" : m_modulesDir;
  CISImageEx img;
  if (img.LoadFile(dir / (name + ".png")) == 0 && img.HasImage() && img.Resize(width, height, 20) == 0) {
    img.Sharpen(15);
    out.Copy(img);
    if (out.HasImage()) return;
  }
  out.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24);
  if (out.HasImage()) std::memset(out.GetPixels(), 64, static_cast<size_t>(out.GetRowBytes()) * height);
}

void CRightPaneKnobs::FillList() {
  if (!m_list.IsCreated()) return;
  m_list.RemoveAll();
  m_list.m_bDragOut = true;
  if (!m_pCatalogue) {
    m_list.Invalidate();
    return;
  }
  std::vector<std::pair<std::string, CISImageEx*>> pictures;
  std::vector<std::unique_ptr<CISImageEx>> owned;
  for (const std::string& name : KnobPictureNames()) {
    owned.push_back(std::make_unique<CISImageEx>());
    LoadModuleImage(name, *owned.back(), 80, 50);
    pictures.emplace_back(name, owned.back().get());
  }
  const std::vector<int> states = KnobListStates(*m_pCatalogue);
  for (int i = 0; i < m_pCatalogue->GetCount(); ++i) {
    const CKnobItem* e = m_pCatalogue->GetItem(i);
    const std::string pic = KnobPictureFor(*e);
    const CISImageEx* image = nullptr;
    for (const auto& [n, p] : pictures)
      if (n == pic) image = p;
    const int row = m_list.AddItem(image, e->m_sLongLabel, "", e->m_sKey, e->m_nType, false, -1);
    m_list.SetSubItemState(row, static_cast<uint8_t>(states[static_cast<size_t>(i)]));
  }
  m_list.Invalidate();
}

void CRightPaneKnobs::UpdateEnable() {
  m_bIdle = Idle() ? 1 : 0;
  if (m_list.IsCreated()) m_list.EnableWindow(m_bIdle != 0);
}

void CRightPaneKnobs::OnShowPane() {
  if (!m_bCreated || m_bShown) return;
  m_bShown = 1;
  UpdateEnable();
  if (m_pPanel) {
    if (m_fnShowKnobPanel) m_fnShowKnobPanel();
    OpenPanelWindow();
  }
  RefreshControls();
}

void CRightPaneKnobs::OnHidePane() {
  if (!m_bCreated || !m_bShown) return;
  if (m_pPanel) {
    ClosePanelWindow();
    if (m_fnHideKnobPanel) m_fnHideKnobPanel();
  }
  m_bShown = 0;
}

void CRightPaneKnobs::OpenPanelWindow() {
  if (!m_pView || !m_pView->IsCreated() || m_remote) return;
  m_remote = std::make_unique<CRemoteWnd>();
  m_remote->m_pPanel = m_pPanel;
  m_remote->m_pCatalogue = m_pCatalogue;
  m_remote->m_fnIsIdle = m_fnIsIdle;
  m_remote->m_fnApplyChanged = m_fnApplyChanged;
  m_remote->m_fnPreviewImage = m_fnPreviewImage;
  m_remote->m_fnChooseEffect = m_fnChooseEffect;
  m_remote->m_fnChoosePalette = m_fnChoosePalette;
  if (!m_remote->Create(m_pView->GetClientRect(), m_pView)) m_remote.reset();
}

void CRightPaneKnobs::ClosePanelWindow() {
  if (!m_remote) return;
  m_remote->DestroyWindow();
  m_remote.reset();
  if (m_pView && m_pView->IsCreated()) m_pView->Invalidate(false);
}

void CRightPaneKnobs::OnShowWindow(bool shown) {
  CBlackDlg::OnShowWindow(shown);
  if (!m_bFollowVisibility) return;
  if (shown)
    OnShowPane();
  else
    OnHidePane();
}

void CRightPaneKnobs::SetPreset(const std::string& path, const std::string& text) {
  m_sPresetPath = path;
  m_sPresetText = text;
  if (m_bCreated && IsCreated()) RefreshControls();
}

void CRightPaneKnobs::OnPaintingStateChanged(bool) {
  if (m_bCreated && m_bShown) UpdateEnable();
  if (m_remote) m_remote->Invalidate(false);
}

void CRightPaneKnobs::RefreshControls() {
  if (!m_bCreated || !IsCreated()) return;
  UpdateData(true);
  UpdateData(false);
}

bool CRightPaneKnobs::OnParentMouseWheel(unsigned keys, int delta, Point screen) {
  if (!IsCreated() || !IsWindowVisible()) return false;
  m_list.OnParentMouseWheel(keys, delta, screen);
  return true;
}

void CRightPaneKnobs::SavePanelToPreset() {
  if (m_sPresetPath.empty() || !m_pPanel) return;
  const std::string name = PresetDisplayName(m_sPresetPath);
  const std::string file = KnobPanelFileName(m_sPresetPath);
  if (file.empty()) return;
  std::filesystem::path target;
  if (m_fnUserFilePath) {
    target = m_fnUserFilePath(file);
  } else {
    CUserDiffData overlay(kUserDiffProduct, "objectpacks");
    target = overlay.GetUserFilePath(file);
  }
  if (target.empty()) return;
  // The user folder exists only once something was saved there.
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (!m_pPanel->SaveFile(target)) return;
  m_pPanel->SetMessage("The Panel has been saved for the current preset:\r\n" + name);
  if (m_fnRedrawKnobPanel) m_fnRedrawKnobPanel();
  if (m_remote) m_remote->Invalidate(false);
}

void CRightPaneKnobs::OnCreateVariation() {
  if (!Idle() || !m_pPanel || !m_fnCreateVariation) return;
  m_fnCreateVariation();
}

void CRightPaneKnobs::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (!m_bCreated || !m_list.IsCreated()) return;
  Window* save = GetControl(kSavePanel);
  Window* create = GetControl(kCreateVariation);
  const Rect lr = m_list.GetWindowRect();
  const Point listTop = ScreenToClient(Point(lr.left, lr.top));
  int bx = 0, bh = 0;
  if (save && create) {
    const Rect sr = save->GetWindowRect();
    bx = ScreenToClient(Point(sr.left, sr.top)).x;
    bh = sr.Height();
  }
  const KnobsPaneLayout l = LayKnobsPane(cx, cy, bx, bh, listTop, save && create);
  if (save && create) {
    create->MoveWindow(l.create);
    save->MoveWindow(l.save);
  }
  m_list.MoveWindow(l.list);
}

bool CRightPaneKnobs::OnCommand(int id, int code, Window* sender) {
  if (id == kSavePanel) {
    SavePanelToPreset();
    return true;
  }
  if (id == kCreateVariation) {
    OnCreateVariation();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CRightPaneKnobs::PreTranslateMessage(const InputMessage& m) {
  if ((m.kind == InputMessage::Kind::KeyDown || m.kind == InputMessage::Kind::KeyUp) &&
      (m.vk == vk::kEscape || m.vk == vk::kReturn))
    return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
