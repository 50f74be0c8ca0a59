// CBlackComboImageBox: the dark drop-down list of image files. Each item's
// text is a file path; list rows and the closed face show a thumbnail of
// the file (optionally as light-on-dark two tones) with its name under it.
// Thumbnails are made on first display and cached in the user's thumbnail
// folder, keyed by the file's path, size and modification time, so stock
// folders are never written and a replaced image gets a new thumbnail.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/gui/bitmap.h"
#include "ui/black_combo_box.h"

namespace wyl::ui {

class CBlackComboImageBox : public CBlackComboBox {
 public:
  CBlackComboImageBox();

  void AddFile(const std::string& path);
  // A folder path followed by "/*.*" (or the folder itself): its image files, sorted.
  void FillFromFolder(const std::string& mask);
  std::string SelectByName(const std::string& file_name);
  bool LoadItemThumbnail(int index, Bitmap& image) const;
  bool LoadThumbnailByName(Bitmap& image, const std::string& file_name) const;
  std::string GetSelectedText() const;
  std::string GetSelectedFileName() const;
  // The height of the closed face (the field), as the list's item height -1.
  void SetSelectionFieldHeight(int h);

  // The cache file of an image file's thumbnail, empty when the file is not there.
  static std::filesystem::path ThumbnailCacheFile(const std::filesystem::path& image);
  // Where thumbnails are kept (the user data folder's "Thumbnails" unless set).
  static void SetThumbnailFolder(const std::filesystem::path& folder);
  static std::filesystem::path GetThumbnailFolder();
  // The thumbnail as the settings make it from a loaded image.
  Bitmap MakeThumbnail(const Bitmap& image, const std::string& text) const;
  static Bitmap InvertTones(const Bitmap& b, bool enabled);
  static Bitmap Greyed(const Bitmap& b);
  void DrawThumbnail(Dc& dc, const Rect& r, const std::string& text, bool enabled);

  int m_nThumbWidth = 130, m_nThumbHeight = 22;
  int m_nMaxWidth = 0, m_nMaxHeight = 0;
  int m_bCentreCrop = 1;
  int m_bShowNames = 1;
  int m_bInverted = 0;
  int m_nMadeThumbnails = 0;  // thumbnails made from image files (not from the cache)

  void PaintState(Dc& dc, int state) override;
  void DrawItem(Dc& dc, const DrawItemInfo& item) override;

 private:
  std::optional<Bitmap> CachedOrMade(const std::string& text);
};

}  // namespace wyl::ui
