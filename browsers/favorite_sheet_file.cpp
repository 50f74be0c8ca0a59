#include "browsers/favorite_sheet_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "files/user_diff_data.h"
#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "platform/core/archive_file.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"

namespace wyl {

namespace {

namespace fs = std::filesystem;

// The part after the last separator; the files carry backslashes.
std::string AfterLastSeparator(const std::string& path) {
  const size_t p = path.find_last_of("\\/");
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// The snapshot is deleted only when it is a plain file directly inside the
// favourites folder: the path comes from the file, and a damaged or foreign
// file must not steer a deletion elsewhere.
bool IsOwnSnapshot(const std::string& path) {
  std::error_code ec, ec2;
  const fs::path p(path);
  if (!fs::is_regular_file(fs::symlink_status(p, ec))) return false;
  const fs::path folder = fs::weakly_canonical(files::RemoveTrailingBackslash(FavoriteSheetFile::GetFavoritesFolder()), ec);
  const fs::path parent = fs::weakly_canonical(p.parent_path(), ec2);
  return !ec && !ec2 && parent == folder;
}

}  // namespace

std::string FavoriteSheetFile::GetFavoritesFilePath() {
  CUserDiffData data(kUserDiffProduct, "Favorites");
  return data.GetUserFilePath(kFileName);
}

std::string FavoriteSheetFile::GetFavoritesFolder() {
  CUserDiffData data(kUserDiffProduct, "Favorites");
  return files::AddTrailingBackslash(data.GetUserDir());
}

std::string FavoriteSheetFile::GetProgramCopyPath() { return (GetStockContentFolder() / kFileName).string(); }

bool FavoriteSheetFile::Load(std::string* error) {
  std::string path = m_sFilePath;
  if (!files::FileExists(path)) path = GetProgramCopyPath();
  if (!files::FileExists(path)) {
    RemoveAllItems();
    return false;
  }
  return ReadArchiveFile(path, [&](Archive& ar) { Serialize(ar); }, error);
}

bool FavoriteSheetFile::Save(std::string* error) const {
  return WriteArchiveFile(m_sFilePath, [&](Archive& ar) { Write(ar); }, error);
}

void FavoriteSheetFile::Write(Archive& ar) const {
  ar << int32_t{kPageCount};
  for (const Page& page : m_Pages) {
    ar << static_cast<int32_t>(page.size());
    for (const auto& i : page)
      ar << i->m_nKind << i->x << i->y << i->width << i->height << i->m_crColor << i->m_crOutline << i->m_sTextOrPath
         << i->m_nSizeStep << i->m_sSnapshotPath << int32_t{0};
  }
  ar << int32_t{0};
}

void FavoriteSheetFile::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    Write(ar);
    return;
  }
  std::array<Page, kPageCount> pages;
  const int32_t count = ar.ReadInt32();
  if (count < 0 || count > kPageCount) throw ArchiveError("favourite sheet: page count out of range");
  for (int32_t p = 0; p < count; ++p) {
    const int32_t items = ar.ReadInt32();
    if (items < 0) throw ArchiveError("favourite sheet: negative item count");
    // Every item takes at least 44 bytes (nine integers and two empty strings).
    ar.RequireRemaining(static_cast<uint64_t>(items), 44);
    for (int32_t k = 0; k < items; ++k) {
      auto i = std::make_unique<FavoriteItem>();
      ar >> i->m_nKind >> i->x >> i->y >> i->width >> i->height >> i->m_crColor >> i->m_crOutline >> i->m_sTextOrPath >>
          i->m_nSizeStep >> i->m_sSnapshotPath;
      ar.ReadInt32();  // reserved
      if (i->m_nKind < FavoriteItem::kLargeText || i->m_nKind > FavoriteItem::kOutlinedRect)
        throw ArchiveError("favourite sheet: unknown item kind");
      pages[static_cast<size_t>(p)].push_back(std::move(i));
    }
  }
  ar.ReadInt32();  // trailer
  for (Page& page : pages)
    for (auto& i : page)
      if (i->m_nKind == FavoriteItem::kPreset) LoadThumbnail(i->m_sTextOrPath, i->m_Thumbnail);
  m_Pages = std::move(pages);
}

bool FavoriteSheetFile::DeleteItem(int page, const FavoriteItem* item) {
  if (page < 0 || page >= kPageCount) return false;
  Page& items = m_Pages[static_cast<size_t>(page)];
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->get() != item) continue;
    const std::string snapshot = (*it)->m_sSnapshotPath;
    if (!snapshot.empty() && IsOwnSnapshot(snapshot)) DeleteFile(snapshot);
    items.erase(it);
    Save();
    return true;
  }
  return false;
}

void FavoriteSheetFile::RemoveAllItems() {
  for (Page& page : m_Pages) page.clear();
}

std::string FavoriteSheetFile::ThumbnailCandidate(const std::string& presetPath) {
  const std::string folder = (GetStockContentFolder() / "objectpacks").string() + "/";
  const std::string P = folder + AfterLastSeparator(presetPath);
  const std::string base = files::RemoveFileExtension(P);
  const std::string name = files::GetFileNameFromPath(base);
  const bool hd = P.size() >= 5 && Lower(P.substr(P.size() - 5)) == "hdzef";
  const std::string candidate = base + ".jpg";
  if (files::FileExists(candidate)) return candidate;
  const bool x = name.rfind("X_", 0) == 0;
  return folder + (x ? "defaultx" : "default") + (hd ? ".hdjpg" : ".jpg");
}

void FavoriteSheetFile::LoadThumbnail(const std::string& presetPath, CQuickBitmap& thumbnail) {
  CISImageEx img;
  if (img.LoadFile(ThumbnailCandidate(presetPath), 0) != kISOk || !img.HasImage()) return;
  if (img.m_nBits != 24 && img.ConvertToRGB() != kISOk) return;
  if (img.Resize(53, 34, 1) != kISOk) return;
  thumbnail.SetFromRGB(img.GetPixels(), static_cast<int>(img.m_nWidth), static_cast<int>(img.m_nHeight));
}

std::string FavoriteSheetFile::PresetLabel(const std::string& presetPath) {
  std::string path = presetPath, suffix;
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos) {
    const std::string ext = Lower(path.substr(dot + 1));
    path.erase(dot);
    if (ext != "zef" && ext != "hdzef") suffix = " (Var " + std::to_string(std::atoi(ext.c_str())) + ")";
  }
  std::string label = AfterLastSeparator(path);
  for (char& c : label)
    if (c == '_') c = ' ';
  return files::CapitalizeFirstLetter(label) + suffix;
}

}  // namespace wyl
