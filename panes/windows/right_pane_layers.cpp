#include "panes/windows/right_pane_layers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "layers/layer.h"
#include "layers/layer_master.h"
#include "panes/layers_pane_values.h"
#include "panes/pane_preset_folder.h"
#include "platform/core/text.h"
#include "ui/black_button.h"
#include "ui/black_slider.h"

namespace wyl {

using namespace layers_id;

namespace {

constexpr int kHeads[3] = {1036, 1038, 1037};

// A w x h RGB image of a layer type's icon.
bool TypeIcon(int type, int w, int h, CISImageEx& out, std::string& name) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 64);
  if (!CLayerMaster::GetTypeIcon(type, rgb.data(), w, h, name)) return false;
  if (out.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24) != 0) return false;
  for (int y = 0; y < h; ++y)
    std::copy_n(rgb.data() + static_cast<size_t>(y) * w * 3, static_cast<size_t>(w) * 3,
                out.GetPixels() + static_cast<size_t>(y) * out.GetRowBytes());
  return true;
}

}  // namespace

DialogTemplate CRightPaneLayers::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 356};
  t.style = ws::kChild;
  t.controls = {
      {K::StaticText, 1036, {0, 2, 159, 12}, "Presets"},
      {K::StaticText, kGrid, {4, 16, 155, 58}, ""},
      {K::PushButton, kSave, {112, 61, 132, 73}, "%+"},
      {K::PushButton, kDelete, {134, 61, 154, 73}, "%-"},
      {K::StaticText, 1038, {0, 78, 159, 88}, "Effect Library"},
      {K::StaticText, kLibrary, {4, 92, 155, 152}, ""},
      {K::PushButton, kAdd, {6, 155, 153, 167}, "Add Effect to Top Layer"},
      {K::StaticText, 1037, {0, 172, 159, 182}, "Layers"},
      {K::CheckBox, kPsd, {6, 186, 153, 196}, "PSD Compatible Mode"},
      {K::CheckBox, kVisible, {6, 199, 64, 209}, "Visible"},
      {K::CheckBox, kClip, {70, 199, 153, 209}, "Clip To Layer"},
      {K::StaticText, 1049, {6, 214, 62, 222}, "Blending Mode"},
      {K::ComboBox, kBlend, {64, 212, 153, 224}, "", ws::kDropDownList},
      {K::StaticText, 1050, {6, 230, 62, 238}, "Opacity"},
      {K::Slider, kOpacity, {64, 228, 153, 240}, ""},
      {K::StaticText, kList, {4, 244, 155, 334}, ""},
      {K::PushButton, kDel, {6, 338, 40, 350}, "Del"},
      {K::PushButton, kUp, {42, 338, 76, 350}, "Up"},
      {K::PushButton, kDown, {78, 338, 112, 350}, "Down"},
      {K::PushButton, kSavePsd, {114, 338, 153, 350}, "Save PSD"},
  };
  return t;
}

CRightPaneLayers::CRightPaneLayers(Window* parent) : CPresetPane(Template(), parent, kLayersPresets) {
  m_presets.SelectSavedPreset(true);
  for (int i = 0; i < 3; ++i) Attach(kHeads[i], m_head[i]);
  Attach(kBlend, m_blend);
}

CLayerMaster* CRightPaneLayers::Stack() const { return m_pDoc ? &m_pDoc->Composer().Layers() : nullptr; }

bool CRightPaneLayers::Checked(int id) const {
  auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id));
  return b && b->GetCheck();
}

void CRightPaneLayers::SetChecked(int id, bool on) {
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id))) b->SetCheck(on ? 1 : 0);
}

bool CRightPaneLayers::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  BindStrip(this, kApply, kRemove);
  for (int id : {kSavePsd, kDel, kUp, kDown, kSave, kDelete, kAdd}) SetButtonRaised(id, true);
  for (int i = 0; i < 3; ++i) m_head[i].SetEnabled(1);
  m_presets.Create(*this, 3, 330);
  m_library.m_bListMode = true;
  m_library.m_nRowHeight = 25;
  m_library.CreateOverControl(this, GetControl(kLibrary));
  // The layer list takes the placeholder's place; the library drags into it.
  if (Window* place = GetControl(kList)) {
    m_list.m_nRowHeight = 30;
    m_list.m_bAcceptDrops = true;
    m_list.CreateInRect(ScreenToClient(place->GetWindowRect()), this);
    place->ShowWindow(false);
  }
  m_library.m_bDragOut = true;
  m_library.m_hDropTarget = m_list.GetHandle();
  m_nLayoutBottom = 0;
  for (Window* c : GetChildren())
    if (c != &m_list) m_nLayoutBottom = std::max(m_nLayoutBottom, ScreenToClient(c->GetWindowRect()).bottom);
  m_nLayoutBottom += 15;
  for (const char* s : kLayerBlendNames) m_blend.AddString(s);
  SetupSlider(kOpacity, 0, 100, 100, ui::CBlackSlider::kPlain);
  // A stack that was never set up starts with the main painted image.
  if (CLayerMaster* st = Stack(); st && st->GetLayerCount() == 0) st->ResetToDefault();
  FillEffectLibrary();
  RebuildPresetList("");
  if (!m_runLoad.selectedPreset.empty()) m_presets.Grid().SelectByPath(m_runLoad.selectedPreset);
  FillLayerList();
  SelectLayerId(0);
  m_bEnabled = !(m_pDoc && m_pDoc->Output().HasImage());
  UpdateEnabledState();
  UpdateSelectionControls();
  return true;
}

// --- state ----------------------------------------------------------------------------------

void CRightPaneLayers::UpdateEnabledState() {
  const bool on = m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage();
  if (IsCreated()) {
    for (int id : {kVisible, kClip, kOpacity, kAdd, kDel, kUp, kDown, kBlend, kPsd, kSave, kDelete})
      EnablePaneControl(*this, id, on);
    EnablePaneControl(*this, kSavePsd, on);
    EnableStrip(on);
    m_list.EnableWindow(on);
    m_presets.Grid().EnableWindow(on);
    m_library.EnableWindow(on);
    if (on != m_bEnabled) m_presets.Grid().Invalidate();
  }
  m_bEnabled = on;
  if (IsCreated()) UpdateSelectionControls();
}

void CRightPaneLayers::SetPending(bool on) {
  if (m_bPending == on) return;
  m_bPending = on;
  if (m_pStrip) m_pStrip->SetApplyHighlight(on);
}

// --- lists ----------------------------------------------------------------------------------

void CRightPaneLayers::FillEffectLibrary() {
  m_library.RemoveAll();
  if (!m_pDoc) return;
  // Sorted by display name (a stable sort: equal names keep type order).
  std::vector<std::pair<std::string, int>> entries;
  for (int t = 0; t < CLayerMaster::GetTypeCount(); ++t) {
    CISImageEx icon;
    std::string name;
    if (TypeIcon(t, 80, 50, icon, name)) entries.emplace_back(name, t);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, type] : entries) {
    CISImageEx icon;
    std::string unused;
    TypeIcon(type, 80, 50, icon, unused);
    m_library.AddItem(&icon, name, "", "", type, true);
  }
  m_library.ClearSelection();
}

bool CRightPaneLayers::MakeRowThumbnail(const CLayer& l, CISImageEx& thumb) const {
  std::string unused;
  // The main painted image row shows the painting itself, kept in shape.
  const CISImageEx& painting = m_pDoc->Output();
  if (l.m_nTypeId == 0 && painting.HasImage() && painting.m_nWidth > 0 && painting.m_nHeight > 0 &&
      thumb.Copy(painting) == 0 && thumb.ConvertToRGB() == 0) {
    const double fit = std::min(50.0 / painting.m_nWidth, 30.0 / painting.m_nHeight);
    thumb.ResizeBilinear(std::max(1, static_cast<int>(painting.m_nWidth * fit + 0.5)),
                         std::max(1, static_cast<int>(painting.m_nHeight * fit + 0.5)));
  } else if (!TypeIcon(l.m_nTypeId, 50, 30, thumb, unused)) {
    if (thumb.Create(50, 30, 24) != 0) return false;
    std::fill_n(thumb.GetPixels(), thumb.GetRowBytes() * 30, uint8_t{64});
  }
  if (l.m_strName == "Solid Color" || l.m_nTypeId == 31) {
    const Colorref c = static_cast<Colorref>(l.m_crSwatch);
    for (uint32_t y = 0; y < thumb.m_nHeight; ++y) {
      uint8_t* p = thumb.GetPixels() + static_cast<size_t>(y) * thumb.GetRowBytes();
      for (uint32_t x = 0; x < thumb.m_nWidth; ++x)
        p[3 * x] = GetRValue(c), p[3 * x + 1] = GetGValue(c), p[3 * x + 2] = GetBValue(c);
    }
  }
  return true;
}

void CRightPaneLayers::SetRowState(int row, const CLayer& l) {
  m_list.SetItemBadge(row, LayerBlendInfo(l.m_nBlendMode));
  m_list.SetItemState(row, static_cast<uint8_t>(LayerRowState(l.m_nBlendMode, l.m_bClip != 0, l.m_bSource != 0)));
  m_list.SetItemIcon(row, static_cast<uint8_t>(LayerRowMarker(l.m_nBlendMode, l.m_bVisible != 0)));
}

void CRightPaneLayers::FillLayerList() {
  CLayerMaster* s = Stack();
  if (!s) return;
  const CLayerListItem* kept = m_list.Item(m_list.GetCurSel());
  const int keep = kept ? kept->value : 0;
  m_list.RemoveAll();
  const int n = s->GetLayerCount();
  for (int i = n - 1; i >= 0; --i) {
    CLayer* l = s->GetLayerAt(i);
    if (!l) continue;
    CISImageEx thumb;
    MakeRowThumbnail(*l, thumb);
    // Clipping that no longer holds, and any on a mask layer, is dropped.
    if (l->m_bClip && (l->m_nBlendMode == kMaskLayerBlend || !s->CanClip(l->m_nUniqueId))) l->m_bClip = 0;
    const int row = m_list.AddItem(thumb.HasImage() ? &thumb : nullptr, l->m_strName, l->m_nUniqueId);
    SetRowState(row, *l);
  }
  m_bPsdCompatible = s->m_bPSDCompatible;
  SetChecked(kPsd, m_bPsdCompatible != 0);
  SelectLayerId(keep);
  if (m_list.IsCreated()) m_list.Invalidate();
}

void CRightPaneLayers::RefreshThumbnails() {
  CLayerMaster* s = Stack();
  if (!s || !m_pDoc) return;
  for (int i = 0; i < s->GetLayerCount(); ++i) {
    CLayer* l = s->GetLayerAt(i);
    if (!l || !l->m_bLiveThumbnail) continue;
    CISImageEx thumb;
    if (MakeRowThumbnail(*l, thumb) && thumb.HasImage()) m_list.SetItemImage(m_list.FindIndexByValue(l->m_nUniqueId), thumb);
  }
  for (int i = 0; i < s->GetLayerCount(); ++i) {
    CLayer* l = s->GetLayerAt(i);
    if (!l) continue;
    if (l->m_bClip && (l->m_nBlendMode == kMaskLayerBlend || !s->CanClip(l->m_nUniqueId))) l->m_bClip = 0;
    const int row = m_list.FindIndexByValue(l->m_nUniqueId);
    if (m_list.Item(row) && m_list.Item(row)->value == l->m_nUniqueId) SetRowState(row, *l);
  }
  if (m_list.IsCreated()) m_list.Invalidate();
}

void CRightPaneLayers::SelectLayerId(int id) {
  if (m_list.FindIndexByValue(id) >= 0 && m_list.Item(m_list.FindIndexByValue(id)) &&
      m_list.Item(m_list.FindIndexByValue(id))->value == id) {
    m_list.SelectByValue(id);
    return;
  }
  // The main painted image when the id is gone.
  m_list.SelectByValue(0);
  if (m_list.GetCurSel() < 0 && m_list.GetCount() > 0) {
    m_list.m_nSel = m_list.GetCount() - 1;
    m_list.EnsureSelVisible();
  }
}

int CRightPaneLayers::SelectedStackIndex() const {
  const CLayerMaster* s = Stack();
  const int r = m_list.GetCurSel();
  if (!s || r < 0 || r >= m_list.GetCount()) return -1;
  return StackIndexOfRow(r, s->GetLayerCount());
}

CLayer* CRightPaneLayers::SelectedLayer() const {
  const int i = SelectedStackIndex();
  return i < 0 ? nullptr : Stack()->GetLayerAt(i);
}

void CRightPaneLayers::UpdateSelectionControls() {
  CLayer* l = SelectedLayer();
  if (l && IsCreated()) {
    Stack()->m_nSelectedLayerId = l->m_nUniqueId;
    Stack()->SetRegionLayer(l->m_nUniqueId);  // a placed layer shows its frame on the view
    const bool undeletable = l->m_nUniqueId == 0;
    EnablePaneControl(*this, kDel, m_bEnabled && !undeletable);
    const bool blendOn = m_bEnabled && (undeletable || l->m_bVisible);
    EnablePaneControl(*this, kBlend, blendOn);
    EnablePaneControl(*this, kOpacity, blendOn);
    SetChecked(kVisible, l->m_bVisible != 0);
    EnablePaneControl(*this, kClip, m_bEnabled && l->m_nTypeId != 0 && l->m_nTypeId != 1 && l->m_nTypeId != 22);
    SetChecked(kClip, l->m_bClip != 0);
    m_blend.SetCurSel(std::clamp(l->m_nBlendMode, 0, kLayerBlendCount - 1));
    SetSliderPos(kOpacity, std::clamp(l->m_nOpacity, 0, 100));
    // The layer panel of the quick-tool pane shows this layer's knobs.
    if (m_pDoc) {
      m_pDoc->Host().BroadcastToPanes(1, 10, l->m_nUniqueId);
      m_pDoc->Host().RedrawViews(false);
    }
  }
  SetChecked(kPsd, m_bPsdCompatible != 0);
}

void CRightPaneLayers::RecordChange() {
  if (!m_pDoc) return;
  SetPending(true);
  CLayerMaster* s = Stack();
  if (CLayer* l = SelectedLayer()) l->m_nOpacity = GetSliderPos(kOpacity);
  m_pDoc->UpdateLayersPreview(false);
  // One undo step per finished edit.
  if (s && s->m_nSuspend <= 0) s->CheckPoint();
}

// --- editing --------------------------------------------------------------------------------

void CRightPaneLayers::AddLayer(int type, int gap) {
  CLayerMaster* s = Stack();
  if (!s || !m_bEnabled || type < 0 || type >= CLayerMaster::GetTypeCount()) return;
  CLayer* l = s->AddLayer(type, gap);
  if (!l) return;
  const int id = l->m_nUniqueId;
  FillLayerList();
  SelectLayerId(id);
  UpdateSelectionControls();
  RecordChange();
}

void CRightPaneLayers::DeleteSelected() {
  CLayerMaster* s = Stack();
  CLayer* l = SelectedLayer();
  if (!s || !m_bEnabled) return;
  if (l && l->m_nUniqueId == 0) {
    // The painted image stays: its row shakes, nothing is recorded.
    m_list.FlashItem(m_list.GetCurSel());
    return;
  }
  if (l && s->RemoveLayer(l->m_nUniqueId)) {
    FillLayerList();
    SelectLayerId(0);
    UpdateSelectionControls();
    m_list.Invalidate();
  }
  RecordChange();
}

void CRightPaneLayers::DragOutSelected() {
  CLayerMaster* s = Stack();
  CLayer* l = SelectedLayer();
  if (!s || !m_bEnabled || !l) return;
  if (s->RemoveLayer(l->m_nUniqueId)) {
    FillLayerList();
    SelectLayerId(0);
    m_list.Invalidate();
    UpdateSelectionControls();
  } else {
    m_list.FlashItem(m_list.GetCurSel());
  }
  RecordChange();
}

void CRightPaneLayers::MoveRowToGap(int row, int gap) {
  CLayerMaster* s = Stack();
  CLayer* l = SelectedLayer();
  if (!s || !m_bEnabled || !l) return;
  const int id = l->m_nUniqueId, c = s->GetLayerCount();
  s->MoveLayer(c - row - 1, c - gap);
  FillLayerList();
  SelectLayerId(id);
  m_list.Invalidate();
  UpdateSelectionControls();
  RecordChange();
}

void CRightPaneLayers::OnLayerListNote(int code) {
  if (code == CMultipleSelectorLayers::kDropReceived) {
    // An entry of the effect library dropped between two rows.
    const int gap = m_list.m_nDropPos;
    m_list.m_nDropPos = -1;
    AddLayer(m_list.m_nDroppedValue, gap < 0 ? -1 : gap);
    return;
  }
  if (code == CMultipleSelectorLayers::kChosen && m_list.GetLastAction() == 2 && !m_list.HasReorderResult()) {
    // A click on the eye.
    m_list.ResetLastAction();
    if (CLayer* l = SelectedLayer()) SetVisible(l->m_bVisible == 0);
    return;
  }
  UpdateSelectionControls();
  if (code == CMultipleSelectorLayers::kChosen && m_list.HasReorderResult()) {
    int source = -1, target = -1;
    m_list.GetReorderPositions(&source, &target);
    if (m_list.IsRemoveGesture())
      DragOutSelected();
    else
      MoveRowToGap(source, target);
  }
}

void CRightPaneLayers::MoveSelected(int step) {
  CLayerMaster* s = Stack();
  CLayer* l = SelectedLayer();
  if (!s || !l || !m_bEnabled) return;
  const int id = l->m_nUniqueId, from = SelectedStackIndex(), to = from + step;
  if (to >= 0 && to < s->GetLayerCount()) {
    if (step > 0)
      s->MoveLayerUp(id);
    else
      s->MoveLayerDown(id);
  }
  FillLayerList();
  SelectLayerId(id);
  UpdateSelectionControls();
  RecordChange();
}

void CRightPaneLayers::SetVisible(bool on) {
  CLayerMaster* s = Stack();
  CLayer* l = SelectedLayer();
  if (!s || !l) return;
  const int id = l->m_nUniqueId;
  // A clipped layer shows and hides with the layer it is clipped to.
  int i = SelectedStackIndex();
  l->m_bVisible = on;
  for (++i; i < s->GetLayerCount(); ++i) {
    CLayer* above = s->GetLayerAt(i);
    if (!above || !above->m_bClip) break;
    above->m_bVisible = on;
  }
  FillLayerList();
  SelectLayerId(id);
  UpdateSelectionControls();
  RecordChange();
}

// --- presets --------------------------------------------------------------------------------

bool CRightPaneLayers::LoadStackFile(const std::string& path, bool refresh) {
  CLayerMaster* s = Stack();
  if (path.empty() || !s) return false;
  std::string error;
  if (!s->LoadPreset(path, &error)) return false;  // a damaged stack file leaves the stack as it was
  m_sPresetName = PanePresetFolder::PresetTitle(path);
  m_bPsdCompatible = s->m_bPSDCompatible;
  if (refresh && IsCreated()) {
    FillLayerList();
    SelectLayerId(0);
    UpdateSelectionControls();
  }
  return true;
}

void CRightPaneLayers::RebuildPresetList(const std::string& selectName) { m_presets.RebuildSelecting(selectName); }

int CRightPaneLayers::LoadPresetByName(const std::string& name) {
  std::string file = name;
  if (file.size() >= 3 && file.compare(file.size() - 3, 3, "prf") == 0) file.replace(file.size() - 3, 3, "lyr");
  return m_runLoad.ByName(kLayersPresets, file, false,
                          [this](const std::string& path) { return LoadStackFile(path, false); });
}

int CRightPaneLayers::LoadLayerFile(const std::string& path) {
  return m_runLoad.File(path, [this](const std::string& p) { return LoadStackFile(p, false); });
}

// The preset's thumbnail over the sample picture (made at the picture's
// size): the tiled sample before the stack left of the diagonal, after it
// right of it. "Before" is the pane's live preview when there is one.
void CRightPaneLayers::MakePresetThumbnail(const CLayerMaster& stack, CISImageEx& sample) const {
  constexpr int kTile = 50, kSide = 100;
  const int w = static_cast<int>(sample.m_nWidth), h = static_cast<int>(sample.m_nHeight);
  CISImageEx tiled;
  if (tiled.Copy(sample) != 0 || tiled.ResizeBilinear(kTile, kTile) != 0 || tiled.TileToSize(kSide, kSide) != 0) return;
  auto fromBitmap = [](const CQuickBitmap& bmp, CISImageEx& out) {
    std::vector<uint8_t> rgb(static_cast<size_t>(bmp.Width()) * bmp.Height() * 3);
    bmp.CopyToRGB(rgb.data(), bmp.Width(), bmp.Height());
    return out.CreateFromRGB(rgb.data(), bmp.Width(), bmp.Height()) == 0;
  };
  CLayerMaster copy;
  copy.CopyFrom(stack);
  CQuickBitmap bmp;
  bmp.Create(kSide, kSide);
  copy.Render(&tiled, nullptr, nullptr, bmp, 1.0, 0);
  copy.ReleaseLayerCaches();
  CISImageEx after, before;
  if (!fromBitmap(bmp, after)) return;
  const CQuickBitmap& preview = m_pDoc->Panes().LayersPreview();
  if (preview.IsValid() && fromBitmap(preview, before) && before.ResizeBilinear(kSide, kSide) == 0)
    before.Sharpen(10);
  else if (before.Copy(tiled) != 0)
    return;
  img::Rect corner{0, 0, kTile - 1, kTile - 1};
  img::Rect corner2 = corner;
  if (before.CropRect(corner) != 0 || after.CropRect(corner2) != 0) return;
  before.DiagonalSplitWith(after);
  if (before.ResizeBilinear(w, h) != 0) return;
  before.Sharpen(10);
  sample.TakeOver(before);
}

void CRightPaneLayers::SavePreset() {
  CLayerMaster* s = Stack();
  if (!s || !m_bEnabled) return;
  // The name saved under is not the current preset name: only a load sets that.
  m_presets.Save(
      m_sPresetName, [&](const std::string& path, std::string* error) { return s->SavePreset(path, error); },
      m_presets.OnSample([&](CISImageEx& sample, const CISImageEx&) { MakePresetThumbnail(*s, sample); }));
}

void CRightPaneLayers::DeletePreset() {
  if (!m_pDoc || !m_bEnabled) return;
  m_presets.DeleteSelected();
}

// --- life cycle -----------------------------------------------------------------------------

void CRightPaneLayers::OnPaneActivated() {
  if (!IsCreated()) return;
  if (m_bActive && !m_runLoad.Waiting() && !m_bStackWaiting) return;
  m_bActive = true;
  UpdateEnabledState();
  if (!m_bEnabled) return;
  if (m_runLoad.Waiting() || m_bStackWaiting) {
    // The grid shows the preset the run loaded; a file of the template's own is none of them.
    if (!m_runLoad.loadedPreset.empty())
      m_presets.Grid().SelectByPath(m_runLoad.loadedPreset);
    else if (!m_runLoad.loadedFile.empty())
      m_presets.Grid().ClearSelection();
    m_runLoad.loadedPreset.clear(), m_runLoad.loadedFile.clear();
    m_bStackWaiting = false;
    FillLayerList();
    SelectLayerId(0);
    UpdateSelectionControls();
  }
  if (m_pDoc) m_pDoc->EnterLayersPreview();
}

void CRightPaneLayers::OnPaneDeactivated() {
  if (!IsCreated() || !m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveLayersPreview();
  m_bActive = false;
}

void CRightPaneLayers::OnRunStateChanged(int) {
  if (!IsCreated() || !m_bActive) return;
  UpdateEnabledState();
  if (!m_pDoc) return;
  if (!m_bEnabled) {
    m_pDoc->LeaveLayersPreview();
  } else {
    FillLayerList();
    m_pDoc->EnterLayersPreview();
  }
}

int CRightPaneLayers::OnDocumentEvent(int cls, int kind, int) {
  if (cls == 2 && kind == 2 && IsCreated()) RefreshThumbnails();
  return 0;
}

void CRightPaneLayers::RestoreControls() {
  if (IsCreated()) SetChecked(kPsd, m_bPsdCompatible != 0);
}

void CRightPaneLayers::ReloadValues() {
  if (!IsCreated()) return;
  m_bPsdCompatible = Checked(kPsd);
  SetChecked(kPsd, m_bPsdCompatible != 0);
}

// --- handlers -------------------------------------------------------------------------------

bool CRightPaneLayers::OnCommand(int id, int code, Window* sender) {
  CLayerMaster* s = Stack();
  if (!s) return CPresetPane::OnCommand(id, code, sender);
  if (code == CBN_SELCHANGE && id == kBlend) {
    if (CLayer* l = SelectedLayer()) {
      l->m_nBlendMode = std::max(0, m_blend.GetCurSel());
      if (l->m_nBlendMode == kMaskLayerBlend) l->m_bClip = 0;
      SetRowState(m_list.GetCurSel(), *l);
      m_list.Invalidate();
    }
    RecordChange();
    return true;
  }
  if (code != BN_CLICKED) return CPresetPane::OnCommand(id, code, sender);
  switch (id) {
    case kAdd: {
      const int sel = m_library.GetCurSel();
      if (sel >= 0 && sel < m_library.GetCount()) AddLayer(m_library.GetItemValue(sel));
      return true;
    }
    case kDel: DeleteSelected(); return true;
    case kUp: MoveSelected(1); return true;
    case kDown: MoveSelected(-1); return true;
    case kVisible: SetVisible(Checked(kVisible)); return true;
    case kClip: {
      CLayer* l = SelectedLayer();
      if (!l) return true;
      const bool v = Checked(kClip);
      if (!v || s->CanClip(l->m_nUniqueId)) {
        const int lid = l->m_nUniqueId;
        l->m_bClip = v;
        FillLayerList();
        SelectLayerId(lid);
        RecordChange();
      } else {
        m_list.FlashItem(m_list.GetCurSel());
        SetChecked(kClip, false);
      }
      return true;
    }
    case kPsd:
      m_bPsdCompatible = Checked(kPsd);
      s->m_bPSDCompatible = m_bPsdCompatible;
      FillLayerList();
      RecordChange();
      return true;
    case kSavePsd:
      if (!m_bEnabled) return true;
      if (m_fnSavePsd)
        m_fnSavePsd();
      else
        m_pDoc->Commands().ExportLayerStackPSD();
      return true;
    case kApply:
      // Never while a painting runs: the worker owns the output then.
      if (m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage()) {
        SetPending(false);
        m_pDoc->ApplyLayersToPainting();
      }
      return true;
    case kRemove:
      if (m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage()) {
        SetPending(false);
        m_pDoc->RemoveLayersFromPainting();
      }
      return true;
    default: break;
  }
  return CPresetPane::OnCommand(id, code, sender);
}

void CRightPaneLayers::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_pDoc && m_bEnabled) {
    if (sender == &m_library) {
      const int sel = m_library.GetCurSel();
      const bool valid = sel >= 0 && sel < m_library.GetCount();
      if (code == SelectorGrid::kDragStarted && valid) {
        // What the layer list shows under the pointer while the entry is dragged in.
        CISImageEx icon;
        std::string name;
        TypeIcon(m_library.GetItemValue(sel), 80, 50, icon, name);
        m_list.SetDragPreview(icon, name, m_library.GetItemPath(sel));
      } else if (code == SelectorGrid::kChosen && valid && m_library.m_bDoubleClick) {
        m_library.m_bDoubleClick = 0;
        AddLayer(m_library.GetItemValue(sel));
      }
    } else if (sender == &m_list) {
      OnLayerListNote(code);
    } else if (m_presets.IsGrid(sender)) {
      if (code == SelectorGrid::kChosen) {
        const std::string path = m_presets.PathAt(pos);
        if (!path.empty()) {
          m_pDoc->Host().WaitCursor();
          if (LoadStackFile(path, true)) RecordChange();
        }
      }
    } else if (code == 8) {
      RecordChange();
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CRightPaneLayers::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (!IsCreated() || !m_list.IsCreated()) return;
  // The list takes the height left; its buttons stay right under it.
  const Rect r = ScreenToClient(m_list.GetWindowRect());
  const int h = std::max(cy - r.top - 30, m_nLayoutBottom - r.top - 35);
  m_list.MoveWindow(Rect(r.left, r.top, r.right, r.top + h), true);
  for (int id : {kDel, kUp, kDown, kSavePsd})
    if (Window* b = GetControl(id)) {
      const Rect br = ScreenToClient(b->GetWindowRect());
      b->MoveWindow(Rect(br.left, r.top + h, br.right, r.top + h + br.Height()), true);
    }
}

bool CRightPaneLayers::OnMouseWheel(unsigned keys, int delta, Point pt) {
  if (!IsWindowVisible()) return false;
  m_presets.Grid().OnParentMouseWheel(keys, delta, pt);
  m_library.OnParentMouseWheel(keys, delta, pt);
  m_list.OnParentMouseWheel(keys, delta, pt);
  return true;
}

}  // namespace wyl
