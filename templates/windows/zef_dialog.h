// CZEFDialog: the program's own file dialog for templates, palettes, probes,
// variations and colour-randomizer palettes (dialog 308, "File Dialog"). It
// lists one folder of a stock-versus-user overlay, each file once with its
// thumbnail, description and origin ("Factory", "Modified", "User"), and
// returns a bare file name the caller resolves through the same overlay. The
// listing, completion, navigation and checks are TemplateFileChooser's; this
// window shows them: a list of 34-pixel rows, the name edit and the type list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "templates/template_file_chooser.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"

namespace wyl {

class CUserDiffData;

// The rows of the dialog: thumbnail, description, bold name, origin; a click
// chooses a row, a double click also accepts it, the wheel and the arrow keys
// move through the list. Tells its parent through `onChoose`.
class CZefFileList : public Control {
 public:
  static constexpr int kRowHeight = 34, kThumbWidth = 53;
  void SetRows(const std::vector<TemplateFileRow>& rows);
  int GetCurSel() const { return m_nSel; }
  void SetCurSel(int index);
  int GetTopRow() const { return m_nTop; }
  int VisibleRows() const;
  Rect RowRect(int index) const;  // client coordinates, empty when not visible
  std::function<void(int index, bool doubleClick)> onChoose;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;

 private:
  int HitRow(Point pt) const;
  void ScrollTo(int top);
  std::vector<TemplateFileRow> m_rows;
  std::vector<Bitmap> m_thumbs;
  int m_nSel = -1, m_nTop = 0;
};

class CZEFDialog : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 308, kName = 1341, kType = 1012, kList = 1342 };
  static constexpr Colorref kValid = RGB(60, 60, 60), kInvalid = RGB(92, 59, 59);

  CZEFDialog(Window* parent, CUserDiffData& overlay, std::filesystem::path stockRoot);
  static DialogTemplate MakeTemplate();

  void SetCaptions(const std::string& title, const std::string& ok);
  void AddFileType(const std::string& description, const std::string& extension) {
    m_chooser.AddFileType(description, extension);
  }
  void SetOpenMode() { m_chooser.SetOpenMode(), m_bSave = false; }
  void SetSaveMode() { m_chooser.SetSaveMode(), m_bSave = true; }
  void AllowNewName() { m_chooser.AllowNewName(); }
  std::string GetFileName() const { return m_chooser.GetFileName(); }

  std::string m_sFileName;             // the initial name (a path is reduced to its bare name)
  std::string m_sDefaultDescription;   // for files without a description file
  std::string m_sCancelText;           // Cancel's caption when not empty

  TemplateFileChooser& Chooser() { return m_chooser; }
  CZefFileList& List() { return m_list; }
  bool IsNameValid() const { return m_bValid != 0; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void Fill();
  void OnNameChange();
  void OnChoose(int index, bool doubleClick);
  void SetNameText(const std::string& text);
  void Colour(bool valid);
  TemplateFileChooser m_chooser;
  CZefFileList m_list;
  ui::CBlackComboBox m_type;
  int m_nType = 0;
  bool m_bSave = false;
  std::string m_sTitle = "File", m_sOk = "Ok", m_sLastTyped;
  int m_bValid = 1, m_bSuppress = 0;
};

// The template save's name question: "Save Preset" / "Save" with the three
// file types of a standard or an HD template; the chosen bare name, empty
// when cancelled. The overlay's relative folder is restored on Cancel.
std::string AskTemplateSaveName(Window* parent, CUserDiffData& overlay, const std::filesystem::path& stockRoot,
                                bool hd, const std::string& proposed);

// "Import Pellix Palette" over the stock and user "pellix" folders, opening on
// `name`: "Assign" puts the chosen file's name in `name` and returns true; any
// other end ("Remove", Escape) returns false.
bool ChoosePellixPalette(Window* parent, std::string& name);

// The "Load image file" dialog over the picture types the editor reads; an
// empty path when cancelled.
std::filesystem::path AskImageFile(Window* parent);

}  // namespace wyl
