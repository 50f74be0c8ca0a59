// CCreateIconHelpDlg: "Create Assets" of a main preset: its icon and help
// page made from an artwork picture (a file, the document's output or the
// preset's quick preview), written into the user's copy of its folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "browsers/windows/preset_selector.h"
#include "imaging/is_image_ex.h"
#include "templates/pack_dialogs/help_crop_wnd.h"
#include "templates/packs/preset_assets.h"
#include "ui/black_dlg.h"
#include "ui/icon_pan_wnd.h"
#include "ui/image_wnd.h"

namespace wyl {

class Profile;

class CCreateIconHelpDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 362,
    kHelpText = 1001, kSharpness = 1003, kHelpSharpen = 1004, kHelpTitle = 1005, kCreateIcon = 1006,
    kCreateHelp = 1007, kSharpen = 1050, kCropArea = 1053, kLoad = 1257, kUseOutput = 1330, kNewIcon = 1331,
    kZoom = 1332, kUseQuickPreview = 1333, kExistingIcon = 1335, kPan = 1337, kHelpImage = 1338,
    kPresetItem = 1541, kCropHelp = 1542,
  };
  CCreateIconHelpDlg(Window* parent, const std::filesystem::path& presetPath, const std::string& displayName,
                     const std::string& info, const std::string& relativeFolder, const CISImageEx* output,
                     Profile* settings = nullptr);
  static DialogTemplate MakeTemplate();

  // Replaceable for tests: the artwork file chosen by "Load" (nullopt: Cancel).
  std::function<std::optional<std::filesystem::path>()> m_chooseArtwork;

  PresetAssets& Assets() { return m_assets; }
  CHelpCropWnd& CropWindow() { return m_crop; }
  // The preset as the one item of a preset list, as the Presets pane shows it.
  CPresetSelector& PresetList() { return m_presetList; }
  ui::CIconPanWnd& PanWindow() { return m_pan; }
  void UpdateControlStates();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void ReadControls();
  void ShowArtwork();
  void ShowIcons();
  void ShowHelpPreview();
  void FillPresetItem();
  static void ShowInImageWindow(ui::CImgWnd& w, const CISImageEx& image);

  PresetAssets m_assets;
  const CISImageEx* m_pOutput;
  Profile* m_pSettings;
  CPresetSelector m_presetList;
  ui::CImgWnd m_existingIcon, m_newIcon, m_helpImage;
  CHelpCropWnd m_crop;
  ui::CIconPanWnd m_pan;
};

}  // namespace wyl
