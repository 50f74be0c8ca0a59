#include "templates/windows/make_zef_dlg.h"

#include <algorithm>

#include "document/wyl_doc.h"
#include "effects_bridge/windows/vf_box_select_dlg.h"
#include "files/preset_records.h"
#include "files/user_diff_data.h"
#include "help/windows/help_window.h"
#include "platform/core/files_util.h"
#include "platform/core/profile.h"
#include "platform/core/temp_folder.h"
#include "platform/core/text.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "templates/preset_json.h"
#include "templates/brush_angles.h"
#include "templates/dialog_folders.h"
#include "templates/template_export.h"
#include "templates/palette_strip.h"
#include "templates/template_files.h"
#include "templates/template_maps.h"
#include "templates/variation_commands.h"
#include "templates/windows/brush_align_dlg.h"
#include "templates/windows/brush_time_dlg.h"
#include "templates/windows/make_zef_adv_dlg.h"
#include "templates/windows/save_variation_dlg.h"
#include "templates/windows/zef_dialog.h"
#include "tools/windows/template_preview_dlg.h"
#include "templates/template_palette_list.h"
#include "ui/black_list_box.h"
#include "ui/prev_file_dlg.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr int kListLeft = 6, kListWidth = 120, kMainLeft = kListLeft + kListWidth + 8, kMainWidth = 160;

}  // namespace

CMakeZefDlg::CMakeZefDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  m_binding.AttachControls(*this, TemplateEditorMainPage());
  Attach(kPaletteList, m_paletteList);
  Attach(kListHeader, m_listHeader);
  Attach(kMosaicHeader, m_mosaicHeader);
  // One column of 60-pixel rows; a right click offers the variation commands.
  m_templateList.m_bListMode = true;
  m_templateList.SetColumnCount(1);
  m_templateList.m_nRowHeight = 60;
  m_templateList.m_dCellRatio = 1.19;
  m_templateList.m_nItemMenu = kListMenu;
  CMultipleSelector::RegisterMenu(
      kListMenu, Menu({{kUpdateVariation, "Update Variation"}, {kDeleteVariation, "Delete Variation"}}));
  for (const EditorPage& page : TemplateEditorSheets())
    m_sheets.push_back(std::make_unique<CMakeZefSheet>(page, m_template));
  m_fnChooseEffect = [this](const EditorField&, EffectSlotRequest& r) { return RunEffectChooser(this, r); };
  m_fnIsKeyDown = [](int key) { return Application::IsKeyDown(key); };
  m_fnShowHelp = [this](const std::string& topic) { help::ShowHelpTopic(topic, this); };
  for (auto& sheet : m_sheets) {
    sheet->m_fnBrushPreview = [this] { OnBrushPreview(); };
    sheet->m_fnChooseEffect = [this](const EditorField& f, EffectSlotRequest& r) {
      return m_fnChooseEffect && m_fnChooseEffect(f, r);
    };
    sheet->m_fnShowHelp = [this](const std::string& key) {
      if (m_fnShowHelp) m_fnShowHelp(key);
    };
    sheet->m_fnVisualAdjust = [this](int32_t (&values)[8]) { return m_fnVisualAdjust && m_fnVisualAdjust(values); };
    sheet->m_fnGrab = [this](bool layers, const fs::path& target) { return m_fnGrab ? m_fnGrab(layers, target) : -1; };
    sheet->m_fnPostColorSteps = [this](std::vector<double>& steps) {
      return m_fnPostColorSteps && m_fnPostColorSteps(steps);
    };
    sheet->m_fnIsKeyDown = [this](int key) { return m_fnIsKeyDown && m_fnIsKeyDown(key); };
    sheet->m_fnChoosePellix = [this](std::string& name) {
      // The colour randomizer palettes of the stock and user "pellix" folders.
      return ChoosePellixPalette(this, name);
    };
  }
  BuildVariationPartPaths();
}

bool RunEffectChooser(Window* parent, EffectSlotRequest& r) {
  CVFBoxSelectDlg dlg(parent);
  // The chooser lists effects by file name in the effect folders (a path
  // written on the program's home system keeps backslashes).
  const size_t cut = r.path.find_last_of("\\/");
  dlg.m_Choice.effectName = cut == std::string::npos ? r.path : r.path.substr(cut + 1);
  dlg.m_Choice.effectRadio = r.path.empty() ? 0 : 1;
  dlg.m_Choice.searchWord = r.searchWord;
  dlg.m_Choice.noEffectMode = r.noEffectLabels ? 1 : 0;
  dlg.inputImage = r.image;
  EffectSlotRecord record;
  std::copy(std::begin(r.data.words), std::end(r.data.words), std::begin(record.words));
  dlg.SetEffectParams(record);  // ignored while word 0 is negative
  dlg.SetMainValue(r.mainValue);
  if (dlg.DoModal() != IDOK) return false;
  r.path = dlg.m_Choice.effectName;
  r.mainValue = dlg.GetMainValue();
  dlg.GetEffectParams(record);
  std::copy(std::begin(record.words), std::end(record.words), std::begin(r.data.words));
  return true;
}

void CMakeZefDlg::SetSourceImage(const CISImageEx* image) {
  m_pSourceImage = image;
  for (auto& sheet : m_sheets) sheet->m_pSourceImage = image;
}

void CMakeZefDlg::SetPaintingResolution(int resolution) {
  for (auto& sheet : m_sheets) sheet->m_nResolution = resolution;
}

void CMakeZefDlg::SetRevealLastUsed(int32_t darken, int32_t lighten, int32_t overlay, int32_t strength) {
  m_nRevealLastUsed[0] = darken, m_nRevealLastUsed[1] = lighten;
  m_nRevealLastUsed[2] = overlay, m_nRevealLastUsed[3] = strength;
  m_bRevealLastUsedSet = true;
  KeepRevealLastUsed();
}

void CMakeZefDlg::KeepRevealLastUsed() {
  // They belong to the last painting, not to the template being edited.
  if (!m_bRevealLastUsedSet) return;
  std::copy(std::begin(m_nRevealLastUsed), std::end(m_nRevealLastUsed),
            std::begin(m_template.m_settings.m_nRevealLastUsed));
}

void CMakeZefDlg::BuildVariationPartPaths() {
  fs::path base = m_sMainTemplatePath;
  base.replace_extension();
  const std::string number = m_template.m_settings.m_sVariationNumber.empty()
                                 ? std::string("000")
                                 : m_template.m_settings.m_sVariationNumber;
  for (auto& sheet : m_sheets) {
    // Before the template has a name the grab asks to save it first.
    sheet->m_sCustomLayerFile = base.empty() ? fs::path() : fs::path(base.string() + "." + number + ".lyr");
    sheet->m_sCustomOutlineFile = base.empty() ? fs::path() : fs::path(base.string() + "." + number + ".oln");
    sheet->m_grabFolder = m_userFolder;
  }
}

CMakeZefDlg::~CMakeZefDlg() = default;

DialogTemplate CMakeZefDlg::MakeTemplate() {
  DialogTemplate t = MakeEditorPageTemplate(TemplateEditorMainPage(), kSize, kMainLeft, kMainWidth, 0);
  t.id = kTemplateId;
  t.caption = "Template Editor";
  const int right = kSize.cx - 4, left = kMainLeft + kMainWidth + 10;
  t.controls.push_back({ControlKind::StaticText, kTabPlaceholder, {left, 4, right, kSize.cy - 26}, "", ws::kHidden});
  // The template and its variations, at the left.
  t.controls.push_back({ControlKind::StaticText, kListHeader, {kListLeft, 4, kListLeft + kListWidth, 14},
                        "Main Template and Variations", ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kImportHelp, {kListLeft + kListWidth - 10, kSize.cy - 78,
                        kListLeft + kListWidth, kSize.cy - 68}, "?", ws::kGroup});
  t.controls.push_back({ControlKind::StaticText, kListPlaceholder,
                        {kListLeft, 17, kListLeft + kListWidth, 196}, "", ws::kGroup});
  t.controls.push_back({ControlKind::StaticText, kBrushPreviewHolder,
                        {kListLeft, 200, kListLeft + kListWidth, kSize.cy - 96}, "", ws::kGroup});
  t.controls.push_back({ControlKind::StaticText, kVersionLabel,
                        {kListLeft, kSize.cy - 92, kListLeft + kListWidth, kSize.cy - 82}, "", ws::kGroup});
  // Bringing another template in, below the list of this one's variations.
  const int bw = (kListWidth - 4) / 2, by = kSize.cy - 62, bx = kListLeft + bw + 4;
  t.controls.push_back({ControlKind::PushButton, kImport, {kListLeft, by, kListLeft + bw, by + 12}, "Import",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, 1200, {bx, by, kListLeft + kListWidth, by + 12}, "Import Last",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, 1202, {kListLeft, by + 18, kListLeft + bw, by + 30}, "Merge",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kExport, {bx, by + 18, kListLeft + kListWidth, by + 30}, "Export",
                        ws::kTabStop | ws::kGroup | ws::kHidden});
  t.controls.push_back({ControlKind::StaticText, kMosaicHeader, {kListLeft, kSize.cy - 78, kListLeft + kListWidth - 12,
                        kSize.cy - 68}, "MOSAIC Engine", ws::kHidden | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kAdvanced,
                        {kMainLeft, kSize.cy - 62, kMainLeft + 68, kSize.cy - 50}, "Advanced...",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kGraph, {kMainLeft + 72, kSize.cy - 62, kMainLeft + 114, kSize.cy - 50},
                        "Graph...", ws::kTabStop | ws::kGroup});
  // The brush graph's smart sizing, beside the graph.
  t.controls.push_back({ControlKind::CheckBox, kSmart, {kMainLeft + 120, kSize.cy - 61, kMainLeft + 160, kSize.cy - 51},
                        "SMART", ws::kTabStop | ws::kGroup});
  // The template's palettes.
  const int py = 312, l = kMainLeft, rr = kMainLeft + kMainWidth;
  t.controls.push_back({ControlKind::StaticText, kPaletteHeader, {l, py - 2, rr, py + 17},
                        "Additional Variations and Palettes (Optional)", ws::kGroup | ws::kCenter});
  t.controls.push_back({ControlKind::ListBox, kPaletteList, {l, py + 19, rr - 52, py + 41}, "",
                        ws::kTabStop | ws::kGroup | ws::kBorder});
  t.controls.push_back({ControlKind::StaticText, kPaletteThumb, {rr - 50, py + 19, rr, py + 41}, "", ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kPaletteHelp, {rr - 10, py - 2, rr, py + 8}, "?", ws::kGroup});
  t.controls.push_back({ControlKind::StaticText, -1, {l + 2, py + 45, l + 40, py + 54}, "Name", ws::kGroup});
  t.controls.push_back({ControlKind::Edit, kPaletteName, {l + 42, py + 44, rr - 24, py + 54}, "",
                        ws::kClientEdge | ws::kTabStop | ws::kGroup});
  // Any picture as the palette picture (under it).
  t.controls.push_back({ControlKind::PushButton, kLoadPaletteImage, {rr - 22, py + 44, rr, py + 54}, "...",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::StaticText, -1, {l + 2, py + 58, l + 40, py + 67}, "Alt. Color", ws::kGroup});
  t.controls.push_back({ControlKind::Edit, kAltColour, {l + 42, py + 57, rr - 40, py + 67}, "",
                        ws::kClientEdge | ws::kTabStop | ws::kGroup | ws::kReadOnly});
  t.controls.push_back({ControlKind::Edit, kInternalText, {l + 42, py + 57, rr - 40, py + 67}, "",
                        ws::kClientEdge | ws::kGroup | ws::kReadOnly | ws::kHidden});
  t.controls.push_back({ControlKind::PushButton, kLoadAltColour, {rr - 38, py + 57, rr - 24, py + 67}, "...",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kImportZek, {rr - 22, py + 57, rr, py + 67}, "ZEK",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kAddPalette, {l, py + 71, l + 50, py + 83}, "Add New",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kDeletePalette, {l + 55, py + 71, l + 105, py + 83}, "Delete",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kUpdatePalette, {l + 110, py + 71, rr, py + 83}, "Update",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::StaticText, kHDHeader, {kMainLeft, kSize.cy - 98, kMainLeft + 160, kSize.cy - 88},
                        "HD template", ws::kHidden | ws::kCenter});
  t.controls.push_back({ControlKind::PushButton, kAddVariation,
                        {kMainLeft, kSize.cy - 80, kMainLeft + 78, kSize.cy - 68}, "Add Variation",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kSaveVariation,
                        {kMainLeft + 82, kSize.cy - 80, kMainLeft + 160, kSize.cy - 68}, "Save Variation",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kResetData, {kMainLeft, kSize.cy - 44, kMainLeft + 50, kSize.cy - 32},
                        "Reset Data", ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, kLargePreview,
                        {kMainLeft + 56, kSize.cy - 44, kMainLeft + 116, kSize.cy - 32}, "Large Preview",
                        ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, IDOK, {right - 156, kSize.cy - 20, right - 56, kSize.cy - 6},
                        "Save Main Template", ws::kDefaultButton | ws::kTabStop | ws::kGroup});
  t.controls.push_back({ControlKind::PushButton, IDCANCEL, {right - 52, kSize.cy - 20, right, kSize.cy - 6}, "Close",
                        ws::kTabStop | ws::kGroup});
  return t;
}

CMakeZefSheet* CMakeZefDlg::Sheet(int index) const {
  return index >= 0 && index < int(m_sheets.size()) ? m_sheets[size_t(index)].get() : nullptr;
}

bool CMakeZefDlg::OnInitDialog() {
  ExcludeControl(kTabPlaceholder);
  ExcludeControl(kListPlaceholder);
  ExcludeControl(kPaletteThumb);
  ExcludeControl(kBrushPreviewHolder);
  m_binding.FillControls(TemplateEditorMainPage());
  m_binding.Bind(*this, TemplateEditorMainPage(), m_template);
  BindText(kPaletteName, &m_sPaletteName);
  BindSlider(kSmart, &m_template.m_graph.smartSize, 0, 1);
  BindText(kAltColour, &m_sAltColour);
  BindText(kInternalText, &m_sInternalPaletteText);
  CBlackDlg::OnInitDialog();
  m_binding.FillControls(TemplateEditorMainPage());
  SetButtonLook(IDCANCEL, 1, false, false);
  SetButtonRaised(kImport, true);
  SetButtonRaised(1200, true);
  SetButtonRaised(1202, true);
  SetButtonRaised(kExport, true);
  // Shift and Control held at opening offer the export and the mirroring switch.
  const bool expert = m_fnIsKeyDown(vk::kShift) && m_fnIsKeyDown(vk::kControl);
  ShowControl(kExport, expert);
  EnableControl(kMirrored, expert);
  SetButtonRaised(kAdvanced, true);
  SetButtonRaised(kGraph, true);
  SetButtonRaised(kResetData, true);
  SetButtonRaised(kLargePreview, true);
  m_tabs.CreateOver(this, GetDlgItem(kTabPlaceholder), kTabWindow, 1, 1);
  static const int kMarkers[] = {0, 0, 1, 0, 0, 0, 1, 1};
  for (size_t i = 0; i < m_sheets.size(); ++i) {
    m_sheets[i]->CreateModeless(&m_tabs, false);
    m_sheets[i]->ShowWindow(false);  // the tab window shows one page at a time
    m_tabs.AddPage(m_sheets[i]->Page().caption, m_sheets[i].get(), 0, kMarkers[i % 8]);
  }
  m_tabs.SetActivePage(0);
  m_templateList.CreateOverControl(this, GetDlgItem(kListPlaceholder));
  m_brushPreview.SetColumnCount(3);
  m_brushPreview.m_dCellRatio = 1.0;
  m_brushPreview.m_strEmptyText = "Preview available after template save";
  m_brushPreview.CreateOverControl(this, GetDlgItem(kBrushPreviewHolder));
  FillTemplateListWnd();  // "New Template" until one is loaded
  ShowPresetVersion(m_sStartTemplatePath);
  for (int id : {1458, 1451, 1448, int(kPaletteHelp), int(kImportHelp)}) SetButtonRaised(id, true);
  // The ground colour swatch beside "Color", in the colour last chosen.
  Window* check = FindBlackControl(kGroundColour) ? FindBlackControl(kGroundColour) : GetDlgItem(kGroundColour);
  if (check) {
    const Rect c = check->GetRectInParent();
    // The check keeps its text; the swatch takes the rest of the row.
    check->MoveWindow(Rect(c.left, c.top, c.left + 66, c.bottom));
    const Rect main = GetDlgItem(kMirrored) ? GetDlgItem(kMirrored)->GetRectInParent() : c;
    const int right = main.left + (GetDlgItem(1238) ? GetDlgItem(1238)->GetRectInParent().right - main.left : 200);
    m_groundSwatch.m_bSwatchOnly = 1;
    m_groundSwatch.CreateAt(Rect(c.left + 70, c.top, right, c.bottom), this);
    const Colorref remembered = Colorref(Profile::App().GetProfileInt("Zef", "color", 0xFFFFFF));
    m_groundSwatch.SetColor(m_template.m_settings.bBGColor ? m_template.m_settings.cBGColor : remembered);
  }
  if (Window* holder = GetDlgItem(kPaletteThumb)) m_paletteThumb.CreateOver(this, holder);
  SetButtonRaised(kAddVariation, true);
  SetButtonRaised(kSaveVariation, true);
  for (int id : {kAddPalette, kUpdatePalette, kImportZek}) SetButtonRaised(id, true);
  ShowControl(kInternalText, false);
  FillPaletteList(0);
  WriteAll();
  if (!m_sStartTemplatePath.empty()) SetTimer(kStartTimer, 100);
  return true;
}

void CMakeZefDlg::OnTimer(int id) {
  if (id == kStartTimer) {
    KillTimer(kStartTimer);
    LoadTemplate(m_sStartTemplatePath);
    return;
  }
  CBlackDlg::OnTimer(id);
}

bool CMakeZefDlg::ReadAll() {
  bool ok = !IsCreated() || m_binding.Exchange(*this, true);
  for (auto& s : m_sheets)
    if (!s->Exchange(true)) ok = false;
  return ok;
}

void CMakeZefDlg::UpdateEditorButtons() {
  if (!IsCreated()) return;
  EnableControl(kAddVariation, !m_sMainTemplatePath.empty());
  EnableControl(kSaveVariation, !m_sMainTemplatePath.empty() && !m_sVariationPath.empty());
  ShowControl(kHDHeader, m_template.m_bHD);
  ShowControl(kMosaicHeader, m_template.m_settings.m_style.m_nEnableMosaic > 0);
  // "Graph..." stands out while the template's brush size graph is on.
  SetButtonLook(kGraph, 0, m_template.m_graph.enabled != 0, false);
}

void CMakeZefDlg::WriteAll() {
  UpdateEditorButtons();
  if (IsCreated()) {
    m_binding.Exchange(*this, false);
    UpdateCanvasColourControls();
  }
  for (auto& s : m_sheets) s->Exchange(false);
}

void CMakeZefDlg::Fail(const std::string& text) {
  m_sLastError = text;
  MessageBox(this, text, "Template Editor", MB_OK | MB_ICONWARNING);
}

void CMakeZefDlg::ShowErrorGuide() {
  if (m_pDoc) m_pDoc->Commands().ShowErrorGuide();
}

bool CMakeZefDlg::LoadTemplate(const fs::path& path) {
  // A numbered variation opens its template (found by the variation's
  // name, HD first, the user copy before the stock one) on that variation.
  const std::string name = path.filename().string();
  if (GetVariationNumber(name) >= 1 && name.size() > 4) {
    const std::string stem = path.stem().string();
    fs::path main;
    std::error_code ec;
    for (const char* ext : {".hdzef", ".zef"}) {
      if (m_pOverlay) {
        main = m_pOverlay->ResolvePath(stem + ext);
      } else {
        for (const fs::path& dir : {m_userFolder, m_stockFolder, path.parent_path()})
          if (!dir.empty() && fs::is_regular_file(dir / (stem + ext), ec)) {
            main = dir / (stem + ext);
            break;
          }
      }
      if (!main.empty()) break;
    }
    if (main.empty()) {
      Fail("Error..\nWrong file format");
      return false;
    }
    if (!LoadTemplate(main)) return false;
    TemplateEditorSession s;
    MakeSession(s);
    bool chosen = false;
    if (m_pOverlay) {
      chosen = ChooseListedVariation(s, *m_pOverlay, name);
    } else if (s.settings.LoadVariationFile(path) > 0) {
      s.variationPath = path;
      s.variationNumberText = s.currentVariationNumber = name.substr(name.size() - 3);
      s.BuildVariationPartPaths();
      chosen = true;
    }
    if (chosen) {
      TakeSession(s);
      FillTemplateListWnd();
    }
    WriteAll();
    return true;
  }
  CStyleTemplate loaded;
  std::string error;
  if (!loaded.Load(path, &error)) {
    Fail("Error\nThe template cannot be read:\n" + path.string() + "\n" + error);
    return false;
  }
  m_template = std::move(loaded);
  m_bHDAlpha = m_template.m_bHD;  // the maps of a template file are of one size
  KeepRevealLastUsed();
  // A palette container or a probe is edited, but is no main template:
  // it takes no variations.
  const std::string lower = ToLowerAscii(name);
  const bool supporting = lower.size() >= 3 && (lower.ends_with("zek") || lower.ends_with("apb"));
  m_sMainTemplatePath = supporting ? fs::path() : path;
  m_sVariationPath.clear();
  // The maps came with the template file.
  m_template.m_settings.m_sColourMapPath = m_template.m_colourMap.empty() ? "" : "<INTERNAL>";
  m_template.m_settings.m_sAlphaMapPath = m_template.m_alphaMap.empty() ? "" : "<INTERNAL>";
  FillPaletteList(0);
  BuildVariationPartPaths();
  FillTemplateListWnd();
  ShowObjectsPreview(path);
  ShowPresetVersion(path);
  WriteAll();
  return true;
}

void CMakeZefDlg::ShowPresetVersion(const fs::path& templatePath) {
  if (!IsCreated()) return;
  SetControlText(kVersionLabel, MakePresetVersionTooltip(templatePath.empty() ? std::string()
                                                                              : templatePath.stem().string()));
}

void CMakeZefDlg::ShowObjectsPreview(const fs::path& templatePath) {
  if (!m_brushPreview.IsCreated()) return;
  constexpr int kSide = kObjectsPreviewSide, kTiles = 10;
  std::vector<uint8_t> sheet(size_t(kSide) * kSide * 4, 0);
  int32_t count = 0;
  const fs::path preview = TemplateFilesFor(templatePath).preview;
  if (!preview.empty() && ReadObjectsPreview(sheet.data(), kSide, kSide, &count, preview) && count > 0) {
    m_brushPreview.SetTileSheet(sheet.data(), kSide, kSide, kTiles, kTiles, std::min(count, kTiles * kTiles));
    // The object that fills the canvas, when there is one.
    m_brushPreview.SetCurSel(std::max(0, m_template.m_settings.nFillCanvas - 1));
  } else {
    m_brushPreview.RemoveAll();
  }
  m_brushPreview.Invalidate();
}

void CMakeZefDlg::OnAdvanced() {
  ReadAll();
  CMakeZEFAdvDlg d(this);
  d.m_values.ReadFrom(m_template.m_settings);
  if (!m_styleFolder.empty()) d.m_styleFolder = m_styleFolder;
  if (d.DoModal() != IDOK) return;
  d.m_values.WriteTo(m_template.m_settings);
  int32_t& follow = m_template.m_settings.m_style.m_brushEngine.m_bTensorUse;
  if ((d.m_values.disableRotation || d.m_values.rotationLimit < 360) && follow) {
    MessageBox(this,
               "Image Structure (OFF)\r\nFeature Following was disabled as it is not compatible with disabling or "
               "limiting brush rotation.",
               "Template Editor", MB_OK | MB_ICONINFORMATION);
    follow = 0;
  }
  WriteAll();
}

void CMakeZefDlg::OnGraph() {
  ReadAll();
  CBrushTimeDlg d(this, m_template.m_graph);
  d.m_bVariationMode = 1;
  d.m_nSmart = m_template.m_graph.smartSize;
  // A numbered variation may keep a graph of its own; the main template's
  // ("000") is shared with its variations.
  const std::string number = m_template.m_settings.m_sVariationNumber;
  d.m_sVariationNumber = m_sVariationPath.empty() || number.empty() ? std::string("000") : number;
  if (!m_sVariationPath.empty()) d.m_sVariationBase = fs::path(m_sVariationPath).replace_extension();
  d.m_pOverlay = m_pOverlay;
  if (d.DoModal() == IDOK) m_template.m_bHasGraph = true;
  WriteAll();
}

void CMakeZefDlg::OnBrushPreview() {
  ReadAll();
  fs::path name = !m_sMainTemplatePath.empty() ? m_sMainTemplatePath : m_sStartTemplatePath;
  CBrushAlignDlg d(this, m_pOverlay, name.filename().string(), &m_template.m_settings.m_style.m_brushEngine);
  // The brush sheet's ink is the template's alpha map.
  CISImageEx sheet;
  if (!m_template.m_alphaMap.empty())
    sheet.LoadJPGFromMemory(m_template.m_alphaMap.data(), m_template.m_alphaMap.size());
  if (sheet.HasImage()) d.SetSheet(sheet);
  if (d.DoModal() == IDOK) m_template.m_angles = d.Angles();
  WriteAll();
}

void CMakeZefDlg::OnTypeChange() {
  CMakeZefModel& m = m_template.m_settings;
  const int32_t before = m.m_nTemplateType;
  ReadAll();
  if (m.m_nTemplateType != before && m.m_nTemplateType != 0) {
    const int answer = MessageBox(this,
                                  "The painting Type is a LEGACY setting.\n\nModern templates use 'Normal Color "
                                  "Painting'. The other types are old modes that predate most of the current engine "
                                  "and will disable or mess up many newer features.\nChange the Type anyway?",
                                  "Template Editor", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES) {
      m.m_nTemplateType = before;
      WriteAll();
      return;
    }
  }
  // The sheets take the type from the shared template when written below.
  if (m.m_nTemplateType <= 3) m.m_nLegacyDetail[0] = m.m_nLegacyDetail[1] = 0;
  WriteAll();
}

void CMakeZefDlg::OnCyclesChange() {
  ReadAll();
  CMakeZefModel& m = m_template.m_settings;
  if (m.m_nCycles == 1 || m.m_nCycles == 2) {
    const int need = m.m_nCycles == 1 ? 50 : 60;
    if (m.m_nObjectCount > need) {
      m.m_nDetails = 4;
    } else {
      Fail("Invalide setting\nNumber of objects must be > " + std::to_string(need + 1));
      m.m_nCycles = 0;
    }
  } else {
    m.m_nDetails = 2;
  }
  WriteAll();
}

void CMakeZefDlg::OnResetData() {
  if (MessageBox(this,
                 "Seriously?\nYou are about to reset all data to their vanilla settings.\nYou will start creating a "
                 "brand new template (however the brush object maps will remain loaded)",
                 "Template Editor", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  ReadAll();
  ResetEditorToVanilla(m_template);
  KeepRevealLastUsed();
  m_sMainTemplatePath.clear();  // not saved: the next save asks for a name
  m_sVariationPath.clear();
  BuildVariationPartPaths();
  FillTemplateListWnd();
  WriteAll();
}

void CMakeZefDlg::OnLargePreview() {
  ReadAll();
  if (m_template.m_colourMap.empty() || m_template.m_alphaMap.empty()) return;  // no maps yet
  const int32_t objects = m_template.m_settings.m_nObjectCount;
  if (objects == 0) {
    Fail("Objects\nPlease specify number of objects in the file");
    return;
  }
  if (objects > 100 || objects < 0) {
    Fail("Objects <=100\nPlease specify number of objects in the range of 1..100");
    return;
  }
  // The maps live in memory: the preview reads them from the process's own
  // temporary folder, and they are deleted when it closes.
  const fs::path colour = GetTempFolder() / "wyleditor_colour.jpg", alpha = GetTempFolder() / "wyleditor_alpha.jpg";
  std::string error;
  if (!WriteWholeFile(colour, m_template.m_colourMap, &error) || !WriteWholeFile(alpha, m_template.m_alphaMap, &error)) {
    Fail("File Doesn't exist\n" + colour.string() + "\n" + error);
  } else if (m_fnLargePreview) {
    m_fnLargePreview(colour, alpha);
  } else {
    CTemplatePreview d(this);
    d.m_strColorMap = colour;
    d.m_strAlphaMap = alpha;
    d.DoModal();
  }
  std::error_code ec;
  fs::remove(colour, ec);
  fs::remove(alpha, ec);
}

namespace {

// The questions of the variation commands as the editor's message boxes and
// the save-variation dialog.
class EditorPrompts : public VariationPrompts {
 public:
  EditorPrompts(Window* owner, CUserDiffData& overlay) : m_owner(owner), m_overlay(overlay) {}
  void Tell(const std::string& text) override { MessageBox(m_owner, text, "Template Editor", MB_OK); }
  bool Ask(const std::string& text) override {
    return MessageBox(m_owner, text, "Template Editor", MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  bool ChooseVariation(const fs::path& templatePath, const std::string& title, const std::string& variationFileName,
                       std::string& chosenFileName, std::string& description) override {
    CSaveVariationDlg d(m_owner, m_overlay);
    d.m_sTemplatePath = templatePath;
    d.m_sDescription = title;
    d.m_sVariationFile = variationFileName;
    if (d.DoModal() != IDOK) return false;
    chosenFileName = d.m_sVariationFile;
    description = d.m_sDescription;
    return true;
  }

 private:
  Window* m_owner;
  CUserDiffData& m_overlay;
};

}  // namespace

void CMakeZefDlg::MakeSession(TemplateEditorSession& s) const {
  s.settings = m_template.m_settings;
  s.mainTemplatePath = m_sMainTemplatePath;
  s.variationPath = m_sVariationPath;
  s.currentVariationNumber = m_template.m_settings.m_sVariationNumber.empty() ? std::string("000")
                                                                             : m_template.m_settings.m_sVariationNumber;
  s.variationNumberText = m_sVariationPath.empty() ? std::string() : s.currentVariationNumber;
  s.lastSavedVariation = m_sLastSavedVariation;
  fs::path base = m_sMainTemplatePath;
  base.replace_extension();
  s.layerPartBase = s.outlinePartBase = base;
  s.BuildVariationPartPaths();
  s.list = m_list;
}

void CMakeZefDlg::TakeSession(const TemplateEditorSession& s) {
  m_template.m_settings = s.settings;
  m_template.m_settings.m_sVariationNumber = s.currentVariationNumber;
  KeepRevealLastUsed();
  m_sVariationPath = s.variationPath;
  m_sLastSavedVariation = s.lastSavedVariation;
  if (s.templatesChanged) m_bTemplatesChanged = 1;
  m_list = s.list;
  BuildVariationPartPaths();
  MirrorTemplateList();
}

void CMakeZefDlg::OnVariation(bool add) {
  if (!m_pOverlay) return;  // variations are kept in the template overlay only
  ReadAll();
  TemplateEditorSession s;
  MakeSession(s);
  EditorPrompts prompts(this, *m_pOverlay);
  const bool written = add ? AddVariation(s, *m_pOverlay, prompts) : SaveVariation(s, *m_pOverlay, prompts);
  if (!written) return;
  TakeSession(s);
  // The readable description beside the variation file (informational only).
  std::string jsonError;
  WritePresetJson(m_template, m_pOverlay->GetUserFilePath(s.lastSavedVariation), true,
                  m_template.m_settings.m_sVariationDescription, m_pOverlay->GetUserDir(), &jsonError);
  WriteAll();
}

// ---- the template list ----------------------------------------------------

TemplateFolders CMakeZefDlg::ListFolders() {
  if (m_pOverlay) return FoldersOf(*m_pOverlay);
  TemplateFolders f;
  f.user = m_userFolder;
  f.stock = m_stockFolder;
  f.stockRoot = m_stockFolder;
  return f;
}

void CMakeZefDlg::FillTemplateListWnd() {
  m_list = FillTemplateList(ListFolders(), m_sMainTemplatePath.filename().string(),
                            m_sVariationPath.filename().string());
  MirrorTemplateList();
}

void CMakeZefDlg::MirrorTemplateList() {
  if (!m_templateList.IsCreated()) return;
  m_templateList.RemoveAll();
  for (const TemplateListItem& it : m_list.items) {
    CISImageEx thumb;
    const bool hasThumb = !it.thumbnailPath.empty() && LoadListThumbnail(it.thumbnailPath, thumb);
    const int index = m_templateList.AddItem(hasThumb ? &thumb : nullptr, it.name, it.info, it.path, it.value);
    if (it.isVariation) m_templateList.SetSubItemState(index, 100);
  }
  m_templateList.SelectByValue(m_list.selectedValue);
  m_templateList.FinishSelectionGrowth();
  m_templateList.Invalidate();
}

void CMakeZefDlg::OnTemplateListNotify() {
  if (!m_pOverlay) return;  // variations are kept in the template overlay only
  const int pos = m_templateList.GetCurSel();
  if (m_templateList.GetItemIndex(pos) < 0) return;
  TemplateEditorSession s;
  MakeSession(s);
  // Unsaved edits give way to the chosen item without a question.
  if (!ChooseListedVariation(s, *m_pOverlay, m_templateList.GetItemFileName(pos))) return;
  s.list.selectedValue = m_templateList.GetItemValue(pos);
  TakeSession(s);
  WriteAll();
}

void CMakeZefDlg::OnListedVariationCommand(bool update) {
  if (!m_pOverlay) return;
  const int pos = m_templateList.GetCurSel();
  if (m_templateList.GetItemIndex(pos) < 0) return;  // nothing selected
  const int value = m_templateList.GetItemValue(pos);
  const auto it = std::find_if(m_list.items.begin(), m_list.items.end(),
                               [&](const TemplateListItem& i) { return i.value == value; });
  if (it == m_list.items.end()) return;
  const TemplateListItem item = *it;
  ReadAll();
  TemplateEditorSession s;
  MakeSession(s);
  EditorPrompts prompts(this, *m_pOverlay);
  CUserDiffData previews("WYL", "Preview");
  if (update) OverwriteVariation(s, *m_pOverlay, prompts, item);
  else DeleteVariation(s, *m_pOverlay, previews, prompts, item);
  // Also a refused command leaves the list showing the current variation.
  TakeSession(s);
  WriteAll();
}

bool CMakeZefDlg::OnMouseWheel(unsigned keys, int delta, Point screen_pt) {
  m_brushPreview.OnParentMouseWheel(keys, delta, screen_pt);
  m_templateList.OnParentMouseWheel(keys, delta, screen_pt);
  return CBlackDlg::OnMouseWheel(keys, delta, screen_pt);
}

void CMakeZefDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_templateList) OnTemplateListNotify();
  if (sender == &m_groundSwatch && m_template.m_settings.bBGColor) {
    // A new ground colour, remembered for the next template too.
    m_template.m_settings.cBGColor = m_groundSwatch.GetColor();
    Profile::App().WriteProfileInt("Zef", "color", int(m_groundSwatch.GetColor()));
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CMakeZefDlg::OnLoadMap(bool colour) {
  ReadAll();
  CMakeZefModel& m = m_template.m_settings;
  std::string& shownPath = colour ? m.m_sColourMapPath : m.m_sAlphaMapPath;
  fs::path start = shownPath;
  std::error_code ec;
  if (shownPath.find("<INTERNAL>") != std::string::npos || shownPath.find(".tmp") != std::string::npos ||
      !fs::exists(start, ec))
    start.clear();
  const std::string title = colour ? "Load Color file" : "Load Alpha file";
  const fs::path folder = OpeningFolder(kMapLoadFolder, Profile::App());
  fs::path chosen;
  if (m_fnAskMapFile) {
    chosen = m_fnAskMapFile(title, start, folder);
  } else {
    ui::CPrevFileDlg dlg(true, "*.jpg", start, FileDialog::kFileMustExist, "JPG Files|*.JPG|PNG Files|*.png||", this);
    dlg.SetTitle(title);
    dlg.SetInitialFolder(folder);
    if (dlg.DoModal() == IDOK) chosen = dlg.GetPathName();
  }
  if (chosen.empty()) return;
  m_brushPreview.RemoveAll();  // the objects change with the map
  m_brushPreview.Invalidate();
  // A PNG is kept as a JPEG beside it: the container holds JPEG maps.
  if (ToLowerAscii(chosen.extension().string()) == ".png") {
    CISImageEx png;
    if (png.LoadFile(chosen) != kISOk) return;
    fs::path jpg = chosen;
    jpg.replace_extension(".jpg");
    if (png.SaveFile(jpg) != kISOk) {
      Fail("Error\nCannot create file (Permissions?):\n" + jpg.string());
      return;
    }
    chosen = jpg;
  }
  RememberFolderOf(kMapLoadFolder, chosen, Profile::App());
  std::vector<uint8_t> bytes;
  int fileW = 0, fileH = 0, w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!ReadWholeFile(chosen, &bytes) || !ReadMapForCheck(chosen, &fileW, &fileH, &rgb, &w, &h)) {
    // A map that cannot be read would go into the template as it is: refused.
    Fail("Error\nThe image cannot be read:\n" + chosen.string());
    return;
  }
  // Shift keeps the template's name, so a map can be swapped in a saved one.
  if (!m_fnIsKeyDown(vk::kShift)) {
    m_sMainTemplatePath.clear();
    m_sVariationPath.clear();
    BuildVariationPartPaths();
    FillTemplateListWnd();
  }
  if (colour) {
    shownPath = chosen.string();
    m_template.m_bHD = false;
    if (!IsAcceptedMapSize(fileW, fileH)) {
      shownPath.clear();
      m_template.m_colourMap.clear();
      WriteAll();
      Fail("Wrong Size\nThe File must be 3000x3000 or 6000x6000 pixels");
      return;
    }
    m_template.m_colourMap = std::move(bytes);
    m_template.m_bHD = IsHDMapSize(fileW, fileH);
    m_template.m_palettes[0].swatch = {};  // measured again from the new map
    ShowPaletteThumbnail(m_paletteList.IsCreated() ? std::max(0, m_paletteList.GetCurSel()) : 0);
    WriteAll();
    OfferMapCompanions();
  } else {
    shownPath = chosen.string();
    int32_t count = m.m_nObjectCount;
    bool hdAlpha = false;
    std::string message;
    const bool accepted = CheckAlphaMap(shownPath, count, hdAlpha, [&](const std::string& t) { message = t; });
    m_bHDAlpha = accepted && hdAlpha;
    if (accepted) {
      m_template.m_alphaMap = std::move(bytes);
      m.m_nObjectCount = count;
    } else {
      m_template.m_alphaMap.clear();
    }
    WriteAll();
    if (!message.empty()) Fail(message);
    return;
  }
  WriteAll();
}

void CMakeZefDlg::OfferMapCompanions() {
  CMakeZefModel& m = m_template.m_settings;
  const MapCompanionOffer offer = FindMapCompanions(m.m_sColourMapPath, m.m_sAlphaMapPath);
  if (!offer.Any()) return;
  if (MessageBox(this, offer.question, "Template Editor", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (offer.mask) {
    std::string maskPath = offer.maskPath.string();
    int32_t count = m.m_nObjectCount;
    bool hdAlpha = false;
    std::string message;
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeFile(offer.maskPath, &bytes);
    if (read && CheckAlphaMap(maskPath, count, hdAlpha, [&](const std::string& t) { message = t; })) {
      m_template.m_alphaMap = std::move(bytes);
      m.m_sAlphaMapPath = maskPath;
      m.m_nObjectCount = count;
      m_bHDAlpha = hdAlpha;
    }
    WriteAll();
    if (!message.empty()) Fail(message);
  }
  if (offer.angles) {
    // A copy of its own in the user folder: the tool may write the file again.
    const fs::path target = m_pOverlay ? fs::path(m_pOverlay->GetUserFilePath("_zerazizaduro.br7"))
                                       : m_userFolder / "_zerazizaduro.br7";
    CBrushAngles angles;
    std::string error;
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    if (!angles.LoadFile(offer.anglesPath, &error) || !CopyFileTo(offer.anglesPath, target, true, &error)) {
      // An unreadable table is not taken over either.
      Fail("Brush Angles\nThe .br7 could not be copied - the angles were not loaded.");
      return;
    }
    m_template.m_angles = std::move(angles);
    m_sBrushAnglesPath = target;
    m_bBrushAnglesLoaded = 1;
    m.m_style.m_brushEngine.m_bTensorUse = 1;  // the angles follow the image's features
    WriteAll();
  }
}

// ---- palettes ---------------------------------------------------------------

void CMakeZefDlg::FillPaletteList(int select) {
  ui::CBlackListBox* list = &m_paletteList;
  if (!list->IsCreated()) return;
  list->ResetContent();
  for (size_t i = 0; i < m_template.m_palettes.size(); ++i) {
    const TemplatePalette& p = m_template.m_palettes[i];
    // A palette the template carries is "internal"; a container is named.
    std::string text = p.name;
    if (i > 0 && p.IsReference()) text += " (" + p.containerName + ")";
    else if (i > 0) text += " <internal>";
    list->AddString(text);
  }
  if (select >= int(m_template.m_palettes.size())) select = int(m_template.m_palettes.size()) - 1;
  list->SetCurSel(select);
  ShowPaletteSelection();
}

void CMakeZefDlg::ShowPaletteThumbnail(int index) {
  if (!m_paletteThumb.IsCreated() || index < 0 || index >= int(m_template.m_palettes.size())) return;
  TemplatePalette& p = m_template.m_palettes[size_t(index)];
  const Size size = m_paletteThumb.GetClientSize();
  // The template's own palette: its strip, measured from the maps.
  if (index == 0 && !p.swatch.present && !m_template.m_colourMap.empty() && !m_template.m_alphaMap.empty())
    MakePaletteSwatch(m_template.m_colourMap, m_template.m_alphaMap, m_template.m_settings.m_nObjectCount, {},
                      size.cx, size.cy, &p.swatch);
  m_palettePicture = p.swatch;
  ShowPalettePicture();
}

void CMakeZefDlg::ShowPalettePicture() {
  if (!m_paletteThumb.IsCreated()) return;
  const PaletteSwatch& s = m_palettePicture;
  if (s.present && s.width > 0 && s.height > 0 && s.rgb.size() == size_t(s.width) * size_t(s.height) * 3)
    m_paletteThumb.SetImageRGB24(s.rgb.data(), s.width, s.height);
  else
    m_paletteThumb.GetImage()->Free();
  m_paletteThumb.Invalidate();
}

void CMakeZefDlg::SetPalettePicture(const CISImageEx& image) {
  if (!m_paletteThumb.IsCreated() || !image.HasImage()) return;  // a picture that did not load changes nothing
  const Size size = m_paletteThumb.GetClientSize();
  CISImageEx fitted;
  if (size.cx < 1 || size.cy < 1 || image.ConvertToRGBInto(fitted) != kISOk || fitted.Resize(size.cx, size.cy, 1) != kISOk)
    return;
  PaletteSwatch s;
  s.present = true;
  s.width = int32_t(fitted.m_nWidth);
  s.height = int32_t(fitted.m_nHeight);
  s.rgb.resize(size_t(s.width) * size_t(s.height) * 3);
  for (int y = 0; y < s.height; ++y)
    std::copy_n(fitted.GetPixels() + size_t(y) * fitted.GetRowBytes(), size_t(s.width) * 3,
                s.rgb.begin() + ptrdiff_t(size_t(y) * size_t(s.width) * 3));
  m_palettePicture = std::move(s);
  ShowPalettePicture();
}

void CMakeZefDlg::OnLoadPaletteImage() {
  fs::path chosen;
  if (m_fnAskPaletteImage) {
    chosen = m_fnAskPaletteImage();
  } else {
    chosen = AskImageFile(this);
  }
  if (chosen.empty()) return;
  CISImageEx image;
  if (image.LoadFile(chosen) == kISOk) SetPalettePicture(image);
}

void CMakeZefDlg::UpdateCanvasColourControls() {
  if (!IsCreated()) return;
  const bool on = m_template.m_settings.bBGColor != 0;
  EnableControl(1266, IsEditorControlEnabled(m_template, kTemplateId, 1266));
  if (m_groundSwatch.IsCreated()) {
    m_groundSwatch.SetActive(on);
    if (on) m_groundSwatch.SetColor(m_template.m_settings.cBGColor);
  }
}

void CMakeZefDlg::OnPaletteSelChange() {
  ReadAll();
  ShowPaletteSelection();
}

void CMakeZefDlg::ShowPaletteSelection() {
  ui::CBlackListBox* list = &m_paletteList;
  if (!list->IsCreated()) return;
  const int sel = list->GetCurSel();
  if (sel < 0 || sel >= int(m_template.m_palettes.size())) return;
  EnableControl(kDeletePalette, sel >= 1);
  ShowPaletteThumbnail(sel);
  const TemplatePalette& p = m_template.m_palettes[size_t(sel)];
  const bool internal = sel > 0 && !p.IsReference();
  ShowControl(kAltColour, !internal);
  ShowControl(kInternalText, internal);
  m_sInternalPaletteText = "<INTERNAL> Palette " + std::to_string(sel);
  m_sPaletteName = p.name;
  m_sAltColour = sel == 0 ? "<default>" : p.IsReference() ? p.containerName : "";
  SetButtonLook(kAddPalette, 0, false, false);
  SetButtonLook(kUpdatePalette, 0, false, false);
  WriteAll();
}

void CMakeZefDlg::OnLoadAltColour() {
  ReadAll();
  if (m_template.m_alphaMap.empty()) return;  // a palette colours the template's objects
  fs::path start = m_sAltColour;
  std::error_code ec;
  if (m_sAltColour.find("<INTERNAL>") != std::string::npos || m_sAltColour.find(".tmp") != std::string::npos ||
      !fs::is_regular_file(start, ec))
    start.clear();
  const fs::path folder = OpeningFolder(kMapLoadFolder, Profile::App());
  fs::path chosen;
  if (m_fnAskMapFile) {
    chosen = m_fnAskMapFile("Load Color file", start, folder);
  } else {
    ui::CPrevFileDlg dlg(true, "*.jpg", start, FileDialog::kFileMustExist, "JPG Files|*.JPG||", this);
    dlg.SetTitle("Load Color file");
    dlg.SetInitialFolder(folder);
    if (dlg.DoModal() == IDOK) chosen = dlg.GetPathName();
  }
  if (chosen.empty()) return;
  RememberFolderOf(kMapLoadFolder, chosen, Profile::App());
  m_sAltColour = chosen.string();
  int w = 0, h = 0, rw = 0, rh = 0;
  std::vector<uint8_t> rgb;
  if (ReadMapForCheck(chosen, &w, &h, &rgb, &rw, &rh) && !IsAcceptedAltColourSize(w, h)) {
    m_sAltColour.clear();
    WriteAll();
    Fail("Wrong Size\nThe File must be 3000x3000 or 6000x6000 pixels");
    return;
  }
  // The picture: the new colours over the template's objects.
  std::vector<uint8_t> colourBytes;
  PaletteSwatch strip;
  const Size pictureSize = m_paletteThumb.IsCreated() ? m_paletteThumb.GetClientSize() : Size{0, 0};
  if (ReadWholeFile(chosen, &colourBytes) &&
      MakePaletteSwatch(colourBytes, m_template.m_alphaMap, m_template.m_settings.m_nObjectCount, {}, pictureSize.cx,
                        pictureSize.cy, &strip)) {
    m_palettePicture = std::move(strip);
    ShowPalettePicture();
  }
  ShowControl(kAltColour, true);
  ShowControl(kInternalText, false);
  SetButtonLook(kAddPalette, 0, true, false);  // ready to be added
  SetButtonLook(kUpdatePalette, 0, true, false);
  WriteAll();
}

void CMakeZefDlg::OnImportAltPalette() {
  ReadAll();
  if (!m_pOverlay) return;
  const std::string relative = m_pOverlay->GetRelativeFolder();
  CZEFDialog d(this, *m_pOverlay, m_pOverlay->GetStockRoot());
  d.SetCaptions("Import Alternative ZEF file", "Import");
  d.AddFileType("Embedded Palette (*.zek)", ".zek");
  d.AddFileType("Embedded HD Palette (*.hdzek)", ".hdzek");
  d.SetOpenMode();
  m_bTemplatesChanged = 1;
  const std::string resolved = d.DoModal() == IDOK ? m_pOverlay->ResolvePath(d.GetFileName()) : std::string();
  m_pOverlay->SetRelativeFolder(relative, false);  // whatever the outcome
  if (resolved.empty()) return;
  m_sAltColour = fs::path(resolved).filename().string();
  // The container's picture beside it: X.zek shows X.jpg, X.hdzek X.hdjpg.
  if (resolved.size() > 3) {
    CISImageEx picture;
    if (picture.LoadFile(fs::path(resolved.substr(0, resolved.size() - 3) + "jpg")) == kISOk) SetPalettePicture(picture);
  }
  if (!m_sAltColour.empty()) {
    ShowControl(kAltColour, true);
    ShowControl(kInternalText, false);
    SetButtonLook(kAddPalette, 0, true, false);  // ready to be added
    SetButtonLook(kUpdatePalette, 0, true, false);
  }
  WriteAll();
}

// The colour of a palette from the file named by m_sAltColour: a container
// is referred to by name, a colour map image is carried whole.
bool CMakeZefDlg::TakeAltColour(TemplatePalette& p) {
  const std::string ext = ToLowerAscii(fs::path(m_sAltColour).extension().string());
  if (ext == ".zek" || ext == ".hdzek") {
    p.containerName = fs::path(m_sAltColour).filename().string();
    p.colourMap.clear();
    return true;
  }
  std::vector<uint8_t> bytes;
  int w = 0, h = 0, rw = 0, rh = 0;
  std::vector<uint8_t> rgb;
  if (!ReadWholeFile(m_sAltColour, &bytes) || !ReadMapForCheck(m_sAltColour, &w, &h, &rgb, &rw, &rh)) {
    Fail("Error\nThe image cannot be read:\n" + m_sAltColour);
    return false;
  }
  p.colourMap = std::move(bytes);
  p.containerName.clear();
  return true;
}

void CMakeZefDlg::OnAddPalette() {
  ReadAll();
  if (m_sPaletteName == "Default") {
    Fail("Palette Name\nName your new Palette differently than 'Default'.");
    return;
  }
  if (m_sAltColour == "<default>") {
    Fail("Palette File\nThe new Palette needs a color file (Alt. Color Jpg)");
    return;
  }
  if (m_template.m_alphaMap.empty() || m_sAltColour.empty()) return;
  TemplatePalette p;
  p.name = m_sPaletteName;
  if (!TakeAltColour(p)) return;
  p.swatch = m_palettePicture;  // its thumbnail: the picture shown now
  m_template.m_palettes.push_back(std::move(p));
  FillPaletteList(int(m_template.m_palettes.size()) - 1);
}

void CMakeZefDlg::OnDeletePalette() {
  const int sel = m_paletteList.GetCurSel();
  if (sel < 1 || sel >= int(m_template.m_palettes.size())) return;  // the template's own palette stays
  m_template.m_palettes.erase(m_template.m_palettes.begin() + sel);
  FillPaletteList(sel);
}

void CMakeZefDlg::OnUpdatePalette() {
  const int sel = m_paletteList.GetCurSel();
  if (sel < 0 || sel >= int(m_template.m_palettes.size())) return;
  ReadAll();
  TemplatePalette& p = m_template.m_palettes[size_t(sel)];
  // A new colour file replaces the palette's colours; entry 0 keeps the map's.
  const bool newFile = sel > 0 && !m_sAltColour.empty() && m_sAltColour != "<default>" &&
                       m_sAltColour != p.containerName;
  TemplatePalette updated = p;
  updated.name = m_sPaletteName;
  if (newFile && !TakeAltColour(updated)) return;
  if (m_palettePicture.present) updated.swatch = m_palettePicture;
  p = std::move(updated);
  FillPaletteList(sel);
}

void CMakeZefDlg::OnImport() {
  fs::path p;
  if (m_fnAskImportPath) {
    p = m_fnAskImportPath();
  } else if (m_pOverlay) {
    // The template file dialog over the overlay: every kind a template
    // file comes in. A cancel goes back to the folder shown before.
    const std::string relative = m_pOverlay->GetRelativeFolder();
    CZEFDialog d(this, *m_pOverlay, m_pOverlay->GetStockRoot());
    d.SetCaptions("Import Templates and Presets", "Import");
    d.AddFileType("Standard Template (*.zef)", ".zef");
    d.AddFileType("HD Template (*.hdzef)", ".hdzef");
    d.AddFileType("Embedded Standard Palette (*.zek)", ".zek");
    d.AddFileType("Embedded HD Palette (*.hdzek)", ".hdzek");
    d.AddFileType("Substitute Standard Probe (*.apb)", ".apb");
    d.AddFileType("Substitute HD Probe (*.hdapb)", ".hdapb");
    d.SetOpenMode();
    if (d.DoModal() != IDOK || d.GetFileName().empty()) {
      m_pOverlay->SetRelativeFolder(relative, false);
      return;
    }
    p = m_pOverlay->ResolvePath(d.GetFileName());
  }
  if (!p.empty() && LoadTemplate(p)) m_bTemplatesChanged = 1;
}

void CMakeZefDlg::OnImportLast() {
  const std::string last = Profile::App().GetProfileString("ZEF", "Last", "");
  if (last.empty()) return OnImport();
  if (LoadTemplate(last)) m_bTemplatesChanged = 1;
}

void CMakeZefDlg::OnMerge() {
  ReadAll();
  std::string name;
  if (m_fnAskMergeName) {
    name = m_fnAskMergeName();
  } else if (m_pOverlay) {
    const std::string relative = m_pOverlay->GetRelativeFolder();
    CZEFDialog d(this, *m_pOverlay, m_pOverlay->GetStockRoot());
    d.SetCaptions("Merge current template with data from:", "Merge");
    d.AddFileType("Standard Template (*.zef)", ".zef");
    d.AddFileType("HD Template (*.hdzef)", ".hdzef");
    d.AddFileType("Template Variations (*.0)", ".0");
    d.SetOpenMode();
    if (d.DoModal() == IDOK) name = d.GetFileName();
    m_pOverlay->SetRelativeFolder(relative, false);
  }
  m_bTemplatesChanged = 1;
  if (name.empty()) return;
  fs::path resolved = m_pOverlay ? fs::path(m_pOverlay->ResolvePath(name)) : fs::path();
  if (resolved.empty()) {
    // Without an overlay: the user folder first, then the stock one.
    std::error_code ec;
    for (const fs::path& dir : {m_userFolder, m_stockFolder})
      if (!dir.empty() && fs::exists(dir / name, ec)) {
        resolved = dir / name;
        break;
      }
  }
  if (MessageBox(this,
                 "Merge Data?\nThis will load all effects and advanced settings from imported preset. Name, Image "
                 "maps and related basic settings will remain intact.",
                 "Template Editor", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (resolved.empty()) return;  // nothing to merge from
  std::string error;
  if (!m_template.m_settings.MergeFrom(resolved, &error)) {
    Fail("Error\nThe template cannot be merged:\n" + resolved.string() + "\n" + error);
    return;
  }
  KeepRevealLastUsed();
  BuildVariationPartPaths();
  WriteAll();
}

void CMakeZefDlg::OnExport() {
  ReadAll();
  CMakeZefModel& m = m_template.m_settings;
  // Only the maps a template file brought along.
  if (m.m_sColourMapPath != "<INTERNAL>" || m.m_sAlphaMapPath != "<INTERNAL>" || m_template.m_colourMap.empty() ||
      m_template.m_alphaMap.empty())
    return;
  const fs::path folder = OpeningFolder(kExportFolder, Profile::App());
  fs::path chosen;
  if (m_fnAskExportPath) {
    chosen = m_fnAskExportPath(folder);
  } else {
    FileDialog dlg(false, "*.jpg", fs::path(), FileDialog::kOverwritePrompt, "JPEG Template File (*.jpg)|*.jpg||",
                   this);
    dlg.SetTitle("Export template and plist");
    dlg.SetInitialFolder(folder);
    if (dlg.DoModal() == IDOK) chosen = dlg.GetPathName();
  }
  if (chosen.empty()) return;
  RememberFolderOf(kExportFolder, chosen, Profile::App());
  // The maps and angles live in memory: copies in the process's temporary folder.
  TemplateExport files;
  files.colourMap = GetTempFolder() / "wylexport_c.jpg";
  files.alphaMap = GetTempFolder() / "wylexport_m.jpg";
  std::string error;
  bool ok = WriteWholeFile(files.colourMap, m_template.m_colourMap, &error) &&
            WriteWholeFile(files.alphaMap, m_template.m_alphaMap, &error);
  if (ok && m_template.m_angles.HasTable()) {
    files.brushAngles = GetTempFolder() / "wylexport.br7";
    if (!m_template.m_angles.SaveFile(files.brushAngles, &error)) files.brushAngles.clear();
  }
  if (ok) {
    auto replace = [this](const std::string& q) {
      return MessageBox(this, q, "Template Editor", MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    fs::path target = chosen;
    if (!ExportTemplate(m, m_template.m_sDescription, files, target, replace, &error) && !error.empty())
      Fail("Error\nThe template cannot be exported:\n" + target.string() + "\n" + error);
  } else {
    Fail("Error\nThe template cannot be exported:\n" + error);
  }
  std::error_code ec;
  for (const fs::path& p : {files.colourMap, files.alphaMap, files.brushAngles})
    if (!p.empty()) fs::remove(p, ec);
}

void CMakeZefDlg::OnOK() {
  if (!ReadAll()) return;  // the refused field was named and focused
  CMakeZefModel& m = m_template.m_settings;
  if (!m_sVariationPath.empty() &&
      MessageBox(this,
                 "Hold on! This may not be what you want...\nYou are currently editing a VARIATION. To save a "
                 "variation, use Save Variation button.\nBy continuing you will overwrite or create new Main (Parent) "
                 "template from the currently loaded variation. Continue ?",
                 "Template Editor", MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  if (m_template.m_colourMap.empty() || m_template.m_alphaMap.empty()) {
    Fail("Load Images\nPlease specify both the Color and Alpha template images.\nThe Template images are 3000x3000 "
         "or 6000x6000 pixels. Consult manual for the correct format.");
    return;
  }
  if (m_template.m_bHD != m_bHDAlpha) {
    Fail("Mask/Color mismatch\nBoth Template images (color and mask) must be exactly the same size 3000x3000 or "
         "6000x6000 pixels. Consult manual for the correct format.");
    return;
  }
  Profile::App().WriteProfileString("Zef", "m_sImage1", m.m_sColourMapPath);
  Profile::App().WriteProfileString("Zef", "m_sImage2", m.m_sAlphaMapPath);
  if (m.m_nObjectCount == 0) {
    Fail("Objects\nPlease specify number of objects in the file");
    return;
  }
  if (m.m_nObjectCount > 100 || m.m_nObjectCount < 0) {
    Fail("Objects <=100\nPlease specify number of objects in the range of 1..100");
    return;
  }
  fs::path folder = m_userFolder;
  std::string name;
  const std::string proposed = m_sMainTemplatePath.filename().string();
  if (m_fnAskSaveName) {
    name = m_fnAskSaveName(proposed);
  } else if (m_pOverlay) {
    name = AskTemplateSaveName(this, *m_pOverlay, m_pOverlay->GetStockRoot(), m_template.m_bHD, proposed);
    folder = m_pOverlay->CreateUserFolders();
  }
  if (name.empty()) return;
  fs::path file = fs::path(name).filename();
  std::string ext = ToLowerAscii(file.extension().string());
  if (ext.empty()) {
    ext = "." + m_template.Extension();
    file += ext;
  }
  if (!IsSafeTemplateName(file.stem().string()) || file.filename().string() != name) {
    Fail("Error\nThis name cannot be used for a template:\n" + name);
    return;
  }
  // A palette container N.zek is saved as N000.zek.
  if (ext == ".zek" || ext == ".hdzek") {
    const std::string stem = file.stem().string();
    if (stem.empty() || stem.back() != '0') file = stem + "000" + ext;
  }
  const fs::path target = folder / file;
  std::string error;
  fs::path failedFile;
  if (!m_template.SaveAs(target, &error, &failedFile)) {
    if (!failedFile.empty() && failedFile == TemplateFilesFor(target).paletteList) {
      // The palette list is written first: its own message, then the guide.
      Fail(error);
      ShowErrorGuide();
      return;
    }
    // The message names the file that failed and why; the files are
    // staged first, so nothing of the template on disk was replaced.
    const std::string what = error.rfind("Error\n", 0) == 0
                                 ? error
                                 : "Error\nCannot create file (Permissions?):\n" + target.string() + "\n" + error;
    Fail(what + "\nThe template on disk is unchanged.");
    return;
  }
  m_bTemplatesChanged = 1;
  m_sLastSaved = target;
  if (ext != ".apb" && ext != ".hdapb")
    Profile::App().WriteProfileString("Zef", "LastSavedZe2", TemplateFilesFor(target).paletteRecord.string());
  const bool palette = ext == ".zek" || ext == ".hdzek";
  if (!palette) {
    std::string jsonError;
    WritePresetJson(m_template, target, false, "", folder, &jsonError);  // informational only
  }
  if (palette || ext == ".apb" || ext == ".hdapb") return;  // only a template save closes the editor
  Profile::App().WriteProfileString("ZEF", "Last", target.string());  // for "Import Last"
  m_sMainTemplatePath = target;
  BuildVariationPartPaths();
  FillTemplateListWnd();
  EndDialog(IDOK);
}

bool CMakeZefDlg::OnCommand(int id, int code, Window* sender) {
  if (code == CBN_SELCHANGE && id == 1039) {
    OnTypeChange();
    return true;
  }
  if (code == CBN_SELCHANGE && id == 1196) {
    OnCyclesChange();
    return true;
  }
  if (code == LBN_SELCHANGE && id == kPaletteList) {
    OnPaletteSelChange();
    return true;
  }
  if (code == EN_CHANGE && id == 1005 && m_templateList.IsCreated() && m_templateList.GetCount() > 0) {
    // The list shows the description being typed under the main template.
    m_templateList.SetItemInfo(0, GetControlText(1005));
    m_templateList.Invalidate();
    return CBlackDlg::OnCommand(id, code, sender);
  }
  if (id == kUpdateVariation || id == kDeleteVariation) {  // the template list's menu
    OnListedVariationCommand(id == kUpdateVariation);
    return true;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kLoadAltColour: OnLoadAltColour(); return true;
      case kLoadPaletteImage: OnLoadPaletteImage(); return true;
      case kImportZek: OnImportAltPalette(); return true;
      case kAddPalette: OnAddPalette(); return true;
      case kDeletePalette: OnDeletePalette(); return true;
      case kUpdatePalette: OnUpdatePalette(); return true;
      default: break;
    }
    if (id == kImport) {
      OnImport();
      return true;
    }
    if (id == 1200) {
      OnImportLast();
      return true;
    }
    if (id == 1202) {
      OnMerge();
      return true;
    }
    if (id == kExport) {
      OnExport();
      return true;
    }
    if (id == kAdvanced) {
      OnAdvanced();
      return true;
    }
    if (id == kGraph) {
      OnGraph();
      return true;
    }
    if (id == kResetData) {
      OnResetData();
      return true;
    }
    if (id == kLargePreview) {
      OnLargePreview();
      return true;
    }
    if (id == kLoadColourMap || id == kLoadAlphaMap) {
      OnLoadMap(id == kLoadColourMap);
      return true;
    }
    if (id == kAddVariation || id == kSaveVariation) {
      OnVariation(id == kAddVariation);
      return true;
    }
    if (id == kGroundColour) {  // the ground colour check enables "Treat as white" and the swatch
      m_binding.Exchange(*this, true);
      CMakeZefModel& m = m_template.m_settings;
      if (m.bBGColor && m_groundSwatch.IsCreated()) m.cBGColor = m_groundSwatch.GetColor();
      UpdateCanvasColourControls();
    }
    for (const auto& [helpId, key] : {std::pair{1458, "template_main"}, std::pair{int(kPaletteHelp), "template_palettes"},
                                      std::pair{1448, "template_canvas"}, std::pair{1451, "template_stroke"},
                                      std::pair{int(kImportHelp), "template_import"}})
      if (id == helpId) {
        if (m_fnShowHelp) m_fnShowHelp(key);
        return true;
      }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
