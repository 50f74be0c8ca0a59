#include "platform/core/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/text.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}
fs::path& RootOverride() {
  static fs::path p;
  return p;
}

// File syntax, one item a line:
//   [section name]
//   name=dword:<decimal>      a 32-bit integer
//   name="text"               a string
//   name=hex:<hex digits>     binary data
//   ; comment
// In names and quoted text a backslash escapes: \\ \" \= \[ \] \n \r \t and
// \xHH for any other byte; control bytes and characters that would end a
// name are always escaped, so every name and text survives a round trip.

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, uint8_t b) {
  out.push_back(kHex[b >> 4]);
  out.push_back(kHex[b & 15]);
}

std::string Escape(std::string_view s, bool is_name) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const auto u = static_cast<uint8_t>(c);
    const bool edge = i == 0 || i + 1 == s.size();
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (is_name && (c == '=' || c == '[' || c == ']')) {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20 || u == 0x7F || (is_name && edge && (c == ' ' || c == ';' || c == '#'))) {
      out += "\\x";
      AppendHexByte(out, u);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads escaped text from s[i] up to the unescaped `stop`; i ends on it.
// False when the text is malformed or `stop` never comes.
bool Unescape(std::string_view s, size_t& i, char stop, std::string* out) {
  out->clear();
  while (i < s.size()) {
    char c = s[i];
    if (c == stop) return true;
    if (c != '\\') {
      out->push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) return false;
    char e = s[i + 1];
    i += 2;
    switch (e) {
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        if (i + 2 > s.size()) return false;
        int hi = HexValue(s[i]), lo = HexValue(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        break;
      }
      default: out->push_back(e); break;  // \\ \" \= \[ \]
    }
  }
  return false;
}

bool ParseValue(std::string_view v, Profile::Value* out) {
  if (v.substr(0, 6) == "dword:") {
    v.remove_prefix(6);
    bool neg = !v.empty() && v.front() == '-';
    if (neg) v.remove_prefix(1);
    if (v.empty() || v.size() > 10) return false;
    uint64_t n = 0;
    for (char c : v) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (neg ? n > 0x80000000ull : n > 0xFFFFFFFFull) return false;
    out->kind = Profile::Kind::kInt;
    out->number = static_cast<int32_t>(neg ? static_cast<uint32_t>(0u - static_cast<uint32_t>(n))
                                           : static_cast<uint32_t>(n));
    return true;
  }
  if (v.substr(0, 4) == "hex:") {
    v.remove_prefix(4);
    if (v.size() % 2 != 0) return false;
    out->binary.clear();
    out->binary.reserve(v.size() / 2);
    for (size_t i = 0; i < v.size(); i += 2) {
      int hi = HexValue(v[i]), lo = HexValue(v[i + 1]);
      if (hi < 0 || lo < 0) return false;
      out->binary.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    out->kind = Profile::Kind::kBinary;
    return true;
  }
  if (!v.empty() && v.front() == '"') {
    size_t i = 1;
    if (!Unescape(v, i, '"', &out->text) || i + 1 != v.size()) return false;
    out->kind = Profile::Kind::kString;
    return true;
  }
  return false;
}

Profile::Section* FindSection(Profile::Sections& sections, std::string_view name) {
  for (auto& s : sections) {
    if (EqualsNoCase(s.name, name)) return &s;
  }
  return nullptr;
}

bool IsInTree(std::string_view name, std::string_view root) {
  if (name.size() < root.size() || !EqualsNoCase(name.substr(0, root.size()), root)) return false;
  return name.size() == root.size() || name[root.size()] == '\\';
}

void PutValue(Profile::Sections& sections, std::string_view section, std::string_view entry,
              const Profile::Value& value) {
  Profile::Section* s = FindSection(sections, section);
  if (!s) {
    sections.push_back({std::string(section), {}});
    s = &sections.back();
  }
  for (auto& [name, v] : s->entries) {
    if (EqualsNoCase(name, entry)) {
      v = value;
      return;
    }
  }
  s->entries.emplace_back(std::string(entry), value);
}

}  // namespace

Profile::Sections Profile::ParseText(std::string_view text) {
  Sections sections;
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    std::string name;
    if (line.front() == '[') {
      size_t i = 1;
      current = nullptr;  // entries under a broken header are not misfiled
      if (!Unescape(line, i, ']', &name) || i + 1 != line.size() || name.empty()) continue;
      current = FindSection(sections, name);
      if (!current) {
        sections.push_back({name, {}});
        current = &sections.back();
      }
      continue;
    }
    if (!current) continue;
    size_t i = 0;
    if (!Unescape(line, i, '=', &name)) continue;
    Value value;
    if (!ParseValue(line.substr(i + 1), &value)) continue;
    PutValue(sections, current->name, name, value);
    current = FindSection(sections, current->name);  // PutValue may have moved it
  }
  return sections;
}

std::string Profile::FormatText(const Sections& sections) {
  std::string out = "; Settings of this program, rewritten whenever it saves them.\n";
  for (const auto& s : sections) {
    if (s.entries.empty()) continue;
    out += "\n[" + Escape(s.name, true) + "]\n";
    for (const auto& [name, v] : s.entries) {
      out += Escape(name, true);
      out.push_back('=');
      switch (v.kind) {
        case Kind::kInt: out += "dword:" + std::to_string(static_cast<uint32_t>(v.number)); break;
        case Kind::kString: out += "\"" + Escape(v.text, false) + "\""; break;
        case Kind::kBinary:
          out += "hex:";
          for (uint8_t b : v.binary) AppendHexByte(out, b);
          break;
        case Kind::kNone: break;
      }
      out.push_back('\n');
    }
  }
  return out;
}

Profile::Profile(std::string app_name, std::string company) : app_name_(std::move(app_name)) {
  path_ = GetProfileRoot() / company / (app_name_ + ".ini");
  std::lock_guard lock(mutex_);
  LoadLocked();
}

Profile::~Profile() {
  std::lock_guard lock(mutex_);
  if (!pending_.empty()) SaveLocked();
}

Profile& Profile::App() {
  static Profile app;
  return app;
}

void Profile::SetProfileRootForTests(const fs::path& root) {
  std::lock_guard lock(RootMutex());
  RootOverride() = root;
}

fs::path Profile::GetProfileRoot() {
  {
    std::lock_guard lock(RootMutex());
    if (!RootOverride().empty()) return RootOverride();
  }
  return GetConfigFolder();
}

void Profile::LoadLocked() {
  sections_.clear();
  std::string text;
  std::string error;
  if (ReadWholeFile(path_, &text, &error)) {
    sections_ = ParseText(text);
  } else if (errno != ENOENT && FileExists(path_)) {
    last_error_ = error;
  }
}

void Profile::Reload() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  LoadLocked();
}

const Profile::Value* Profile::Find(std::string_view section, std::string_view entry) const {
  for (const auto& s : sections_) {
    if (!EqualsNoCase(s.name, section)) continue;
    for (const auto& [name, v] : s.entries) {
      if (EqualsNoCase(name, entry)) return &v;
    }
  }
  return nullptr;
}

int Profile::GetProfileInt(std::string_view section, std::string_view entry, int def) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(section, entry);
  return v && v->kind == Kind::kInt ? v->number : def;
}

std::string Profile::GetProfileString(std::string_view section, std::string_view entry,
                                      std::string_view def) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(section, entry);
  return v && v->kind == Kind::kString ? v->text : std::string(def);
}

bool Profile::GetProfileBinary(std::string_view section, std::string_view entry,
                               std::vector<uint8_t>* out) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(section, entry);
  if (!v || v->kind != Kind::kBinary) {
    out->clear();
    return false;
  }
  *out = v->binary;
  return true;
}

Profile::Kind Profile::GetValueKind(std::string_view section, std::string_view entry) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(section, entry);
  return v ? v->kind : Kind::kNone;
}

bool Profile::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
  Value v;
  v.kind = Kind::kInt;
  v.number = value;
  return Record({Op::kPut, std::string(section), std::string(entry), std::move(v)});
}

bool Profile::WriteProfileString(std::string_view section, std::string_view entry,
                                 std::string_view value) {
  Value v;
  v.kind = Kind::kString;
  v.text = value;
  return Record({Op::kPut, std::string(section), std::string(entry), std::move(v)});
}

bool Profile::WriteProfileBinary(std::string_view section, std::string_view entry,
                                 std::span<const uint8_t> value) {
  Value v;
  v.kind = Kind::kBinary;
  v.binary.assign(value.begin(), value.end());
  return Record({Op::kPut, std::string(section), std::string(entry), std::move(v)});
}

bool Profile::DeleteProfileValue(std::string_view section, std::string_view entry) {
  return Record({Op::kDelete, std::string(section), std::string(entry), {}});
}

namespace {

void ApplyDelete(Profile::Sections& sections, std::string_view section, std::string_view entry) {
  Profile::Section* s = FindSection(sections, section);
  if (!s) return;
  std::erase_if(s->entries, [&](const auto& e) { return EqualsNoCase(e.first, entry); });
}

void ApplyDeleteTree(Profile::Sections& sections, std::string_view root) {
  std::erase_if(sections, [&](const Profile::Section& s) { return IsInTree(s.name, root); });
}

}  // namespace

bool Profile::DeleteProfileSection(std::string_view section) {
  return Record({Op::kDeleteTree, std::string(section), {}, {}});
}

bool Profile::Record(Change change) {
  if (change.section.empty()) return false;
  std::lock_guard lock(mutex_);
  ApplyChangeTo(sections_, change);
  pending_.push_back(std::move(change));
  return batch_depth_ > 0 || SaveLocked();
}

void Profile::ApplyChangeTo(Sections& sections, const Change& c) {
  switch (c.op) {
    case Op::kPut: PutValue(sections, c.section, c.entry, c.value); break;
    case Op::kDelete: ApplyDelete(sections, c.section, c.entry); break;
    case Op::kDeleteTree: ApplyDeleteTree(sections, c.section); break;
  }
}

bool Profile::SaveLocked() {
  if (pending_.empty()) return true;
  fs::path folder = path_.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);  // settings are the user's own business
  }
  // The lock serialises the read-modify-write of processes sharing the file.
  fs::path lock_path = path_;
  lock_path += ".lock";
  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd >= 0) {
    while (::flock(lock_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  // Start from what is on disk now, so values other processes saved since
  // this object loaded are kept, then apply this object's changes in order.
  Sections merged;
  std::string text;
  if (ReadWholeFile(path_, &text)) merged = ParseText(text);
  for (const Change& c : pending_) ApplyChangeTo(merged, c);
  std::string error;
  bool ok = AtomicSave(path_, FormatText(merged), &error);
  if (lock_fd >= 0) ::close(lock_fd);  // releases the lock
  if (!ok) {
    last_error_ = error;
    return false;
  }
  sections_ = std::move(merged);
  pending_.clear();
  return true;
}

bool Profile::Flush() {
  std::lock_guard lock(mutex_);
  return SaveLocked();
}

std::string Profile::GetLastError() const {
  std::lock_guard lock(mutex_);
  return last_error_;
}

std::vector<std::string> Profile::GetSectionNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& s : sections_) {
    if (!s.entries.empty()) out.push_back(s.name);
  }
  return out;
}

std::vector<std::string> Profile::GetEntryNames(std::string_view section) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& s : sections_) {
    if (!EqualsNoCase(s.name, section)) continue;
    for (const auto& e : s.entries) out.push_back(e.first);
  }
  return out;
}

std::vector<std::string> Profile::GetSubsectionNames(std::string_view parent) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& s : sections_) {
    if (s.entries.empty()) continue;
    std::string_view rest = s.name;
    if (!parent.empty()) {
      if (!IsInTree(rest, parent) || rest.size() == parent.size()) continue;
      rest.remove_prefix(parent.size() + 1);
    }
    std::string_view first = rest.substr(0, rest.find('\\'));
    if (first.empty()) continue;
    bool seen = false;
    for (const auto& o : out) seen = seen || EqualsNoCase(o, first);
    if (!seen) out.emplace_back(first);
  }
  return out;
}

ProfileBatch::ProfileBatch(Profile& profile) : profile_(profile) {
  std::lock_guard lock(profile_.mutex_);
  ++profile_.batch_depth_;
}

ProfileBatch::~ProfileBatch() {
  std::lock_guard lock(profile_.mutex_);
  if (--profile_.batch_depth_ == 0) profile_.SaveLocked();
}

}  // namespace wyl
