// The template editor's list of the template being edited and its numbered
// variations: the main item with its 54-pixel thumbnail, then every variation
// 001..999 of the user and stock folders merged, in name order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wyl {

class CISImageEx;

// The two folders of the stock-versus-user overlay in which the template
// lies (the user copy of a file wins), and the stock tree's root, whose
// "default.jpg" stands in for a template without a picture.
struct TemplateFolders {
  std::filesystem::path user;
  std::filesystem::path stock;
  std::filesystem::path stockRoot;
  // The file of that name, user folder first, without regard to case; empty
  // when neither folder has it.
  std::filesystem::path Resolve(const std::string& fileName) const;
};

struct TemplateListItem {
  std::string name;
  std::string info;
  std::string path;                     // file name (empty for "New Template")
  int value = 0;                        // 0 the main item, 1, 2, ... the variations
  bool isVariation = false;             // a sub-item (group state 100) of the main item
  std::filesystem::path thumbnailPath;  // main item only; empty = no picture
};

struct TemplateList {
  std::vector<TemplateListItem> items;
  int selectedValue = 0;
};

// Fills the list for `templateFileName` (a file name in the folders) and the
// current variation's file name (empty = the main template).
TemplateList FillTemplateList(const TemplateFolders& folders, const std::string& templateFileName,
                              const std::string& variationFileName);

// The numbered variation files of a template (extensions 001..999, "000"
// never), user and stock merged without duplicates or hidden files, sorted.
std::vector<std::string> ListVariationFiles(const TemplateFolders& folders,
                                            const std::string& templateFileName);

// The list's thumbnail size for a picture: 54 wide, height * 54 / width
// high; a height above 54 or a width below 1 gives 54, a height below 1 gives 1.
void ListThumbnailSize(int width, int height, int* outWidth, int* outHeight);
// Loads a picture and reduces it to the list's thumbnail size (filter 1).
bool LoadListThumbnail(const std::filesystem::path& path, CISImageEx& out);

}  // namespace wyl
