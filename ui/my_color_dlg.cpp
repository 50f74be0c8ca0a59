#include "ui/my_color_dlg.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"

namespace wyl::ui {

std::filesystem::path CustomColoursFile() { return GetUserDataFolder() / "mycolors.clr"; }

int ReadCustomColours(const std::filesystem::path& file, std::array<Colorref, 10>& swatches) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  uint8_t b[40];
  in.read(reinterpret_cast<char*>(b), 40);
  const int whole = int(in.gcount()) / 4;
  for (int k = 0; k < whole; ++k)
    swatches[size_t(k)] =
        Colorref(b[4 * k] | (b[4 * k + 1] << 8) | (b[4 * k + 2] << 16) | (uint32_t(b[4 * k + 3]) << 24));
  return whole;
}

bool WriteCustomColours(const std::filesystem::path& file, const std::array<Colorref, 10>& swatches) {
  std::vector<uint8_t> bytes;
  for (Colorref c : swatches) {
    bytes.push_back(uint8_t(c));
    bytes.push_back(uint8_t(c >> 8));
    bytes.push_back(uint8_t(c >> 16));
    bytes.push_back(uint8_t(c >> 24));
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return AtomicSave(file, bytes);
}

DialogTemplate CMyColorDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Color";
  t.size = {170, 186};
  t.controls = {
      {ControlKind::StaticText, kWheelId, {7, 2, 163, 140}, ""},
      {ControlKind::PushButton, IDOK, {59, 166, 109, 180}, "OK", ws::kDefaultButton},
      {ControlKind::PushButton, IDCANCEL, {113, 166, 163, 180}, "Cancel"},
  };
  return t;
}

CMyColorDlg::CMyColorDlg(Window* parent) : CBlackDlg(Template(), parent), m_strFile(CustomColoursFile()) {}

bool CMyColorDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_Wheel.m_crBack = RGB(37, 37, 38);
  m_Wheel.m_bPresets = 1;
  // The swatches are read here rather than by the wheel, so that a short
  // file still gives the swatches it holds.
  m_Wheel.m_strPresetFile.clear();
  if (!m_strFile.empty()) ReadCustomColours(m_strFile, m_Wheel.m_crPresets);
  m_saved = m_Wheel.m_crPresets;
  m_bCreated = m_Wheel.CreateOverControl(this, GetControl(kWheelId));
  m_Wheel.SetColor(m_crColor);
  return true;
}

void CMyColorDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_Wheel) m_crColor = m_Wheel.GetColor();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CMyColorDlg::OnOK() {
  m_saved = m_Wheel.m_crPresets;  // the wheel goes with the window
  CBlackDlg::OnOK();
}

Colorref CMyColorDlg::GetColor() {
  if (m_Wheel.m_bPresets && !m_strFile.empty()) WriteCustomColours(m_strFile, m_bCreated ? m_saved : m_Wheel.m_crPresets);  // a failed write is ignored
  return m_crColor;
}

}  // namespace wyl::ui
