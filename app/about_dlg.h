// CAboutDlg: the About box (100) with the rotating cube of the program's help pictures.
#pragma once

#include <string>

#include "app/rot_cube.h"
#include "ui/black_dlg.h"

namespace wyl {

class CAboutDlg : public ui::CBlackDlg {
 public:
  static constexpr int kCubePlaceholder = 1214;
  explicit CAboutDlg(Window* parent = nullptr);
  static DialogTemplate Template();
  CRotCube& Cube() { return m_cube; }
  // "Loaded Templates and Variations: %d".
  int m_nTemplateCount = 0;

 protected:
  bool OnInitDialog() override;

 private:
  CRotCube m_cube;
};

// The templates and variations of the stock and user template folders.
int CountTemplatesAndVariations();

}  // namespace wyl
