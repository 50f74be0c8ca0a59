// The settings-store key wrapper: key paths mapped onto Profile sections,
// with every read checked for the value's kind and size.
#include "effects_bridge/sa_reg_key.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/text.h"

namespace wyl {

namespace {

std::atomic<CSARegKey::MessageHook> g_messageHook{nullptr};

// The program's own key, whose sections are the Profile's sections.
std::string ProgramKeyPrefix() {
  return std::string("Software\\") + Profile::kCompany + "\\" + Profile::kAppName;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// Separators collapsed, no leading or trailing backslash: "A\\B\" is "A\B".
std::string NormaliseKeyPath(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::string FormatDouble(double value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%f", value);
  return buf;
}

}  // namespace

CSARegKey::CSARegKey() : m_pStore(&Profile::App()) {}
CSARegKey::CSARegKey(Profile& store) : m_pStore(&store) {}
CSARegKey::~CSARegKey() { Close(); }

const char* CSARegKey::GetRootName(RegRoot root) {
  switch (root) {
    case RegRoot::kLocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegRoot::kCurrentUser: return "HKEY_CURRENT_USER";
    case RegRoot::kUsers: return "HKEY_USERS";
    default: return "";
  }
}

std::string CSARegKey::ComposePath(std::string_view key, const char* sub1, const char* sub2) {
  std::string path(key);
  if (sub1 && *sub1) path += std::string("\\") + sub1;
  if (sub2 && *sub2) path += std::string("\\") + sub2;
  return path;
}

std::string CSARegKey::SectionForPath(std::string_view path) {
  std::string p = NormaliseKeyPath(path);
  const std::string prefix = ProgramKeyPrefix();
  if (StartsWithNoCase(p, prefix) && (p.size() == prefix.size() || p[prefix.size()] == '\\')) {
    return p.size() == prefix.size() ? std::string() : p.substr(prefix.size() + 1);
  }
  return p;
}

void CSARegKey::SetMessageHook(MessageHook hook) { g_messageHook.store(hook); }

bool CSARegKey::KeyExists(const std::string& section) const {
  if (section.empty()) return !m_pStore->GetSectionNames().empty();
  if (!m_pStore->GetEntryNames(section).empty()) return true;
  return !m_pStore->GetSubsectionNames(section).empty();
}

int32_t CSARegKey::OpenKey(RegRoot root, std::string_view key, const char* sub1, const char* sub2) {
  m_nMode = 1;
  m_strKey = std::string(key);
  if (root != RegRoot::kCurrentUser) return kRegNotFound;
  std::string section = SectionForPath(ComposePath(key, sub1, sub2));
  if (!KeyExists(section)) return kRegNotFound;
  m_strSection = std::move(section);
  m_bOpen = true;
  return kRegOk;
}

int32_t CSARegKey::CreateKey(RegRoot root, std::string_view key, const char* sub1, const char* sub2) {
  m_nMode = 0;
  m_strKey = std::string(key);
  std::string section = SectionForPath(ComposePath(key, sub1, sub2));
  const char* reason = nullptr;
  if (root != RegRoot::kCurrentUser) {
    reason = "Only the current user's settings can be written.";
  } else if (section.empty()) {
    reason = "Values cannot be written at the top of the settings.";
  }
  if (reason) {
    if (MessageHook hook = g_messageHook.load()) {
      hook(std::string("Error opening writable key in the system Registry:\n") + GetRootName(root) + "\\" +
           std::string(key) + "\n" + reason);
    }
    return kRegAccessDenied;
  }
  m_strSection = std::move(section);
  m_bOpen = true;
  return kRegOk;
}

void CSARegKey::Close() {
  m_bOpen = false;
  m_strSection.clear();
}

int32_t CSARegKey::CheckWritable() const {
  if (!m_bOpen) return kRegInvalidHandle;
  if (m_nMode != 0) return kRegAccessDenied;  // opened for reading
  return kRegOk;
}

std::string CSARegKey::ReadString(std::string_view name, std::string_view def) {
  if (!m_bOpen || m_pStore->GetValueKind(m_strSection, name) != Profile::Kind::kString) return std::string(def);
  return m_pStore->GetProfileString(m_strSection, name, def);
}

uint32_t CSARegKey::ReadDword(std::string_view name, uint32_t def) {
  return static_cast<uint32_t>(ReadDword(name, static_cast<int32_t>(def)));
}

int32_t CSARegKey::ReadDword(std::string_view name, int32_t def) {
  if (!m_bOpen || m_pStore->GetValueKind(m_strSection, name) != Profile::Kind::kInt) return def;
  return m_pStore->GetProfileInt(m_strSection, name, def);
}

double CSARegKey::ReadDouble(std::string_view name, double def) {
  // A text that is not wholly a number gives the default rather than a
  // partly parsed value.
  std::string text = ReadString(name, FormatDouble(def));
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || errno == ERANGE) return def;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == 0 ? v : def;
}

int32_t CSARegKey::ReadRaw(std::string_view name, void* buffer, uint32_t* size, Profile::Kind* kind) {
  if (!size) return kRegNotFound;
  if (!m_bOpen) return kRegInvalidHandle;
  Profile::Kind k = m_pStore->GetValueKind(m_strSection, name);
  if (kind) *kind = k;
  std::vector<uint8_t> bytes;
  switch (k) {
    case Profile::Kind::kNone: return kRegNotFound;
    case Profile::Kind::kString: {
      std::string s = m_pStore->GetProfileString(m_strSection, name);
      bytes.assign(s.begin(), s.end());
      bytes.push_back(0);
      break;
    }
    case Profile::Kind::kInt: {
      uint32_t v = static_cast<uint32_t>(m_pStore->GetProfileInt(m_strSection, name, 0));
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
      break;
    }
    case Profile::Kind::kBinary: m_pStore->GetProfileBinary(m_strSection, name, &bytes); break;
  }
  const uint32_t capacity = *size;
  *size = static_cast<uint32_t>(bytes.size());
  if (!buffer) return kRegOk;
  if (bytes.size() > capacity) return kRegMoreData;
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  return kRegOk;
}

int32_t CSARegKey::WriteString(std::string_view name, std::string_view text) {
  if (int32_t st = CheckWritable()) return st;
  return m_pStore->WriteProfileString(m_strSection, name, text) ? kRegOk : kRegWriteFailed;
}

int32_t CSARegKey::WriteDword(std::string_view name, int32_t value) {
  if (int32_t st = CheckWritable()) return st;
  return m_pStore->WriteProfileInt(m_strSection, name, value) ? kRegOk : kRegWriteFailed;
}

int32_t CSARegKey::WriteDword(std::string_view name, uint32_t value) {
  return WriteDword(name, static_cast<int32_t>(value));
}

int32_t CSARegKey::WriteBool(std::string_view name, uint8_t value) {
  return WriteDword(name, static_cast<int32_t>(value));
}

int32_t CSARegKey::WriteDouble(std::string_view name, double value) {
  return WriteString(name, FormatDouble(value));
}

int32_t CSARegKey::WriteBinary(std::string_view name, const void* data, uint32_t size) {
  if (int32_t st = CheckWritable()) return st;
  if (!data && size) return kRegNotFound;
  const auto* p = static_cast<const uint8_t*>(data);
  return m_pStore->WriteProfileBinary(m_strSection, name, std::span<const uint8_t>(p, size)) ? kRegOk
                                                                                            : kRegWriteFailed;
}

int32_t CSARegKey::EnumSubKeys(RegRoot root, std::string_view key, std::vector<std::string>& names) {
  CSARegKey k(*m_pStore);
  int32_t st = k.OpenKey(root, key);
  if (st != kRegOk) return st;
  names = m_pStore->GetSubsectionNames(k.m_strSection);
  return kRegOk;
}

int32_t CSARegKey::EnumValueNames(RegRoot root, std::string_view key, std::vector<std::string>& names) {
  CSARegKey k(*m_pStore);
  int32_t st = k.OpenKey(root, key);
  if (st != kRegOk) return st;
  names = m_pStore->GetEntryNames(k.m_strSection);
  return kRegOk;
}

int32_t CSARegKey::DeleteKey(RegRoot root, std::string_view key, const char* sub1, const char* sub2) {
  if (root != RegRoot::kCurrentUser) return kRegAccessDenied;
  std::string section = SectionForPath(ComposePath(key, sub1, sub2));
  if (section.empty()) return kRegAccessDenied;  // never the whole store
  if (!KeyExists(section)) return kRegNotFound;
  return m_pStore->DeleteProfileSection(section) ? kRegOk : kRegWriteFailed;
}

}  // namespace wyl
