// CSaveVariationDlg: the "Save Variation" dialog (307). It proposes the
// next variation number of a template or lets the user pick an existing
// variation to overwrite (after a question), with a two-line description;
// the caller writes the variation under the chosen name after OK.
#pragma once

#include <filesystem>
#include <string>

#include "templates/save_variation_choice.h"
#include "templates/windows/preview_item_box.h"
#include "ui/black_dlg.h"
#include "ui/black_list_box.h"
#include "ui/head_static.h"

namespace wyl {

class CUserDiffData;

class CSaveVariationDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 307, kMainName = 1001, kFileName = 1002, kLine1 = 1003, kLine2 = 1005, kList = 1061,
    kEditName = 1020, kImport = 1015, kHelpArea = 1053, kVariationPreview = 1343, kTemplatePreview = 1054,
  };
  static constexpr Colorref kLocked = RGB(45, 45, 48), kUnlocked = RGB(53, 73, 106);

  CSaveVariationDlg(Window* parent, CUserDiffData& overlay);
  static DialogTemplate MakeTemplate();

  // Set before DoModal.
  std::filesystem::path m_sTemplatePath;
  std::string m_sDescription;     // in: the seed (the template's title); out: line 1 + "\n" + line 2
  std::string m_sVariationFile;   // in: the variation being edited (or empty); out: the chosen file name
  std::string m_sHelpPage;        // empty: "variations.htm"

  const SaveVariationChoice& Choice() const { return m_choice; }
  CPreviewItemBox& VariationPreview() { return m_varPreview; }
  CPreviewItemBox& TemplatePreview() { return m_tplPreview; }
  bool IsNameLocked() const { return m_bLocked; }
  const std::string& HelpText() const { return m_help.m_strText; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void FillPreviews();
  void Show();
  void Lock(bool locked);
  void RefreshPreview();
  CUserDiffData& m_overlay;
  SaveVariationChoice m_choice;
  ui::CBlackListBox m_list;
  CPreviewItemBox m_varPreview, m_tplPreview;
  ui::CHelpStatic m_help;
  bool m_bLocked = true, m_bShowing = false;
};

}  // namespace wyl
