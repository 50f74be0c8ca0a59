// CSARegKey: one open key of the settings store. The program keeps its
// settings in its Profile (an INI file) in place of the per-user registry;
// this class gives the key-and-value view of it that finds other programs'
// install folders and reads or writes named values below a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/profile.h"

namespace wyl {

// The roots a key path may start from. Only the current user's store exists
// here; the machine-wide roots hold no keys (opens fail, creates are refused).
enum class RegRoot { kCurrentUser, kLocalMachine, kUsers, kOther };

// Status codes, the registry's own numbers.
enum : int32_t {
  kRegOk = 0,
  kRegNotFound = 2,      // no such key or value
  kRegAccessDenied = 5,  // a root without a store, or a write on a read-only key
  kRegInvalidHandle = 6, // no key is open
  kRegWrongType = 13,    // the value is of another kind than the read asked for
  kRegMoreData = 234,    // the caller's buffer is too small
  kRegWriteFailed = 29,  // the store could not be saved
};

// Extra access flags (kept for the callers that choose a view; the store has
// one view, so they change nothing).
constexpr uint32_t kRegWow64Key64 = 256;
constexpr uint32_t kRegWow64Key32 = 512;

// One object holds one key at a time and closes it in its destructor. A key
// path is key, then "\" + sub1 and "\" + sub2 when those are non-empty. Paths
// below the program's own key ("Software\DIZe64ZIZ\Wylvora x64 PRO\...") are
// the program's settings sections, so a value written here is the one
// GetProfileInt reads; other paths are sections of their own name.
//
// Every read checks the value's kind and size: a text read never takes a
// number or blob, a number read never takes text, and a raw read never copies
// more than the caller's buffer holds.
class CSARegKey {
 public:
  // Works on the program's store, or on `store` (tests).
  CSARegKey();
  explicit CSARegKey(Profile& store);
  ~CSARegKey();
  CSARegKey(const CSARegKey&) = delete;
  CSARegKey& operator=(const CSARegKey&) = delete;

  void Use64BitView() { m_nExtraAccess = kRegWow64Key64; }
  void Use32BitView() { m_nExtraAccess = kRegWow64Key32; }
  uint32_t GetExtraAccess() const { return m_nExtraAccess; }

  // Opens for reading (mode 1): kRegNotFound when the key holds no values
  // and no keys below it.
  int32_t OpenKey(RegRoot root, std::string_view key, const char* sub1 = nullptr, const char* sub2 = nullptr);
  // Opens for writing (mode 0), creating the key with its first value. On
  // failure the message hook is given "Error opening writable key in the
  // system Registry:\n<root>\<key>\n<reason>".
  int32_t CreateKey(RegRoot root, std::string_view key, const char* sub1 = nullptr, const char* sub2 = nullptr);
  void Close();
  bool IsOpen() const { return m_bOpen; }
  int GetMode() const { return m_nMode; }
  const std::string& GetKeyPath() const { return m_strKey; }
  // The settings section the open key stands for.
  const std::string& GetSection() const { return m_strSection; }

  std::string ReadString(std::string_view name, std::string_view def);
  uint32_t ReadDword(std::string_view name, uint32_t def);
  int32_t ReadDword(std::string_view name, int32_t def);
  double ReadDouble(std::string_view name, double def);
  // Any kind: text as UTF-8 with its terminating null, numbers as 4 bytes
  // little-endian, blobs as they are. *size is the buffer's size in and the
  // value's size out; with no buffer or a short one only the size is given
  // (kRegOk or kRegMoreData). `kind`, when given, receives the value's kind.
  int32_t ReadRaw(std::string_view name, void* buffer, uint32_t* size, Profile::Kind* kind = nullptr);

  int32_t WriteString(std::string_view name, std::string_view text);
  int32_t WriteDword(std::string_view name, int32_t value);
  int32_t WriteDword(std::string_view name, uint32_t value);
  int32_t WriteBool(std::string_view name, uint8_t value);
  int32_t WriteDouble(std::string_view name, double value);
  int32_t WriteBinary(std::string_view name, const void* data, uint32_t size);

  // Names in store order; the list is replaced only when the key exists.
  int32_t EnumSubKeys(RegRoot root, std::string_view key, std::vector<std::string>& names);
  int32_t EnumValueNames(RegRoot root, std::string_view key, std::vector<std::string>& names);
  // Deletes the key with every key below it.
  int32_t DeleteKey(RegRoot root, std::string_view key, const char* sub1 = nullptr, const char* sub2 = nullptr);

  // "HKEY_CURRENT_USER" ... ; empty for other roots.
  static const char* GetRootName(RegRoot root);
  // key + "\" + sub1 + "\" + sub2, empty parts left out.
  static std::string ComposePath(std::string_view key, const char* sub1, const char* sub2);
  // The settings section of a key path (see the class comment).
  static std::string SectionForPath(std::string_view path);
  // Receives the failure text of CreateKey ("title\nbody"); the program
  // routes it to its message box. Unset: the text is dropped.
  using MessageHook = void (*)(const std::string& text);
  static void SetMessageHook(MessageHook hook);

 private:
  bool KeyExists(const std::string& section) const;
  int32_t CheckWritable() const;

  Profile* m_pStore;
  bool m_bOpen = false;
  std::string m_strKey;      // the key argument of the last open or create
  std::string m_strSection;  // the section of the composed path
  int m_nMode = 1;           // 1 read, 0 write
  uint32_t m_nExtraAccess = 0;
};

}  // namespace wyl
