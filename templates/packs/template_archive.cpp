#include "templates/packs/template_archive.h"

#include "platform/core/archive.h"
#include "platform/core/files_util.h"

namespace wyl {

namespace {

void StoreSection(Archive& ar, const char* tag, const std::vector<ArchiveRecord>& records) {
  ar.WriteString(tag);
  ar.WriteInt32(static_cast<int32_t>(records.size()));
  for (const ArchiveRecord& r : records) {
    ar.WriteString(r.name);
    ar.WriteInt32(static_cast<int32_t>(r.data.size()));
    ar.WriteBytes(r.data);
    ar.WriteInt32(0);
  }
}

// A section's count and records after its tag. Every count and size is
// checked against what remains before it is used.
std::vector<ArchiveRecord> LoadRecords(Archive& ar) {
  const int32_t count = ar.ReadInt32();
  // A record takes at least a one-byte name length, the size and the reserved word.
  if (count < 0 || count > kMaxArchiveRecords) throw ArchiveError("a section's record count is out of range");
  ar.RequireRemaining(static_cast<uint64_t>(count), 9);
  std::vector<ArchiveRecord> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    ArchiveRecord r;
    r.name = ar.ReadString();
    const int32_t size = ar.ReadInt32();
    if (size < 0) throw ArchiveError("a file record has a negative size");
    ar.RequireRemaining(static_cast<uint64_t>(size) + 4);
    r.data = ar.ReadBytes(static_cast<size_t>(size));
    ar.ReadInt32();  // reserved
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

std::string TemplateArchiveHeaderFor(const std::string& installSubFolder) {
  std::string h = kTemplateArchiveHeader;
  if (!installSubFolder.empty()) h += ":" + installSubFolder;
  return h;
}

std::string ProposedSubFolderOf(const std::string& header) {
  const size_t colon = header.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  return header.substr(colon + 1);
}

std::string ArchiveFileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void StoreTemplateArchive(Archive& ar, const TemplateArchive& a) {
  ar.WriteInt32(kTemplateArchiveMagic);
  ar.WriteString(a.header);
  ar.WriteInt32(a.version);
  ar.WriteString(a.info);
  ar.WriteString(a.copyright);
  ar.WriteString(a.legal);
  ar.WriteString(kArchiveThumbnailTag);
  if (a.thumbnail.empty()) {
    ar.WriteInt32(0);
  } else {
    ar.WriteInt32(1);
    ar.WriteInt32(static_cast<int32_t>(a.thumbnail.size()));
    ar.WriteBytes(a.thumbnail);
  }
  StoreSection(ar, kArchiveTemplateTag, a.templateFiles);
  StoreSection(ar, kArchiveHelpTag, a.helpFiles);
  if (a.hasEffectSection) StoreSection(ar, kArchiveEffectTag, a.effectFiles);
  if (a.hasLayerSection) StoreSection(ar, kArchiveLayerTag, a.layerFiles);
  ar.WriteString(a.reachedEnd ? std::string(kArchiveEndTag) : a.lastTag);
}

std::vector<uint8_t> BuildTemplateArchive(const TemplateArchive& a) {
  Archive ar = Archive::ForStoring();
  StoreTemplateArchive(ar, a);
  return ar.TakeBuffer();
}

ArchiveReadStatus ReadTemplateArchive(std::span<const uint8_t> bytes, TemplateArchive* out, std::string* error) {
  if (bytes.size() > kMaxTemplateArchiveBytes) {
    if (error) *error = "Error\nThe template archive is too large to be installed.";
    return ArchiveReadStatus::kDamaged;
  }
  // Too short to hold the magic: no archive at all.
  if (bytes.size() < 4) {
    if (error) *error = kNotArchiveMessage;
    return ArchiveReadStatus::kNotArchive;
  }
  Archive ar = Archive::BorrowForLoading(bytes.data(), bytes.size());
  TemplateArchive a;
  try {
    if (ar.ReadInt32() != kTemplateArchiveMagic) {
      if (error) *error = kNotArchiveMessage;
      return ArchiveReadStatus::kNotArchive;
    }
    a.header = ar.ReadString();
    a.version = ar.ReadInt32();
    a.info = ar.ReadString();
    a.copyright = ar.ReadString();
    a.legal = ar.ReadString();
    ar.ReadString();  // the thumbnail tag, not compared
    if (ar.ReadInt32() == 1) {
      const int32_t n = ar.ReadInt32();
      if (n < 0) throw ArchiveError("the thumbnail has a negative size");
      ar.RequireRemaining(static_cast<uint64_t>(n));
      a.thumbnail = ar.ReadBytes(static_cast<size_t>(n));
    }
    ar.ReadString();  // "objectpacks", not compared
    a.templateFiles = LoadRecords(ar);
    ar.ReadString();  // "help", not compared
    a.helpFiles = LoadRecords(ar);
    std::string tag = ar.ReadString();
    a.hasEffectSection = tag == kArchiveEffectTag;
    if (a.hasEffectSection) {
      a.effectFiles = LoadRecords(ar);
      tag = ar.ReadString();
    }
    a.hasLayerSection = tag == kArchiveLayerTag;
    if (a.hasLayerSection) {
      a.layerFiles = LoadRecords(ar);
      tag = ar.ReadString();
    }
    a.lastTag = tag;
    a.reachedEnd = tag == kArchiveEndTag;
  } catch (const ArchiveError& e) {
    if (error) *error = std::string("Error\nThe template archive is damaged: ") + e.what() + ".\nNothing was installed.";
    return ArchiveReadStatus::kDamaged;
  }
  const bool end = a.reachedEnd;
  if (out) *out = std::move(a);
  if (!end) {
    if (error) *error = kNoEndTagMessage;
    return ArchiveReadStatus::kNoEndTag;
  }
  return ArchiveReadStatus::kOk;
}

std::string PreviewRecordName(const std::string& fileName, const std::string& subFolderPrefix) {
  std::string name = fileName;
  if (!subFolderPrefix.empty() && name.compare(0, subFolderPrefix.size(), subFolderPrefix) == 0)
    name.erase(0, subFolderPrefix.size());
  return kArchivePreviewPrefix + name;
}

bool GatherTemplateArchive(const TemplateArchiveSources& src, TemplateArchive* out, std::string* error) {
  TemplateArchive a;
  a.header = TemplateArchiveHeaderFor(src.installSubFolder);
  a.info = src.info;
  a.copyright = src.copyright;
  a.legal = src.legal;
  a.thumbnail = src.thumbnail;
  auto add = [&](const std::filesystem::path& p, std::string name, std::vector<ArchiveRecord>& to) {
    ArchiveRecord r;
    r.name = std::move(name);
    if (!ReadWholeFile(p, &r.data) || r.data.size() > 0x7FFFFFFFu) {
      if (error) *error = "Error\nCannot open file:\n" + p.string();
      return false;
    }
    to.push_back(std::move(r));
    return true;
  };
  for (const auto& p : src.templateFiles)
    if (!add(p, ArchiveFileNameOf(p.string()), a.templateFiles)) return false;
  for (const auto& p : src.previews)
    if (!add(p, PreviewRecordName(ArchiveFileNameOf(p.string()), src.subFolderPrefix), a.templateFiles)) return false;
  for (const auto& p : src.helpFiles)
    if (!add(p, ArchiveFileNameOf(p.string()), a.helpFiles)) return false;
  for (const auto& p : src.effectFiles)
    if (!add(p, ArchiveFileNameOf(p.string()), a.effectFiles)) return false;
  for (const auto& p : src.layerFiles)
    if (!add(p, ArchiveFileNameOf(p.string()), a.layerFiles)) return false;
  *out = std::move(a);
  return true;
}

bool WriteTemplateArchiveFile(const std::filesystem::path& target, const TemplateArchiveSources& src,
                              std::string* error) {
  TemplateArchive a;
  if (!GatherTemplateArchive(src, &a, error)) return false;
  const std::vector<uint8_t> bytes = BuildTemplateArchive(a);
  std::string why;
  if (!AtomicSave(target, std::span<const uint8_t>(bytes), &why)) {
    if (error) *error = "Error\nCannot create file (Permissions?):\n" + target.string();
    return false;
  }
  return true;
}

}  // namespace wyl
