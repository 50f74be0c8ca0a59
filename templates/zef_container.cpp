// The template container: parse with every number checked, build, atomic
// save and map extraction.
#include "templates/zef_container.h"

#include <algorithm>
#include <cstring>

#include "platform/core/files_util.h"
#include "platform/core/text.h"

namespace wyl {

namespace {

constexpr size_t kHeaderBytes = 15;  // magic, version, total, n, sizes, mirrored

uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Append32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = "Error\nThe template file is damaged:\n" + why;
  return false;
}

}  // namespace

size_t ZefContainer::SettingsAreaSize() const {
  return version > 20 ? kZefSettingsBytes : size_t(16) * objectCount;
}

std::vector<uint8_t> ZefContainer::SettingsBlock() const {
  std::vector<uint8_t> block(kZefSettingsBytes, 0);
  std::copy_n(settings.begin(), std::min({settings.size(), SettingsAreaSize(), block.size()}),
              block.begin());
  return block;
}

bool ParseZefContainer(std::span<const uint8_t> bytes, ZefContainer* out, std::string* error) {
  const uint64_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 5 || std::memcmp(b, "ZEF", 3) != 0) {
    if (error) *error = "Error..\nWrong file format";
    return false;
  }
  if (b[3] < '0' || b[3] > '9' || b[4] < '0' || b[4] > '9')
    return Refuse(error, "the version is not two digits");
  if (size < kHeaderBytes) return Refuse(error, "the header is cut short");
  ZefContainer c;
  c.version = (b[3] - '0') * 10 + (b[4] - '0');
  const uint64_t total = Get32(b + 5);
  c.objectCount = b[9];
  c.minSize = Get16(b + 10);
  c.maxSize = Get16(b + 12);
  c.mirrored = b[14];
  const uint64_t area = c.SettingsAreaSize();
  const uint64_t fixedEnd = kHeaderBytes + area + 8;  // settings, offset1, offset2
  if (fixedEnd > size) return Refuse(error, "the settings area is cut short");
  c.settings.assign(b + kHeaderBytes, b + kHeaderBytes + area);
  const uint64_t offset1 = Get32(b + kHeaderBytes + area);
  const uint64_t offset2 = Get32(b + kHeaderBytes + area + 4);
  // The description lies in [fixedEnd, offset1) and ends with a zero byte;
  // the maps follow it and end exactly at the total length.
  // Bytes after the stored length (a copy tool's padding) are not part of it.
  if (total > size) return Refuse(error, "the stored length is larger than the file");
  if (offset1 <= fixedEnd || offset1 > offset2 || offset2 > total)
    return Refuse(error, "the map offsets do not fit the file");
  const uint8_t* d = b + fixedEnd;
  const uint8_t* dEnd = b + offset1;
  const uint8_t* zero = std::find(d, dEnd, uint8_t{0});
  c.description = Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(d), size_t(zero - d)));
  c.colourMap.assign(b + offset1, b + offset2);
  c.alphaMap.assign(b + offset2, b + total);
  *out = std::move(c);
  return true;
}

std::vector<uint8_t> BuildZefContainer(const ZefContainer& c) {
  std::vector<uint8_t> b = {'Z', 'E', 'F', static_cast<uint8_t>('0' + (c.version / 10) % 10),
                            static_cast<uint8_t>('0' + c.version % 10)};
  Append32(b, 0);  // total, filled in below
  b.push_back(c.objectCount);
  b.push_back(static_cast<uint8_t>(c.minSize & 0xFF));
  b.push_back(static_cast<uint8_t>(c.minSize >> 8));
  b.push_back(static_cast<uint8_t>(c.maxSize & 0xFF));
  b.push_back(static_cast<uint8_t>(c.maxSize >> 8));
  b.push_back(c.mirrored);
  const size_t area = c.SettingsAreaSize();
  const size_t have = std::min(area, c.settings.size());
  b.insert(b.end(), c.settings.begin(), c.settings.begin() + static_cast<ptrdiff_t>(have));
  b.resize(b.size() + (area - have), 0);
  const size_t offsetSlot = b.size();
  Append32(b, 0);
  Append32(b, 0);
  const std::string text = Utf8ToCp1252(c.description);
  // The stored text ends at its first zero byte, so none may sit inside it.
  b.insert(b.end(), text.begin(), std::find(text.begin(), text.end(), '\0'));
  b.push_back(0);
  const size_t offset1 = b.size();
  b.insert(b.end(), c.colourMap.begin(), c.colourMap.end());
  const size_t offset2 = b.size();
  b.insert(b.end(), c.alphaMap.begin(), c.alphaMap.end());
  Put32(b, 5, static_cast<uint32_t>(b.size()));
  Put32(b, offsetSlot, static_cast<uint32_t>(offset1));
  Put32(b, offsetSlot + 4, static_cast<uint32_t>(offset2));
  return b;
}

bool LoadZefContainer(const std::filesystem::path& path, ZefContainer* out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes, error)) return false;
  if (!ParseZefContainer(bytes, out, error)) {
    if (error) *error += "\n" + path.string();
    return false;
  }
  return true;
}

bool SaveZefContainer(const std::filesystem::path& path, const ZefContainer& c, std::string* error) {
  const uint64_t total = uint64_t(kHeaderBytes) + c.SettingsAreaSize() + 8 + c.description.size() * 3 +
                         1 + c.colourMap.size() + c.alphaMap.size();
  if (total > 0xFFFFFFFFull) {
    if (error) *error = "Error\nCannot create ZEF file.\nThe brush maps are too large for a template:\n" +
                        path.string();
    return false;
  }
  std::string why;
  if (!AtomicSave(path, BuildZefContainer(c), &why)) {
    if (error) *error = "Error\nCannot create ZEF file.\n" + path.string() + "\n" + why;
    return false;
  }
  return true;
}

bool ExtractZefMaps(const ZefContainer& c, const std::filesystem::path& folder,
                    const std::string& colourName, const std::string& alphaName, std::string* error) {
  return AtomicSave(folder / colourName, c.colourMap, error) &&
         AtomicSave(folder / alphaName, c.alphaMap, error);
}

void SplitDescription(std::string& description, std::string& keywords) {
  const size_t bar = description.rfind('|');
  if (description.empty() || bar == std::string::npos || bar == 0) return;
  keywords = description.substr(bar + 1);
  description.erase(bar);
}

std::string JoinDescription(const std::string& description, const std::string& keywords) {
  return keywords.empty() ? description : description + "|" + keywords;
}

}  // namespace wyl
