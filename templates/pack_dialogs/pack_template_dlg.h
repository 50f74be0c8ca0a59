// CPackTemplateDlg: "Archive Template for Distribution". Gathers one style
// template's files (Load Preset), the artwork and the texts shown before
// installing, optionally an icon and a quick-help page made from the
// artwork, and writes the template archive; its right-hand part exports
// an icon or a help page for an existing template on its own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "imaging/is_image_ex.h"
#include "templates/packs/distribution.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/black_list_box.h"
#include "ui/head_static.h"
#include "ui/icon_pan_wnd.h"
#include "ui/image_wnd.h"

namespace wyl {

class Profile;

class CPackTemplateDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 257,
    kHelpText = 1001, kSharpness = 1003, kHelpTitle = 1005, kCreateIcon = 1006, kCreateHelp = 1007,
    kInfo = 1009, kCopyright = 1011, kLegal = 1012, kSubFolder = 1013, kExportHelp = 1015,
    kHeadFiles = 1035, kHeadText = 1034, kHeadArtwork = 1036, kHeadObjectpack = 1037, kHeadHelp = 1038,
    kHeadEffects = 1039, kHeadLayers = 1040, kHeadQuickHelp = 1041, kHeadNote = 1042,
    kArtwork = 1053, kTemplateList = 1061, kHelpList = 1062, kEffectList = 1063, kLayerList = 1064,
    kOverlay = 1196, kHelpAdd = 1254, kHelpRemove = 1255, kLoadPreset = 1256, kLoadArtwork = 1257,
    kEffectAdd = 1258, kEffectRemove = 1259, kLayerAdd = 1260, kLayerRemove = 1261,
    kUseOutput = 1330, kIconPreview = 1331, kZoom = 1332, kExportIcon = 1334, kPan = 1337,
  };
  // `output`: the document's output image (not owned), or null.
  CPackTemplateDlg(Window* parent, const CISImageEx* output, Profile* settings = nullptr);
  static DialogTemplate MakeTemplate();

  // Replaceable for tests: the template chosen by "Load Preset" (a file name
  // and the template folder's relative folder) and the paths of the file
  // dialogs (nullopt for Cancel).
  std::function<std::optional<std::pair<std::string, std::string>>()> m_chooseTemplate;
  std::function<std::optional<std::filesystem::path>(int buttonId)> m_choosePath;

  DistributionValues m_values;
  CISImageEx m_artworkPreview, m_artworkFull, m_icon;

  void LoadPreset();
  void LoadArtwork(const std::filesystem::path& path);
  void UseArtwork(const CISImageEx& image);
  void UpdateIconPreview(bool quick);
  void UpdateControlStates();
  ui::CImgWnd& ArtworkWindow() { return m_artworkWnd; }
  ui::CImgWnd& IconWindow() { return m_iconWnd; }
  ui::CIconPanWnd& PanWindow() { return m_pan; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void ReadControls();
  void WriteControls();
  void FillLists();
  void ShowIcon();
  std::optional<std::filesystem::path> Choose(int buttonId);
  void ExportIcon();
  void ExportHelp();

  const CISImageEx* m_pOutput;
  Profile* m_pSettings;
  int m_nOverlay = 0;
  ui::CHeadStatic m_heads[11];
  ui::CBlackListBox m_templateList, m_helpList, m_effectList, m_layerList;
  ui::CBlackComboBox m_overlayCombo;
  ui::CImgWnd m_artworkWnd, m_iconWnd;
  ui::CIconPanWnd m_pan;
};

}  // namespace wyl
