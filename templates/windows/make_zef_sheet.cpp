#include "templates/windows/make_zef_sheet.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "imaging/is_image_ex.h"
#include "platform/gui/message_box.h"

#include "templates/param_table.h"
#include "templates/style_template.h"
#include "templates/windows/param_edit_dlg.h"
#include "browsers/windows/multiple_selector.h"
#include "files/user_diff_data.h"
#include "ui/black_palette.h"
#include "ui/black_combo_box.h"
#include "ui/black_slider.h"
#include "ui/head_static.h"
#include "ui/image_preview.h"
#include "ui/image_wnd.h"
#include "painting/brush_flow_field.h"
#include "painting/advanced_switches.h"
#include "painting/flow_ink_engine.h"
#include "painting/flow_ink_params.h"
#include "painting/sky_mask.h"
#include "painting/sky_vortex_strokes.h"
#include "platform/gui/controls.h"
#include "platform/gui/file_dialog.h"
#include "templates/windows/zef_dialog.h"
#include "templates/windows/ink_preview_wnd.h"
#include "painting/swirl_field.h"
#include "painting/pellix_palette.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

using K = EditorFieldKind;

constexpr int kHeader = 13, kEdit = 12, kCheck = 11, kCombo = 14, kSlot = 15;
constexpr int kArtworkThumb = 1354;

int FieldHeight(const EditorField& f) {
  switch (f.kind) {
    case K::kCheck: return kCheck + (f.lines - 1) * 9;
    case K::kLabel: return f.lines * 9 + 1;
    case K::kGrid: return f.lines * 9 + 3;
    case K::kStatus: return kCheck;
    case K::kSlider: return kEdit + 1;
    case K::kRadio: return int(f.choices.size()) * kCheck;
    case K::kCombo: return kCombo;
    case K::kEffectSlot: case K::kButton: return kSlot;
    default: return kEdit + (f.lines - 1) * 9;
  }
}

// A long check text is broken at the last space that still fits the row
// (about 4 dialog units a character); the first part stays the check's.
std::vector<std::string> WrapCheckText(const std::string& text, int width) {
  const size_t fits = size_t(std::max(8, width / 4));
  const size_t cut = text.size() <= fits ? std::string::npos : text.rfind(' ', fits);
  if (cut == std::string::npos || cut == 0) return {text};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

int SectionHeight(const EditorSection& s) {
  int h = (s.headerId ? kHeader : 0) + 3;
  for (const auto& f : s.fields)
    if (f.kind != K::kButton || f.label != "...") h += FieldHeight(f);
  return h;
}

}  // namespace

DialogTemplate MakeEditorPageTemplate(const EditorPage& page, Size size, int left, int columnWidth,
                                      uint32_t style) {
  DialogTemplate t;
  t.id = page.templateId;
  t.caption = page.caption;
  t.size = size;
  t.style = style;
  const int gap = 10;
  int column = 0, y = 4, bottom = 4;
  for (const auto& s : page.sections) {
    if (s.wide) {
      // Below both columns, across the page.
      column = 0;
      y = std::max(y, bottom);
    } else if (column == 0 && y > 4 && (s.newColumn || y + SectionHeight(s) > size.cy - 4)) {
      column = 1;
      bottom = y;
      y = 4;
    }
    const int x = left + column * (columnWidth + gap), r = s.wide ? left + 2 * columnWidth + gap : x + columnWidth;
    if (s.headerId) {
      // The "?" of the section's help topic sits at the header's right end.
      const int headRight = s.helpId ? r - 12 : r;
      t.controls.push_back({ControlKind::StaticText, s.headerId, {x, y, headRight, y + 10}, s.title, ws::kGroup});
      if (s.helpId)
        t.controls.push_back({ControlKind::PushButton, s.helpId, {r - 10, y, r, y + 10}, "?", ws::kGroup});
      y += kHeader;
    }
    for (size_t fi = 0; fi < s.fields.size(); ++fi) {
      const EditorField& f = s.fields[fi];
      const int labelRight = r - 34;
      // A "..." button sits at the right end of the row above it.
      const bool dotsNext = fi + 1 < s.fields.size() && s.fields[fi + 1].kind == K::kButton &&
                            s.fields[fi + 1].label == "...";
      const int rowRight = dotsNext ? r - 16 : r;
      if (f.kind == K::kButton && f.label == "..." && fi > 0) {
        const int top = y - FieldHeight(s.fields[fi - 1]);
        t.controls.push_back({ControlKind::PushButton, f.id, {r - 14, top, r, top + 10}, f.label,
                              ws::kTabStop | ws::kGroup});
        continue;
      }
      switch (f.kind) {
        case K::kUnsigned: case K::kSigned: case K::kReal: case K::kText: case K::kReadOnly: {
          const bool wide = f.kind == K::kText || f.kind == K::kReadOnly;
          const int editLeft = wide ? x + 58 : labelRight + 2;
          t.controls.push_back({ControlKind::StaticText, -1, {x + 2, y + 1, editLeft - 2, y + 10 + (f.lines - 1) * 9},
                                f.label, ws::kGroup});
          uint32_t st = ws::kClientEdge | ws::kTabStop | ws::kGroup;
          if (f.kind == K::kReadOnly) st |= ws::kReadOnly;
          t.controls.push_back({ControlKind::Edit, f.id, {editLeft, y, rowRight, y + 10}, "", st});
          break;
        }
        case K::kCheck: {
          // A dark check draws one line: a longer text goes on below its box.
          std::vector<std::string> lines = f.lines > 1 ? WrapCheckText(f.label, rowRight - x - 16)
                                                       : std::vector<std::string>{f.label};
          t.controls.push_back({ControlKind::CheckBox, f.id, {x + 2, y, rowRight, y + 10}, lines.front(),
                                ws::kTabStop | ws::kGroup});
          for (size_t li = 1; li < lines.size() && int(li) < f.lines; ++li) {
            const int ly = y + 1 + int(li) * 9;
            t.controls.push_back({ControlKind::StaticText, CheckTextLineId(f.id), {x + 13, ly, rowRight, ly + 9},
                                  lines[li], ws::kGroup});
          }
          break;
        }
          break;
        case K::kGrid:
          t.controls.push_back({ControlKind::StaticText, f.id, {x + 2, y + 1, r, y + f.lines * 9 + 1}, "",
                                ws::kGroup});
          break;
        case K::kLabel: case K::kStatus:
          t.controls.push_back({ControlKind::StaticText, f.id, {x + 2, y + 1, r, y + f.lines * 9 + 1}, f.label,
                                ws::kGroup});
          break;
        case K::kSlider:
          t.controls.push_back({ControlKind::StaticText, -1, {x + 2, y + 1, x + 56, y + 10}, f.label, ws::kGroup});
          t.controls.push_back({ControlKind::Slider, f.id, {x + 58, y, r, y + 11}, "", ws::kTabStop | ws::kGroup});
          break;
        case K::kRadio:
          for (size_t i = 0; i < f.choices.size(); ++i) {
            const int yy = y + int(i) * kCheck;
            t.controls.push_back({ControlKind::RadioButton, f.choiceIds[i], {x + 2, yy, r, yy + 10}, f.choices[i],
                                  i == 0 ? ws::kGroup | ws::kTabStop : 0u});
          }
          break;
        case K::kCombo: {
          // A short label leaves the list more room for its rows.
          const int lw = f.label.size() <= 8 ? 34 : 56;
          t.controls.push_back({ControlKind::StaticText, -1, {x + 2, y + 2, x + lw, y + 11}, f.label, ws::kGroup});
          t.controls.push_back({ControlKind::ComboBox, f.id, {x + lw + 2, y, r, y + 12}, "",
                                ws::kTabStop | ws::kGroup | ws::kDropDownList});
          break;
        }
        case K::kEffectSlot:
          t.controls.push_back({ControlKind::PushButton, f.id, {x + 2, y, r, y + 12}, "Button1", ws::kTabStop | ws::kGroup});
          break;
        case K::kButton:
          t.controls.push_back({ControlKind::PushButton, f.id, {x + 2, y, x + 100, y + 12}, f.label, ws::kTabStop | ws::kGroup});
          break;
      }
      y += FieldHeight(f);
    }
    y += 3;
  }
  return t;
}

// ---- EditorPageBinding ------------------------------------------------------------

EditorPageBinding::EditorPageBinding() = default;
EditorPageBinding::~EditorPageBinding() = default;

void EditorPageBinding::AttachControls(Dialog& d, const EditorPage& page) {
  for (const auto& s : page.sections) {
    m_heads.push_back(std::make_unique<ui::CHeadStatic>());
    d.Attach(s.headerId, *m_heads.back());
    for (const auto& f : s.fields)
      if (f.kind == K::kCombo) {
        m_combos.emplace_back(f.id, std::make_unique<ui::CBlackComboBox>());
        d.Attach(f.id, *m_combos.back().second);
      }
  }
}

void EditorPageBinding::FillControls(const EditorPage& page) {
  for (auto& [id, combo] : m_combos) {
    const EditorField* f = FindEditorField(page, id);
    combo->ResetContent();
    if (f)
      for (const auto& row : f->choices) combo->AddString(row);
  }
}

void EditorPageBinding::Bind(Dialog& d, const EditorPage& page, CStyleTemplate& t) {
  d.ClearBindings();
  m_reals.clear();
  m_clamps.clear();
  for (const auto& s : page.sections)
    for (const auto& f : s.fields) {
      const EditorValueRef v = f.ref(t);
      switch (f.kind) {
        case K::kUnsigned:
          if (v.i) d.BindInt(f.id, v.i, 0, INT_MAX);
          break;
        case K::kSigned:
          if (v.i) d.BindInt(f.id, v.i, f.checked ? f.minValue : INT_MIN, f.checked ? f.maxValue : INT_MAX);
          if (v.i && f.clamp) m_clamps.push_back({v.i, f.minValue, f.maxValue});
          break;
        case K::kSlider:
          if (v.i) d.BindSlider(f.id, v.i, f.minValue, f.maxValue);
          break;
        case K::kReal: {
          auto r = std::make_unique<Real>();
          r->f = v.f;
          r->d = v.d;
          d.BindDouble(f.id, &r->value, -1e30, 1e30);
          m_reals.push_back(std::move(r));
          break;
        }
        case K::kText: case K::kReadOnly:
          if (v.s) d.BindText(f.id, v.s);
          break;
        case K::kCheck:
          if (v.i) d.BindSlider(f.id, v.i, 0, 1);
          break;
        case K::kRadio:
          if (v.i) d.BindRadio(f.id, v.i);
          break;
        case K::kCombo:
          if (v.i) d.BindComboIndex(f.id, v.i);
          break;
        case K::kEffectSlot: case K::kButton: case K::kLabel: case K::kStatus: case K::kGrid:
          break;
      }
    }
}

bool EditorPageBinding::Exchange(Dialog& d, bool save) {
  if (!save)
    for (auto& r : m_reals) r->value = r->f ? double(*r->f) : r->d ? *r->d : 0.0;
  const bool ok = d.UpdateData(save);
  if (save) {
    for (auto& r : m_reals) {
      if (r->f) *r->f = float(r->value);
      if (r->d) *r->d = r->value;
    }
    // Out-of-range numbers of these edits are taken at the nearest end.
    for (const Clamp& c : m_clamps) *c.value = std::clamp(*c.value, c.lo, c.hi);
  }
  return ok;
}

// ---- CMakeZefSheet --------------------------------------------------------------------

namespace {

constexpr int kInkPreviewHolder = 1506, kInkOneToOne = 1507, kInkPreviewId = 6506;
constexpr const char* kInkNoImage = "load an image in the main window for a preview";

DialogTemplate SheetTemplate(const EditorPage& page) {
  DialogTemplate t = MakeEditorPageTemplate(page, CMakeZefSheet::kSize, 6, 149, ws::kChild);
  if (page.templateId == 354) {
    // The preview below the sky vortex column.
    const int l = 6 + 149 + 10, r = l + 149;
    t.controls.push_back({ControlKind::CheckBox, kInkOneToOne, {l, 144, r, 154}, "1:1 (drag to pan)", ws::kTabStop});
    t.controls.push_back({ControlKind::StaticText, kInkPreviewHolder, {l, 157, r, 360}, "", ws::kGroup});
  }
  return t;
}

}  // namespace

CMakeZefSheet::CMakeZefSheet(const EditorPage& page, CStyleTemplate& t)
    : CBlackDlg(SheetTemplate(page), nullptr), m_page(page), m_template(t) {
  if (page.templateId == 354) ExcludeControl(kInkPreviewHolder);
  m_binding.AttachControls(*this, m_page);
}

CMakeZefSheet::~CMakeZefSheet() {
  for (auto* w : {m_detailPreview.get(), m_followPreview.get(), m_artPreview.get()})
    if (w && w->IsCreated()) w->DestroyWindow();
  if (m_inkPreview && m_inkPreview->IsCreated()) m_inkPreview->DestroyWindow();
}
CMakeZefSheet::PresetGrid::PresetGrid() = default;
CMakeZefSheet::PresetGrid::~PresetGrid() = default;

bool CMakeZefSheet::OnInitDialog() {
  m_binding.FillControls(m_page);
  m_binding.Bind(*this, m_page, m_template);
  CBlackDlg::OnInitDialog();
  m_binding.FillControls(m_page);
  for (const auto& sec : m_page.sections) {
    if (sec.helpId) SetButtonRaised(sec.helpId, true);
    for (const auto& f : sec.fields)
      if (f.kind == K::kSlider) {
        const EditorValueRef v = f.ref(m_template);
        SetupSlider(f.id, f.minValue, f.maxValue, v.i ? *v.i : f.minValue, ui::CBlackSlider::kPlain);
      }
  }
  if (m_page.templateId == 294) CreatePresetGrids();
  if (m_page.templateId == 354) CreateInkPreview();
  if (m_page.templateId == 306) {
    if (Window* holder = GetDlgItem(1358)) {
      m_hueBand = std::make_unique<ui::CImgWnd>();
      m_hueBand->m_bCentred = 0;
      if (!m_hueBand->CreateOver(this, holder)) m_hueBand.reset();
    }
    if (Window* holder = GetDlgItem(kArtworkThumb)) {
      m_artThumb = std::make_unique<ui::CImgWnd>();
      m_artThumb->m_nMarkerStyle = 0;  // centred on the sheet's dark ground
      if (!m_artThumb->CreateOver(this, holder)) m_artThumb.reset();
    }
  }
  Exchange(false);
  if (m_page.templateId == 354) {
    m_bInkInitialised = true;
    m_bInkRefreshPending = true;
  }
  return true;
}

// ---- the ink preview --------------------------------------------------------

void CMakeZefSheet::CreateInkPreview() {
  Window* holder = GetDlgItem(kInkPreviewHolder);
  if (!holder) return;
  const Rect r = holder->GetRectInParent();
  holder->ShowWindow(false);
  m_inkPreview = std::make_unique<CInkPreviewWnd>();
  if (!m_inkPreview->CreateAt(this, r, kInkPreviewId)) {
    m_inkPreview.reset();
    return;
  }
  m_inkPreview->SetMessage(kInkNoImage);
  m_inkPreview->m_fnDoubleClick = [this] {
    const bool on = !m_inkPreview->IsOneToOne();
    if (auto* b = dynamic_cast<Button*>(GetControl(kInkOneToOne))) b->SetCheck(on ? 1 : 0);
    m_inkPreview->SetOneToOne(on);
  };
}

void CMakeZefSheet::InkTimer(int ms) {
  if (m_page.templateId == 354 && m_bInkInitialised && IsCreated()) SetTimer(kInkTimer, ms);
}

void CMakeZefSheet::OnShowWindow(bool shown) {
  CBlackDlg::OnShowWindow(shown);
  if (shown && m_bInkRefreshPending) InkTimer(100);
}

// The sheet's switches as the controls show them now: a number that does not
// parse leaves the template's value, one that does is held to its range.
bool CMakeZefSheet::LiveInkSwitches(CAdvancedSwitches& live) {
  CAdvancedSwitches& kept = m_template.m_settings.m_style.m_advSwitches;
  const CAdvancedSwitches saved = kept;
  for (const auto& sec : m_page.sections)
    for (const auto& f : sec.fields) {
      const EditorValueRef v = f.ref ? f.ref(m_template) : EditorValueRef{};
      if (!v.i) continue;
      Window* w = GetControl(f.id);
      if (f.kind == K::kCheck) {
        if (auto* b = dynamic_cast<Button*>(w)) *v.i = b->GetCheck() == 1 ? 1 : 0;
      } else if (f.kind == K::kRadio) {
        if (f.choiceIds.size() == 2)
          if (auto* b = dynamic_cast<Button*>(GetControl(f.choiceIds[1]))) *v.i = b->GetCheck() == 1 ? 1 : 0;
      } else if (f.kind == K::kCombo) {
        if (auto* c = dynamic_cast<ui::CBlackComboBox*>(w)) *v.i = std::clamp(c->GetCurSel(), 0, 2);
      } else if (f.kind == K::kSigned || f.kind == K::kUnsigned) {
        const std::string text = GetControlText(f.id);
        char* end = nullptr;
        const long n = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str()) *v.i = int32_t(f.clamp ? std::clamp(n, long(f.minValue), long(f.maxValue)) : n);
      }
    }
  live = kept;
  kept = saved;
  return true;
}

void CMakeZefSheet::RefreshInkPreview() {
  if (!m_inkPreview || !m_inkPreview->IsCreated()) return;
  if (!IsWindowVisible()) {
    m_bInkRefreshPending = true;
    return;
  }
  if (!m_pSourceImage || !m_pSourceImage->HasImage()) {
    m_inkPreview->SetMessage(kInkNoImage);
    return;
  }
  const CISImageEx& src = *m_pSourceImage;
  const int sw = int(src.m_nWidth), sh = int(src.m_nHeight), R = m_nResolution;
  if (!m_inkWork) m_inkWork = std::make_unique<CISImageEx>();
  if (!(m_inkKey[0] == sw && m_inkKey[1] == sh && m_inkKey[2] == R && m_inkWork->HasImage())) {
    CISImageEx rgb;
    if (rgb.Copy(src) != 0 || (rgb.m_nBits != 24 && rgb.ConvertToRGB() != 0)) return;
    if (R < 0) {
      if (m_inkWork->Copy(rgb) != 0) return;
    } else {
      // The painting's output scale, each side a multiple of R + 2.
      const int d = R + 2, w = d * sw / 2 / d * d, h = d * sh / 2 / d * d;
      if (w < 8 || h < 8) {
        m_inkPreview->SetMessage(kInkNoImage);
        return;
      }
      if (m_inkWork->ScaleBilinearFrom(rgb, w, h) != 0) return;
    }
    m_inkKey[0] = sw, m_inkKey[1] = sh, m_inkKey[2] = R;
  }
  CAdvancedSwitches a;
  LiveInkSwitches(a);
  CISImageEx shown;
  if (shown.Copy(*m_inkWork) != 0) return;
  const bool sky = a.m_bSky && a.m_nSkyStrength > 0;
  const bool ink = (a.m_bEdgeOn && a.m_nEdgeStrength > 0) || (a.m_bLineOn && a.m_nLineStrength > 0);
  if (sky || ink) {
    const int w = int(shown.m_nWidth), h = int(shown.m_nHeight);
    // The passes work on rows without a gap.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
      std::copy_n(shown.GetPixels() + size_t(y) * shown.GetRowBytes(), size_t(w) * 3, px.data() + size_t(y) * w * 3);
    m_skyMask.clear();
    m_nSkyMaskW = m_nSkyMaskH = 0;
    if (sky && w >= 32 && h >= 32) {
      const CBrushEngineParams& p = m_template.m_settings.m_style.m_brushEngine;
      int M = p.m_nSwirlMapSize <= 0 ? 512 : std::clamp(p.m_nSwirlMapSize, 64, 2048);
      const int mw = std::max(8, h > w ? M * w / h : M), mh = std::max(8, h > w ? M : M * h / w);
      std::vector<uint8_t> lum, flat;
      DownscaleRgbForSky(px.data(), w, h, 3, 0, mw, mh, lum);
      DetectSkyMask(lum.data(), mw, mh, p.m_nSwirlFlatThresh, p.m_nSwirlFlatBlur, flat);
      if (a.m_nSkyGate == 2) m_skyMask.assign(size_t(mw) * mh, 255);
      else if (a.m_nSkyGate == 1) m_skyMask = flat;
      else if (RefineSkyMask(px.data(), w, h, 3, 0, flat.data(), mw, mh, a.m_nSkyTol, a.m_nSkyFeather, m_skyMask,
                             0, 0, 46, 10) < 3)
        m_skyMask = flat;
      m_nSkyMaskW = mw, m_nSkyMaskH = mh;
      CSwirlParams knobs;
      p.GetSwirlParams(knobs, p.m_nThreshAngleDegrees);
      const SwirlParams sp = SwirlParamsFromKnobs(knobs);
      CSwirlField field;
      field.Build(mw, mh, sp, flat.data(), lum.data(), m_skyMask.data());
      SkyVortexParams vp;
      a.GetSkyVortexParams(vp);
      PaintSkyVortexStrokes(px.data(), w, h, 3, 0, field, m_skyMask.data(), mw, mh, vp, sp.seed);
    }
    if (ink) {
      FlowInkParams fp;
      a.GetFlowInkParams(fp);
      if (!m_skyMask.empty()) {
        fp.skyMask = m_skyMask.data();
        fp.skyMaskWidth = m_nSkyMaskW;
        fp.skyMaskHeight = m_nSkyMaskH;
      }
      ApplyFlowInkRGB(px.data(), w, h, fp);
    }
    for (int y = 0; y < h; ++y)
      std::copy_n(px.data() + size_t(y) * w * 3, size_t(w) * 3, shown.GetPixels() + size_t(y) * shown.GetRowBytes());
  }
  m_inkPreview->SetImage(shown);
  m_bInkRefreshPending = false;
  ++m_nInkRefreshes;
}

namespace {

// The preset's caption: without its extension, the first letter upper case.
std::string PresetCaption(const std::string& file) {
  std::string c = file;
  if (auto dot = c.find_last_of('.'); dot != std::string::npos && dot > 0) c = c.substr(0, dot);
  if (!c.empty()) c[0] = char(std::toupper(static_cast<unsigned char>(c[0])));
  return c;
}

}  // namespace

void CMakeZefSheet::CreatePresetGrids() {
  struct Kind {
    int placeholder;
    const char* folder;
    const char* extension;
    const char* fallback;
    PresetGrid* grid;
  } kinds[] = {{1195, "outline", "prs", "_default_.png", &m_outlineGrid},
               {1198, "Layers", "lyr", "_default_.ppg", &m_layerGrid}};
  for (Kind& k : kinds) {
    Window* holder = GetDlgItem(k.placeholder);
    if (!holder) continue;
    PresetGrid& g = *k.grid;
    g.wnd = std::make_unique<CMultipleSelector>();
    g.wnd->m_bBorder = true;
    g.wnd->SetColumnCount(2);
    g.wnd->m_nPopSize = 0;  // no growing selection
    g.wnd->m_strEmptyText = "No presets";
    if (!g.wnd->CreateOverControl(this, holder)) continue;
    // The presets of the stock and user folders, "_CUSTOM_" (the template's
    // own grabbed file) first.
    CUserDiffData overlay;
    overlay.SetFolders("WYL", k.folder);
    std::vector<std::string> files;
    overlay.ListFiles(k.extension, files);
    files.insert(files.begin(), "_CUSTOM_");
    CISImageEx fallback;
    fallback.LoadFile(fs::path(overlay.GetStockDir()) / k.fallback);
    g.files.clear();
    g.wnd->RemoveAll();
    for (const std::string& f : files) {
      g.files.push_back(f);
      CISImageEx thumb;
      fs::path picture = fs::path(f).replace_extension(".ppg");
      const std::string resolved = overlay.ResolvePath(picture.string());
      if (resolved.empty() || thumb.LoadFile(resolved, 0) != kISOk) {
        thumb.Free();
        if (fallback.HasImage()) thumb.Copy(fallback);
      }
      if (thumb.HasImage()) thumb.Resize(53, 34, 1);
      g.wnd->AddItem(thumb.HasImage() ? &thumb : nullptr, PresetCaption(f), "", "", 0);
    }
    g.wnd->SetCurSel(-1);  // no preset shown as chosen
  }
}

void CMakeZefSheet::ShowArtworkThumbnail() {
  if (!m_artThumb || !m_artThumb->IsCreated()) return;
  constexpr int kW = 150, kH = 120;
  CISImageEx& shown = *m_artThumb->GetImage();
  CISImageEx thumb;
  if (m_template.m_settings.m_style.m_colorMatch.GetThumbnail(thumb) && thumb.HasImage() &&
      shown.Copy(thumb) == kISOk) {
    const double sx = double(kW) / shown.m_nWidth, sy = double(kH) / shown.m_nHeight, f = std::min(sx, sy);
    shown.Resize(std::max(1, int(shown.m_nWidth * f + 0.5)), std::max(1, int(shown.m_nHeight * f + 0.5)), 1);
  } else {
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t v = ((x / 10 + y / 10) & 1) ? 96 : 64;
        uint8_t* p = &rgb[(size_t(y) * kW + x) * 3];
        p[0] = p[1] = p[2] = v;
      }
    shown.CreateFromRGB(rgb.data(), kW, kH);
  }
  m_artThumb->Invalidate();
}

void CMakeZefSheet::DrawHueBand() {
  if (!m_hueBand || !m_hueBand->IsCreated()) return;
  const Size size = m_hueBand->GetClientSize();
  if (size.cx <= 0 || size.cy <= 1) return;
  std::vector<uint8_t> rgb(size_t(size.cx) * size_t(size.cy) * 3);
  m_template.m_settings.m_style.m_hueStretch.DrawHueWheel(rgb.data(), size.cx, size.cy);
  m_hueBand->SetImageRGB24(rgb.data(), size.cx, size.cy);
  m_hueBand->Invalidate();
}

namespace {

// The image tinted toward `tint` (red, green, blue): each channel c becomes
// (c * 128 + t * 127) / 256.
bool TintedCopy(const CISImageEx& source, const uint8_t (&tint)[3], CISImageEx& out) {
  CISImageEx rgb;
  if (rgb.Copy(source) != 0 || (rgb.m_nBits != 24 && rgb.ConvertToRGB() != 0)) return false;
  const int w = int(rgb.m_nWidth), h = int(rgb.m_nHeight);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = rgb.GetPixels() + size_t(y) * rgb.GetRowBytes();
    for (int x = 0; x < w * 3; ++x) row[x] = uint8_t((row[x] * 128 + tint[x % 3] * 127) / 256);
  }
  return out.Copy(rgb) == 0;
}

// The field of `image` as the painting would follow it: the flat-area angle
// answers where the image has no feature ("Angle"), the vortex field where
// it is one ("Vortex Engine").
void ComputeFollowField(const CISImageEx& image, const CBrushEngineParams& p, int32_t threshold,
                        int32_t angleDegrees, const CSwirlField* swirl, CBrushFlowField& field) {
  const int w = int(image.m_nWidth), h = int(image.m_nHeight);
  std::vector<uint8_t> grey(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = image.GetPixels() + size_t(y) * image.GetRowBytes();
    for (int x = 0; x < w; ++x) grey[size_t(y) * w + x] = uint8_t((row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2]) / 3);
  }
  field.m_nThreshold = threshold;
  field.m_nMode = p.m_nTensorThreshType;
  field.m_nAngleOffset = 0;
  field.m_fDefaultAngle = float(angleDegrees / 180.0 * 3.14159265358979323846);
  field.m_pSwirl = swirl;
  field.ComputeFromImage(grey.data(), w, h, p.m_nRegularization, p.m_nTensorMapSize);
}

}  // namespace

void CMakeZefSheet::OnFollowPreview() {
  TakeValues();
  // A toggle: an open preview closes, a hidden one shows again.
  auto toggle = [](std::unique_ptr<ui::CImagePreview>& w) {
    if (!w) return false;
    if (!w->IsCreated() || w->IsWindowVisible()) {
      if (w->IsCreated()) w->DestroyWindow();
      w.reset();
      return true;
    }
    w->ShowWindow(true);
    return false;
  };
  toggle(m_detailPreview);
  if (toggle(m_followPreview)) return;
  if (!m_pSourceImage) return;
  if (!m_pSourceImage->HasImage()) {
    Say("Nothing to do yet\r\nNeed input image");
    return;
  }
  const Rect sheet = GetWindowRect();
  bool made = false;
  auto open = [&](std::unique_ptr<ui::CImagePreview>& w, const char* title, int top) {
    w = std::make_unique<ui::CImagePreview>();
    if (!w->Create(this)) {
      w.reset();
      return;
    }
    if (title) w->SetWindowText(title);
    const Rect r = w->GetWindowRect();
    // Right edge at the sheet's left edge.
    w->MoveWindow(Rect(sheet.left - r.Width(), top, sheet.left, top + r.Height()));
    w->ShowWindow(true);
  };
  if (!m_followPreview) {
    open(m_followPreview, nullptr, sheet.top);
    made = true;
  }
  if (m_template.m_settings.m_style.m_brushEngine.m_bDetailCycleOverride && !m_detailPreview && m_followPreview) {
    const Rect main = m_followPreview->GetWindowRect();
    open(m_detailPreview, "Preview Detail Cycle", made ? sheet.top + main.Height() : sheet.top);
  }
  UpdateFollowPreviews();
}

void CMakeZefSheet::UpdateFollowPreviews() {
  if (!m_followPreview) return;
  TakeValues();
  if (!m_pSourceImage || !m_pSourceImage->HasImage()) return;
  const CBrushEngineParams& p = m_template.m_settings.m_style.m_brushEngine;
  const CSwirlField* swirl = BuildVortexField();
  auto show = [&](ui::CImagePreview& w, std::unique_ptr<CBrushFlowField>& field, const uint8_t (&tint)[3],
                  int32_t threshold, int32_t angle) {
    w.ShowWindow(true);
    if (!TintedCopy(*m_pSourceImage, tint, w.m_Image)) return;
    if (!field) field = std::make_unique<CBrushFlowField>();
    ComputeFollowField(w.m_Image, p, threshold, angle, swirl, *field);
    w.m_pFlow = field.get();
    w.Refresh();
  };
  static constexpr uint8_t kWhite[3] = {255, 255, 255}, kRose[3] = {255, 200, 200};
  show(*m_followPreview, m_followField, kWhite, p.m_nTensorThreshold, p.m_nThreshAngleDegrees);
  if (!p.m_bDetailCycleOverride) {
    if (m_detailPreview && m_detailPreview->IsCreated()) m_detailPreview->DestroyWindow();
    m_detailPreview.reset();
  } else if (m_detailPreview) {
    show(*m_detailPreview, m_detailField, kRose, p.m_nDCThreshold, p.m_nDCThresholdAngle);
  }
}

const CSwirlField* CMakeZefSheet::BuildVortexField() {
  m_bSwirlBuilt = false;
  CBrushEngineParams& p = m_template.m_settings.m_style.m_brushEngine;
  if (p.m_nTensorThreshType != CBrushFlowField::kVortexEngine || !m_pSourceImage || !m_pSourceImage->HasImage())
    return nullptr;
  CISImageEx rgb;
  if (rgb.Copy(*m_pSourceImage) != 0 || (rgb.m_nBits != 24 && rgb.ConvertToRGB() != 0)) return nullptr;
  const int W = int(rgb.m_nWidth), H = int(rgb.m_nHeight);
  if (W < 32 || H < 32) return nullptr;
  // The field is M cells on the image's longer side.
  const int M = std::clamp(p.m_nSwirlMapSize, 64, 2048);
  const int mw = W >= H ? M : std::max(8, M * W / H), mh = W >= H ? std::max(8, M * H / W) : M;
  // Rows without a gap for the sky masks.
  std::vector<uint8_t> px(size_t(W) * size_t(H) * 3);
  for (int y = 0; y < H; ++y)
    std::copy_n(rgb.GetPixels() + size_t(y) * rgb.GetRowBytes(), size_t(W) * 3, px.data() + size_t(y) * W * 3);
  std::vector<uint8_t> lum, flat, sky;
  DownscaleRgbForSky(px.data(), W, H, 3, 0, mw, mh, lum);
  DetectSkyMask(lum.data(), mw, mh, p.m_nSwirlFlatThresh, p.m_nSwirlFlatBlur, flat);
  if (RefineSkyMask(px.data(), W, H, 3, 0, flat.data(), mw, mh, 95, 3, sky, 0, 0, 46, 10) < 3) sky = flat;
  CSwirlParams knobs;
  p.GetSwirlParams(knobs, p.m_nThreshAngleDegrees);
  const SwirlParams sp = SwirlParamsFromKnobs(knobs);
  if (!m_swirl) m_swirl = std::make_unique<CSwirlField>();
  m_swirl->Build(mw, mh, sp, flat.data(), lum.data(), sky.empty() ? nullptr : sky.data());
  m_bSwirlBuilt = true;
  return m_swirl.get();
}

void CMakeZefSheet::OnArtToneStrengthTyped(int id) {
  if (!m_artPreview || !m_artPreview->IsCreated()) return;
  StyleSettingsFields& s = m_template.m_settings.m_style;
  const std::string text = GetControlText(id);
  char* end = nullptr;
  const long typed = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return;  // not a number yet: nothing to preview
  // The edit keeps what was typed; the underpaint strength is used clamped.
  int32_t& value = id == 1011 ? s.m_nPellixUnderpaintStrength : s.m_nPellixStrength;
  const int32_t v = id == 1011 ? int32_t(std::clamp(typed, 0L, 255L))
                               : int32_t(std::clamp(typed, long(INT_MIN), long(INT_MAX)));
  if (v == value) return;
  value = v;
  SetTimer(kArtToneTimer, 1000);
}

void CMakeZefSheet::OnTimer(int id) {
  if (id == kInkTimer && m_page.templateId == 354) {
    KillTimer(kInkTimer);
    RefreshInkPreview();
    return;
  }
  if (id == kArtToneTimer && m_page.templateId == 306) {
    KillTimer(kArtToneTimer);
    RefreshArtTonePreview();
    return;
  }
  CBlackDlg::OnTimer(id);
}

void CMakeZefSheet::OnArtTonePreview() {
  TakeValues();
  if (m_artPreview) {  // a toggle
    if (m_artPreview->IsCreated()) m_artPreview->DestroyWindow();
    m_artPreview.reset();
    return;
  }
  if (!m_pSourceImage) return;
  if (!m_pSourceImage->HasImage()) {
    Say("Nothing to do yet\r\nNeed input image");
    return;
  }
  m_artPreview = std::make_unique<ui::CImagePreview>();
  if (!m_artPreview->Create(this)) {
    m_artPreview.reset();
    return;
  }
  const Rect sheet = GetWindowRect(), r = m_artPreview->GetWindowRect();
  m_artPreview->MoveWindow(Rect(sheet.left - r.Width(), sheet.top, sheet.left, sheet.top + r.Height()));
  m_artPreview->ShowWindow(true);
  RefreshArtTonePreview();
}

void CMakeZefSheet::RefreshArtTonePreview() {
  if (!m_artPreview || !m_artPreview->IsCreated() || !m_pSourceImage) return;
  CISImageEx& img = m_artPreview->m_Image;
  if (img.Copy(*m_pSourceImage) != 0 || (img.m_nBits != 24 && img.ConvertToRGB() != 0)) return;
  StyleSettingsFields& s = m_template.m_settings.m_style;
  s.m_colorMatch.Apply(img);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  // The stretch works on rows without a gap.
  auto stretch = [&] {
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
      std::copy_n(img.GetPixels() + size_t(y) * img.GetRowBytes(), size_t(w) * 3, rgb.data() + size_t(y) * w * 3);
    s.m_hueStretch.Apply(rgb.data(), w, h);
    for (int y = 0; y < h; ++y)
      std::copy_n(rgb.data() + size_t(y) * w * 3, size_t(w) * 3, img.GetPixels() + size_t(y) * img.GetRowBytes());
  };
  if (!s.m_bColorStretchAfterPellix) stretch();
  if (!s.m_sPellixRandomizer.empty() || s.m_bUseInputPalette) {
    if (!m_palette) m_palette = std::make_unique<CPellixPalette>();
    if (!s.m_sPellixRandomizer.empty()) {
      CUserDiffData palettes("WYL", "pellix");
      const std::string file = palettes.ResolvePath(s.m_sPellixRandomizer);
      std::error_code ec;
      if (!file.empty() && std::filesystem::exists(file, ec)) m_palette->LoadFile(file);
    } else {
      m_palette->ResetSettings();
    }
    if (s.m_bUseInputPalette) m_palette->ExtractFromImage(img, 20.0);
    if (m_palette->HasColors()) {
      CISImageEx reference;
      if (reference.Copy(img) == 0) m_palette->Recolor(img, &reference, 255, s.m_nPellixUnderpaintStrength);
    }
  }
  if (s.m_bColorStretchAfterPellix) stretch();
  m_artPreview->Refresh();
}

void CMakeZefSheet::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_hueBand && sender) {
    const int id = sender->GetDlgCtrlID();
    if (id == 1359 || id == 1360 || id == 1362) {
      // The band follows the hue sliders while they move.
      CBlackDlg::OnScroll(o, code, pos, sender);
      TakeValues();
      DrawHueBand();
      RefreshArtTonePreview();
      return;
    }
  }
  StyleSettingsFields& s = m_template.m_settings.m_style;
  for (PresetGrid* g : {&m_outlineGrid, &m_layerGrid}) {
    if (!g->wnd || sender != g->wnd.get()) continue;
    if (pos < 0 || pos >= int(g->files.size())) break;
    TakeValues();
    const std::string& file = g->files[size_t(pos)];
    const std::string name = file.substr(file.find_last_of("\\/") == std::string::npos ? 0
                                                                                   : file.find_last_of("\\/") + 1);
    (g == &m_outlineGrid ? s.m_sOutlinePreset : s.m_sLayerPreset) = name;
    Exchange(false);
    return;
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CMakeZefSheet::Exchange(bool save) {
  if (!IsCreated()) return true;
  if (!save) PrepareEditorMirrors(m_template);
  const bool ok = m_binding.Exchange(*this, save);
  if (save) TakeEditorMirrors(m_template);
  RefreshControls();
  return ok;
}

void CMakeZefSheet::RefreshControls() {
  if (!IsCreated()) return;
  for (const auto& sec : m_page.sections)
    for (const auto& f : sec.fields) {
      if (f.kind == K::kEffectSlot) {
        const EffectButtonLook look = EditorSlotLook(m_template, m_page.templateId, f);
        SetControlText(f.id, look.caption);
        SetButtonLook(f.id, look.scheme, look.highlighted, false);
      }
      // The dark drop-downs are attached controls, not swapped ones.
      auto enable = [this](int id) {
        const bool on = IsEditorControlEnabled(m_template, m_page.templateId, id);
        if (EnableControl(id, on)) return;
        if (Window* w = GetControl(id)) {
          w->EnableWindow(on);
          w->Invalidate();
        }
      };
      if (f.kind == K::kGrid && f.id != 1195 && f.id != 1198) {
        // A placeholder with a window of its own (the hue band, the artwork).
      } else if (f.kind == K::kGrid) {
        PresetGrid& g = f.id == 1195 ? m_outlineGrid : m_layerGrid;
        if (g.wnd) {
          g.wnd->EnableWindow(IsEditorControlEnabled(m_template, m_page.templateId, f.id));
          g.wnd->Invalidate();
        }
      } else if (f.kind == K::kRadio) {
        for (int id : f.choiceIds) enable(id);
      } else if (f.id > 0) {
        enable(f.id);
        if (f.kind == K::kCheck && f.lines > 1)
          if (Window* w = GetControl(CheckTextLineId(f.id))) {
            // Greyed with its check, as the check's own text is.
            const bool on = IsEditorControlEnabled(m_template, m_page.templateId, f.id);
            w->EnableWindow(on);
            w->SetControlColors(on ? ui::kText : ui::kTextDisabled, ui::kBack);
            w->Invalidate();
          }
      }
    }
  ShowCustomStatus();
  DrawHueBand();
  ShowArtworkThumbnail();
  RefreshArtTonePreview();
  // "Brush Angles" stands out (orange) while the template has its own angles.
  if (m_page.templateId == 332) {
    const bool angles = m_template.m_angles.HasTable();
    SetButtonLook(1016, angles ? 1 : 0, angles, false);
  }
}

void CMakeZefSheet::OnEffectSlot(const EditorField& f) {
  TakeValues();
  if (!m_fnChooseEffect) return;
  const EditorValueRef v = f.ref(m_template);
  const EditorField* mainField = f.mainId ? FindEditorField(m_page, f.mainId) : nullptr;
  int32_t* main = mainField ? mainField->ref(m_template).i : nullptr;
  StyleSettingsFields& s = m_template.m_settings.m_style;
  VEVevEffectSlot* record = f.slotIndex >= 0 && f.slotIndex < kEffectSlotCount ? &s.m_slots[f.slotIndex] : nullptr;
  EffectSlotRequest r;
  r.path = v.s ? *v.s : std::string();
  r.mainValue = main ? double(*main) / f.scale : 0.0;
  if (record) r.data = *record;
  else for (auto& w : r.data.words) w = -1;
  r.searchWord = EditorSlotSearchWord(m_template, m_page.templateId, f);
  r.noEffectLabels = f.emptyCaption != "Internal Effect";
  r.image = m_pSourceImage;
  if (m_fnChooseEffect(f, r)) {
    if (v.s) *v.s = r.path;
    if (main) {
      const double scaled = r.mainValue * f.scale;
      *main = int32_t(f.roundMain ? std::floor(scaled + 0.5) : std::trunc(scaled));
    }
    if (record) *record = r.data;
  }
  RefreshControls();
  Exchange(false);
}

void CMakeZefSheet::OnTable(int id) {
  TakeValues();
  StyleSettingsFields& s = m_template.m_settings.m_style;
  ParamTable table;
  switch (id) {
    case 1468: table = FlatBlendTable(s.m_brushEngine); break;
    case 1529: table = VortexTable(s.m_brushEngine); break;
    case 1535: table = PreBlendTable(s.m_brushEngine); break;
    case 1528: table = SkyTable(s.m_advSwitches); break;
    case 1016:
      if (m_fnBrushPreview) {
        m_fnBrushPreview();
        Exchange(false);
      }
      return;
    default: return;
  }
  if (RunParamTable(this, std::move(table), m_fnShowHelp)) {
    Exchange(false);
    if (id == 1528) InkTimer(100);
  }
}

void CMakeZefSheet::TakeValues() {
  m_binding.Exchange(*this, true);
  TakeEditorMirrors(m_template);
}

void CMakeZefSheet::Say(const std::string& text) { MessageBox(this, text, "Template Editor", MB_OK); }

namespace {
double RoundDown2(double v) { return std::trunc(v * 100.0) / 100.0; }
std::string FileNameOf(const std::filesystem::path& p) { return p.filename().string(); }
}  // namespace

void CMakeZefSheet::ShowCustomStatus() {
  if (!IsCreated() || m_page.templateId != 294) return;
  auto show = [this](int id, const std::filesystem::path& file) {
    if (file.empty()) return;
    std::error_code ec;
    const bool there = std::filesystem::exists(file, ec) ||
                       (!m_grabFolder.empty() && std::filesystem::exists(m_grabFolder / file.filename(), ec));
    SetControlText(id, there ? FileNameOf(file) : std::string("No Custom Layer defined"));
  };
  show(1402, m_sCustomLayerFile);
  show(1403, m_sCustomOutlineFile);
}

void CMakeZefSheet::OnGrab(bool layers) {
  TakeValues();
  const std::filesystem::path& custom = layers ? m_sCustomLayerFile : m_sCustomOutlineFile;
  // A template that was never saved has no file the grab could belong to.
  if (custom.empty() || custom.filename().string().front() == '.') {
    Say("You need to save the template first.");
    return;
  }
  if (!m_fnGrab) return;
  const std::filesystem::path target = m_grabFolder.empty() ? custom : m_grabFolder / custom.filename();
  const int done = m_fnGrab(layers, target);
  if (done == 0) {
    Say(layers ? "The Layers are not yet defined.\r\nYou need to paint the image, then set your layers, then you "
                 "can grab them for this preset/variation"
               : "The Outline are not yet applied.\r\nYou need to paint the image, then set the outline as you "
                 "like, then you can grab it for this preset/variation");
    return;
  }
  if (done > 0) {
    StyleSettingsFields& s = m_template.m_settings.m_style;
    // The variation number and the kind: "N.000.lyr" -> ".000.lyr".
    const std::string title = target.stem().string();
    const auto dot = title.find_last_of('.');
    const std::string number = dot == std::string::npos ? std::string() : title.substr(dot);
    if (layers) {
      s.m_sLayerPreset = "_CUSTOM_";
      s.m_bApplyLayer = 1;
    } else {
      s.m_sOutlinePreset = "_CUSTOM_";
      s.m_bApplyOutline = 1;
    }
    Exchange(false);
    SetControlText(layers ? 1402 : 1403, std::string(layers ? "Layer Grabbed: " : "Outline Grabbed: ") + number +
                                             (layers ? ".lyr" : ".oln"));
    return;
  }
  Exchange(false);
}

void CMakeZefSheet::OnUseCurrent() {
  TakeValues();
  std::vector<double> steps;
  if (m_fnPostColorSteps && m_fnPostColorSteps(steps) && steps.size() >= 10) {
    StyleSettingsFields& s = m_template.m_settings.m_style;
    s.m_dHueShift = float(RoundDown2(steps[5]));
    s.m_nBrilliance = int32_t(steps[6]);
    s.m_dShAmount = float(RoundDown2(steps[8]));
    s.m_dShRadius = float(RoundDown2(steps[9]));
    s.m_nLevelsMin = int32_t(steps[1]);
    s.m_nLevelsMax = int32_t(steps[3]);
  }
  Exchange(false);
}

void CMakeZefSheet::OnLoadArtwork() {
  auto held = [this](int key) { return m_fnIsKeyDown && m_fnIsKeyDown(key); };
  const bool alt = held(vk::kMenu), shift = held(vk::kShift), control = held(vk::kControl);
  TakeValues();
  CColorMatchRef& art = m_template.m_settings.m_style.m_colorMatch;
  if (alt) {
    if (MessageBox(this, "Reset?\nRemove the color Match from the preset and set everything to default?\nYou can't go back...",
                   "Template Editor", MB_YESNO) != IDYES)
      return;
    art.Reset();
    Exchange(false);
    RefreshArtTonePreview();
    return;
  }
  const bool thumbnailOnly = shift && control && art.HasReference();
  if (thumbnailOnly)
    Say("Thumbnail Replace mode.\nFollowing action will only replace the thumbnail but keep the data from previously "
        "loaded image");
  std::filesystem::path file;
  if (m_fnAskArtwork) {
    file = m_fnAskArtwork();
  } else {
    file = AskImageFile(this);
  }
  if (file.empty()) return;  // cancelled: nothing changes
  CISImageEx image;
  image.LoadFile(file);  // a file that does not load resets the art tone
  if (thumbnailOnly) {
    art.SetThumbnail(image);
    Exchange(false);
    Say("Thumbnail changed\nThumbnail was changed, but the color data remain from previous image source");
    return;
  }
  art.SetReference(image);
  Exchange(false);
  RefreshArtTonePreview();
}

bool CMakeZefSheet::OnSheetCommand(int id) {
  CMakeZefModel& m = m_template.m_settings;
  switch (m_page.templateId) {
    case 269:
      if (id == 1321) {  // "Last Used": darken, lighten, overlay and strength of the last painting
        TakeValues();
        m.m_nSmudgeDarken = m.m_nRevealLastUsed[0];
        m.m_nSmudgeLighten = m.m_nRevealLastUsed[1];
        m.nSmudgeOverlay = m.m_nRevealLastUsed[2];
        m.nSmudgeTransp = m.m_nRevealLastUsed[3];
        Exchange(false);
        return true;
      }
      if (id == 1015) {  // "Visual Adjust"
        TakeValues();
        int32_t v[8] = {m.nSmudgeOverlay,      m.m_nSmudgeDarken,     m.m_nSmudgeLighten,     m.nSmudgeTransp,
                        m.nSmudgeOverlayMask,  m.m_nSmudgeDarkenMask, m.m_nSmudgeLightenMask, m.nSmudgeTranspMask};
        if (m_fnVisualAdjust && m_fnVisualAdjust(v)) {
          m.nSmudgeOverlay = v[0], m.m_nSmudgeDarken = v[1], m.m_nSmudgeLighten = v[2], m.nSmudgeTransp = v[3];
          m.nSmudgeOverlayMask = v[4], m.m_nSmudgeDarkenMask = v[5], m.m_nSmudgeLightenMask = v[6];
          m.nSmudgeTranspMask = v[7];
          Exchange(false);
        }
        return true;
      }
      break;
    case 294:
      if (id == 1015 || id == 1409) {
        OnGrab(id == 1015);
        return true;
      }
      if (id == 1321) {
        OnUseCurrent();
        return true;
      }
      break;
    case 332:
      if (id == 1398) {
        OnFollowPreview();
        return true;
      }
      if (id == 1020) {  // "Update Prev."
        UpdateFollowPreviews();
        return true;
      }
      break;
    case 306:
      if (id == 1015) {
        OnArtTonePreview();
        return true;
      }
      if (id == 1044) {
        OnLoadArtwork();
        return true;
      }
      if (id == 1375) {  // the colour randomizer palette
        TakeValues();
        if (m_fnChoosePellix) {
          StyleSettingsFields& s = m_template.m_settings.m_style;
          std::string name = s.m_sPellixRandomizer;
          if (m_fnChoosePellix(name)) {
            s.m_sPellixRandomizer = name;
            s.m_bPellixKeepFine = 1;
          } else {
            s.m_sPellixRandomizer.clear();  // "Remove"
          }
          Exchange(false);
        }
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

bool CMakeZefSheet::OnCommand(int id, int code, Window* sender) {
  if (code == EN_CHANGE && m_page.templateId == 306 && (id == 1011 || id == 1376)) {
    OnArtToneStrengthTyped(id);
    return CBlackDlg::OnCommand(id, code, sender);
  }
  if (m_page.templateId == 354) {
    // The ink preview follows the sheet: once, 400 ms after the last key.
    if (code == EN_CHANGE && ((id >= 1493 && id <= 1512) || (id >= 1521 && id <= 1527) || id == 1533)) {
      InkTimer(400);
      return CBlackDlg::OnCommand(id, code, sender);
    }
    if (code == CBN_SELCHANGE && (id == 1496 || id == 1503)) {
      TakeValues();
      RefreshControls();
      InkTimer(400);
      return true;
    }
    if (code == BN_CLICKED && id == kInkOneToOne) {
      if (auto* b = dynamic_cast<Button*>(GetControl(kInkOneToOne)))
        if (m_inkPreview) m_inkPreview->SetOneToOne(b->GetCheck() == 1);
      return true;
    }
    if (code == BN_CLICKED && (id == 1531 || id == 1540 || id == 1532 || id == 1519 || id == 1491 || id == 1492)) {
      TakeValues();
      RefreshControls();
      InkTimer(id == 1491 || id == 1492 ? 400 : 100);
      return true;
    }
  }
  if (code == CBN_SELCHANGE && FindEditorField(m_page, id)) {
    // A list other controls depend on (the overlay's source, the ink colour).
    TakeValues();
    RefreshControls();
    return true;
  }
  if (code == BN_CLICKED) {
    for (const auto& sec : m_page.sections)
      if (sec.helpId == id) {
        if (m_fnShowHelp) m_fnShowHelp(sec.helpKey);
        return true;
      }
    if (OnSheetCommand(id)) return true;
    if (const EditorField* f = FindEditorField(m_page, id)) {
      if (f->kind == K::kEffectSlot) {
        OnEffectSlot(*f);
        return true;
      }
      if (f->kind == K::kButton) {
        OnTable(id);
        return true;
      }
      if (f->kind == K::kCheck || f->kind == K::kRadio) {
        // A check that other controls depend on: take the values, refresh.
        TakeValues();
        RefreshControls();
      }
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CMakeZefSheet::OnKeyDown(int vk, bool repeat, unsigned keys) {
  if (vk == vk::kEscape || vk == vk::kReturn) return;  // neither closes nor confirms the editor
  CBlackDlg::OnKeyDown(vk, repeat, keys);
}

}  // namespace wyl
