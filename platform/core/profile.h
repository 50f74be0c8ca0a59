// Profile: the per-user settings store that stands where the registry key
// HKEY_CURRENT_USER\Software\<company>\<application> would. Sections hold
// named values of three kinds (32-bit integers, strings, binary blobs). The
// store is one INI-like text file, <root>/<company>/<application>.ini, with
// root = $XDG_CONFIG_HOME (default ~/.config), replaced atomically on every
// save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wyl {

// Section and entry names compare without regard to ASCII case, as registry
// key and value names do; the spelling first written is kept in the file.
// A section name may hold backslashes for keys below keys ("Settings\Sub").
//
// Writes take effect in memory at once and are saved at once, unless a
// ProfileBatch is open on the object, in which case they are saved when the
// outermost batch ends. A save re-reads the file under a lock and applies only
// the values this object changed, so two processes writing different values
// do not undo each other. A damaged file is read as far as its lines make
// sense; lines that do not are skipped (and dropped by the next save).
//
// Thread-safe: every member takes the object's lock.
class Profile {
 public:
  static constexpr const char* kCompany = "DIZe64ZIZ";
  static constexpr const char* kAppName = "Wylvora x64 PRO";

  enum class Kind { kNone, kInt, kString, kBinary };

  // Loads <root>/<company>/<app_name>.ini (a missing file is an empty store).
  explicit Profile(std::string app_name = kAppName, std::string company = kCompany);
  ~Profile();  // saves pending batched writes
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // The program's own store (kAppName), made on first use.
  static Profile& App();

  // The root in place of $XDG_CONFIG_HOME for stores made after the call;
  // an empty path goes back to the environment.
  static void SetProfileRootForTests(const std::filesystem::path& root);
  static std::filesystem::path GetProfileRoot();
  const std::filesystem::path& GetFilePath() const { return path_; }

  // The default when the value is missing or of another kind.
  int GetProfileInt(std::string_view section, std::string_view entry, int def) const;
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view def = {}) const;
  // False (out emptied) when the value is missing or of another kind.
  bool GetProfileBinary(std::string_view section, std::string_view entry,
                        std::vector<uint8_t>* out) const;
  Kind GetValueKind(std::string_view section, std::string_view entry) const;

  // False when the value could not be saved (it stays set in memory).
  bool WriteProfileInt(std::string_view section, std::string_view entry, int value);
  bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value);
  bool WriteProfileBinary(std::string_view section, std::string_view entry,
                          std::span<const uint8_t> value);
  bool DeleteProfileValue(std::string_view section, std::string_view entry);
  // Removes the section with every section below it ("name\...").
  bool DeleteProfileSection(std::string_view section);

  // Names in file order (the order they were first written).
  std::vector<std::string> GetSectionNames() const;
  std::vector<std::string> GetEntryNames(std::string_view section) const;
  // Direct subsections of `parent` ("" for the top), their last name part only.
  std::vector<std::string> GetSubsectionNames(std::string_view parent) const;

  // Reads the file again, dropping unsaved changes.
  void Reload();
  // Saves pending changes now; true when there were none or they were saved.
  bool Flush();
  // The text of the last failed save or load, for a message.
  std::string GetLastError() const;

  // Text form of a store, used by the file and by tests.
  struct Value {
    Kind kind = Kind::kNone;
    int32_t number = 0;
    std::string text;             // UTF-8 string
    std::vector<uint8_t> binary;
    friend bool operator==(const Value&, const Value&) = default;
  };
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, Value>> entries;
  };
  using Sections = std::vector<Section>;
  static Sections ParseText(std::string_view text);
  static std::string FormatText(const Sections& sections);

 private:
  friend class ProfileBatch;
  enum class Op { kPut, kDelete, kDeleteTree };
  struct Change {
    Op op;
    std::string section, entry;
    Value value;  // for kPut
  };
  bool Record(Change change);  // applies to memory, then saves unless batched
  static void ApplyChangeTo(Sections& sections, const Change& change);
  const Value* Find(std::string_view section, std::string_view entry) const;
  bool SaveLocked();
  void LoadLocked();

  std::string app_name_;
  std::filesystem::path path_;
  mutable std::recursive_mutex mutex_;
  Sections sections_;
  std::vector<Change> pending_;
  int batch_depth_ = 0;
  std::string last_error_;
};

// Groups many writes into one save: while one exists on a Profile, its writes
// are only kept in memory; the last batch to end saves them.
class ProfileBatch {
 public:
  explicit ProfileBatch(Profile& profile);
  ~ProfileBatch();
  ProfileBatch(const ProfileBatch&) = delete;
  ProfileBatch& operator=(const ProfileBatch&) = delete;

 private:
  Profile& profile_;
};

}  // namespace wyl
