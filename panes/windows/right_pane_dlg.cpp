#include "panes/windows/right_pane_dlg.h"

#include <algorithm>
#include <cctype>

#include <fstream>
#include <iterator>
#include <optional>

#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/known_folders.h"
#include "templates/template_files.h"
#include "templates/zef_container.h"
#include "panes/windows/right_pane_adv_dlg.h"
#include "panes/windows/right_pane_final.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/core/profile.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/font.h"
#include "platform/gui/metrics.h"
#include "ui/black_button.h"
#include "ui/black_combo_box.h"
#include "ui/black_palette.h"
#include "panes/windows/canvas_color_dlg.h"
#include "ui/black_slider.h"

namespace wyl {

using namespace painter_id;

namespace {

constexpr int kRunDisplayId = 2191;

Font PaneFont(int weight = FW_NORMAL) {
  Font f = Metrics::SystemFont(SystemFontKind::Message);
  f.weight = weight;
  return f;
}

std::string Capitalised(std::string s) {
  if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

// --- the run display ----------------------------------------------------------------------

void RunDisplay::SetProgress(int perMille, const std::string& line1, const std::string& line2) {
  m_nPerMille = std::clamp(perMille, 0, 1000);
  m_line1 = line1, m_line2 = line2;
  Invalidate();
}

void RunDisplay::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  MemoryDc mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, ui::kBack);
  const Rect bar(4, 2, rc.right - 4, 10);
  dc.FillSolidRect(bar, RGB(30, 30, 30));
  dc.FrameRect(bar, ui::kLine);
  const int fill = (bar.Width() - 2) * m_nPerMille / 1000;
  if (fill > 0)
    dc.FillSolidRect(Rect(bar.left + 1, bar.top + 1, bar.left + 1 + fill, bar.bottom - 1),
                     m_bPaused ? RGB(202, 81, 0) : ui::kActive);
  dc.SetBkMode(BkMode::Transparent);
  dc.SelectFont(PaneFont());
  dc.SetTextColor(ui::kText);
  const std::string percent = std::to_string(m_nPerMille / 10) + " %";
  dc.DrawText(percent, Rect(4, 12, rc.right - 4, 26), dt::kRight | dt::kSingleLine | dt::kVCenter);
  dc.DrawText(m_line1, Rect(4, 12, rc.right - 60, 26), dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis);
  dc.SetTextColor(ui::kTextDisabled);
  dc.DrawText(m_line2, Rect(4, 26, rc.right - 4, 40), dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis);
  mem.Flush();
}

// --- the pane ------------------------------------------------------------------------------

DialogTemplate CRightPaneDlg::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 450};
  t.style = ws::kChild;
  const uint32_t edit = ws::kClientEdge | ws::kNumber;
  t.controls = {
      {K::StaticText, kPresets, {4, 2, 155, 62}, ""},
      {K::StaticText, kHeadPalette, {0, 66, 159, 76}, "Palette"},
      {K::ComboBox, kPalette, {6, 80, 153, 92}, "", ws::kDropDownList},
      {K::StaticText, kHeadStrokes, {0, 98, 159, 108}, "Brush Strokes"},
      {K::StaticText, -1, {4, 114, 31, 122}, "Size"},
      {K::Edit, kMinSize, {32, 112, 54, 124}, "", edit},
      {K::StaticText, kMinSlider, {54, 112, 60, 124}, ""},
      {K::PushButton, kSizeLink, {63, 112, 83, 124}, "Link"},
      {K::StaticText, kLinkLabel, {85, 114, 97, 122}, "RS", ws::kHidden},
      {K::Edit, kMaxSize, {99, 112, 121, 124}, "", edit},
      {K::StaticText, kMaxSlider, {121, 112, 127, 124}, ""},
      {K::PushButton, kSmart, {130, 112, 153, 124}, "Smart"},
      {K::StaticText, -1, {4, 130, 31, 138}, "Strokes"},
      {K::Edit, kStrokes, {32, 128, 64, 140}, "", edit},
      {K::StaticText, kStrokesSlider, {64, 128, 70, 140}, ""},
      {K::CheckBox, kNonStop, {74, 129, 96, 139}, "NS", ws::kHidden},
      {K::PushButton, kGraph, {99, 128, 127, 140}, "Graph"},
      {K::StaticText, kSmartLabel, {130, 130, 158, 138}, "SMART", ws::kHidden},
      {K::StaticText, -1, {6, 146, 34, 154}, "Outline"},
      {K::Slider, kOutline, {36, 144, 153, 156}, ""},
      {K::Slider, kFaithful, {6, 160, 153, 172}, ""},
      {K::StaticText, -1, {6, 172, 70, 180}, "Faithful"},
      {K::StaticText, -1, {90, 172, 153, 180}, "Impress", ws::kRight},
      {K::Slider, kWobbly, {6, 183, 153, 195}, ""},
      {K::StaticText, -1, {6, 195, 70, 203}, "Smooth"},
      {K::StaticText, -1, {90, 195, 153, 203}, "Wobbly", ws::kRight},
      {K::StaticText, kHeadOutput, {0, 208, 159, 218}, "Canvas Output Size"},
      {K::ComboBox, kOutputSize, {6, 222, 153, 234}, "", ws::kDropDownList},
      {K::CheckBox, kClearCanvas, {6, 238, 78, 248}, "Clear Canvas"},
      {K::CheckBox, kRealCanvas, {82, 238, 153, 248}, "Real Canvas"},
      {K::Slider, kCanvasKind, {6, 251, 153, 263}, ""},
      {K::CheckBox, kBorders, {6, 266, 80, 276}, "Natural Borders"},
      {K::StaticText, kColorSwatch, {84, 265, 153, 277}, ""},
      {K::CheckBox, kScaleBrushes, {3, 278, 159, 288}, "Scale Detail Brushes with Canvas Size"},
      {K::StaticText, kHeadStyle, {0, 294, 159, 304}, "Wylvora"},
      {K::Slider, kArtsy, {6, 308, 153, 320}, ""},
      {K::StaticText, -1, {6, 320, 70, 328}, "Expressive"},
      {K::StaticText, -1, {90, 320, 153, 328}, "Realistic", ws::kRight},
      {K::Slider, kWetDry, {6, 331, 153, 343}, ""},
      {K::StaticText, -1, {6, 343, 70, 351}, "Dry"},
      {K::StaticText, -1, {90, 343, 153, 351}, "Wet", ws::kRight},
      {K::StaticText, kHeadDetail, {0, 356, 159, 366}, "Detail Brushes"},
      {K::Slider, kDetails, {6, 370, 153, 382}, ""},
      {K::StaticText, -1, {6, 382, 70, 390}, "Less Time"},
      {K::StaticText, -1, {90, 382, 153, 390}, "More Time", ws::kRight},
      {K::StaticText, kHeadQuality, {0, 395, 159, 405}, "Quality"},
      {K::Slider, kQuality, {6, 409, 153, 421}, ""},
      {K::StaticText, -1, {6, 421, 70, 429}, "Speed"},
      {K::StaticText, -1, {90, 421, 153, 429}, "Precision", ws::kRight},
      {K::PushButton, kSpeedOfLight, {44, 432, 115, 445}, "Speed of Light"},
  };
  return t;
}

CRightPaneDlg::CRightPaneDlg(Window* parent) : CBlackDlg(Template(), parent) {
  const int heads[6] = {kHeadPalette, kHeadStrokes, kHeadOutput, kHeadStyle, kHeadDetail, kHeadQuality};
  for (int i = 0; i < 6; ++i) Attach(heads[i], m_head[i]);
  Attach(kPalette, m_palette);
  Attach(kMinSlider, m_sizeButtons[0]);
  Attach(kMaxSlider, m_sizeButtons[1]);
  Attach(kStrokesSlider, m_sizeButtons[2]);
  static bool menu = false;
  if (!menu) {
    menu = true;
    CMultipleSelector::RegisterMenu(kPresetMenu, Menu({{kEditInTemplateEditor, "Edit in Template Editor"}}));
  }
  for (int id : {kMinSlider, kMaxSlider, kStrokesSlider}) ExcludeControl(id);
  Attach(kOutputSize, m_outputSize);
}

CRightPaneDlg::~CRightPaneDlg() = default;

Profile& CRightPaneDlg::Settings() const { return m_pProfile ? *m_pProfile : Profile::App(); }

bool CRightPaneDlg::OnInitDialog() {
  if (m_pDoc) {
    m_values.paletteEntries = 4;
    m_values.ReadFrom(m_pDoc->App(), false);
  }
  CBlackDlg::OnInitDialog();
  m_bFilling = true;
  if (auto* list = (&m_outputSize)) {
    for (const char* name : OutputSizeNames()) list->AddString(name);
  }
  FillPaletteCombo();
  SetupSlider(kFaithful, 0, 255, m_values.dynamic, ui::CBlackSlider::kPlain);
  SetupSlider(kWobbly, 0, 255, m_values.sureal, ui::CBlackSlider::kPlain);
  SetupSlider(kQuality, 1, 7, m_values.quality, ui::CBlackSlider::kStepped);
  AddSliderTick(kQuality, 4, false);
  SetupSlider(kDetails, 1, 7, m_values.details, ui::CBlackSlider::kStepped);
  AddSliderTick(kDetails, 2, false);
  SetupSlider(kOutline, 0, 5, m_values.outline, ui::CBlackSlider::kStepped);
  AddSliderTick(kOutline, 0, false);
  AddSliderTick(kOutline, 5, true);
  SetupSlider(kArtsy, 0, 8, m_values.artsy, ui::CBlackSlider::kStepped);
  AddSliderTick(kArtsy, 4, false);
  SetupSlider(kWetDry, 0, 8, m_values.wetDry, ui::CBlackSlider::kStepped);
  AddSliderTick(kWetDry, m_values.wetDry, false);
  for (int id : {kArtsy, kWetDry})
    if (auto* s = dynamic_cast<ui::CBlackSlider*>(FindBlackControl(id))) s->m_bCurrentStepOnly = 0;
  FillCanvasKinds();
  // The slider buttons roll their edits.
  m_sizeButtons[0].AttachToBuddy(GetControl(kMinSize), 50, 1000, true);
  m_sizeButtons[1].AttachToBuddy(GetControl(kMaxSize), 50, 1000, true);
  m_sizeButtons[2].AttachToBuddy(GetControl(kStrokes), 500, 10000, true);
  // Each section header folds its section (the last one down to the speed slider).
  const int ends[6] = {kHeadStrokes, kHeadOutput, kHeadStyle, kHeadDetail, kHeadQuality, kQuality};
  for (int i = 0; i < 6; ++i) m_head[i].AttachRoll(ends[i], i == 5 ? 1 : 0, this);
  // The preset list and the brush-size window share the placeholder's place.
  if (Window* ph = GetControl(kPresets)) {
    const Rect r = ScreenToClient(ph->GetWindowRect());
    ph->ShowWindow(false);
    // One column of rows: the template, and its variations below it.
    m_presets.m_nColumns = 1;
    m_presets.m_bListMode = true;
    m_presets.m_dCellRatio = 1.19;
    m_presets.m_nRowHeight = 40;
    m_presets.m_bTwoLine = true;
    m_presets.m_strCaption = "Current preset";
    m_presets.m_nItemMenu = kPresetMenu;
    m_presets.CreateInRect(r, this);
    const int split = r.top + r.Height() * 3 / 5;
    if (m_pDoc) m_brush.m_strProgramFolder = m_pDoc->App().m_sProgramFolder;
    m_brush.CreateOver(this, Rect(r.left, r.top, r.right, split));
    m_brush.ShowWindow(false);
    m_display.Create(this, Rect(r.left, split, r.right, r.bottom), kRunDisplayId, {}, ws::kChild);
    m_display.ShowWindow(false);
  }
  m_canvasSwatch.SubclassOver(this, GetControl(kColorSwatch));
  ShowCanvasColor();
  ShowControl(kSmartLabel, false);
  ShowControl(kNonStop, false);
  if (m_pDoc && !m_pDoc->App().m_sTemplatePath.empty()) ApplyTemplateLooks(m_pDoc->App().m_sTemplatePath);
  DataOut();
  m_bFilling = false;
  UpdateStrokesEdit();
  UpdateSizeLink();
  UpdateSmartButton();
  UpdateGraphButton();
  ApplyRules(RunningRules(false, m_values.sizeLink != 0, m_values.nonStop != 0, m_values.realCanvas != 0));
  ListPresetAndVariations();
  if (m_pDoc && !m_pDoc->IsIdle()) OnRunningChanged(1);
  return true;
}

namespace {

// A picture of 24-bit RGB rows.
std::unique_ptr<CISImageEx> PictureOfSwatch(const PaletteSwatch& sw) {
  if (!sw.present || sw.width <= 0 || sw.height <= 0 ||
      sw.rgb.size() < size_t(sw.width) * size_t(sw.height) * 3)
    return nullptr;
  std::vector<uint8_t> bgra(size_t(sw.width) * size_t(sw.height) * 4);
  for (size_t i = 0, n = size_t(sw.width) * size_t(sw.height); i < n; ++i) {
    bgra[i * 4] = sw.rgb[i * 3 + 2];
    bgra[i * 4 + 1] = sw.rgb[i * 3 + 1];
    bgra[i * 4 + 2] = sw.rgb[i * 3];
    bgra[i * 4 + 3] = 255;
  }
  auto img = std::make_unique<CISImageEx>();
  if (img->CreateFromBGRA(bgra.data(), sw.width, sw.height) != 0) return nullptr;
  return img;
}

std::unique_ptr<CISImageEx> PictureFile(const std::filesystem::path& path) {
  auto img = std::make_unique<CISImageEx>();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) || img->LoadFile(path) != 0 || !img->HasImage()) return nullptr;
  return img;
}

}  // namespace

void CRightPaneDlg::FillPaletteCombo() {
  m_palette.ResetContent();
  m_palette.RemoveAllImages();
  std::vector<TemplatePalette> palettes;
  const std::filesystem::path t = m_pDoc ? m_pDoc->App().m_sTemplatePath : std::filesystem::path();
  if (!t.empty()) {
    const std::string name = t.string();
    const std::filesystem::path ze2 = name.substr(0, name.size() - std::min<size_t>(3, name.size())) + "ze2";
    if (std::ifstream in{ze2, std::ios::binary}) {
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!ParsePaletteRecord(bytes, &palettes)) palettes.clear();
    }
  }
  // At most 99 palettes after the template's own, so that no index meets the fixed codes.
  if (palettes.size() > 100) palettes.resize(100);
  if (palettes.empty()) {
    m_palette.AddString("<default>");
    m_palette.AddImage(nullptr);
  }
  for (const TemplatePalette& p : palettes) {
    m_palette.AddString(p.name.empty() ? "<default>" : p.name);
    m_palette.AddImage(PictureOfSwatch(p.swatch).release());
  }
  std::filesystem::path folder = m_pDoc ? m_pDoc->App().m_sProgramFolder : std::filesystem::path();
  if (folder.empty()) folder = GetStockContentFolder();
  auto wide = PictureFile(folder / "wide.cme");
  auto wide2 = PictureFile(folder / "wide2.cme");
  // "Monotone": the first channel of the first picture (or of the colour-match picture) as grey.
  std::unique_ptr<CISImageEx> mono;
  const CISImageEx* base = m_palette.GetFirstImage() ? m_palette.GetFirstImage() : wide.get();
  if (base && base->HasImage() && base->m_nBits >= 24) {
    const uint32_t w = base->m_nWidth, h = base->m_nHeight, step = base->m_nBits / 8;
    std::vector<uint8_t> plane(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) plane[size_t(y) * w + x] = base->GetPixels()[size_t(y) * base->GetRowBytes() + x * step];
    mono = std::make_unique<CISImageEx>();
    if (mono->CreateFromGray(plane.data(), int32_t(w), int32_t(h), false) != 0) mono.reset();
  }
  m_palette.AddString("Monotone");
  m_palette.AddImage(mono.release());
  m_palette.AddString("Color Match");
  m_palette.AddImage(wide.release());
  m_palette.AddString("Color Match+");
  m_palette.AddImage(wide2.release());
  m_palette.SetCurSel(0);
  m_values.paletteEntries = m_palette.GetCount();
}

void CRightPaneDlg::FillCanvasKinds() {
  auto* slider = dynamic_cast<ui::CBlackSlider*>(FindBlackControl(kCanvasKind));
  if (!slider) return;
  std::vector<std::string> names = {"Oil Canvas", "Paper"};
  if (m_pDoc)
    for (const std::string& t : ListCanvasTitles(m_pDoc->App().m_sProgramFolder / "Canvas"))
      names.push_back(Capitalised(t));
  slider->SetRange(0, int(names.size()) - 1, ui::CBlackSlider::kValueName);
  for (const std::string& n : names) slider->AddValueName(n);
  slider->SetPos(std::clamp(m_values.canvasKind, 0, int(names.size()) - 1));
}

void CRightPaneDlg::DataIn() {
  if (!IsCreated()) return;
  bool ok = false;
  int v = ParseLeadingInt(GetControlText(kMinSize), &ok);
  if (ok) m_values.minSize = v;
  v = ParseLeadingInt(GetControlText(kMaxSize), &ok);
  if (ok) m_values.maxSize = v;
  v = ParseLeadingInt(GetControlText(kStrokes), &ok);
  if (ok) m_values.strokes = v;
  auto check = [&](int id) {
    auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id));
    return b ? b->GetCheck() : 0;
  };
  m_values.nonStop = check(kNonStop);
  m_values.clearCanvas = check(kClearCanvas);
  m_values.realCanvas = check(kRealCanvas);
  m_values.borders = check(kBorders);
  m_values.scaleBrushes = check(kScaleBrushes);
  if (auto* c = (&m_outputSize)) m_values.outputSize = c->GetCurSel();
  if (auto* c = (&m_palette)) m_values.paletteIndex = std::max(0, c->GetCurSel());
  m_values.quality = GetSliderPos(kQuality);
  m_values.details = GetSliderPos(kDetails);
  m_values.dynamic = GetSliderPos(kFaithful);
  m_values.sureal = GetSliderPos(kWobbly);
  m_values.outline = GetSliderPos(kOutline);
  m_values.canvasKind = GetSliderPos(kCanvasKind);
  m_values.artsy = GetSliderPos(kArtsy);
  m_values.wetDry = GetSliderPos(kWetDry);
}

void CRightPaneDlg::DataOut() {
  if (!IsCreated()) return;
  const bool was = m_bFilling;
  m_bFilling = true;
  SetControlText(kMinSize, std::to_string(m_values.minSize));
  SetControlText(kMaxSize, std::to_string(m_values.maxSize));
  SetControlText(kStrokes, std::to_string(m_values.strokes));
  auto check = [&](int id, int on) {
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id))) b->SetCheck(on ? 1 : 0);
  };
  check(kNonStop, m_values.nonStop);
  check(kClearCanvas, m_values.clearCanvas);
  check(kRealCanvas, m_values.realCanvas);
  check(kBorders, m_values.borders);
  check(kScaleBrushes, m_values.scaleBrushes);
  if (auto* c = (&m_outputSize)) c->SetCurSel(std::clamp(m_values.outputSize, 0, 5));
  if (auto* c = (&m_palette)) c->SetCurSel(std::clamp(m_values.paletteIndex, 0, c->GetCount() - 1));
  SetSliderPos(kQuality, m_values.quality);
  SetSliderPos(kDetails, m_values.details);
  SetSliderPos(kFaithful, m_values.dynamic);
  SetSliderPos(kWobbly, m_values.sureal);
  SetSliderPos(kOutline, m_values.outline);
  SetSliderPos(kCanvasKind, m_values.canvasKind);
  SetSliderPos(kArtsy, m_values.artsy);
  SetSliderPos(kWetDry, m_values.wetDry);
  m_bFilling = was;
}

void CRightPaneDlg::UpdateStrokesEdit() {
  const bool running = m_pDoc && !m_pDoc->IsIdle();
  SetEditReadOnly(kStrokes, m_values.nonStop != 0 || running);
}

void CRightPaneDlg::UpdateSizeLink() {
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kSizeLink))) b->SetChecked(m_values.sizeLink ? 1 : 0);
  SetButtonRaised(kSizeLink, m_values.sizeLink == 0);
  const bool running = m_pDoc && !m_pDoc->IsIdle();
  SetEditReadOnly(kMinSize, m_values.sizeLink != 0 || running);
  EnablePaneControl(*this, kMinSlider, m_values.sizeLink == 0 && !running);
  ShowControl(kLinkLabel, m_values.sizeLink != 0);
}

void CRightPaneDlg::UpdateSpeedButton() {
  if (!m_pDoc) return;
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kSpeedOfLight)))
    b->SetChecked(m_pDoc->App().m_nQuality == 1 ? 1 : 0);
  SetButtonRaised(kSpeedOfLight, m_pDoc->App().m_nQuality != 1);
}

void CRightPaneDlg::UpdateSmartButton() {
  if (!m_pDoc) return;
  const bool on = m_pDoc->App().m_bBrushSmartSize != 0;
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kSmart))) b->SetChecked(on ? 1 : 0);
  SetButtonRaised(kSmart, !on);
  ShowControl(kSmartLabel, on);
}

void CRightPaneDlg::UpdateGraphButton() {
  if (!m_pDoc) return;
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kGraph))) b->SetChecked(m_pDoc->App().m_bSizeGraph ? 1 : 0);
  SetButtonRaised(kGraph, m_pDoc->App().m_bSizeGraph == 0);
  UpdateSpeedButton();
}

void CRightPaneDlg::ApplyRules(const std::vector<PaneControlRule>& rules) {
  for (const PaneControlRule& r : rules) {
    if (r.readOnlyRule)
      SetEditReadOnly(r.id, !r.on);
    else
      EnablePaneControl(*this, r.id, r.on);
  }
}

// --- values -----------------------------------------------------------------------------

void CRightPaneDlg::CommitValues() {
  // Before its window exists the pane shows nothing the application lacks.
  if (!m_pDoc || !IsCreated()) return;
  DataIn();
  if (m_pAdvanced) m_pAdvanced->StoreValues();
  PainterSettings& s = m_pDoc->App();
  if (m_values.CommitTo(s)) DataOut();
  m_brush.SetSizeLevel(SizeLevelFromMax(m_values.maxSize));
  Settings().WriteProfileInt("Settings", "ScaleWithResolution", s.m_bScaleBr);
  WritePainterCommitSettings(Settings(), s, m_pAdvanced ? m_pAdvanced->Values().flashback : 0);
}

void CRightPaneDlg::ReloadValues() {
  if (!m_pDoc || !IsCreated()) return;
  DataIn();
  if (m_pAdvanced) m_pAdvanced->ReloadValues();
  m_values.ReadFrom(m_pDoc->App(), true);
  m_brush.SetSizeLevel(SizeLevelFromMax(m_values.maxSize));
  UpdateSmartButton();
  DataOut();
  UpdateStrokesEdit();
}

void CRightPaneDlg::ReloadSizes() {
  if (!m_pDoc || !IsCreated()) return;
  m_values.minSize = m_pDoc->App().m_nMinZoom;
  m_values.maxSize = m_pDoc->App().m_nMaxZoom;
  m_values.details = m_pDoc->App().m_nDetails;
  UpdateGraphButton();
  UpdateSmartButton();
  DataOut();
}

void CRightPaneDlg::ReloadClearCanvas() {
  if (!m_pDoc || !IsCreated()) return;
  DataIn();
  m_values.clearCanvas = m_pDoc->App().m_bClearCanvas;
  DataOut();
}

void CRightPaneDlg::SetNonStop() {
  if (!m_pDoc) return;
  DataIn();
  m_values.nonStop = 1;
  DataOut();
  m_pDoc->App().m_bNonStop = 1;
  UpdateStrokesEdit();
}

bool CRightPaneDlg::RouteWheel(unsigned keys, int delta, Point screen) {
  if (!IsCreated() || !IsWindowVisible()) return true;
  m_presets.OnParentMouseWheel(keys, delta, screen);
  for (int id : {kArtsy, kWetDry, kOutline, kFaithful, kWobbly, kDetails, kQuality})
    RouteMouseWheelToSlider(id, keys, delta, screen);
  return true;
}

bool CRightPaneDlg::IsCursorOverPresets(Point screen) const {
  if (!IsCreated() || !IsWindowVisible() || !m_presets.IsCreated() || !m_presets.IsWindowVisible()) return false;
  const Rect r = m_presets.GetWindowRect();
  return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

// --- presets ----------------------------------------------------------------------------

bool CRightPaneDlg::SelectPreset(const std::filesystem::path& templatePath, int variation, std::string* error) {
  if (!m_pDoc) return false;
  if (const DocStatus selected = m_pDoc->SelectTemplateForRun(templatePath, variation); !selected) {
    if (error) *error = selected.Message();
    return false;
  }
  OnTemplateSelected();
  if (m_pHost) m_pHost->ShowTemplateText(Capitalised(templatePath.stem().string()));
  return true;
}

void CRightPaneDlg::OnTemplateSelected() {
  if (!m_pDoc) return;
  m_sPalettePath.clear();
  // A new template starts on its own canvas colour.
  m_pDoc->m_bCanvasChanged = 0;
  m_pDoc->m_crCanvas = RGB(255, 255, 255);
  m_pDoc->m_nCanvasBrush = 0;
  m_pDoc->m_bCanvasBaseColor = 0;
  m_canvasSwatch.SetBrushImage(Bitmap());
  ShowCanvasColor();
  // The next start chooses it again.
  if (m_pProfile && !m_pDoc->App().m_sTemplatePath.empty())
    m_pProfile->WriteProfileString("Settings", "LastZef5", m_pDoc->App().m_sTemplatePath.filename().string());
  if (m_pAdvanced) m_pAdvanced->ResetOverrides();
  ApplyTemplateLooks(m_pDoc->App().m_sTemplatePath);
  if (IsCreated()) FillPaletteCombo();
  ReloadValues();
  ListPresetAndVariations();
}

void CRightPaneDlg::ShowCanvasColor() {
  if (!m_pDoc) return;
  m_canvasSwatch.m_bColorMode = m_pDoc->m_bCanvasBaseColor > 0 ? 1 : 0;
  m_canvasSwatch.m_crFill = m_pDoc->m_crCanvas;
  m_canvasSwatch.m_nBrush = m_pDoc->m_nCanvasBrush;
  if (m_canvasSwatch.IsCreated()) m_canvasSwatch.Invalidate();
}

void CRightPaneDlg::ChooseCanvasColor() {
  if (!m_pDoc) return;
  CCanvasColor dlg(this);
  dlg.m_strTemplatePath = m_pDoc->App().m_sTemplatePath.string();
  dlg.m_nBrush = m_pDoc->m_nCanvasBrush;
  dlg.m_crColor = m_pDoc->m_crCanvas;
  dlg.m_bBaseColor = m_pDoc->m_bCanvasBaseColor > 0 ? 1 : 0;
  dlg.m_bFillWithBrush = m_pDoc->m_nCanvasBrush > 0 ? 1 : 0;
  if (dlg.DoModal() == IDOK) {
    m_canvasSwatch.SetBrushImage(dlg.m_imgTile.HasImage() ? ui::PictureToBitmap(dlg.m_imgTile) : Bitmap());
    m_pDoc->m_bCanvasChanged = 1;
    m_pDoc->m_bCanvasBaseColor = dlg.m_bBaseColor;
    m_pDoc->m_crCanvas = dlg.m_crColor;
    m_pDoc->m_nCanvasBrush = dlg.m_nBrush;
    ShowCanvasColor();
  }
  m_canvasSwatch.m_bPressed = 0;
  m_canvasSwatch.Invalidate();
}

void CRightPaneDlg::ApplyTemplateLooks(const std::filesystem::path& templatePath) {
  ZefContainer zef;
  std::string why;
  if (!LoadZefContainer(templatePath, &zef, &why) || !zef.SettingsInterpreted()) return;
  const TemplateBlockLooks looks = LooksFromSettingsBlock(zef.SettingsBlock());
  m_values.sizeLink = looks.sizeLink;
  if (!IsCreated()) return;
  ClearSliderTicks(kDetails);
  AddSliderTick(kDetails, looks.detailTick, false);
  ClearSliderTicks(kWetDry);
  AddSliderTick(kWetDry, looks.wetDryTick, false);
  UpdateSizeLink();
}

int CRightPaneDlg::OnDocumentEvent(int event, int code, int value) {
  (void)value;
  if (event == 6 && code == 13 && m_pDoc && IsCreated()) {
    SetSliderPos(kQuality, m_pDoc->App().m_nQuality);
    m_values.quality = m_pDoc->App().m_nQuality;
    UpdateSpeedButton();
  }
  return 0;
}

void CRightPaneDlg::ListPresetAndVariations() {
  if (!m_presets.IsCreated()) return;
  m_presets.RemoveAll();
  const std::filesystem::path t = m_pDoc ? m_pDoc->App().m_sTemplatePath : std::filesystem::path();
  if (t.empty()) {
    m_presets.AddItem(nullptr, "No Template", "Select Template in Presets", "", 0);
    m_presets.Invalidate();
    return;
  }
  std::vector<std::pair<int, std::filesystem::path>> variations;
  for (int k = 1; k <= 999; ++k) {
    const std::filesystem::path v = VariationPath(t, k);
    std::error_code ec;
    if (std::filesystem::is_regular_file(v, ec)) variations.emplace_back(k, v);
  }
  m_presets.m_nRowHeight = variations.empty() ? 62 : 22;
  m_presets.m_strCaption = variations.empty() ? "Current Preset" : "Current Preset and Variations";
  // The thumbnail beside the template (an HD template falls back to the plain one).
  CISImageEx thumb;
  std::filesystem::path jpg = t;
  jpg.replace_extension(".jpg");
  std::string lower = t.extension().string();
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  std::error_code ec;
  if (!std::filesystem::exists(jpg, ec) && lower == ".hdzef") {
    std::string base = t.stem().string();
    if (base.size() > 2) jpg = t.parent_path() / (base.substr(0, base.size() - 2) + ".jpg");
  }
  bool hasThumb = std::filesystem::exists(jpg, ec) && thumb.LoadFile(jpg) == 0 && thumb.HasImage() &&
                  thumb.m_nWidth > 0;
  if (hasThumb) {
    const int h = std::clamp(int(thumb.m_nHeight * 54 / thumb.m_nWidth), 1, 54);
    if (thumb.Resize(54, h, 0) != 0) hasThumb = false;
  }
  std::string description;
  if (std::ifstream in{MetaFilePath(t), std::ios::binary}) {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      Archive ar = Archive::ForLoading(bytes);
      description = LoadMetaFile(ar).description;
    } catch (const std::exception&) {
      description.clear();  // a damaged description shows none
    }
  }
  if (const size_t bar = description.find('|'); bar != std::string::npos) description.resize(bar);
  const bool withVariations = !variations.empty();
  const int first = m_presets.AddItem(hasThumb && !withVariations ? &thumb : nullptr,
                                      Capitalised(t.stem().string()), description, t.filename().string(), 0);
  int selected = 0;
  const int current = m_pDoc->App().m_sVariationPath.empty() ? 0 : GetVariationNumber(m_pDoc->App().m_sVariationPath.string());
  if (withVariations) {
    if (CSelectorItem* item = m_presets.Item(first)) item->group_state = 100;
    for (const auto& [k, v] : variations) {
      const std::string d = ReadVariationDescription(v);
      const size_t nl = d.find('\n');
      const std::string label = nl == std::string::npos ? d : d.substr(0, nl);
      const std::string info = nl == std::string::npos ? std::string() : d.substr(nl + 1);
      const int index = m_presets.AddItem(nullptr, label.empty() ? "Variation " + std::to_string(k) : label, info,
                                          v.filename().string(), k);
      if (CSelectorItem* item = m_presets.Item(index)) item->group_state = 100;
      if (k == current) selected = k;
    }
  }
  m_presets.SelectByValue(selected);
  m_presets.EnsureSelVisible();
  m_presets.Invalidate();
}

// --- run --------------------------------------------------------------------------------

void CRightPaneDlg::Start() {
  CommitValues();
  if (m_pHost) m_pHost->ActivatePainterPane();
  if (!m_pDoc) return;
  m_pDoc->SetBatchMode(0);
  if (m_pHost) m_pHost->StartPainting();
}

void CRightPaneDlg::Stop() {
  if (m_pDoc) m_pDoc->App().m_bIdle = 1;
  if (m_pDoc && m_pHost) m_pHost->StopPainting();
}

void CRightPaneDlg::OnRunningChanged(int running) {
  if (m_pAdvanced) m_pAdvanced->SetRunning(running);
  if (m_pFinal) m_pFinal->OnRunStateChanged(running);
  if (m_pStrip) m_pStrip->SetRunning(running);
  m_bRunning = running;
  if (!IsCreated()) return;
  if (running && m_pDoc) m_bGraphAtStart = m_pDoc->App().m_bSizeGraph;
  ApplyRules(RunningRules(running != 0, m_values.sizeLink != 0, m_values.nonStop != 0, m_values.realCanvas != 0));
  for (ui::CHeadStatic& h : m_head) h.SetEnabled(running ? 0 : 1);
  m_canvasSwatch.SetEnabled(!running);
  m_presets.ShowWindow(!running);
  m_brush.ShowWindow(running != 0);
  m_display.ShowWindow(running != 0);
  if (running) {
    m_display.SetPaused(false);
    m_display.SetProgress(0, "", "");
    m_brush.RedrawWindow();
  }
}

void CRightPaneDlg::OnPauseChanged(int paused) {
  if (m_pAdvanced) m_pAdvanced->SetPaused(paused);
  if (m_pFinal) m_pFinal->SetPaused(paused);
  if (!IsCreated()) return;
  m_display.SetPaused(paused != 0);
  ApplyRules(PauseRules(paused != 0, m_values.realCanvas != 0));
}

void CRightPaneDlg::ShowBrushStage(int stage, const std::string& label) {
  if (!m_pDoc || !m_brush.IsCreated()) return;
  const int graph = m_pDoc->App().m_bSizeGraph;
  m_brush.SetGraphActive(graph);
  std::string text = label;
  m_brush.m_bAutoPressed = 0;
  if (graph) {
    m_brush.m_bAutoShown = 0;
    text += " (AutoSize)";
  } else {
    m_brush.m_bAutoShown = m_bGraphAtStart;
  }
  m_brush.SelectCell(std::clamp(stage, -1, 5), text, true);
  m_brush.RedrawWindow();
}

void CRightPaneDlg::RefreshBrushSizeLevel() {
  if (!m_pDoc || !m_brush.IsCreated()) return;
  m_brush.SetSizeLevel(SizeLevelFromMax(m_pDoc->App().m_nMaxZoom));
  m_brush.Invalidate();
}

void CRightPaneDlg::SetRunProgress(int perMille, const std::string& line1, const std::string& line2) {
  if (m_display.IsCreated()) m_display.SetProgress(perMille, line1, line2);
}

// --- handlers ---------------------------------------------------------------------------

std::string CRightPaneDlg::ReadPaletteListEntry(const std::filesystem::path& listFile, int index) {
  std::error_code ec;
  if (index < 0 || !std::filesystem::is_regular_file(listFile, ec)) return {};
  std::optional<Archive> ar = Archive::OpenForLoading(listFile);
  if (!ar) return {};
  try {
    const std::vector<std::string> names = LoadPaletteList(*ar);
    return index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : std::string();
  } catch (const ArchiveError&) {
    return {};  // a damaged list names no palette
  }
}

void CRightPaneDlg::OnPaletteChosen(int code) {
  if (!m_pDoc) return;
  const std::filesystem::path t = m_pDoc->App().m_sTemplatePath;
  std::error_code ec;
  const bool haveTemplate = !t.empty() && std::filesystem::is_regular_file(t, ec);
  std::string palette;
  if (code >= 1 && code <= 99 && haveTemplate) {
    std::filesystem::path list = t;
    const std::string name = ReadPaletteListEntry(list.replace_extension(".pal"), code);
    // Only a bare file name of the template folders: a name never leads elsewhere.
    if (!name.empty()) palette = CUserDiffData(kUserDiffProduct, "objectpacks").ResolvePath(name);
  }
  if (palette.empty() && m_sPalettePath.empty()) return;
  // The template's values again, the palette list and the user's choice kept.
  const int keep = m_palette.GetCurSel();
  int variation = 0;
  const std::string ext = m_pDoc->App().m_sVariationPath.extension().string();
  if (ext.size() == 4 && std::all_of(ext.begin() + 1, ext.end(), [](char c) { return c >= '0' && c <= '9'; }))
    variation = std::stoi(ext.substr(1));
  std::string error;
  if (!SelectPreset(t, variation, &error)) {
    if (!error.empty()) m_pDoc->Host().MessageBox(error);
    return;
  }
  m_sPalettePath = palette;
  m_palette.SetCurSel(keep);
  m_values.paletteIndex = std::max(0, keep);
  m_pDoc->App().m_nPaletteIndex = PaletteCodeFromIndex(m_values.paletteIndex, m_values.paletteEntries);
}

void CRightPaneDlg::EditInTemplateEditor() {
  if (!m_pDoc || !m_fnEditTemplate || !m_pDoc->IsIdle()) return;
  if (m_presets.GetCurSel() < 0 || m_pDoc->App().m_sTemplatePath.empty()) return;
  m_pDoc->Host().WaitCursor();
  std::filesystem::path saved;
  const bool wrote = m_fnEditTemplate(m_pDoc->App().m_sTemplatePath, &saved);
  // The knob values are read again from the (maybe changed) template.
  m_pDoc->m_sKnobCacheTemplate.clear();
  m_pDoc->m_sKnobCacheVariation.clear();
  m_pDoc->OnTemplateChanged();
  if (!wrote) return;
  m_pDoc->Host().RescanPresets();
  std::string error;
  const std::filesystem::path& current = m_pDoc->App().m_sTemplatePath;
  if (!saved.empty()) {
    if (!SelectPreset(saved, 0, &error) && !error.empty()) m_pDoc->Host().MessageBox(error);
  } else if (!m_pDoc->App().m_sPresetFileName.empty()) {
    if (!SelectPreset(current, 0, &error) && !error.empty()) m_pDoc->Host().MessageBox(error);
  } else {
    OnTemplateSelected();
  }
}

bool CRightPaneDlg::OnCommand(int id, int code, Window* sender) {
  if (!m_pDoc) return CBlackDlg::OnCommand(id, code, sender);
  PainterSettings& s = m_pDoc->App();
  switch (id) {
    case kEditInTemplateEditor:
      EditInTemplateEditor();
      return true;
    case kNonStop:
      if (code != BN_CLICKED) break;
      DataIn();
      s.m_bNonStop = m_values.nonStop;
      UpdateStrokesEdit();
      return true;
    case kRealCanvas:
      if (code != BN_CLICKED) break;
      DataIn();
      EnableSlider(kCanvasKind, m_values.realCanvas != 0);
      if (s.m_bPaused.load()) s.m_bRealCanvas = m_values.realCanvas;
      return true;
    case kScaleBrushes:
      if (code != BN_CLICKED) break;
      DataIn();
      Settings().WriteProfileInt("Settings", "ScaleWithResolution", m_values.scaleBrushes);
      s.m_bScaleBr = m_values.scaleBrushes;
      return true;
    case kMaxSize:
      if (code != EN_CHANGE || m_bFilling) break;
      {
        bool minChanged = false;
        if (m_values.ChangeMaxSizeText(GetControlText(kMaxSize), GetControlText(kMinSize), s, &minChanged)) {
          m_brush.SetSizeLevel(SizeLevelFromMax(m_values.maxSize));
          if (m_brush.IsWindowVisible()) m_brush.RedrawWindow();
          if (minChanged) {
            m_bFilling = true;
            SetControlText(kMinSize, std::to_string(m_values.minSize));
            m_bFilling = false;
          }
        }
      }
      return true;
    case kMinSize:
      if (code != EN_CHANGE || m_bFilling) break;
      if (bool ok = false; ParseLeadingInt(GetControlText(kMinSize), &ok), ok) m_values.minSize = ParseLeadingInt(GetControlText(kMinSize));
      return true;
    case kStrokes:
      if (code != EN_CHANGE || m_bFilling) break;
      m_values.ChangeStrokesText(GetControlText(kStrokes), s);
      return true;
    case kOutputSize:
      if (code != CBN_SELCHANGE) break;
      {
        auto* c = (&m_outputSize);
        const int sel = c ? c->GetCurSel() : 1;
        DataIn();
        m_values.outputSize = s.m_nResolution;  // the old index
        m_values.ChangeOutputSize(sel, s);
        DataOut();
        m_pDoc->UpdateOutputSizeText();
        m_pDoc->Host().RedrawViews(false);
      }
      return true;
    case kPalette:
      if (code != CBN_SELCHANGE) break;
      if (auto* c = (&m_palette)) {
        std::lock_guard<SettingsLock> lock(s.m_changeLock);
        m_values.paletteIndex = std::max(0, c->GetCurSel());
        s.m_nPaletteIndex = PaletteCodeFromIndex(m_values.paletteIndex, m_values.paletteEntries);
      }
      OnPaletteChosen(PaletteCodeFromIndex(m_values.paletteIndex, m_values.paletteEntries));
      return true;
    case kSizeLink:
      if (code != BN_CLICKED) break;
      DataIn();
      m_values.sizeLink = m_values.sizeLink ? 0 : 1;
      UpdateSizeLink();
      return true;
    case kSpeedOfLight:
      if (code != BN_CLICKED) break;
      m_values.ToggleSpeedOfLight(s);
      SetSliderPos(kQuality, m_values.quality);
      UpdateSpeedButton();
      return true;
    case kGraph:
      if (code != BN_CLICKED) break;
      if (!s.m_bIdle.load()) {
        s.m_bSizeGraph = s.m_bSizeGraph ? 0 : 1;
        m_brush.SetGraphActive(s.m_bSizeGraph);
        m_brush.RedrawWindow();
      }
      UpdateGraphButton();
      return true;
    case kSmart:
      if (code != BN_CLICKED) break;
      s.m_bBrushSmartSize = s.m_bBrushSmartSize ? 0 : 1;
      UpdateSmartButton();
      return true;
    default: break;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRightPaneDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (!m_pDoc) return CBlackDlg::OnScroll(o, code, pos, sender);
  PainterSettings& s = m_pDoc->App();
  if (sender == &m_presets) {
    // A row chosen: the template itself (value 0) or one of its variations.
    if (code == SelectorGrid::kChosen && s.m_bIdle.load() && !m_pDoc->App().m_sTemplatePath.empty()) {
      const int value = pos >= 0 ? m_presets.GetItemValue(m_presets.m_nSel) : 0;
      const std::filesystem::path t = s.m_sTemplatePath;
      std::string error;
      if (!SelectPreset(t, value, &error) && !error.empty()) m_pDoc->Host().MessageBox(error);
    }
    return;
  }
  if (sender == &m_canvasSwatch) {
    if (s.m_bIdle.load()) ChooseCanvasColor();
    m_canvasSwatch.m_bPressed = 0;
    m_canvasSwatch.Invalidate();
    return;
  }
  if (sender == &m_brush) {
    if (m_brush.m_bAutoPressed) {
      s.m_bSizeGraph = m_bGraphAtStart;
      m_brush.m_bAutoPressed = 0;
      m_brush.RedrawWindow();
      UpdateGraphButton();
      return;
    }
    s.m_bSizeGraph = 0;
    m_brush.SetGraphActive(0);
    UpdateGraphButton();
    const int m = MaxFromSizeLevel(m_brush.GetSizeLevel());
    SetControlText(kMaxSize, std::to_string(m));  // runs the maximum-size handler
  }
  const int oldQuality = s.m_nQuality;
  DataIn();
  {
    std::lock_guard<SettingsLock> lock(s.m_changeLock);
    m_values.SlidersTo(s);
  }
  if (s.m_nQuality != oldQuality) UpdateSpeedButton();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CRightPaneDlg::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
