// The favourite sheet's contents without its window: the items of its five
// pages, the file "WYLfavorites.fav" they are kept in (the user's copy, or
// the program's own copy until the user has one), the deletion of an item
// with its settings snapshot, a preset item's thumbnail and its label.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "imaging/quick_bitmap.h"
#include "platform/core/colorref.h"

namespace wyl {

class Archive;

// One item of a page; the page owns it.
struct FavoriteItem {
  enum Kind : int32_t { kLargeText = 1, kSmallText = 2, kFilledRect = 3, kPreset = 4, kOutlinedRect = 5 };

  int32_t m_nKind = kLargeText;
  int32_t x = 0, y = 0, width = 0, height = 0;  // board pixels
  std::string m_sTextOrPath;  // text, the preset's full path as added, or "Rect"
  CQuickBitmap m_Thumbnail;   // preset items: 53 x 34; never stored
  Colorref m_crColor = 0, m_crOutline = 0;
  int32_t m_nSizeStep = 0;
  std::string m_sSnapshotPath;  // preset items: the settings snapshot, "" for none
};

// The five pages ("Favorites", "Sheet 1", "Sheet 2", "Sheet 3", "Notes") in
// drawing and file order, and where they are saved.
class FavoriteSheetFile {
 public:
  static constexpr int kPageCount = 5;
  static constexpr const char* kFileName = "WYLfavorites.fav";
  using Page = std::vector<std::unique_ptr<FavoriteItem>>;

  // Pages saved to `filePath`; the sheet's board uses GetFavoritesFilePath().
  FavoriteSheetFile() = default;
  explicit FavoriteSheetFile(std::string filePath) : m_sFilePath(std::move(filePath)) {}

  // The user's "WYLfavorites.fav" (documents/WYL/Favorites, created when
  // missing), whether or not the file exists.
  static std::string GetFavoritesFilePath();
  // The same folder with a trailing separator: where settings snapshots go.
  static std::string GetFavoritesFolder();
  // The program's own copy, read while the user has none.
  static std::string GetProgramCopyPath();

  // Reads the user's file, or the program's copy when the user has none.
  // Neither readable: every page empty, false. A damaged file: false with
  // *error, and the pages as they were.
  bool Load(std::string* error = nullptr);
  // Writes every page to m_sFilePath (atomically); the board's path is the
  // user's file, so the program's copy is never written.
  bool Save(std::string* error = nullptr) const;
  // The record: page count 5, then per page its item count and items (kind,
  // x, y, width, height, colour, outline, text, size step, snapshot path,
  // reserved 0), then a closing 0. Loading raises ArchiveError, leaving the
  // pages unchanged, for a record that ends early, claims more than five
  // pages or more items than it holds, or holds an unknown kind.
  void Serialize(Archive& ar);

  // Removes the item from the page, deleting its settings snapshot when that
  // is a file of the favourites folder, and saves. False when the item is
  // not on that page.
  bool DeleteItem(int page, const FavoriteItem* item);
  void RemoveAllItems();

  // A preset item's thumbnail: the picture of the same title in the program's
  // objectpacks folder, else the default picture there ("default", "defaultx"
  // for names starting "X_"; ".hdjpg" for HD presets), read as JPEG and
  // resized to 53 x 34. Stays empty when nothing can be read.
  static void LoadThumbnail(const std::string& presetPath, CQuickBitmap& thumbnail);
  static std::string ThumbnailCandidate(const std::string& presetPath);  // the picture LoadThumbnail reads
  // The label under a preset item: the file title with blanks for "_", the
  // first letter upper case and " (Var n)" for a variation file.
  static std::string PresetLabel(const std::string& presetPath);

  std::array<Page, kPageCount> m_Pages;
  std::string m_sFilePath;

 private:
  void Write(Archive& ar) const;
};

}  // namespace wyl
