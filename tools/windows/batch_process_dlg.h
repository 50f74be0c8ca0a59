// CBatchProcessDlg: "Batch Process (Multiple Input images painted with the
// same Template)". The user gathers input images into the document's batch
// list, checks or unchecks them, and chooses where and how every painting is
// saved; Start stores the naming choices in the "Batch" settings, where the
// document's batch reads them for every painting. The list belongs to the
// opener; the dialog edits it in place.
#pragma once

#include <memory>

#include "document/batch/batch_list.h"
#include "tools/batch_process_values.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/black_simple_list.h"
#include "ui/head_static.h"
#include "ui/preview_wnds.h"

namespace wyl {

// The list of the dialog: it remembers where a click landed, so a click in
// the check column toggles the entry.
class CBatchFileList : public ui::CBlackSimpleList {
 public:
  int m_nLastClickX = -1;

 protected:
  void OnLButtonDown(unsigned keys, Point pt) override {
    m_nLastClickX = pt.x;
    ui::CBlackSimpleList::OnLButtonDown(keys, pt);
  }
};

class CBatchProcessDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 310, kStopAfter = 1001, kKeepFiles = 1008, kAddFolder = 1011, kPath = 1012, kBrowse = 1013,
    kPreviewHolder = 1019, kRemoveAll = 1020, kInputLabel = 1021, kOutputLabel = 1022, kRemoveSel = 1023,
    kCheckAll = 1024, kInvert = 1025, kHeadList = 1026, kRemoveBefore = 1027, kRemoveAfter = 1028,
    kHeadOutput = 1034, kFormat = 1037, kHeadName = 1038, kHeadInput = 1039, kSameFolder = 1042,
    kOneFolder = 1043, kHeadFormat = 1044, kHeadFallback = 1045, kHeadPost = 1046, kPrefix = 1069,
    kSuffix = 1070, kSubFolders = 1106, kListHolder = 1342, kSaveBatch = 1406, kLoadBatch = 1407
  };
  explicit CBatchProcessDlg(Window* parent, Profile& profile = Profile::App());
  static DialogTemplate MakeTemplate();

  CBatchList* m_pBatchList = nullptr;
  BatchProcessValues m_Values;

  void RefreshList();
  void OnOutputTypeChanged();
  void UpdateSelectionPreview();
  // Adds the images of a folder (the "Add Folder" button after its picker).
  void AddFolder(const std::string& folder);
  bool LoadBatchFile(const std::filesystem::path& file);
  bool SaveBatchFile(const std::filesystem::path& file);

  CBatchFileList m_List;
  ui::CPreviewWnd24 m_Preview;

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  void Refill(int select, bool keepScroll);
  void Message(const std::string& text);

  Profile& m_profile;
  ui::CBlackComboBox m_format;
  bool m_bKeep = false;
};

}  // namespace wyl
