#include "templates/packs/template_remix.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "files/user_diff_data.h"
#include "imglib/io.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/temp_folder.h"
#include "templates/template_files.h"
#include "templates/zef_container.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr int kJpegQuality = 92;

bool EncodeJpeg(const CISImageEx& im, std::vector<uint8_t>* out) {
  CISImageEx copy;
  if (copy.Copy(im) != 0) return false;
  copy.m_nJPGQuality = kJpegQuality;
  std::vector<uint8_t> bytes;
  auto dst = img::OpenVectorDest(bytes);
  if (!dst || copy.WriteToDest(*dst, 0) != 0 || bytes.empty()) return false;
  *out = std::move(bytes);
  return true;
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, CISImageEx& im) {
  if (bytes.empty() || im.LoadJPGFromMemory(bytes.data(), bytes.size()) != 0 || !im.HasImage()) return false;
  if (im.m_nBits != 24 && im.ConvertToRGB() != 0) return false;
  return im.m_nBits == 24;
}

// A cell index drawn as the merge draws it: int(r / 32767 x 50), 50 counting as 0.
int DrawCell(int r) {
  const int c = static_cast<int>(r / 32767.0 * 50);
  return c >= 50 ? 0 : c;
}

void Tell(const TemplateRemix::Prompts& p, const std::string& m) {
  if (p.tell) p.tell(m);
}
void Progress(const TemplateRemix::Prompts& p, int v) {
  if (p.progress) p.progress(v);
}
void Status(const TemplateRemix::Prompts& p, const std::string& s) {
  if (p.status) p.status(s);
}

}  // namespace

TemplateRemix::TemplateRemix(uint32_t seed) : m_random(seed) {}

void TemplateRemix::FillTemplateList() {
  m_listNames.clear();
  m_listPaths.clear();
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  std::vector<std::string> names;
  overlay.ListFiles(m_nKind == 1 ? "hdzef" : "zef", names);
  for (const std::string& n : names) {
    const std::string path = overlay.ResolvePath(n);
    if (path.empty()) continue;
    std::string row = CUserDiffData::FileNameOf(n);
    if (const size_t dot = row.rfind('.'); dot != std::string::npos) row.resize(dot);
    if (!row.empty()) row[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(row[0])));
    m_listPaths.emplace_back(path);
    m_listNames.push_back(row);
  }
}

void TemplateRemix::SetKind(int kind) {
  m_nKind = kind == 1 ? 1 : 0;
  FillTemplateList();
  m_underpaint = {};
  m_detail = {};
}

bool TemplateRemix::Add(std::array<RemixSlot, kRemixSlots>& slots, int row) {
  if (row < 0 || row >= static_cast<int>(m_listNames.size())) return false;
  for (RemixSlot& s : slots)
    if (s.IsFree()) {
      s = {m_listNames[row], m_listPaths[row]};
      return true;
    }
  return false;
}

std::string TemplateRemix::StatusText() const {
  auto any = [](const std::array<RemixSlot, kRemixSlots>& slots) {
    return std::any_of(slots.begin(), slots.end(), [](const RemixSlot& s) { return !s.path.empty(); });
  };
  const bool u = any(m_underpaint), d = any(m_detail);
  if (!u && !d) return "Add at least one Underpaint+Detail";
  if (!u) return "Add at least one Underpaint";
  if (!d) return "Add at least one Detail";
  return "Ready ... (or add more to the Mix)";
}

fs::path TemplateRemix::TempFolder() const { return m_tempFolder.empty() ? GetTempFolder() : m_tempFolder; }

fs::path TemplateRemix::ExtractTemplateMaps(const fs::path& path, int slot, RemixHeader* header,
                                            std::vector<uint8_t>* settings, std::string* error) const {
  if (error) error->clear();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return {};  // a file that cannot be opened says nothing
  ZefContainer c;
  std::string why;
  if (!ParseZefContainer(bytes, &c, &why)) {
    if (error) *error = why.rfind("Error", 0) == 0 ? why : "Error..\nWrong file format";
    return {};
  }
  if (header) {
    header->totalLength = static_cast<int32_t>(bytes.size());
    header->objectCount = c.objectCount;
    header->minSize = c.minSize / 1000.0f;
    header->maxSize = c.maxSize / 1000.0f;
    header->mirrored = c.mirrored;
  }
  if (settings) {
    settings->assign(2000, 0);
    std::copy(c.settings.begin(), c.settings.begin() + std::min<size_t>(c.settings.size(), 2000), settings->begin());
  }
  const fs::path base = TempFolder() / (std::to_string(slot) + "_zeftmp");
  const fs::path colourPath = base.string() + "1.tmp", alphaPath = base.string() + "2.tmp";
  if (!AtomicSave(colourPath, std::string_view(reinterpret_cast<const char*>(c.colourMap.data()), c.colourMap.size())) ||
      !AtomicSave(alphaPath, std::string_view(reinterpret_cast<const char*>(c.alphaMap.data()), c.alphaMap.size()))) {
    if (error) *error = "Error\nCannot create file:\n" + colourPath.string();
    return {};
  }
  return base;
}

int TemplateRemix::MergeCells(int half, const fs::path& colourPath, const fs::path& alphaPath, int count, int limit,
                              int first, const Prompts& prompts) {
  CISImageEx colour, alpha;
  std::vector<uint8_t> colourJpeg, alphaJpeg;
  if (!ReadWholeFile(colourPath, &colourJpeg) || !ReadWholeFile(alphaPath, &alphaJpeg) ||
      !DecodeJpeg(colourJpeg, colour) || !DecodeJpeg(alphaJpeg, alpha)) {
    Tell(prompts, "Error 1");
    return first;
  }
  if (colour.m_nWidth != alpha.m_nWidth || colour.m_nHeight != alpha.m_nHeight) {
    Tell(prompts, "Error\nColor and Alpha maps are not the same size!");
    return first;
  }
  if (m_resultColour.m_nWidth != colour.m_nWidth || m_resultColour.m_nHeight != colour.m_nHeight ||
      !m_resultColour.HasImage()) {
    m_resultColour.Copy(colour);
    m_resultAlpha.Copy(alpha);
  }
  const int w = static_cast<int>(colour.m_nWidth), h = static_cast<int>(colour.m_nHeight);
  const int t = w / 10;
  const int offset = half == 1 ? 50 : 0;
  // The shuffle: 2500 swaps of two drawn entries.
  int table[50];
  for (int i = 0; i < 50; ++i) table[i] = i;
  for (int k = 0; k < 2500; ++k) {
    const int a = std::min(49, static_cast<int>(m_random.Next() / 32767.0 * 50));
    const int b = std::min(49, static_cast<int>(m_random.Next() / 32767.0 * 50));
    if (a != b) std::swap(table[a], table[b]);
  }
  const int n = std::min(count, 50);
  std::vector<uint8_t> keptColour(static_cast<size_t>(t) * t * 3), keptAlpha(keptColour.size());
  const uint32_t srcRow = colour.GetRowBytes(), srcAlphaRow = alpha.GetRowBytes();
  const uint32_t dstRow = m_resultColour.GetRowBytes(), dstAlphaRow = m_resultAlpha.GetRowBytes();
  for (int i = 0; i < n; ++i) {
    const int e = first + i;
    if (e > 99) break;
    int c = table[i] + offset;
    if (c > limit - 1) c = DrawCell(m_random.Next()) + offset;
    if (n == 50) c = i + offset;
    int most = 0;
    for (int y = 0; y < t; ++y)
      for (int x = 0; x < t; ++x) {
        const int dx = std::min(w - 1, t * (e % 10) + x), dy = std::min(h - 1, t * (e / 10) + y);
        const int sx = std::min(w - 1, t * (c % 10) + x), sy = std::min(h - 1, t * (c / 10) + y);
        uint8_t* rc = m_resultColour.GetPixels() + static_cast<size_t>(dy) * dstRow + dx * 3;
        uint8_t* ra = m_resultAlpha.GetPixels() + static_cast<size_t>(dy) * dstAlphaRow + dx * 3;
        const uint8_t* sc = colour.GetPixels() + static_cast<size_t>(sy) * srcRow + sx * 3;
        const uint8_t* sa = alpha.GetPixels() + static_cast<size_t>(sy) * srcAlphaRow + sx * 3;
        const size_t k = (static_cast<size_t>(y) * t + x) * 3;
        std::memcpy(&keptColour[k], rc, 3);
        std::memcpy(&keptAlpha[k], ra, 3);
        std::memcpy(rc, sc, 3);
        std::memcpy(ra, sa, 3);
        most = std::max<int>(most, sa[0]);
      }
    if (most == 0) {
      // The source cell holds no brush: the result cell stays as it was.
      for (int y = 0; y < t; ++y)
        for (int x = 0; x < t; ++x) {
          const int dx = std::min(w - 1, t * (e % 10) + x), dy = std::min(h - 1, t * (e / 10) + y);
          const size_t k = (static_cast<size_t>(y) * t + x) * 3;
          std::memcpy(m_resultColour.GetPixels() + static_cast<size_t>(dy) * dstRow + dx * 3, &keptColour[k], 3);
          std::memcpy(m_resultAlpha.GetPixels() + static_cast<size_t>(dy) * dstAlphaRow + dx * 3, &keptAlpha[k], 3);
        }
    }
  }
  return first + n;
}

namespace {
void RemoveMaps(const fs::path& base) {
  std::error_code ec;
  fs::remove(base.string() + "1.tmp", ec);
  fs::remove(base.string() + "2.tmp", ec);
}
}  // namespace

bool TemplateRemix::MixUnderpaintCells(const Prompts& prompts) {
  std::array<fs::path, kRemixSlots> bases;
  int m = 0;
  for (int s = 0; s < kRemixSlots; ++s) {
    if (!m_underpaint[s].path.empty()) {
      ++m;
      std::string error;
      bases[s] = ExtractTemplateMaps(m_underpaint[s].path, s + 1, s == 0 ? &m_header : nullptr,
                                     s == 0 ? &m_settings : nullptr, &error);
      if (bases[s].empty() && !error.empty()) Tell(prompts, error);
    }
    Progress(prompts, s + 1);
  }
  if (m == 0) {
    Tell(prompts, "Error\nNo brushes exist");
    return false;
  }
  const int q = 50 / m;
  int next = 0;
  bool firstDone = false;
  for (int s = 0; s < kRemixSlots; ++s) {
    if (m_underpaint[s].path.empty()) continue;
    const int count = !firstDone ? q + (50 - m * q) : q;
    // A template that could not be read contributes no cells.
    if (!bases[s].empty()) {
      next = MergeCells(0, bases[s].string() + "1.tmp", bases[s].string() + "2.tmp", count, 100, next, prompts);
      if (s > 0) RemoveMaps(bases[s]);
    }
    Progress(prompts, s == 0 ? 6 : 6 + s);
    firstDone = true;
  }
  return true;
}

bool TemplateRemix::MixDetailCells(const Prompts& prompts) {
  std::array<fs::path, kRemixSlots> bases;
  std::array<RemixHeader, kRemixSlots> headers;
  int m = 0;
  for (int s = 0; s < kRemixSlots; ++s) {
    if (!m_detail[s].path.empty()) {
      ++m;
      std::string error;
      bases[s] = ExtractTemplateMaps(m_detail[s].path, s + 1, &headers[s], nullptr, &error);
      if (bases[s].empty() && !error.empty()) Tell(prompts, error);
    }
    Progress(prompts, 11 + s);
  }
  if (m == 0) {
    Tell(prompts, "Error\nNo brushes exist");
    return false;
  }
  const int q = 50 / m;
  int next = 50;
  bool firstDone = false;
  constexpr int kAfterMerge[kRemixSlots] = {15, 16, 17, 18, 20};
  for (int s = 0; s < kRemixSlots; ++s) {
    if (m_detail[s].path.empty()) continue;
    const int count = !firstDone ? q + (50 - m * q) : q;
    if (!bases[s].empty()) {
      next = MergeCells(1, bases[s].string() + "1.tmp", bases[s].string() + "2.tmp", count, headers[s].objectCount,
                        next, prompts);
      if (s > 0) RemoveMaps(bases[s]);
    }
    if (s > 0) Progress(prompts, kAfterMerge[s]);
    firstDone = true;
  }
  return true;
}

bool TemplateRemix::WritePaletteList(const fs::path& path) {
  Archive ar = Archive::ForStoring();
  ar.WriteString(kPaletteListHeader);
  ar.WriteInt32(1);
  ar.WriteString("");  // "<default>": the template's own palette
  return ar.SaveToFile(path);
}

fs::path TemplateRemix::TargetPath() const {
  const std::string& first = m_underpaint[0].path.string();
  const size_t hd = first.find(".hdzef");
  const std::string ext = hd != std::string::npos && hd > 0 ? ".hdzef" : ".zef";
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  return fs::path(overlay.GetUserDir()) / (m_sPrefix + m_sFileName + ext);
}

bool TemplateRemix::Generate(const Prompts& prompts) {
  Progress(prompts, 0);
  if (m_sFileName.empty()) {
    Tell(prompts, "Remix Error\nYou need to set a name of new template");
    return false;
  }
  // The name becomes a file of the user's template folder: no folder parts.
  if (m_sFileName.find_first_of("/\\:*?\"<>|") != std::string::npos || m_sFileName == "." || m_sFileName == "..") {
    Tell(prompts, "Remix Error\nThe name of the new template cannot hold any of / \\ : * ? \" < > |");
    return false;
  }
  if (m_underpaint[0].IsFree()) {
    Tell(prompts,
         "Remix Error\nYou need to have added at least the first ZEF for Underpainting and first for Detail brushes");
    return false;
  }
  if (m_detail[0].IsFree()) {
    Tell(prompts,
         "Remix Error\nYou need to have defined at least the first ZEF for Underpainting and first for Detail brushes");
    return false;
  }
  if (m_sDescription.empty()) {
    Tell(prompts, "Remix Error\nYou need to put a description");
    return false;
  }
  const fs::path target = TargetPath();
  const std::string shownName = target.filename().string();
  if (FileExists(target) && !(prompts.askYesNo && prompts.askYesNo("File Exists\nThe ZEF with the name '" + shownName +
                                                                   "' already exist.\nOverwrite?")))
    return false;

  Status(prompts, "Generating Remix...");
  m_resultColour.Free();
  m_resultAlpha.Free();
  m_header = {};
  m_settings.assign(2000, 0);
  MixUnderpaintCells(prompts);
  MixDetailCells(prompts);

  Status(prompts, "Saving...");
  ZefContainer c;
  c.version = 21;
  c.objectCount = 100;
  c.minSize = static_cast<uint16_t>(std::clamp(static_cast<int>(m_header.minSize * 1000 + 0.5f), 0, 0xFFFF));
  c.maxSize = static_cast<uint16_t>(std::clamp(static_cast<int>(m_header.maxSize * 1000 + 0.5f), 0, 0xFFFF));
  c.mirrored = static_cast<uint8_t>(m_header.mirrored);
  c.settings.assign(m_settings.begin(), m_settings.begin() + kZefSettingsBytes);
  c.settings[3] = 1;  // the cycle layout of a hundred brushes
  c.description = m_sDescription;
  // The two result maps go through "zeftmp1.tmp" and "zeftmp2.tmp" of the
  // temporary folder, as JPEG, and from there into the container.
  const fs::path colourTmp = TempFolder() / "zeftmp1.tmp", alphaTmp = TempFolder() / "zeftmp2.tmp";
  for (const auto& [image, file] : {std::pair<const CISImageEx*, fs::path>{&m_resultColour, colourTmp},
                                    std::pair<const CISImageEx*, fs::path>{&m_resultAlpha, alphaTmp}}) {
    std::vector<uint8_t> jpeg;
    if (image->HasImage() && EncodeJpeg(*image, &jpeg))
      AtomicSave(file, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
  }
  const fs::path base = TempFolder() / "zeftmp";
  if (!ReadWholeFile(colourTmp, &c.colourMap) || c.colourMap.empty()) {
    Tell(prompts, "Error\nCannot open jpg file:\n" + colourTmp.string());
    RemoveMaps(base);
    return false;
  }
  if (!ReadWholeFile(alphaTmp, &c.alphaMap) || c.alphaMap.empty()) {
    Tell(prompts, "Error\nCannot open jpg file:\n" + alphaTmp.string());
    RemoveMaps(base);
    return false;
  }
  std::string pal = target.string();
  pal.replace(pal.size() - 3, 3, "pal");
  if (!WritePaletteList(pal))
    Tell(prompts,
         "Write Error!\nCannot create file. Do you have the necessary permission to write to Program Files "
         "directory?\n\nClick OK and see next screen for more info...");
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  const bool saved = SaveZefContainer(target, c);
  RemoveMaps(base);
  if (!saved) {
    Tell(prompts,
         "Error\nCannot create *.zef file.\nDo you have permission to write to program Files Directory?\n(For Vista/W7 "
         "you need to set Run as Administrator)");
    return false;
  }
  Status(prompts, "Finished...");
  Progress(prompts, 0);
  Tell(prompts, "Remix Finished\nThe new remix was saved under the name: '" + m_sPrefix + m_sFileName +
                    "'\nGood luck with it!");
  return true;
}

}  // namespace wyl
