// CShellReg: the program's file-type registration on the desktop and the
// exchange file through which it hands an image to a sibling program (the
// compositing program Tamsor, the effect editor Vortrel) and names the file
// the sibling saves its answer in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wyl {

// One entry of an exchange file. Keys are stored upper-cased.
struct ExchangeEntry {
  std::string key;
  std::string value;   // empty for number entries
  double number = 0.0; // 0.0 for text entries
  int32_t kind = 0;    // 0 text, 1 number
};

// The exchange file: int32 111111, the archive string "Corvanti File
// Exchange", int32 N, N times (key, value, number, kind), int32 0.
constexpr int32_t kExchangeMagic = 111111;
constexpr const char* kExchangeHeader = "Corvanti File Exchange";

// MIME types the program declares: its template archives and the exchange
// files of the two siblings (a sibling's desktop entry names the type to
// receive its hand-overs), and effect files.
constexpr const char* kMimeExchangeVortrel = "application/x-vortrel-exchange";
constexpr const char* kMimeExchangeTamsor = "application/x-tamsor-exchange";
constexpr const char* kMimeEffectFile = "application/x-vortrel-effect";

// A short-lived object of the command that uses it; the entries keep their
// insertion order and a second add of a key appends a second entry.
class CShellReg {
 public:
  CShellReg() = default;
  ~CShellReg() { RemoveAll(); }
  CShellReg(const CShellReg&) = delete;
  CShellReg& operator=(const CShellReg&) = delete;

  // Makes the running program the opener of files ending in `ext` (a "."
  // is put in front when missing) for this user: a shared-mime-info type
  // named after progId ("WYL.Document" is application/x-wyl-document) with
  // the description, and the program's desktop entry opening it. Files that
  // already hold the same text are not written again. 0 when registered,
  // 1 when it failed (the reason in *error when given).
  static int RegisterFileTypes(std::string ext, const std::string& progId, const std::string& description,
                               std::string* error = nullptr);
  // The MIME type RegisterFileTypes declares for a progId.
  static std::string MimeTypeForProgId(std::string_view progId);
  // The per-process temporary folder followed by `name`.
  static std::filesystem::path GetTempFilePath(const std::string& name);

  void AddKeyValue(std::string_view key, std::string_view value);
  void AddKeyNumber(std::string_view key, double number);
  // 1 written (to a temporary file renamed into place), 0 not.
  int WriteExchangeFile(const std::filesystem::path& path, std::string* error = nullptr) const;
  // 1 read. 0 when the file cannot be opened, its magic is not 111111, or
  // it is damaged (ends early, counts that do not fit); the list is then
  // left as it was.
  int ReadExchangeFile(const std::filesystem::path& path, std::string* error = nullptr);

  // The first entry of the key (compared upper-cased).
  int HasKey(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  double GetNumber(std::string_view key) const;
  int32_t GetKind(std::string_view key) const;
  void RemoveAll() { m_Entries.clear(); }

  const std::vector<ExchangeEntry>& GetEntries() const { return m_Entries; }
  // The file's bytes, as WriteExchangeFile writes them.
  std::vector<uint8_t> FormatExchangeFile() const;

 private:
  const ExchangeEntry* Find(std::string_view key) const;
  std::vector<ExchangeEntry> m_Entries;
};

}  // namespace wyl
