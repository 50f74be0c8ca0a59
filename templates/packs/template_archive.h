// The template archive (".wpk"): one style template with its companions,
// previews, quick-help page, effect files and layer presets, plus the texts
// and artwork thumbnail shown before installing. One framework archive
// written front to back: no table of contents, no compression, no checksum.
//
// The reader takes the whole file from memory and checks every count and
// size against the bytes that remain before it trusts it, so a damaged or
// hostile archive is refused as a whole before anything is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace wyl {

class Archive;

inline constexpr int32_t kTemplateArchiveMagic = 856201;  // 0xD1089
inline constexpr const char* kTemplateArchiveHeader = "WYL archive file";
inline constexpr int32_t kTemplateArchiveVersion = 7;
inline constexpr const char* kArchiveTemplateTag = "objectpacks";
inline constexpr const char* kArchiveHelpTag = "help";
inline constexpr const char* kArchiveEffectTag = "vevev";
inline constexpr const char* kArchiveLayerTag = "layers";
inline constexpr const char* kArchiveEndTag = "end";
inline constexpr const char* kArchiveThumbnailTag = "thumbnail";
// A preview record's name starts with this.
inline constexpr const char* kArchivePreviewPrefix = "PREV+";

inline constexpr const char* kArchiveDefaultInfo = "This is my template....";
inline constexpr const char* kArchiveDefaultCopyright = "(c)";
inline constexpr const char* kArchiveDefaultLegal = "Free to use";

// The reader's bounds: an archive larger than this is not read, and no
// section may claim more records (a record takes at least 9 bytes anyway).
inline constexpr uint64_t kMaxTemplateArchiveBytes = uint64_t(2) << 30;
inline constexpr int32_t kMaxArchiveRecords = 100000;

// One stored file: its name as stored (a plain file name when written here)
// and its bytes.
struct ArchiveRecord {
  std::string name;
  std::vector<uint8_t> data;
  friend bool operator==(const ArchiveRecord&, const ArchiveRecord&) = default;
};

struct TemplateArchive {
  std::string header = kTemplateArchiveHeader;
  int32_t version = kTemplateArchiveVersion;
  std::string info = kArchiveDefaultInfo;
  std::string copyright = kArchiveDefaultCopyright;
  std::string legal = kArchiveDefaultLegal;
  std::vector<uint8_t> thumbnail;  // a JPEG file image; empty: none
  std::vector<ArchiveRecord> templateFiles;  // template files, then previews ("PREV+...")
  std::vector<ArchiveRecord> helpFiles;
  std::vector<ArchiveRecord> effectFiles;
  std::vector<ArchiveRecord> layerFiles;
  // Read: whether the optional sections were there and the last tag was
  // "end". Written: the effect and layer sections are always written.
  bool hasEffectSection = true;
  bool hasLayerSection = true;
  bool reachedEnd = true;
  std::string lastTag = kArchiveEndTag;
  friend bool operator==(const TemplateArchive&, const TemplateArchive&) = default;
};

// "WYL archive file", with ":" + the folder when one is named.
std::string TemplateArchiveHeaderFor(const std::string& installSubFolder);
// The install sub-folder a header proposes: the text after its first ":"
// when that colon is not the first character, else empty.
std::string ProposedSubFolderOf(const std::string& header);

// Appends the whole archive (fields 1 to 15) to a storing archive.
void StoreTemplateArchive(Archive& ar, const TemplateArchive& a);
std::vector<uint8_t> BuildTemplateArchive(const TemplateArchive& a);

enum class ArchiveReadStatus {
  kOk,          // read to its "end" tag
  kNoEndTag,    // every record read, but the last tag was not "end" (old archive?)
  kNotArchive,  // wrong magic
  kDamaged,     // cut short, or a count or size that does not fit the file
};

// Reads a whole archive. *out is filled only for kOk and kNoEndTag; *error
// holds the user's message for the other two and the warning for kNoEndTag.
ArchiveReadStatus ReadTemplateArchive(std::span<const uint8_t> bytes, TemplateArchive* out,
                                      std::string* error = nullptr);

// The messages of the reader.
inline constexpr const char* kNotArchiveMessage = "Error\nFile is not a WYL Archive file!";
inline constexpr const char* kNoEndTagMessage =
    "Warning: Archive didn't reached the end\nFor some reason the archive didn't reached the end. (Old "
    "archive type?)\nVerify the written files";

// What the distribution dialog packs: full paths of each list, the preview
// images and the template's sub-folder prefix ("Oils_" or empty).
struct TemplateArchiveSources {
  std::string installSubFolder;
  std::string info = kArchiveDefaultInfo;
  std::string copyright = kArchiveDefaultCopyright;
  std::string legal = kArchiveDefaultLegal;
  std::vector<uint8_t> thumbnail;  // JPEG bytes, or empty
  std::vector<std::filesystem::path> templateFiles;
  std::vector<std::filesystem::path> previews;
  std::string subFolderPrefix;
  std::vector<std::filesystem::path> helpFiles;
  std::vector<std::filesystem::path> effectFiles;
  std::vector<std::filesystem::path> layerFiles;
};

// The stored name of a preview: its file name without the sub-folder
// prefix (when it starts with it), "PREV+" in front.
std::string PreviewRecordName(const std::string& fileName, const std::string& subFolderPrefix);
// Reads every listed file and builds the archive. False with
// "Error\nCannot open file:\n" + path when one cannot be read.
bool GatherTemplateArchive(const TemplateArchiveSources& src, TemplateArchive* out, std::string* error);
// Gathers and writes the archive atomically: on any failure no file (and no
// partial one) is left at `target`; an existing file stays as it was.
bool WriteTemplateArchiveFile(const std::filesystem::path& target, const TemplateArchiveSources& src,
                              std::string* error);

// A path's file name: the text after its last "/" or "\".
std::string ArchiveFileNameOf(const std::string& path);

}  // namespace wyl
