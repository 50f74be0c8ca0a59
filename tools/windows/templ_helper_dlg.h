// CTemplHelperDlg: "Template Helper (Create Color Texture Map)". From a
// loaded texture it builds a colour template texture: the texture is cut
// into tiles, the tiles are ranked by calmness, and the 100 calmest are
// assembled into a 10 x 10 map of 3000 or 6000 pixels, which can be saved
// as a JPEG colour map or as a layered PSD to paint brush shapes on.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "imaging/is_image_ex.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"
#include "ui/image_wnd.h"

namespace wyl {

class CTemplHelperDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 341, kLoad = 1015, kSize3000 = 1040, kSize6000 = 1041, kTexturePreview = 1053,
         kResultPreview = 1054, kProcess = 1152, kHelp = 1407, kSaveJpg = 1408, kSavePsd = 1409 };
  explicit CTemplHelperDlg(Window* parent);
  static DialogTemplate MakeTemplate();

  // The steps behind the buttons; each returns whether it did something.
  bool LoadTexture(const std::filesystem::path& file);
  bool Process();
  bool SaveJpg(const std::filesystem::path& file);
  bool SavePsd(const std::filesystem::path& file);
  // The tile size of the size choice (300 or 600).
  int TileSize() const { return m_nSizeChoice == 1 ? 600 : 300; }

  int m_nSizeChoice = 0;  // 0: 3000 x 3000, 1: 6000 x 6000
  CISImageEx m_Texture;
  std::vector<uint8_t> m_Calm;  // the calmness map of the 300-pixel preview
  int m_nCalmWidth = 0, m_nCalmHeight = 0;
  CISImageEx m_ColorMap;
  ui::CImgWnd m_TextureWnd, m_ResultWnd;
  ui::CHelpStatic* m_pHelp = nullptr;

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void OnLoadTexture();
  void OnSaveJpg();
  void OnSavePsd();
};

}  // namespace wyl
