// CMyColorDlg: the program's colour picker (dialog 347, "Color"): the colour
// wheel with its row of ten custom colour swatches, which are kept per user
// in "mycolors.clr" in the user data folder (ten 32-bit little-endian
// COLORREF values, swatch 0 first, 40 bytes, no header). The swatches are
// saved by GetColor, which callers run only after IDOK.
#pragma once

#include <array>
#include <filesystem>

#include "ui/black_dlg.h"
#include "ui/color_wheels.h"

namespace wyl::ui {

// Reads up to ten swatches; those the file does not hold keep their values.
// Returns how many were read.
int ReadCustomColours(const std::filesystem::path& file, std::array<Colorref, 10>& swatches);
// Writes the ten swatches (a temporary file renamed into place); false when
// it cannot.
bool WriteCustomColours(const std::filesystem::path& file, const std::array<Colorref, 10>& swatches);
std::filesystem::path CustomColoursFile();

class CMyColorDlg : public CBlackDlg {
 public:
  enum { kTemplateId = 347, kWheelId = 1101 };
  static DialogTemplate Template();
  explicit CMyColorDlg(Window* parent = nullptr);
  void SetColor(Colorref c) { m_crColor = c; }
  Colorref GetColor();
  CColorWheelCtrl& Wheel() { return m_Wheel; }
  std::filesystem::path m_strFile;

 protected:
  bool OnInitDialog() override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnOK() override;

 private:
  Colorref m_crColor = 0;
  CColorWheelCtrl m_Wheel;
  std::array<Colorref, 10> m_saved{};
  bool m_bCreated = false;
};

}  // namespace wyl::ui
