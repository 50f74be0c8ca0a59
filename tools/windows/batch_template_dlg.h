// CBatchTemplateDlg: "Template Batch Process (One input image painted with
// multiple templates)". The user picks templates and numbered variations
// from the template selector into the "Used in Batch" list and chooses how
// every result is saved. Start and Close both hand the list back to the
// caller's array; only Start leads to a run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "browsers/windows/multiple_selector.h"
#include "files/user_diff_data.h"
#include "tools/batch_template_values.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/black_simple_list.h"
#include "ui/head_static.h"

namespace wyl {

class CBatchTemplateDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 312, kStopAfter = 1001, kResizeTo = 1002, kResize = 1006, kExample = 1009, kAdd = 1011,
    kOutputFolder = 1012, kBrowse = 1013, kAddAll = 1014, kUpdate = 1015, kRemoveAll = 1020, kDelete = 1023,
    kHeadTemplates = 1026, kHeadUsed = 1027, kHeadOutput = 1034, kFormat = 1037, kHeadName = 1038,
    kVerbose = 1040, kFileName = 1041, kHeadFormat = 1044, kFallback = 1045, kPrefix = 1069, kListHolder = 1342,
    kSelectorHolder = 1343, kSaveBatch = 1406, kLoadBatch = 1407
  };
  explicit CBatchTemplateDlg(Window* parent, Profile& profile = Profile::App());
  static DialogTemplate MakeTemplate();

  std::vector<std::string>* m_pBatchEntries = nullptr;
  BatchTemplateValues m_Values;
  CUserDiffData m_Templates{kUserDiffProduct, "objectpacks"};

  void FillTemplateList();
  void AddToBatch(int index, int state, const std::string& path);
  void UpdateExample();
  bool LoadBatchFile(const std::filesystem::path& file);
  bool SaveBatchFile(const std::filesystem::path& file);

  CMultipleSelector m_Selector;
  ui::CBlackSimpleList m_List;
  std::string m_strClickedPath;
  uint8_t m_nClickedState = 0;
  int m_nClickedIndex = -1;

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  void ShowList(int select);
  void ReturnEntries();

  Profile& m_profile;
  ui::CBlackComboBox m_format;
  bool m_bResize = false;
};

}  // namespace wyl
