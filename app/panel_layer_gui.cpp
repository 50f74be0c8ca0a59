// The layer page: the chosen layer's knobs or curve, and the histogram of
// the composed preview.
#include "app/panel_layer_gui.h"

#include <algorithm>
#include <cstring>

#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "layers/layer.h"
#include "layers/layer_master.h"

namespace wyl {

DialogTemplate CPanelLayerGUI::Template() {
  DialogTemplate t;
  t.id = kDialogId;
  t.size = {150, 318};
  t.style = ws::kChild;
  t.controls = {
      {ControlKind::StaticText, kHeadId, {0, 2, 150, 12}, "Data"},
      {ControlKind::StaticText, kHistogramId, {4, 16, 146, 62}, ""},
      {ControlKind::StaticText, kKnobsId, {4, 66, 146, 310}, ""},
  };
  return t;
}

CPanelLayerGUI::CPanelLayerGUI(Window* parent) : CBlackDlg(Template(), parent) {
  Attach(kHeadId, m_head);
  m_knobs.SetTag(-1);
}

ui::CBlackProfile& CPanelLayerGUI::CurveEditor(int type) {
  return type == kColorEqualizerType ? m_equalizer : type == kHueShiftType ? m_hueShift : m_curves;
}

bool CPanelLayerGUI::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_head.SetEnabled(1);
  Window* place = GetControl(kKnobsId);
  if (!place) return true;
  const Rect r = place->GetRectInParent();
  // The curve editors are square, at the top of the knob area.
  const Rect square(r.left, r.top, r.right, r.top + r.Width());
  for (ui::CBlackProfile* e : {&m_equalizer, &m_curves, &m_hueShift}) {
    e->m_bLiveNotify = 1;
    e->Create(square, this);
  }
  const std::string thumbs = CUserDiffData("WYL", "").MakeUserFolder("Thumbnails");
  m_knobs.m_bWheelNotify = 1;
  m_knobs.m_strTextureFolder = "Textures";
  m_knobs.m_strThumbnailFolder = thumbs;
  m_knobs.m_strProductFolder = "WYL";
  m_knobs.Create(r, this);
  place->ShowWindow(false);
  // Flat defaults; the two hue curves over the spectrum.
  const auto flat = [](ui::CBlackProfile& e) {
    e.RemoveAllPoints();
    e.AddPoint(0.0, 0.5);
    e.AddPoint(1.0, 0.5);
    e.UpdateCurve();
  };
  m_equalizer.SetHuePicture(true, 0.0);
  flat(m_equalizer);
  m_equalizer.SetDisplayOptions(true, false, false, false);
  m_curves.SetDisplayOptions(true, true, false, false);
  m_hueShift.SetHuePicture(true, 1.0);
  flat(m_hueShift);
  m_hueShift.SetDisplayOptions(true, false, false, false);
  for (ui::CBlackProfile* e : {&m_equalizer, &m_curves, &m_hueShift}) e->ShowWindow(false);
  m_counts.ClearTables();
  if (Window* h = GetControl(kHistogramId)) {
    const Rect hr = h->GetRectInParent();
    m_histogram.Create(hr, this);
    m_histogram.SetSize(hr.Width(), hr.Height());
    h->ShowWindow(false);
    m_histogram.SetHistogram(m_counts.Red(), m_counts.Green(), m_counts.Blue(), m_counts.Extra(), 255);
    m_histogram.RenderHistogram();
  }
  m_bBuilt = true;
  const Rect c = GetClientRect();
  OnSize(c.Width(), c.Height());
  return true;
}

int CPanelLayerGUI::OnDocEvent(int source, int event, int argument) {
  if (!m_bBuilt || !m_pDoc || source != 1) return 0;
  if (event == 10) {
    ShowLayer(argument);
  } else if (event == 11) {
    ShowHistogram(m_pDoc->Panes().DisplayBitmap(), 10, true);
  } else if (event == 12) {
    ShowHistogram(m_pDoc->Panes().LayersPreview(), 2, false);
  }
  return 0;
}

void CPanelLayerGUI::ShowHistogram(const CQuickBitmap& image, int step, bool always) {
  if (!image.IsValid() && !always) return;  // a live preview without a picture keeps what is shown
  m_counts.ClearTables();
  if (image.IsValid() && image.GetBitCount() == 32) {
    uint32_t *red = m_counts.Red(), *green = m_counts.Green(), *blue = m_counts.Blue(), *luma = m_counts.Extra();
    const int w = image.GetWidth(), h = image.GetHeight();
    for (int y = 0; y < h; y += step) {
      const uint8_t* row = image.GetData() + static_cast<size_t>(y) * w * 4;
      for (int x = 0; x < w; x += step) {
        const uint8_t* p = row + static_cast<size_t>(x) * 4;
        ++blue[p[0]], ++green[p[1]], ++red[p[2]];
        ++luma[(p[2] * 77 + p[1] * 150 + p[0] * 29) >> 8];
      }
    }
  }
  m_histogram.SetHistogram(m_counts.Red(), m_counts.Green(), m_counts.Blue(), m_counts.Extra(), 255);
  m_histogram.RenderHistogram();
  if (always)
    m_histogram.Invalidate();
  else
    m_histogram.RedrawWindow();
}

void CPanelLayerGUI::ShowLayer(int id) {
  CLayer* l = m_pDoc->Composer().Layers().FindLayerById(id);
  if (!l) return;
  m_knobs.m_strTextureFolder = l->GetDataFolder().empty() ? std::string("Textures") : l->GetDataFolder();
  m_knobs.SetTag(id);
  m_head.SetWindowText(l->m_strName);
  m_head.RedrawWindow();
  const int t = l->m_nTypeId;
  if (t == kCurvesType || t == kColorEqualizerType || t == kHueShiftType) {
    m_knobs.ShowWindow(false);
    ui::CBlackProfile& e = CurveEditor(t);
    for (ui::CBlackProfile* other : {&m_equalizer, &m_curves, &m_hueShift})
      if (other != &e) other->ShowWindow(false);
    e.ShowWindow(true);
    if (l->GetCurvePointCount() >= 2) {
      e.RemoveAllPoints();
      for (int i = 0; i < l->GetCurvePointCount(); ++i) {
        double x = 0, y = 0;
        l->GetCurvePoint(i, x, y);
        e.AddPoint(x, y);
      }
    }
    e.UpdateCurve();
    if (l->m_LUT.size() == 256) std::memcpy(e.m_table, l->m_LUT.data(), 256);
    e.Invalidate();
    return;
  }
  if (!m_knobs.IsWindowVisible()) {
    m_knobs.ShowWindow(true);
    for (ui::CBlackProfile* e : {&m_equalizer, &m_curves, &m_hueShift}) e->ShowWindow(false);
  }
  l->GetParams().FillMultiControl(m_knobs);
  m_knobs.SetActive(l->m_bVisible ? 1 : 0);
  m_knobs.Invalidate();
}

CLayer* CPanelLayerGUI::TaggedLayer() {
  CLayerMaster& s = m_pDoc->Composer().Layers();
  s.m_nSelectedLayerId = m_knobs.GetTag();
  return s.FindLayerById(m_knobs.GetTag());
}

void CPanelLayerGUI::Snapshot() {
  CLayerMaster& s = m_pDoc->Composer().Layers();
  if (s.m_nSuspend <= 0) s.CheckPoint();
}

void CPanelLayerGUI::OnKnobEdit(int code) {
  CLayer* l = TaggedLayer();
  if (!l) return;
  int button = -1;
  const int row = m_knobs.TakeClickedButton(&button);
  if (row >= 0 && l->Reset(row, button) != 0) {
    l->GetParams().FillMultiControl(m_knobs);
    m_knobs.RedrawWindow();
  }
  l->GetParams().ReadFromMultiControl(m_knobs);
  if (l->PrepareData() != 0) m_pDoc->Host().BroadcastToPanes(2, 2, 0);
  if (code == 8) {
    m_pDoc->UpdateLayersPreview(false);
    Snapshot();
    if (l->m_bRefillPanel) {
      l->m_bRefillPanel = 0;
      l->GetParams().FillMultiControl(m_knobs);
      m_knobs.Invalidate();
    }
  } else if (code == 5 && l->IsPreview()) {
    m_pDoc->UpdateLayersPreview(true);
  }
}

void CPanelLayerGUI::OnCurveEdit(int type, ui::CBlackProfile& editor, int code) {
  CLayer* l = TaggedLayer();
  // A layer whose type no longer matches the editor is left alone.
  if (!l || l->m_nTypeId != type || l->m_LUT.size() != 256) return;
  std::memcpy(l->m_LUT.data(), editor.m_table, 256);
  if (code == 8) {
    l->ClearCurvePoints();
    for (int i = 0; i < editor.GetPointCount(); ++i) l->AddCurvePoint(editor.GetPointX(i), editor.GetPointY(i));
    m_pDoc->UpdateLayersPreview(false);
    Snapshot();
  } else if (code == 5 && l->IsPreview()) {
    m_pDoc->UpdateLayersPreview(true);
  }
}

void CPanelLayerGUI::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_pDoc && m_bBuilt) {
    if (sender == &m_knobs) {
      OnKnobEdit(code);
      return;
    }
    if (sender == &m_curves) OnCurveEdit(kCurvesType, m_curves, code);
    else if (sender == &m_equalizer) OnCurveEdit(kColorEqualizerType, m_equalizer, code);
    else if (sender == &m_hueShift) OnCurveEdit(kHueShiftType, m_hueShift, code);
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CPanelLayerGUI::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (!m_bBuilt || !m_knobs.IsCreated()) return;
  const int w = std::max(cx, 100);
  if (m_head.IsCreated()) {
    const Rect t = m_head.GetRectInParent();
    m_head.MoveWindow(Rect(0, t.top, w, t.bottom), true);
  }
  const Rect h = m_histogram.GetRectInParent();
  m_histogram.MoveWindow(Rect(h.left, h.top, w - h.left, h.bottom), true);
  m_histogram.SetSize(std::max(1, w - 2 * h.left), h.Height());
  m_histogram.RenderHistogram();
  const Rect k = m_knobs.GetRectInParent();
  const int kh = std::max(200, std::max(cy, 100) - k.top - 5);
  m_knobs.MoveWindow(Rect(k.left, k.top, w, k.top + kh), true);
}

bool CPanelLayerGUI::OnMouseWheel(unsigned keys, int delta, Point pt) {
  if (!IsWindowVisible()) return false;
  ui::CMultiControl::RouteMouseWheel(&m_knobs, keys, static_cast<short>(delta), pt);
  return true;
}

bool CPanelLayerGUI::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
