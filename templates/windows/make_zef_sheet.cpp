#include "templates/windows/make_zef_sheet.h"

#include <climits>

#include "templates/param_table.h"
#include "templates/style_template.h"
#include "templates/windows/param_edit_dlg.h"
#include "ui/black_combo_box.h"
#include "ui/head_static.h"

namespace wyl {

namespace {

using K = EditorFieldKind;

constexpr int kHeader = 13, kEdit = 12, kCheck = 11, kCombo = 14, kSlot = 15;

int FieldHeight(const EditorField& f) {
  switch (f.kind) {
    case K::kCheck: return kCheck;
    case K::kRadio: return int(f.choices.size()) * kCheck;
    case K::kCombo: return kCombo;
    case K::kEffectSlot: case K::kButton: return kSlot;
    default: return kEdit;
  }
}

int SectionHeight(const EditorSection& s) {
  int h = kHeader + 3;
  for (const auto& f : s.fields) h += FieldHeight(f);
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
  int column = 0, y = 4;
  for (const auto& s : page.sections) {
    if (y > 4 && y + SectionHeight(s) > size.cy - 4 && column == 0) {
      column = 1;
      y = 4;
    }
    const int x = left + column * (columnWidth + gap), r = x + columnWidth;
    t.controls.push_back({ControlKind::StaticText, s.headerId, {x, y, r, y + 10}, s.title, ws::kGroup});
    y += kHeader;
    for (const auto& f : s.fields) {
      const int labelRight = r - 34;
      switch (f.kind) {
        case K::kUnsigned: case K::kSigned: case K::kReal: case K::kText: case K::kReadOnly: {
          const bool wide = f.kind == K::kText || f.kind == K::kReadOnly;
          const int editLeft = wide ? x + 58 : labelRight + 2;
          t.controls.push_back({ControlKind::StaticText, -1, {x + 2, y + 1, editLeft - 2, y + 10}, f.label, ws::kGroup});
          uint32_t st = ws::kClientEdge | ws::kTabStop | ws::kGroup;
          if (f.kind == K::kReadOnly) st |= ws::kReadOnly;
          t.controls.push_back({ControlKind::Edit, f.id, {editLeft, y, r, y + 10}, "", st});
          break;
        }
        case K::kCheck:
          t.controls.push_back({ControlKind::CheckBox, f.id, {x + 2, y, r, y + 10}, f.label, ws::kTabStop | ws::kGroup});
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
  for (const auto& s : page.sections)
    for (const auto& f : s.fields) {
      const EditorValueRef v = f.ref(t);
      switch (f.kind) {
        case K::kUnsigned:
          if (v.i) d.BindInt(f.id, v.i, 0, INT_MAX);
          break;
        case K::kSigned:
          if (v.i) d.BindInt(f.id, v.i, f.checked ? f.minValue : INT_MIN, f.checked ? f.maxValue : INT_MAX);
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
        case K::kEffectSlot: case K::kButton:
          break;
      }
    }
}

bool EditorPageBinding::Exchange(Dialog& d, bool save) {
  if (!save)
    for (auto& r : m_reals) r->value = r->f ? double(*r->f) : r->d ? *r->d : 0.0;
  const bool ok = d.UpdateData(save);
  if (save)
    for (auto& r : m_reals) {
      if (r->f) *r->f = float(r->value);
      if (r->d) *r->d = r->value;
    }
  return ok;
}

// ---- CMakeZefSheet --------------------------------------------------------------------

CMakeZefSheet::CMakeZefSheet(const EditorPage& page, CStyleTemplate& t)
    : CBlackDlg(MakeEditorPageTemplate(page, kSize, 6, 149, ws::kChild), nullptr), m_page(page), m_template(t) {
  m_binding.AttachControls(*this, m_page);
}

CMakeZefSheet::~CMakeZefSheet() = default;

bool CMakeZefSheet::OnInitDialog() {
  m_binding.FillControls(m_page);
  m_binding.Bind(*this, m_page, m_template);
  CBlackDlg::OnInitDialog();
  m_binding.FillControls(m_page);
  Exchange(false);
  return true;
}

bool CMakeZefSheet::Exchange(bool save) {
  if (!IsCreated()) return true;
  const bool ok = m_binding.Exchange(*this, save);
  RefreshControls();
  return ok;
}

void CMakeZefSheet::RefreshControls() {
  if (!IsCreated()) return;
  const StyleSettingsFields& s = m_template.m_settings.m_style;
  for (const auto& sec : m_page.sections)
    for (const auto& f : sec.fields) {
      if (f.kind == K::kEffectSlot) {
        const EditorValueRef v = f.ref(m_template);
        bool mask = false;
        if (m_page.templateId == 268 && f.id == 1283) mask = s.m_bMakeDetailMask != 0;
        if (m_page.templateId == 268 && f.id == 1285) mask = s.m_bMakeUnderpaintMask != 0;
        const EffectButtonLook look = EffectSlotLook(v.s ? *v.s : std::string(), f.emptyCaption, mask);
        SetControlText(f.id, look.caption);
        SetButtonLook(f.id, look.scheme, look.highlighted, false);
      }
      if (f.kind == K::kRadio) {
        for (int id : f.choiceIds) EnableControl(id, IsEditorControlEnabled(m_template, m_page.templateId, id));
      } else {
        EnableControl(f.id, IsEditorControlEnabled(m_template, m_page.templateId, f.id));
      }
    }
}

void CMakeZefSheet::OnEffectSlot(const EditorField& f) {
  m_binding.Exchange(*this, true);
  if (!m_fnChooseEffect) return;
  const EditorValueRef v = f.ref(m_template);
  // The main value is the edit bound to the same member.
  int32_t* main = nullptr;
  for (const auto& sec : m_page.sections) {
    bool after = false;
    for (const auto& g : sec.fields) {
      if (&g == &f) after = true;
      else if (after && !main && (g.kind == K::kSigned || g.kind == K::kUnsigned)) main = g.ref(m_template).i;
    }
  }
  std::string path = v.s ? *v.s : std::string();
  int32_t value = main ? *main : 0;
  if (m_fnChooseEffect(f, path, value)) {
    if (v.s) *v.s = path;
    if (main) *main = value;
  }
  Exchange(false);
}

void CMakeZefSheet::OnTable(int id) {
  m_binding.Exchange(*this, true);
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
  if (RunParamTable(this, std::move(table), m_fnShowHelp)) Exchange(false);
}

bool CMakeZefSheet::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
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
        m_binding.Exchange(*this, true);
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
