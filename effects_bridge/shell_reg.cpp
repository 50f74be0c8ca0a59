// File-type registration through the desktop's MIME and desktop-entry
// files, and the exchange file's writer and reader.
#include "effects_bridge/shell_reg.h"

#include "platform/core/archive.h"
#include "platform/core/desktop_registration.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/temp_folder.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

// The smallest stored entry: two empty strings (4 bytes each), the number
// and the kind.
constexpr uint64_t kMinEntryBytes = 4 + 4 + 8 + 4;

}  // namespace

std::string CShellReg::MimeTypeForProgId(std::string_view progId) {
  std::string name;
  for (char c : progId) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (keep) {
      name.push_back(c);
    } else if (!name.empty() && name.back() != '-') {
      name.push_back('-');
    }
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  return "application/x-" + (name.empty() ? std::string("wylvora-file") : name);
}

int CShellReg::RegisterFileTypes(std::string ext, const std::string& progId, const std::string& description,
                                 std::string* error) {
  if (ext.empty() || ext[0] != '.') ext.insert(ext.begin(), '.');
  if (ext.size() < 2 || ext.find_first_of("/*?[]") != std::string::npos) {
    if (error) *error = "not a file-name extension: " + ext;
    return 1;
  }
  DesktopFileTypes types;
  types.id = "wylvora";
  types.name = "Wylvora";
  types.comment = description;
  types.command = {GetProgramPath().string()};
  const std::string mime = MimeTypeForProgId(progId);
  types.declared = {
      {mime, description, {"*" + ext}},
      {kMimeExchangeVortrel, "Vortrel exchange file", {"*.vortrel"}},
      {kMimeExchangeTamsor, "Tamsor exchange file", {"*.tamsor"}},
      {kMimeEffectFile, "Vortrel effect", {"*.vevev"}},
  };
  types.opened = {mime};
  FileTypeRegistration r = RegisterDesktopFileTypes(types);
  if (error) *error = r.error;
  return r.ok ? 0 : 1;
}

fs::path CShellReg::GetTempFilePath(const std::string& name) { return GetTempFolder() / name; }

void CShellReg::AddKeyValue(std::string_view key, std::string_view value) {
  m_Entries.push_back({Upper(key), std::string(value), 0.0, 0});
}

void CShellReg::AddKeyNumber(std::string_view key, double number) {
  m_Entries.push_back({Upper(key), std::string(), number, 1});
}

std::vector<uint8_t> CShellReg::FormatExchangeFile() const {
  Archive ar = Archive::ForStoring();
  ar.WriteInt32(kExchangeMagic);
  ar.WriteString(kExchangeHeader);
  ar.WriteInt32(static_cast<int32_t>(m_Entries.size()));
  for (const ExchangeEntry& e : m_Entries) {
    ar.WriteString(e.key);
    ar.WriteString(e.value);
    ar.WriteDouble(e.number);
    ar.WriteInt32(e.kind);
  }
  ar.WriteInt32(0);
  return ar.TakeBuffer();
}

int CShellReg::WriteExchangeFile(const fs::path& path, std::string* error) const {
  return AtomicSave(path, FormatExchangeFile(), error) ? 1 : 0;
}

int CShellReg::ReadExchangeFile(const fs::path& path, std::string* error) {
  std::optional<Archive> ar = Archive::OpenForLoading(path, error);
  if (!ar) return 0;
  try {
    if (ar->ReadInt32() != kExchangeMagic) {
      if (error) *error = "not an exchange file: " + path.string();
      return 0;
    }
    ar->ReadString();  // the header text is not checked
    const int32_t count = ar->ReadInt32();
    if (count < 0) throw ArchiveError("negative entry count");
    ar->RequireRemaining(static_cast<uint64_t>(count), kMinEntryBytes);
    std::vector<ExchangeEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      ExchangeEntry e;
      e.key = ar->ReadString();
      e.value = ar->ReadString();
      e.number = ar->ReadDouble();
      e.kind = ar->ReadInt32();
      entries.push_back(std::move(e));
    }
    ar->ReadInt32();  // the closing 0
    m_Entries = std::move(entries);
    return 1;
  } catch (const ArchiveError& e) {
    if (error) *error = "the exchange file is damaged: " + path.string() + " (" + e.what() + ")";
    return 0;
  }
}

const ExchangeEntry* CShellReg::Find(std::string_view key) const {
  const std::string k = Upper(key);
  for (const ExchangeEntry& e : m_Entries) {
    if (e.key == k) return &e;
  }
  return nullptr;
}

int CShellReg::HasKey(std::string_view key) const { return Find(key) ? 1 : 0; }

std::string CShellReg::GetString(std::string_view key) const {
  const ExchangeEntry* e = Find(key);
  return e ? e->value : std::string();
}

double CShellReg::GetNumber(std::string_view key) const {
  const ExchangeEntry* e = Find(key);
  return e ? e->number : 0.0;
}

int32_t CShellReg::GetKind(std::string_view key) const {
  const ExchangeEntry* e = Find(key);
  return e ? e->kind : 0;
}

}  // namespace wyl
