#include "templates/windows/brush_align_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/user_diff_data.h"
#include "painting/brush_engine_params.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "templates/brush_align.h"
#include "ui/black_edit.h"
#include "ui/black_slider.h"

namespace wyl {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kPreviewBackground = 0x101010, kPreviewInk = 0xCEDCE2;
}  // namespace

CBrushAlignDlg::CBrushAlignDlg(Window* parent, CUserDiffData* overlay, std::string templateName,
                               CBrushEngineParams* block)
    : CBlackDlg(MakeTemplate(), parent), m_pOverlay(overlay), m_sTemplateName(std::move(templateName)),
      m_pBlock(block) {
  Attach(kPreviewHead, m_head);
}

CBrushAlignDlg::~CBrushAlignDlg() = default;

DialogTemplate CBrushAlignDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Brush Template Preview";
  t.size = {310, 300};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, kTile, {6, 4, 126, 124}, ""},
      {ControlKind::StaticText, -1, {134, 6, 168, 15}, "Brush"},
      {ControlKind::Slider, kBrushSlider, {168, 4, 270, 17}, ""},
      {ControlKind::Edit, kBrushEdit, {274, 4, 302, 17}, "", edit},
      {ControlKind::Edit, kColumn, {168, 22, 198, 34}, "", edit},
      {ControlKind::Edit, kRow, {202, 22, 232, 34}, "", edit},
      {ControlKind::PushButton, kPrev, {250, 21, 274, 35}, "-", ws::kTabStop},
      {ControlKind::PushButton, kNext, {278, 21, 302, 35}, "+", ws::kTabStop},
      {ControlKind::StaticText, -1, {134, 44, 168, 53}, "Angle"},
      {ControlKind::Slider, kAngleSlider, {168, 42, 270, 55}, ""},
      {ControlKind::Edit, kAngleEdit, {274, 42, 302, 55}, "", edit},
      {ControlKind::StaticText, -1, {134, 62, 302, 71}, "Use Arrows to move between brushes"},
      {ControlKind::PushButton, kGuess, {134, 80, 184, 94}, "Guess", ws::kTabStop},
      {ControlKind::PushButton, kAutoAlign, {188, 80, 254, 94}, "Auto Align All", ws::kTabStop},
      {ControlKind::PushButton, kReset, {258, 80, 302, 94}, "Reset", ws::kTabStop},
      {ControlKind::StaticText, -1, {134, 100, 302, 124},
       "Space guesses the angle of this brush from its ink; the wheel turns it by one degree."},
      {ControlKind::StaticText, kPreviewHead, {6, 132, 302, 142}, "Sweep Preview (Curved Strokes)", ws::kGroup},
      {ControlKind::StaticText, kPreview, {6, 146, 302, 196}, ""},
      {ControlKind::StaticText, -1, {6, 203, 50, 212}, "Chain Gap"},
      {ControlKind::Slider, kGapSlider, {52, 201, 270, 214}, ""},
      {ControlKind::Edit, kGapEdit, {274, 201, 302, 214}, "", edit},
      {ControlKind::StaticText, kDescription, {6, 220, 302, 254}, ""},
      {ControlKind::PushButton, IDOK, {198, 282, 248, 296}, "Save", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {252, 282, 302, 296}, "Cancel", ws::kTabStop},
  };
  return t;
}

std::string CBrushAlignDlg::AnglesFileName() const {
  return BrushAnglesFileName(std::filesystem::path(m_sTemplateName).filename().string());
}

std::filesystem::path CBrushAlignDlg::AnglesFileUserPath() const {
  // A template not saved yet has no name: its angles stay with the editor.
  if (!m_pOverlay || std::filesystem::path(m_sTemplateName).filename().empty()) return {};
  return m_pOverlay->GetUserFilePath(AnglesFileName());
}

bool CBrushAlignDlg::OnInitDialog() {
  BindSlider(kBrushSlider, &m_nBrush, 1, 100);
  BindSlider(kAngleSlider, &m_nAngleDeg, 0, 360);
  CBlackDlg::OnInitDialog();
  // 1. The brush-angle table.
  const bool named = !std::filesystem::path(m_sTemplateName).filename().empty();
  const std::string resolved = m_pOverlay && named ? m_pOverlay->ResolvePath(AnglesFileName()) : std::string();
  std::error_code ec;
  if (resolved.empty() || !std::filesystem::exists(resolved, ec) || !m_angles.LoadFile(resolved)) m_angles.Allocate();
  // 2. The tile and preview windows.
  m_tileWnd.CreateOver(this, GetDlgItem(kTile));
  m_tileWnd.AllocateSquareImage();
  m_tileWnd.m_bCentred = 1;
  m_tileWnd.m_bShowMarker = 1;
  m_previewWnd.CreateOver(this, GetDlgItem(kPreview));
  m_previewWnd.AllocateClientImage();
  m_previewWnd.m_bCentred = 1;
  m_previewWnd.m_bShowMarker = 0;
  // 3. Sliders and edits.
  m_nBrush = 1;
  SetupSlider(kBrushSlider, 1, 100, 1, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kBrushSlider, kBrushEdit, 1.0, 0);
  SetControlText(kBrushEdit, "1");
  SetControlText(kColumn, "C1");
  SetControlText(kRow, "R1");
  SetEditReadOnly(kColumn, true);
  SetEditReadOnly(kRow, true);
  SetupSlider(kAngleSlider, 0, 360, m_nAngleDeg, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kAngleSlider, kAngleEdit, 1.0, 0);
  SetControlText(kAngleEdit, "0");
  // 4. The chain gap.
  m_nOpeningChainGap = m_pBlock ? m_pBlock->m_nSweepChainGap : 12;
  m_nChainGap = std::clamp(m_nOpeningChainGap, -30, 30);
  SetupSlider(kGapSlider, -30, 30, m_nChainGap, ui::CBlackSlider::kPlain);
  AddSliderTick(kGapSlider, 0, false);
  AddSliderTick(kGapSlider, 12, true);
  LinkSliderAndEdit(kGapSlider, kGapEdit, 1.0, 0);
  SetControlText(kGapEdit, std::to_string(m_nChainGap));
  if (m_pBlock && m_pBlock->m_nSweepMaxChain < 1) {
    EnableSlider(kGapSlider, false);
    EnableControl(kGapEdit, false);
  }
  // 5. The sheet.
  if (!m_bSheetGiven) {
    m_sheet.Free();
    if (m_sSheetPath.empty() || m_sheet.LoadFile(m_sSheetPath) != 0 || !m_sheet.HasImage()) {
      m_sheet.Free();
      MessageBox(this, "Error 1", "Brush Template Preview", MB_OK | MB_ICONWARNING);
    }
  }
  if (m_sheet.HasImage() && m_sheet.m_nBits != 24) m_sheet.ConvertToRGB();
  m_nTileSize = m_sheet.HasImage() ? int(m_sheet.m_nWidth) / kSheetTiles : 0;
  // 6. Tile 0.
  SelectTile(0);
  RefreshAngle();
  return true;
}

bool CBrushAlignDlg::SelectTile(int k) {
  if (!m_sheet.HasImage() || m_nTileSize <= 0 || k == m_nCurTile) return false;
  const std::vector<uint8_t> tile =
      CopySheetTile(m_sheet.GetPixels(), int(m_sheet.m_nWidth), int(m_sheet.m_nHeight), m_nTileSize, k);
  if (tile.empty()) return false;
  m_nCurTile = k;
  float cx = 0, cy = 0;
  TileInkCentroid(tile, m_nTileSize, cx, cy);
  m_tileBytes = TileChannel0(tile);
  CISImageEx pic;
  pic.CreateFromRGB(tile.data(), m_nTileSize, m_nTileSize);
  const int side = std::max(1, m_tileWnd.GetImageWidth());
  pic.ResizeBilinear(side, side);
  m_tileWnd.SetImageRGB24(pic.GetPixels(), int(pic.m_nWidth), int(pic.m_nHeight));
  PlaceMarker(cx, cy);
  m_tileWnd.Invalidate();
  return true;
}

void CBrushAlignDlg::PlaceMarker(float cx, float cy) {
  const int w = m_tileWnd.GetImageWidth(), h = m_tileWnd.GetImageHeight();
  const float s = m_nTileSize > 0 ? float(w) / float(m_nTileSize) : 1.0f;
  m_tileWnd.m_ptMarker = Point(int(cx * s) - w / 2, int(cy * s) - h / 2);
}

void CBrushAlignDlg::RefreshAngle() {
  m_nBrush = std::clamp(GetSliderPos(kBrushSlider), 1, 100);
  const float angle = m_angles.GetAngle(m_nBrush - 1);
  m_tileWnd.m_fMarkerAngle = angle;
  m_nAngleDeg = int(double(angle) / kPi * 180.0 + 0.5);
  SetSliderPos(kAngleSlider, m_nAngleDeg);
  SetControlText(kAngleEdit, std::to_string(m_nAngleDeg));
  UpdatePreview();
}

void CBrushAlignDlg::ShowColumnRow() {
  SetControlText(kColumn, "C" + std::to_string((m_nBrush - 1) % 10 + 1));
  SetControlText(kRow, "R" + std::to_string((m_nBrush - 1) / 10 + 1));
}

void CBrushAlignDlg::StepBrush(int delta) {
  m_nBrush = std::clamp(GetSliderPos(kBrushSlider) + delta, 1, 100);
  SetSliderPos(kBrushSlider, m_nBrush);
  SetControlText(kBrushEdit, std::to_string(m_nBrush));
  SelectTile(m_nBrush - 1);
  ShowColumnRow();
  RefreshAngle();
  m_tileWnd.Invalidate();
}

bool CBrushAlignDlg::Guess(int k, bool check) {
  if (!m_sheet.HasImage() || m_nTileSize <= 0) return false;
  const std::vector<uint8_t> tile =
      CopySheetTile(m_sheet.GetPixels(), int(m_sheet.m_nWidth), int(m_sheet.m_nHeight), m_nTileSize, k);
  const BrushAngleGuess g = GuessTileAngle(tile, m_nTileSize, m_angles.GetAngle(k), check);
  PlaceMarker(g.cx, g.cy);
  if (check) m_bEmpty = g.empty ? 1 : 0;
  if (!g.found) return false;
  m_tileWnd.m_fMarkerAngle = g.angle;
  m_angles.SetAngle(k, g.angle);
  m_nBrush = k + 1;
  m_nAngleDeg = int(double(g.angle) * 180.0 / kPi + 0.5) % 360;
  SetSliderPos(kAngleSlider, m_nAngleDeg);
  m_tileWnd.Invalidate();
  UpdateData(false);
  return true;
}

void CBrushAlignDlg::AutoAlignAll() {
  m_nAligned = m_nEmptySlots = m_nRound = 0;
  for (int k = 0; k < CBrushAngles::kCount; ++k) {
    SetSliderPos(kBrushSlider, k + 1);
    SelectTile(k);
    m_bEmpty = 0;
    if (Guess(k, true))
      ++m_nAligned;
    else if (m_bEmpty)
      ++m_nEmptySlots;
    else
      ++m_nRound;
    Application::PumpFor(0);
  }
  UpdatePreview();
  char text[256];
  std::snprintf(text, sizeof text,
                "Aligned %d brushes.\n\nSkipped %d empty slots and %d round/dab brushes - their angles were left "
                "unchanged.",
                m_nAligned, m_nEmptySlots, m_nRound);
  MessageBox(this, text, "Brush Template Preview", MB_OK | MB_ICONINFORMATION);
}

void CBrushAlignDlg::SetAngleDegrees(int deg) {
  m_nAngleDeg = deg;
  const float angle = float(double(deg) / 180.0 * kPi);
  m_tileWnd.m_fMarkerAngle = angle;
  m_angles.SetAngle(std::clamp(GetSliderPos(kBrushSlider), 1, 100) - 1, angle);
  m_tileWnd.Invalidate();
  UpdatePreview();
}

void CBrushAlignDlg::UpdatePreview() {
  if (!m_previewWnd.IsCreated() || m_tileBytes.empty() || m_nTileSize < 4) return;
  const Size client = m_previewWnd.GetClientSize();
  const int w = client.cx / 4 * 4, h = client.cy;
  if (w < 16 || h < 16) return;
  SweepPreviewSettings set;
  if (m_pBlock) {
    set.maxLength = m_pBlock->m_nSweepStretchCeil;
    set.capFraction = m_pBlock->m_nSweepCapFraction;
    set.chain = m_pBlock->m_nSweepMaxChain;
    set.minSpan = m_pBlock->m_nSweepMinSpan;
  }
  set.chainGap = m_nChainGap;
  std::vector<uint8_t> pic(size_t(w) * size_t(h) * 3);
  const float angle = m_angles.GetAngle(std::clamp(GetSliderPos(kBrushSlider), 1, 100) - 1);
  m_nPreviewResult = DrawSweepPreview(m_tileBytes.data(), m_nTileSize, m_nTileSize, angle, set, pic.data(), w, h,
                                      kPreviewInk, kPreviewBackground, &m_stats);
  m_previewWnd.SetImageRGB24(pic.data(), w, h);
  m_previewWnd.Invalidate();
  SetControlText(kDescription,
                 SweepPreviewDescription(m_nPreviewResult, m_stats, set, !m_pBlock || m_pBlock->m_bSweepEnable != 0));
}

void CBrushAlignDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  const int id = sender ? sender->GetDlgCtrlID() : 0;
  if (id == kBrushSlider) {
    m_nBrush = std::clamp(GetSliderPos(kBrushSlider), 1, 100);
    SelectTile(m_nBrush - 1);
    ShowColumnRow();
    RefreshAngle();
    m_tileWnd.Invalidate();
    UpdateData(false);
  } else if (id == kAngleSlider) {
    SetAngleDegrees(GetSliderPos(kAngleSlider));
  } else if (id == kGapSlider) {
    m_nChainGap = std::clamp(GetSliderPos(kGapSlider), -30, 30);
    if (m_pBlock) m_pBlock->m_nSweepChainGap = m_nChainGap;
    UpdatePreview();
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CBrushAlignDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    switch (id) {
      case kPrev: StepBrush(-1); return true;
      case kNext: StepBrush(+1); return true;
      case kGuess:
        m_nBrush = std::clamp(GetSliderPos(kBrushSlider), 1, 100);
        Guess(m_nBrush - 1, false);
        UpdatePreview();
        return true;
      case kAutoAlign: AutoAlignAll(); return true;
      case kReset:
        m_angles.Clear();
        m_nBrush = 1;
        SetSliderPos(kBrushSlider, 1);
        SetControlText(kBrushEdit, "1");
        SelectTile(0);
        ShowColumnRow();
        RefreshAngle();
        m_tileWnd.Invalidate();
        return true;
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CBrushAlignDlg::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown) {
    if (m.vk == vk::kSpace) {
      OnCommand(kGuess, BN_CLICKED, nullptr);
      return true;
    }
    if (m.vk == vk::kLeft || m.vk == vk::kRight) {
      StepBrush(m.vk == vk::kLeft ? -1 : +1);
      return true;
    }
  } else if (m.kind == InputMessage::Kind::Wheel && m.delta != 0) {
    int deg = m_nAngleDeg + (m.delta < 0 ? 1 : -1);
    if (deg > 359) deg = 0;
    if (deg < 0) deg = 359;
    SetSliderPos(kAngleSlider, deg);
    SetControlText(kAngleEdit, std::to_string(deg));
    SetAngleDegrees(deg);
    return true;
  }
  return CBlackDlg::PreTranslateMessage(m);
}

void CBrushAlignDlg::OnOK() {
  if (m_pOverlay) {
    std::string error;
    const std::filesystem::path path = AnglesFileUserPath();
    if (!path.empty() && !m_angles.SaveFile(path, &error))
      MessageBox(this, error.empty() ? "Cannot save the brush angles." : error, "Brush Template Preview",
                 MB_OK | MB_ICONWARNING);
  }
  EndDialog(IDOK);
}

void CBrushAlignDlg::OnCancel() {
  if (m_pBlock) m_pBlock->m_nSweepChainGap = m_nOpeningChainGap;
  EndDialog(IDCANCEL);
}

}  // namespace wyl
