// CLight3dGraphDlg: the "Thickness Graph" dialog that edits the document's
// thickness curve (lightness from "Dark" to "Light" mapped to paint
// thickness). It reads the document's curve points and, on OK, writes the
// points and the 256-entry table back.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/black_dlg.h"
#include "ui/black_profile.h"

namespace wyl {

class CLight3dGraphDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 263, kReset = 1163, kPlaceholder = 1242 };
  explicit CLight3dGraphDlg(Window* parent);
  static DialogTemplate MakeTemplate();

  // Borrowed from the document before the dialog is shown: curve x positions
  // x 10000, (1 - curve y) x 10000, and the 256-entry thickness table.
  std::vector<int>* m_pX = nullptr;
  std::vector<int>* m_pY = nullptr;
  uint8_t* m_pTable = nullptr;

  ui::CBlackProfile& Curve() { return m_curve; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void OnReset();
  ui::CBlackProfile m_curve;
};

}  // namespace wyl
