#include "panes/windows/right_pane_sig.h"

#include <algorithm>
#include <filesystem>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "panes/pane_preset_folder.h"
#include "panes/signature_pane_values.h"
#include "platform/core/known_folders.h"
#include "tools/signature_render.h"
#include "ui/black_slider.h"

namespace wyl {

using namespace sig_id;

namespace {

constexpr int kHeads[4] = {1036, 1037, 1038, 1040};
const char* const kBlendNames[] = {"Normal", "Multiply", "Screen", "Overlay", "Darken", "Lighten"};

// Image rows without their padding, as the brush painter reads them.
std::vector<uint8_t> PackedRows(const CISImageEx& im) {
  std::vector<uint8_t> out;
  const size_t row = static_cast<size_t>(im.m_nWidth) * 3;
  for (uint32_t y = 0; y < im.m_nHeight; ++y) {
    const uint8_t* p = im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes();
    out.insert(out.end(), p, p + row);
  }
  return out;
}

// The library's row of the preset scheme, with its own words.
constexpr PanePresetKind SignaturePresets() {
  PanePresetKind k = kSignatureLibrary;
  k.firstName = "new signature";
  k.overwriteQuestion = "Signature already Exist\nDo you want to overwrite the existing Signature: '";
  return k;
}

}  // namespace

DialogTemplate CRightPaneSig::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 362};
  t.style = ws::kChild;
  t.controls = {
      {K::StaticText, 1036, {0, 2, 159, 12}, "Library"},
      {K::StaticText, kGrid, {4, 16, 155, 76}, ""},
      {K::PushButton, kDraw, {6, 80, 80, 92}, "Draw Signature"},
      {K::PushButton, kSave, {112, 80, 132, 92}, "%+"},
      {K::PushButton, kDelete, {134, 80, 154, 92}, "%-"},
      {K::StaticText, 1037, {0, 98, 159, 108}, "Brush"},
      {K::StaticText, 1041, {6, 114, 62, 122}, "Model"},
      {K::ComboBox, kModel, {64, 112, 153, 124}, "", ws::kDropDownList},
      {K::StaticText, 1042, {6, 130, 62, 138}, "Size"},
      {K::Slider, kBrushSize, {64, 128, 153, 140}, ""},
      {K::StaticText, 1049, {6, 146, 62, 154}, "Blending Mode"},
      {K::ComboBox, kBlend, {64, 144, 153, 156}, "", ws::kDropDownList},
      {K::StaticText, 1050, {6, 162, 62, 170}, "Opacity"},
      {K::Slider, kOpacity, {64, 160, 153, 172}, ""},
      {K::StaticText, kWheel, {30, 176, 129, 250}, ""},
      {K::StaticText, 1038, {0, 256, 159, 266}, "Signature Size"},
      {K::Slider, kSize, {6, 270, 153, 282}, ""},
      {K::StaticText, 1040, {0, 288, 159, 298}, "Placement"},
      {K::StaticText, 1039, {6, 304, 30, 312}, "L-R"},
      {K::Slider, kCorner, {32, 302, 153, 314}, ""},
      {K::StaticText, -1, {6, 320, 30, 328}, "X"},
      {K::Slider, kX, {32, 318, 153, 330}, ""},
      {K::StaticText, -1, {6, 336, 30, 344}, "Y"},
      {K::Slider, kY, {32, 334, 153, 346}, ""},
      {K::PushButton, kSaveToLibrary, {6, 352, 153, 364}, "Save To Library"},
  };
  t.size = {159, 368};
  return t;
}

CRightPaneSig::CRightPaneSig(Window* parent) : CPresetPane(Template(), parent, SignaturePresets()) {
  m_presets.SelectSavedPreset(true);
  m_presets.m_fnLabel = [](const std::string& file, const std::string& shown) {
    return IsLatestSignature(file) ? std::string("Latest") : shown;
  };
  for (int i = 0; i < 4; ++i) Attach(kHeads[i], m_head[i]);
  Attach(kBlend, m_blend);
  Attach(kModel, m_model);
}

std::string CRightPaneSig::ProgramFolder() const {
  return m_sProgramFolder.empty() ? GetKnownFolder(KnownFolder::kStockContent).string() : m_sProgramFolder;
}

bool CRightPaneSig::HasOutput() const { return m_pDoc && m_pDoc->Output().HasImage(); }

bool CRightPaneSig::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  SetButtonRaised(kSaveToLibrary, true);
  for (int id : {kDraw, kSave, kDelete}) SetButtonRaised(id, true);
  const COutputComposer* c = m_pDoc ? &m_pDoc->Composer() : nullptr;
  m_wheel.CreateOverControl(this, GetControl(kWheel));
  m_wheel.SetColor(c ? RGB(c->SignatureColor()[0], c->SignatureColor()[1], c->SignatureColor()[2])
                     : RGB(255, 0, 0));
  BindStrip(this, kApply, kRemove);
  m_presets.Create(*this, 3, 450);
  for (const char* s : kBlendNames) m_blend.AddString(s);
  m_blend.SetCurSel(c ? std::clamp(c->SignatureBlend(), 0, 5) : 0);
  SetupSlider(kBrushSize, 0, 100, 50, ui::CBlackSlider::kPlain);
  SetupSlider(kOpacity, 0, 100, c ? std::clamp(c->SignatureOpacity(), 0, 100) : 50, ui::CBlackSlider::kPlain);
  SetupSlider(kSize, 0, 100, 30, ui::CBlackSlider::kPlain);
  SetupSlider(kCorner, 0, 1, c && c->SignatureCorner() == 1 ? 1 : 0, ui::CBlackSlider::kValueName);
  SetupSlider(kX, 0, 100, c ? static_cast<int>(c->SignatureMarginX() * 100) : 15, ui::CBlackSlider::kPlain);
  SetupSlider(kY, 0, 100, c ? static_cast<int>(c->SignatureMarginY() * 100) : 10, ui::CBlackSlider::kPlain);
  for (int id : {kBrushSize, kSize, kX, kY}) SetSliderBarMode(id, true, false, 1.0f);
  if (auto* corner = dynamic_cast<ui::CBlackSlider*>(GetControl(kCorner))) {
    corner->AddValueName("Right Corner");
    corner->AddValueName("Left Corner");
  }
  for (int i = 0; i < 4; ++i) m_head[i].SetEnabled(1);
  FillLibrary("");
  FillModelList();
  m_presets.Grid().ClearSelection();
  m_bEnabled = !HasOutput();  // the first refresh always applies the state
  RefreshEnableState();
  return true;
}

// --- state ----------------------------------------------------------------------------------

void CRightPaneSig::RefreshEnableState() {
  const bool on = m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && HasOutput();
  if (IsCreated()) {
    for (int id : {kOpacity, kBrushSize, kCorner, kSize, kX, kY}) EnablePaneControl(*this, id, on);
    EnableStrip(on);
    EnablePaneControl(*this, kDraw, on && m_fnDrawSignature != nullptr);
    for (int id : {kSaveToLibrary, kSave, kDelete, kBlend, kModel}) EnablePaneControl(*this, id, on);
    m_presets.Grid().EnableWindow(on);
    m_wheel.SetInteractive(on);
    m_wheel.EnableWindow(on);
    if (on != m_bEnabled) m_presets.Grid().Invalidate();
  }
  m_bEnabled = on;
}

void CRightPaneSig::EnterPreview() {
  if (!m_bCreated || !IsCreated() || m_bPreview) return;
  m_bPreview = true;
  RefreshEnableState();
  if (m_bEnabled && m_pDoc) m_pDoc->EnterSignaturePreview();
}

void CRightPaneSig::LeavePreview() {
  if (!m_bCreated || !IsCreated() || !m_bPreview) return;
  if (m_pDoc) m_pDoc->LeaveSignaturePreview();
  m_bPreview = false;
}

void CRightPaneSig::OnPaintingStateChanged() {
  if (!m_bCreated || !m_bPreview) return;
  RefreshEnableState();
  if (!m_pDoc) return;
  if (m_bEnabled)
    m_pDoc->EnterSignaturePreview();
  else
    m_pDoc->LeaveSignaturePreview();
}

int CRightPaneSig::OnDocEvent(int, int event, int) {
  if (event == 8 && m_pDoc && IsCreated()) {
    SetSliderPos(kX, static_cast<int>(m_pDoc->Composer().SignatureMarginX() * 100));
    SetSliderPos(kY, static_cast<int>(m_pDoc->Composer().SignatureMarginY() * 100));
  }
  return 0;
}

void CRightPaneSig::RestoreControls() {
  if (!IsCreated() || !m_pDoc) return;
  const COutputComposer& c = m_pDoc->Composer();
  m_blend.SetCurSel(std::clamp(c.SignatureBlend(), 0, 5));
  SetSliderPos(kOpacity, c.SignatureOpacity());
  SetSliderPos(kCorner, c.SignatureCorner() == 1 ? 1 : 0);
  SetSliderPos(kX, static_cast<int>(c.SignatureMarginX() * 100));
  SetSliderPos(kY, static_cast<int>(c.SignatureMarginY() * 100));
}

// --- rendering ------------------------------------------------------------------------------

void CRightPaneSig::ApplyToDocument() {
  if (!HasOutput() || !IsCreated()) return;
  COutputComposer& c = m_pDoc->Composer();
  c.SetSignatureCorner(GetSliderPos(kCorner) == 1 ? 1 : 0);
  c.SetSignatureMarginX(GetSliderPos(kX) / 100.0);
  c.SetSignatureMarginY(GetSliderPos(kY) / 100.0);
  const Colorref col = m_wheel.GetColor();
  c.SetSignatureColor(GetRValue(col), GetGValue(col), GetBValue(col));
  c.SetSignatureOpacity(GetSliderPos(kOpacity));
  c.SetSignatureBlend(std::max(0, m_blend.GetCurSel()));
  m_pDoc->UpdateSignaturePreview();
}

void CRightPaneSig::RenderSignatureMask() {
  if (!HasOutput() || !m_strokes.HasPoints() || !IsCreated()) return;
  const int S = GetSliderPos(kSize), B = GetSliderPos(kBrushSize);
  const SignatureMaskBox box = SignatureMaskBoxFor(S, m_strokes.GetAspect(), static_cast<int>(m_pDoc->Output().m_nWidth),
                                                   static_cast<int>(m_pDoc->Output().m_nHeight));
  const std::string model = m_sModel.empty() ? "Basic" : m_sModel;
  CISImageEx brush;
  bool haveBrush = false;
  if (model != "Basic" && model.find_first_of("/\\") == std::string::npos) {
    const std::filesystem::path file = std::filesystem::path(ProgramFolder()) / "BrushesSig" / (model + ".png");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && brush.LoadFile(file) == 0 && brush.HasImage() &&
        (brush.m_nBits == 24 || brush.ConvertToRGB() == 0)) {
      haveBrush = true;
      const double scale = SignatureBrushScale(B, box.longer);
      if (scale != 1.0) {
        const int bw = std::max(2, static_cast<int>(brush.m_nWidth * scale)),
                  bh = std::max(2, static_cast<int>(brush.m_nHeight * scale));
        CISImageEx resized;
        if (resized.ScaleBilinearFrom(brush, bw, bh) == 0) brush.TakeOver(resized);
      }
    }
  }
  CISImageEx mask;
  bool ok = false;
  if (haveBrush) {
    const std::vector<uint8_t> rows = PackedRows(brush);
    ok = RenderSignatureWithBrush(m_strokes, mask, box.width, box.height, rows.data(),
                                  static_cast<int>(brush.m_nWidth), static_cast<int>(brush.m_nHeight));
  }
  // A brush that does not load or paint falls back to the pen.
  if (!ok) ok = RenderSignatureWithPen(m_strokes, mask, box.width, box.height, SignaturePenWidth(B, box.longer));
  if (!ok || !mask.HasImage()) return;  // nothing rendered: the mask stays
  std::vector<uint8_t> rgb = PackedRows(mask);
  m_pDoc->Composer().SignatureBitmap().SetFromRGBGray(rgb.data(), static_cast<int>(mask.m_nWidth),
                                                   static_cast<int>(mask.m_nHeight));
}

void CRightPaneSig::FillModelList() {
  m_model.ResetContent();
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(ProgramFolder()) / "BrushesSig";
  if (std::filesystem::is_directory(folder, ec))
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
      if (e.is_regular_file(ec) && ext == ".png") names.push_back(e.path().stem().string());
    }
  std::sort(names.begin(), names.end());
  m_model.AddString("Basic");
  for (const std::string& n : names) m_model.AddString(n);
  SelectModel(m_pDoc ? m_sModel : std::string());
}

void CRightPaneSig::SelectModel(const std::string& name) {
  const int i = m_model.FindStringExact(name);
  m_model.SetCurSel(i < 0 ? 0 : i);
}

// --- library --------------------------------------------------------------------------------

void CRightPaneSig::FillLibrary(const std::string& selectPath) { m_presets.RebuildSelecting(selectPath); }

bool CRightPaneSig::LoadLibraryEntry(const std::string& path) {
  SignatureFileRecord r;
  std::string error;
  if (!r.Load(path, &error)) {
    if (m_pDoc && !error.empty()) m_pDoc->Host().MessageBox("Signature\n" + error);
    return false;
  }
  m_strokes = r.strokes;
  m_sModel = r.model.empty() ? "Basic" : r.model;
  m_sCurrentName = PanePresetFolder::PresetTitle(path);
  m_bLatestCurrent = IsLatestSignature(std::filesystem::path(path).filename().string());
  if (IsCreated()) {
    SetSliderPos(kSize, r.size);
    SetSliderPos(kBrushSize, r.brushSize);
    SetSliderPos(kX, r.x);
    SetSliderPos(kY, r.y);
    SetSliderPos(kCorner, r.corner);
    SetSliderPos(kOpacity, r.opacity);
    m_blend.SetCurSel(r.blend);
    m_wheel.SetColor(r.colour);
    SelectModel(m_sModel);
  }
  return true;
}

PanePresetGrid::WriteRecord CRightPaneSig::RecordWriter() {
  return [this](const std::string& path, std::string* error) {
    SignatureFileRecord r;
    r.strokes = m_strokes;
    r.size = GetSliderPos(kSize), r.brushSize = GetSliderPos(kBrushSize);
    r.x = GetSliderPos(kX), r.y = GetSliderPos(kY), r.corner = GetSliderPos(kCorner);
    r.blend = std::max(0, m_blend.GetCurSel()), r.opacity = GetSliderPos(kOpacity);
    r.colour = m_wheel.GetColor();
    r.model = m_sModel;
    return r.Save(path, error);
  };
}

PanePresetGrid::MakeThumbnail CRightPaneSig::ThumbnailMaker(bool latest) {
  return [this, latest](CISImageEx& thumb) {
    CISImageEx drawn;
    if (!RenderSignatureWithPen(m_strokes, drawn, 256, 256, 4))
      return thumb.LoadFile(PanePresetFolder(kSignatureLibrary).SamplePath()) == 0 && thumb.HasImage();
    // Dark strokes on white; the latest drawing on pale red, to tell it apart.
    const uint8_t paper[3] = {255, uint8_t(latest ? 200 : 255), uint8_t(latest ? 200 : 255)};
    for (uint32_t y = 0; y < drawn.m_nHeight; ++y) {
      uint8_t* p = drawn.GetPixels() + static_cast<size_t>(y) * drawn.GetRowBytes();
      for (uint32_t x = 0; x < drawn.m_nWidth; ++x, p += 3) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
        if (p[0] == 255) std::copy_n(paper, 3, p);
      }
    }
    if (thumb.ScaleToFit(drawn, PanePresetGrid::kThumbWidth, PanePresetGrid::kThumbHeight) != 0 ||
        thumb.ExtendCanvasCentered(PanePresetGrid::kThumbWidth, PanePresetGrid::kThumbHeight,
                                   RGB(paper[0], paper[1], paper[2])) != 0)
      return false;
    thumb.Sharpen(10);
    return true;
  };
}

std::string CRightPaneSig::SaveToLibrary(const std::string& name, bool ask) {
  if (!m_pDoc) return {};
  const PresetSaveResult saved =
      m_presets.SaveAs(name, ask, RecordWriter(), ThumbnailMaker(name == kLatestSignature));
  return saved.written ? saved.dataPath : std::string();
}

void CRightPaneSig::TakeDrawnSignature(const CSignatureStrokes& drawn) {
  if (!drawn.HasPoints()) return;
  CSignatureStrokes s = drawn;
  s.CropToBounds();
  m_strokes = s;
  RenderSignatureMask();
  ApplyToDocument();
  const std::string path = SaveToLibrary(kLatestSignature, false);
  m_bLatestCurrent = true;
  FillLibrary(path);
  if (m_pDoc) m_pDoc->Host().RedrawViews(true);
}

void CRightPaneSig::AskAndSave() {
  if (!m_pDoc || !m_bEnabled || !m_strokes.HasPoints()) return;
  const bool named = !m_sCurrentName.empty() && !IsLatestSignature(m_sCurrentName + ".sig");
  const PresetSaveResult saved =
      m_presets.Save(named ? m_sCurrentName : std::string(), RecordWriter(), ThumbnailMaker(false));
  if (!saved.written) return;
  m_sCurrentName = saved.name;
  m_bLatestCurrent = false;
}

void CRightPaneSig::DeleteEntry() {
  if (!m_pDoc || !m_bEnabled) return;
  m_presets.DeleteSelected();
}

// --- handlers -------------------------------------------------------------------------------

bool CRightPaneSig::OnCommand(int id, int code, Window* sender) {
  if (!m_pDoc) return CPresetPane::OnCommand(id, code, sender);
  if (code == CBN_SELCHANGE && id == kModel) {
    if (m_model.GetCurSel() >= 0) m_sModel = m_model.GetLBText(m_model.GetCurSel());
    RenderSignatureMask();
    ApplyToDocument();
    return true;
  }
  if (code == CBN_SELCHANGE && id == kBlend) {
    ApplyToDocument();
    return true;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kDraw: {
        CSignatureStrokes drawn;
        if (m_bEnabled && m_fnDrawSignature && m_fnDrawSignature(this, &drawn)) TakeDrawnSignature(drawn);
        return true;
      }
      case kSaveToLibrary: AskAndSave(); return true;
      case kApply:
        // Never while a painting runs: the worker owns the output then.
        if (m_pDoc->IsIdle() && !m_pDoc->IsPainting() && HasOutput()) {
          if (m_bLatestCurrent) SaveToLibrary(kLatestSignature, false);
          m_pDoc->ApplySignatureToPainting();
        }
        return true;
      case kRemove:
        if (m_pDoc->IsIdle() && !m_pDoc->IsPainting() && HasOutput()) m_pDoc->RemoveSignatureFromPainting();
        return true;
      default: break;
    }
  }
  return CPresetPane::OnCommand(id, code, sender);
}

void CRightPaneSig::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_pDoc && m_bEnabled) {
    if (m_presets.IsGrid(sender)) {
      if (code == SelectorGrid::kChosen) {
        if (const std::string path = m_presets.PathAt(m_presets.Grid().GetCurSel()); !path.empty()) {
          // The drawn signature, with what was set for it since, is kept
          // before another entry takes its place.
          if (m_bLatestCurrent && !IsLatestSignature(std::filesystem::path(path).filename().string())) {
            SaveToLibrary(kLatestSignature, false);
            m_bLatestCurrent = false;
          }
          m_pDoc->Host().WaitCursor();
          LoadLibraryEntry(path);
        }
        m_pDoc->Panes().PanePreview().Free();
        RenderSignatureMask();
        ApplyToDocument();
      }
    } else if (sender == GetControl(kBrushSize) || sender == GetControl(kSize)) {
      if (code == 8) {
        RenderSignatureMask();
        ApplyToDocument();
      }
    } else if (sender == GetControl(kCorner)) {
      m_pDoc->Panes().PanePreview().Free();
      ApplyToDocument();
    } else {
      ApplyToDocument();
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

}  // namespace wyl
