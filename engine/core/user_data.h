// Where the engine keeps files: CUserData, the user's folders under the
// documents folder (<documents>/Vortrel/<sub>, created on demand), the
// engine's stock "Modules" folder (module icons, face plates, the icon
// sheet) and the plug-in list of the library.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace wyl::engine {

class CUserData {
 public:
  explicit CUserData(std::string product = "Vortrel", int flag = 0)
      : m_nFlag(flag), m_sProduct(std::move(product)) {}
  virtual ~CUserData() = default;

  // The user's documents folder: $XDG_DOCUMENTS_DIR, else the entry of
  // user-dirs.dirs, else $HOME/Documents, else $HOME, else the temp folder.
  std::filesystem::path GetRoot() const;
  // root/product/sub, creating missing folders (failures are not reported).
  std::filesystem::path GetFolder(const std::string& sub) const;
  // root/product/sub/file; creates the folders, never the file.
  std::filesystem::path GetFilePath(const std::string& sub, const std::string& file) const;

 private:
  int m_nFlag;
  std::string m_sProduct;
};

// The folder of the engine's stock content: $VORTREL_MODULES_DIR when set,
// else share/wylvora/Modules beside the folder that holds the library (or
// the program that links the engine statically).
std::filesystem::path ModulesFolder();
// The folder of the library file itself.
std::filesystem::path ProgramFolder();
// The stock "textures" folder beside the Modules folder (share/wylvora/
// textures), where effect files find pictures they name without a folder.
std::filesystem::path StockTexturesFolder();

// The library's plug-in list: pairs of file path and name. The keyword is
// lower-cased and compared exactly with each name in order.
void AddPluginPath(const std::string& path, const std::string& name);
std::string FindPluginPath(const std::string& keyword);

}  // namespace wyl::engine
