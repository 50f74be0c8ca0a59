// Resources by number: dialog templates, bitmaps, icons, cursors with hot
// spots and strings, looked up through one table. The table is filled in
// code (Register*) and from a folder's "resources.txt", whose lines read
//   bitmap 128 bitmaps/toolbar.png
//   icon 322 icons/wheel.png
//   cursor 21809 cursors/hand.png 3 2
//   string 6001 OK
// ('#' starts a comment). Files are relative to the folder and may not leave it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/geometry.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dialog.h"

namespace wyl {

class Resources {
 public:
  // Reads folder/resources.txt into the table. A bad line (unknown kind, bad
  // number, a path leaving the folder) fails the whole load with a message
  // naming the line, and the table stays as it was.
  static bool LoadTable(const std::filesystem::path& folder, std::string* error = nullptr);

  static void RegisterDialog(DialogTemplate t);
  static void RegisterBitmap(int id, const std::filesystem::path& file);
  static void RegisterIcon(int id, const std::filesystem::path& file);
  static void RegisterCursor(int id, const std::filesystem::path& file, Point hot_spot);
  static void RegisterString(int id, std::string text);

  static const DialogTemplate* FindDialog(int id);
  static Bitmap LoadBitmap(int id);  // empty when unknown or unreadable
  static Bitmap LoadIcon(int id, int size = 0);  // size 0: as stored
  static Cursor LoadCursor(int id);  // the arrow when unknown
  static std::string LoadString(int id);  // empty when unknown
  static bool HasString(int id);
  static void Clear();
};

}  // namespace wyl
