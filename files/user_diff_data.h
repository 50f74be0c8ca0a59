// The stock-versus-user overlay of content folders. Everything the program
// ships (templates, effect files, presets, palettes, help pages, pictures)
// sits read-only below the stock content folder (share/wylvora); whatever the
// user saves or edits goes to a parallel tree below <documents>/WYL. The
// overlay answers where a named file lives, which copy to use (the user copy
// wins), where a new user file goes, and lists the merged content of both.
#pragma once

#include <string>
#include <vector>

namespace wyl {

// The product folder of every overlay in the program.
inline constexpr const char* kUserDiffProduct = "WYL";

// One kind of content: a product folder and a sub folder ("objectpacks",
// "Vortrel", "lights", ...), optionally narrowed to a relative folder below
// the sub folder on both sides ("/Portraits"). Plain value type without
// locks: an instance belongs to the thread that uses it; the only state a
// lookup writes is the documents-folder cache, filled when the folders are set.
//
// Folders:  user folder  = documents/product/sub + relative
//                          (documents/product when sub is empty)
//           stock folder = stock content folder/sub + relative
// Names given to the lookups lose their folder part first (but for
// ResolveRelativePath). Lookups find a stock or user file whatever the case
// of its name, as the system the content comes from does.
class CUserDiffData {
 public:
  enum Origin { kNowhere = 0, kUserOnly = 1, kStockOnly = 2, kUserOverridesStock = 3 };

  CUserDiffData() = default;
  CUserDiffData(std::string product, std::string sub);
  virtual ~CUserDiffData() = default;

  void SetFolders(std::string product, std::string sub);
  // A non-empty folder without a leading "/" gets one; with `create` the
  // folder is made in the user tree.
  void SetRelativeFolder(std::string relative, bool create);
  const std::string& GetRelativeFolder() const { return m_strRelative; }
  bool HasRelativeFolder() const { return !m_strRelative.empty(); }
  const std::string& GetProductFolder() const { return m_strProduct; }
  const std::string& GetSubFolder() const { return m_strSub; }

  // Creates the user root (and the product folder above it) and the user
  // relative folder when missing; returns the user root (+ relative).
  std::string CreateUserFolders();
  // documents/product/extra, creating the product folder and extra.
  std::string MakeUserFolder(const std::string& extra);
  std::string GetMyDocumentsFolder();
  std::string GetUserDir();
  std::string GetStockDir() const;
  std::string GetStockRoot() const;

  int GetFileOrigin(const std::string& name);
  // The user copy when it exists, else the stock copy, else "".
  std::string ResolvePath(const std::string& name);
  // As ResolvePath with the name's sub-folder part kept ("Old/x.zef"). A
  // name that is absolute or climbs out with ".." resolves to nothing.
  std::string ResolveRelativePath(const std::string& relName);
  // First existing of user base+preferred, user base+fallback, stock
  // base+preferred, stock base+fallback (fallback only when not empty).
  std::string ResolvePreferredVariant(const std::string& base, const std::string& preferred,
                                      const std::string& fallback);
  std::string GetUserFilePath(const std::string& name);  // where a user file is written
  std::string GetUserFilePathOf(const std::string& name) { return GetUserFilePath(name); }
  std::string GetStockFilePath(const std::string& name) const;
  // The user path of the file, copying the stock file there first when only
  // the stock copy exists (*copied = 1 then). "" when neither exists.
  std::string EnsureUserCopy(const std::string& name, int* copied = nullptr);
  static std::string FileNameOf(const std::string& path);

  // Merged listing of the user and stock folders, appended to `out`: user
  // entries first, exact duplicates dropped, "_deleted_" markers hide their
  // names, sorted (sub-folder entries first, then without regard to case).
  // `pattern` is "ext;ext" or "999" for numbered variations; `filter` a base
  // name; `recursive` scans the user folder's immediate sub folders.
  void ListFiles(const std::string& pattern, std::vector<std::string>& out, bool sort = true,
                 const std::string& filter = "", bool hideMarkers = true, bool recursive = false);
  // The names of one folder that match, each preceded by `prefix`.
  static void CollectFiles(const std::string& folder, const std::string& pattern,
                           std::vector<std::string>& out, const std::string& filter,
                           bool recursive, const std::string& prefix);

 private:
  // The path of `name` in `folder` when it exists there (any case), else "".
  static std::string Existing(const std::string& folder, const std::string& name);

  std::string m_strRelative;
  std::string m_strProduct;
  std::string m_strSub;
  std::string m_strDocuments;  // cache
};

// Full paths of the files of one folder matching "*." + ext (leading "*"
// and "." of ext dropped), appended to `out` in name order.
void ListFolderFiles(const std::string& folder, const std::string& ext,
                     std::vector<std::string>& out);

}  // namespace wyl
