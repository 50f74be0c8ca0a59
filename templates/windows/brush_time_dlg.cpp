#include "templates/windows/brush_time_dlg.h"

#include "files/user_diff_data.h"
#include "templates/brush_graph_edit.h"

namespace wyl {

CBrushTimeDlg::CBrushTimeDlg(Window* parent, BrushGraph& graph) : CBlackDlg(MakeTemplate(), parent), m_graph(graph) {}

DialogTemplate CBrushTimeDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Realtive Brush Size/Strokes";
  t.size = {300, 240};
  t.controls = {
      {ControlKind::StaticText, kCurve, {34, 6, 292, 136}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {4, 4, 30, 12}, "125%", ws::kRight},
      {ControlKind::StaticText, -1, {4, 30, 30, 38}, "100%", ws::kRight},
      {ControlKind::StaticText, -1, {4, 56, 30, 64}, "75%", ws::kRight},
      {ControlKind::StaticText, -1, {4, 82, 30, 90}, "50%", ws::kRight},
      {ControlKind::StaticText, -1, {4, 108, 30, 116}, "25%", ws::kRight},
      {ControlKind::StaticText, -1, {4, 122, 30, 130}, "10%", ws::kRight},
      {ControlKind::StaticText, -1, {30, 138, 40, 146}, "0"},
      {ControlKind::StaticText, kLabel1, {70, 138, 124, 146}, "2500", ws::kCenter},
      {ControlKind::StaticText, kLabel2, {144, 138, 178, 146}, "5000", ws::kCenter},
      {ControlKind::StaticText, kLabel3, {198, 138, 252, 146}, "7500", ws::kCenter},
      {ControlKind::StaticText, kLabel4, {258, 138, 292, 146}, "10000", ws::kRight},
      {ControlKind::CheckBox, kEnable, {34, 152, 110, 162}, "Enable Graph", ws::kTabStop},
      {ControlKind::CheckBox, kRelative, {114, 152, 180, 162}, "Relative", ws::kTabStop},
      {ControlKind::PushButton, kReset, {242, 150, 292, 162}, "Reset", ws::kTabStop},
      {ControlKind::StaticText, -1, {34, 166, 292, 174}, "The Graph is shared between Main Template and its variations"},
      {ControlKind::StaticText, -1, {34, 176, 292, 184}, "Right-click to remove point"},
      {ControlKind::PushButton, kSaveVariation, {8, 222, 128, 236}, "Save  Exclusive for this Variation",
       ws::kTabStop | ws::kHidden},
      {ControlKind::PushButton, IDOK, {188, 222, 238, 236}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {242, 222, 292, 236}, "Cancel", ws::kTabStop},
  };
  return t;
}

bool CBrushTimeDlg::OnInitDialog() {
  m_bEnabled = m_graph.enabled;
  m_bRelative = m_graph.mode;
  BindSlider(kEnable, &m_bEnabled, 0, 1);
  BindSlider(kRelative, &m_bRelative, 0, 1);
  CBlackDlg::OnInitDialog();
  m_curve.m_dTension = 0.1;
  m_curve.CreateOverControl(this, GetDlgItem(kCurve));
  m_curve.SetDisplayOptions(false, false, false, false);
  ShowControl(kSaveVariation, m_bVariationMode && !m_sVariationNumber.empty() && m_sVariationNumber != "000");
  m_curve.RemoveAllPoints();
  for (const auto& [x, y] : m_graph.points) m_curve.AddPoint(GraphCurveX(x), GraphCurveY(y));
  m_curve.SetMarkerX(m_bRelative ? 0.5 : 0);
  m_curve.SetMarkerY(kBrushGraphFlatY);
  m_curve.UpdateCurve();
  m_curve.Invalidate();
  RefreshMode(false);
  return true;
}

void CBrushTimeDlg::RefreshMode(bool rebuild) {
  m_curve.SetEditable(m_bEnabled != 0);
  EnableControl(kRelative, m_bEnabled != 0);
  if (m_bRelative) {
    m_curve.SetMarkerX(0.5);
    SetControlText(kLabel1, "Underpaint");
    SetControlText(kLabel2, "");
    SetControlText(kLabel3, "Detail");
    SetControlText(kLabel4, "");
  } else {
    m_curve.SetMarkerX(0);
    SetControlText(kLabel1, "2500");
    SetControlText(kLabel2, "5000");
    SetControlText(kLabel3, "7500");
    SetControlText(kLabel4, "10000");
  }
  if (rebuild) m_curve.UpdateCurve();
  m_curve.Invalidate();
}

void CBrushTimeDlg::Transfer() {
  m_graph.points.clear();
  for (int i = 0; i < m_curve.GetPointCount(); ++i) {
    double x = 0, y = 0;
    m_curve.GetPoint(i, &x, &y);
    m_graph.points.emplace_back(GraphStoredX(x), GraphStoredY(y));
  }
  for (int i = 0; i < 256; ++i) m_graph.curve[size_t(i)] = m_curve.m_table[i];
  m_graph.enabled = m_bEnabled;
  m_graph.mode = m_bRelative;
}

void CBrushTimeDlg::OnOK() {
  UpdateData(true);
  Transfer();
  EndDialog(IDOK);
}

bool CBrushTimeDlg::OnCommand(int id, int code, Window* sender) {
  if (code != BN_CLICKED) return CBlackDlg::OnCommand(id, code, sender);
  switch (id) {
    case kEnable:
    case kRelative:
      UpdateData(true);
      RefreshMode(id == kRelative);
      return true;
    case kReset:
      m_curve.RemoveAllPoints();
      m_curve.AddPoint(0, kBrushGraphFlatY);
      m_curve.AddPoint(1, kBrushGraphFlatY);
      m_curve.UpdateCurve();
      m_curve.Invalidate();
      return true;
    case kSaveVariation: {
      Transfer();
      if (m_pOverlay && !m_sVariationBase.empty()) {
        BrushGraph g = m_graph;
        g.smartSize = m_nSmart;
        const std::string name = m_sVariationBase.filename().string() + ".grf";
        m_lastSaved = m_pOverlay->GetUserFilePath(name);
        std::string error;
        if (!SaveBrushGraphFile(g, m_lastSaved, &error)) m_lastSaved.clear();  // no message, as before
      }
      EndDialog(IDOK);
      return true;
    }
    default:
      return CBlackDlg::OnCommand(id, code, sender);
  }
}

}  // namespace wyl
