// The program's file types on the desktop: writes its MIME package and
// desktop entry only when they differ, sets missing defaults in
// mimeapps.list, and finds the application that opens a type.
#include "platform/core/desktop_registration.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

fs::path EnvFolder(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return {};
  return fs::path(v).lexically_normal();
}

std::vector<fs::path> EnvFolderList(const char* name, const char* def) {
  const char* v = std::getenv(name);
  std::string_view rest = v && *v ? v : def;
  std::vector<fs::path> out;
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view part = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (!part.empty() && part.front() == '/') out.push_back(fs::path(part).lexically_normal());
  }
  return out;
}

std::string XmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// A value of a desktop entry or mimeapps.list line: no line breaks, and the
// backslash escaped as the format's string level asks.
std::string DesktopValue(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

std::vector<std::string> SplitList(std::string_view s) {
  std::vector<std::string> out;
  while (!s.empty()) {
    size_t semi = s.find(';');
    std::string part = Trim(s.substr(0, semi));
    if (!part.empty()) out.push_back(part);
    if (semi == std::string_view::npos) break;
    s.remove_prefix(semi + 1);
  }
  return out;
}

// The entries of one [group] of an INI-like file, in file order.
std::vector<std::pair<std::string, std::string>> ReadGroup(std::string_view text, std::string_view group) {
  std::vector<std::pair<std::string, std::string>> out;
  bool in = false;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      in = line == "[" + std::string(group) + "]";
      continue;
    }
    if (!in) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    out.emplace_back(Trim(std::string_view(line).substr(0, eq)), Trim(std::string_view(line).substr(eq + 1)));
  }
  return out;
}

std::vector<fs::path> ApplicationFolders() {
  std::vector<fs::path> out{GetXdgDataHome() / "applications"};
  for (const fs::path& d : GetXdgDataDirs()) out.push_back(d / "applications");
  return out;
}

fs::path FindDesktopFile(std::string_view id) {
  if (id.empty() || id.find('/') != std::string_view::npos || id == "." || id == "..") return {};
  for (const fs::path& dir : ApplicationFolders()) {
    fs::path p = dir / std::string(id);
    if (FileExists(p)) return p;
  }
  return {};
}

bool EntryOpens(const fs::path& file, std::string_view type) {
  std::string text;
  if (!ReadWholeFile(file, &text)) return false;
  bool opens = false, hidden = false;
  for (const auto& [k, v] : ReadGroup(text, "Desktop Entry")) {
    if (k == "Hidden" && v == "true") hidden = true;
    if (k == "MimeType") {
      for (const std::string& t : SplitList(v)) opens = opens || t == type;
    }
  }
  return opens && !hidden;
}

// The same file rewritten only when its text differs.
bool WriteIfDifferent(const fs::path& path, const std::string& text, bool* changed, std::string* error) {
  std::string old;
  if (ReadWholeFile(path, &old) && old == text) return true;
  if (!CreateFolders(path.parent_path())) {
    *error = "cannot create the folder " + path.parent_path().string();
    return false;
  }
  if (!AtomicSave(path, text, error)) return false;
  *changed = true;
  return true;
}

// mimeapps.list with a default for each type that has none; other lines kept.
std::string AddMissingDefaults(const std::string& text, const std::vector<std::string>& types,
                               const std::string& id) {
  std::vector<std::string> missing;
  const auto defaults = ReadGroup(text, "Default Applications");
  for (const std::string& t : types) {
    bool has = false;
    for (const auto& [k, v] : defaults) has = has || k == t;
    if (!has) missing.push_back(t);
  }
  if (missing.empty()) return text;
  std::string add;
  for (const std::string& t : missing) add += DesktopValue(t) + "=" + DesktopValue(id) + ";\n";
  const std::string header = "[Default Applications]";
  size_t pos = 0;
  while ((pos = text.find(header, pos)) != std::string::npos) {
    if (pos == 0 || text[pos - 1] == '\n') break;
    pos += header.size();
  }
  if (pos == std::string::npos) {
    std::string out = text;
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + header + "\n" + add;
  }
  size_t line_end = text.find('\n', pos);
  if (line_end == std::string::npos) return text + "\n" + add;
  return text.substr(0, line_end + 1) + add + text.substr(line_end + 1);
}

}  // namespace

fs::path GetXdgDataHome() {
  fs::path p = EnvFolder("XDG_DATA_HOME");
  return p.empty() ? GetHomeFolder() / ".local" / "share" : p;
}

fs::path GetXdgConfigHome() {
  fs::path p = EnvFolder("XDG_CONFIG_HOME");
  return p.empty() ? GetHomeFolder() / ".config" : p;
}

std::vector<fs::path> GetXdgDataDirs() { return EnvFolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"); }
std::vector<fs::path> GetXdgConfigDirs() { return EnvFolderList("XDG_CONFIG_DIRS", "/etc/xdg"); }

std::string QuoteExecArgument(std::string_view arg) {
  std::string q = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') q.push_back('\\');
    if (c == '%') q.push_back('%');
    q.push_back(c);
  }
  q += '"';
  return DesktopValue(q);
}

std::string FormatMimePackage(const std::vector<MimeTypeDecl>& types) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const MimeTypeDecl& t : types) {
    out += "  <mime-type type=\"" + XmlEscape(t.type) + "\">\n";
    if (!t.comment.empty()) out += "    <comment>" + XmlEscape(t.comment) + "</comment>\n";
    for (const std::string& g : t.globs) out += "    <glob pattern=\"" + XmlEscape(g) + "\"/>\n";
    out += "  </mime-type>\n";
  }
  out += "</mime-info>\n";
  return out;
}

std::string FormatDesktopEntry(const DesktopFileTypes& types) {
  std::string exec;
  for (const std::string& a : types.command) exec += QuoteExecArgument(a) + " ";
  exec += "%f";
  std::string mime;
  for (const std::string& t : types.opened) mime += DesktopValue(t) + ";";
  std::string out = "[Desktop Entry]\nType=Application\nName=" + DesktopValue(types.name) + "\n";
  if (!types.comment.empty()) out += "Comment=" + DesktopValue(types.comment) + "\n";
  out += "Exec=" + exec + "\nTerminal=false\n";
  if (!mime.empty()) out += "MimeType=" + mime + "\n";
  out += "Categories=Graphics;\n";
  return out;
}

FileTypeRegistration RegisterDesktopFileTypes(const DesktopFileTypes& types) {
  FileTypeRegistration r;
  if (types.id.empty() || types.id.find('/') != std::string::npos || types.command.empty()) {
    r.error = "incomplete file-type registration";
    return r;
  }
  const fs::path data = GetXdgDataHome();
  bool mime_changed = false, entry_changed = false, list_changed = false;
  if (!WriteIfDifferent(data / "mime" / "packages" / (types.id + ".xml"), FormatMimePackage(types.declared),
                        &mime_changed, &r.error)) {
    return r;
  }
  const std::string desktop_id = types.id + ".desktop";
  if (!WriteIfDifferent(data / "applications" / desktop_id, FormatDesktopEntry(types), &entry_changed,
                        &r.error)) {
    return r;
  }
  const fs::path list = GetXdgConfigHome() / "mimeapps.list";
  std::string text;
  ReadWholeFile(list, &text);  // a missing list is an empty one
  const std::string updated = AddMissingDefaults(text, types.opened, desktop_id);
  if (updated != text && !WriteIfDifferent(list, updated, &list_changed, &r.error)) return r;
  r.ok = true;
  r.changed = mime_changed || entry_changed || list_changed;
  if (mime_changed) {
    fs::path tool = FindProgramInPath("update-mime-database");
    std::string error;
    std::optional<int> code;
    if (!tool.empty()) code = RunProcess({tool.string(), (data / "mime").string()}, {}, &error);
    if (!code || *code != 0) {
      r.error = "the file types are written, but the MIME cache could not be rebuilt (update-mime-database)";
    }
  }
  return r;
}

std::string FindMimeTypeHandler(std::string_view type) {
  if (type.empty()) return {};
  std::vector<fs::path> lists{GetXdgConfigHome() / "mimeapps.list"};
  for (const fs::path& d : GetXdgConfigDirs()) lists.push_back(d / "mimeapps.list");
  for (const fs::path& d : ApplicationFolders()) lists.push_back(d / "mimeapps.list");
  for (const char* group : {"Default Applications", "Added Associations"}) {
    for (const fs::path& l : lists) {
      std::string text;
      if (!ReadWholeFile(l, &text)) continue;
      for (const auto& [k, v] : ReadGroup(text, group)) {
        if (k != type) continue;
        for (const std::string& id : SplitList(v)) {
          if (!FindDesktopFile(id).empty()) return id;
        }
      }
    }
  }
  for (const fs::path& dir : ApplicationFolders()) {
    for (const fs::path& f : ListFolder(dir, "*.desktop")) {
      if (EntryOpens(f, type)) return f.filename().string();
    }
  }
  return {};
}

}  // namespace wyl
