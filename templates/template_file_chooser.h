// The logic of the program's own template file dialog: one folder of a
// stock-versus-user overlay listed with folders first (deletion markers
// hiding the stock files they name), each file once with
// its origin ("Factory", "Modified", "User"), picture and description; the
// typed name's completion; navigation one folder level deep; the name the
// dialog returns and the checks at OK. The window draws the rows and runs
// the questions; it holds one of these.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wyl {

class CUserDiffData;

struct TemplateFileRow {
  enum Kind { kFolderUp, kFolder, kFile } kind = kFile;
  std::string itemText;  // folder text or the file's description
  std::string infoText;  // "[FOLDER]", "Factory" or ""
  std::string pathText;  // "..", the folder name, or the file's display name
  int value = 0;         // folders: index among the folders
  int origin = 0;        // files: 0 Factory, 1 Modified, 2 User
  std::string note;      // files: "", "Modified" or "User"
  std::filesystem::path picture;  // the row's picture file (empty: none)
};

class TemplateFileChooser {
 public:
  // `overlay` is browsed (not owned); `stockRoot` is the template overlay's
  // stock root, where the folder pictures and the default previews lie.
  TemplateFileChooser(CUserDiffData& overlay, std::filesystem::path stockRoot);

  void AddFileType(const std::string& description, const std::string& extension);
  void SetOpenMode() { m_bSave = false; m_bConfirmOverwrite = false; }
  void SetSaveMode() { m_bSave = true; m_bConfirmOverwrite = true; }
  void AllowNewName() { m_bMustExist = false; }
  void SelectType(int index) { m_nType = index; }
  const std::vector<std::string>& TypeDescriptions() const { return m_typeDescriptions; }

  // The selected type's extension without leading "*" and "." characters,
  // in lower case; "0" stands for numbered variations.
  std::string TypeExtension() const;
  // Rebuilds the rows from disk.
  const std::vector<TemplateFileRow>& FillList();
  const std::vector<TemplateFileRow>& Rows() const { return m_rows; }

  // The name as the dialog starts with it: a preset path loses its folder
  // and extension.
  void SetInitialName(const std::string& nameOrPath);
  std::string& FileName() { return m_sFileName; }
  // The accepted name: the file name and the type's extension ("Oil.zef"),
  // or the file name as it is for variations.
  std::string GetFileName() const;

  // Completion of a typed name (open mode): the first row whose path text
  // begins with it, without regard to case; empty when there is none.
  std::string Complete(const std::string& typed) const;
  // Whether a row's path text equals the name (without regard to case).
  bool IsListed(const std::string& name) const;
  // A row was chosen: a folder changes the overlay's relative folder (".."
  // back to the root) and refills; a file becomes the file name.
  void Choose(const TemplateFileRow& row);
  // The checks at OK: true when the dialog may close. `ask` gets the
  // overwrite question, `tell` the refusals.
  bool Accept(const std::function<bool(const std::string&)>& ask, const std::function<void(const std::string&)>& tell);

  std::string m_sDefaultDescription;

 private:
  std::string Description(const std::filesystem::path& file, bool variation) const;
  std::filesystem::path Picture(const std::string& name) const;

  CUserDiffData& m_overlay;
  std::filesystem::path m_stockRoot;
  std::vector<std::string> m_typeDescriptions, m_typeExtensions;
  int m_nType = 0;
  bool m_bSave = false, m_bConfirmOverwrite = false, m_bMustExist = true;
  std::string m_sFileName;
  std::vector<TemplateFileRow> m_rows;
};

}  // namespace wyl
