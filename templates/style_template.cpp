// The whole-template writer and reader over the container and its companion
// records.
#include "templates/style_template.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "imglib/io.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr size_t kContainerBlockBuffer = 2000;  // cleared, packed, first 1600 bytes written

bool EncodeJpeg(const CISImageEx& im, int quality, std::vector<uint8_t>* out) {
  CISImageEx copy;
  if (copy.Copy(im) != kISOk) return false;
  copy.m_nJPGQuality = std::clamp(quality, 1, 100);
  std::vector<uint8_t> bytes;
  auto dst = img::OpenVectorDest(bytes);
  if (!dst || copy.WriteToDest(*dst, 0) != kISOk || bytes.empty()) return false;
  *out = std::move(bytes);
  return true;
}

// The sheet's colour samples (bottom-up BGRA) as a 24-bit top-down image,
// and its alpha samples as a grey 24-bit one.
bool SplitSheet(const CQuickBitmap& sheet, CISImageEx& colour, CISImageEx* alpha) {
  if (!sheet.IsValid()) return false;
  const int w = sheet.GetWidth(), h = sheet.GetHeight();
  if (colour.CreateFromBGRA(sheet.GetData(), w, h) != kISOk) return false;
  if (!alpha) return true;
  if (alpha->Create(uint32_t(w), uint32_t(h), 24) != kISOk) return false;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = sheet.GetData() + size_t(h - 1 - y) * size_t(w) * 4;
    uint8_t* o = alpha->GetPixels() + size_t(y) * alpha->GetRowBytes();
    for (int x = 0; x < w; ++x) o[x * 3] = o[x * 3 + 1] = o[x * 3 + 2] = src[x * 4 + 3];
  }
  return true;
}

std::vector<uint8_t> Stored(const std::function<void(Archive&)>& write) {
  Archive ar = Archive::ForStoring();
  write(ar);
  return ar.TakeBuffer();
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// The editor's resets before a style record, for a fresh model.
std::string DamagedText(const fs::path& p, const std::string& why) {
  return "Error\nThe file is damaged and was not read:\n" + p.string() + "\n" + why;
}

template <class F>
bool ReadCompanion(const fs::path& p, std::string* error, F&& read) {
  if (!FileExists(p)) return true;
  std::optional<Archive> ar = Archive::OpenForLoading(p);
  if (!ar) return Fail(error, "Error\nCannot open file:\n" + p.string());
  try {
    read(*ar);
  } catch (const ArchiveError& e) {
    return Fail(error, DamagedText(p, e.what()));
  }
  return true;
}

fs::path StemPath(const fs::path& p) {
  fs::path s = p;
  s.replace_extension();
  return s;
}

}  // namespace

TemplateKind TemplateKindOf(const fs::path& containerPath) {
  const std::string lower = ToLowerAscii(containerPath.filename().string());
  auto ends = [&](const char* t) {
    const size_t n = std::strlen(t);
    return lower.size() >= n && lower.compare(lower.size() - n, n, t) == 0;
  };
  if (ends("zek")) return TemplateKind::kPalette;
  if (ends("apb")) return TemplateKind::kProbe;
  return TemplateKind::kTemplate;
}

fs::path SavedContainerPath(const fs::path& requested) {
  if (TemplateKindOf(requested) != TemplateKind::kPalette) return requested;
  const std::string stem = requested.stem().string();
  if (!stem.empty() && stem.back() == '0') return requested;
  fs::path p = requested;
  p.replace_filename(stem + "000" + requested.extension().string());
  return p;
}

bool IsSafeTemplateName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  for (unsigned char c : name)
    if (c < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      return false;
  return true;
}

TemplateFileSet TemplateFilesFor(const fs::path& c) {
  TemplateFileSet s;
  s.container = c;
  s.paletteList = CompanionPath(c, "pal");
  s.meta = MetaFilePath(c);
  s.paletteRecord = CompanionPath(c, "ze2");
  s.styleRecord = CompanionPath(c, "ze3");
  s.graph = CompanionPath(c, "grf");
  s.mainVariation = VariationPath(c, 0);
  s.preview = CompanionPath(c, "preview");
  s.angles = CompanionPath(c, "br7");
  s.thumbnail = CompanionPath(c, "jpg");
  return s;
}

CStyleTemplate::CStyleTemplate() {
  // A zero in these bytes of a container reads back as its default, so a
  // new template starts from those defaults and reads back as written.
  m_settings.ApplyBlockZeroDefaults();
  TemplatePalette def;
  def.name = "Default";
  m_palettes.push_back(std::move(def));
}

bool CStyleTemplate::SetBrushMaps(const CISImageEx& colour, const CISImageEx& alpha, int quality,
                                  std::string* error) {
  if (!colour.HasImage() || !alpha.HasImage() || colour.m_nWidth != alpha.m_nWidth ||
      colour.m_nHeight != alpha.m_nHeight)
    return Fail(error, "Mask/Color mismatch\nBoth Template images (color and mask) must be exactly the same size.");
  std::vector<uint8_t> c, a;
  if (!EncodeJpeg(colour, quality, &c) || !EncodeJpeg(alpha, quality, &a))
    return Fail(error, "Error\nThe brush maps could not be encoded.");
  m_colourMap = std::move(c);
  m_alphaMap = std::move(a);
  return true;
}

bool CStyleTemplate::SetBrushSheet(const CQuickBitmap& sheet, int quality, std::string* error) {
  CISImageEx colour, alpha;
  if (!SplitSheet(sheet, colour, &alpha)) return Fail(error, "Error\nThe brush sheet holds no pixels.");
  return SetBrushMaps(colour, alpha, quality, error);
}

bool CStyleTemplate::AddEmbeddedPalette(const std::string& name, const CQuickBitmap& sheet,
                                        const PaletteSwatch* swatch, int quality, std::string* error) {
  CISImageEx colour;
  if (!SplitSheet(sheet, colour, nullptr)) return Fail(error, "Error\nThe palette sheet holds no pixels.");
  TemplatePalette p;
  p.name = name;
  if (!EncodeJpeg(colour, quality, &p.colourMap)) return Fail(error, "Error\nThe palette could not be encoded.");
  if (swatch) p.swatch = *swatch;
  m_palettes.push_back(std::move(p));
  return true;
}

void CStyleTemplate::AddPaletteReference(const std::string& name, const std::string& containerFileName) {
  TemplatePalette p;
  p.name = name;
  p.containerName = containerFileName;
  m_palettes.push_back(std::move(p));
}

TemplateVariation& CStyleTemplate::AddVariation(int number, const std::string& name,
                                                const std::string& info) {
  TemplateVariation v;
  v.number = number;
  v.settings = m_settings;
  v.settings.m_sVariationDescription = info.empty() ? name : name + "\n" + info;
  m_variations.push_back(std::move(v));
  return m_variations.back();
}

bool CStyleTemplate::BuildFiles(const fs::path& requested,
                                std::vector<std::pair<fs::path, std::vector<uint8_t>>>* files,
                                std::string* error) const {
  const fs::path target = SavedContainerPath(requested);
  const CMakeZefModel& s = m_settings;
  if (m_colourMap.empty() || m_alphaMap.empty())
    return Fail(error, "Load Images\nPlease specify both the Color and Alpha template images.");
  if (s.m_nObjectCount == 0) return Fail(error, "Objects\nPlease specify number of objects in the file");
  if (s.m_nObjectCount < 0 || s.m_nObjectCount > 100)
    return Fail(error, "Objects <=100\nPlease specify number of objects in the range of 1..100");
  std::set<int> numbers;
  for (const TemplateVariation& v : m_variations)
    if (v.number < 1 || v.number > 999 || !numbers.insert(v.number).second)
      return Fail(error, "Error\nVariation numbers must be distinct and within 1..999.");

  const TemplateFileSet f = TemplateFilesFor(target);
  const std::string description = JoinDescription(m_sDescription, m_sKeywords);
  files->clear();

  ZefContainer c;
  c.version = 21;
  c.objectCount = static_cast<uint8_t>(s.m_nObjectCount);
  c.minSize = static_cast<uint16_t>(s.m_nMinZoom);
  c.maxSize = static_cast<uint16_t>(s.m_nMaxZoom);
  c.mirrored = static_cast<uint8_t>(s.m_nMirrored);
  std::vector<uint8_t> block(kContainerBlockBuffer, 0);
  s.PackSettingsBlock(block.data());
  c.settings.assign(block.begin(), block.begin() + kZefSettingsBytes);
  c.description = description;
  c.colourMap = m_colourMap;
  c.alphaMap = m_alphaMap;
  files->emplace_back(f.container, BuildZefContainer(c));
  if (files->back().second.size() > 0xFFFFFFFFull)
    return Fail(error, "Error\nCannot create ZEF file.\nThe brush maps are too large for a template.");

  std::vector<TemplatePalette> palettes = m_palettes;
  if (palettes.empty()) palettes.push_back(TemplatePalette{"Default", {}, {}, {}});
  const TemplateKind kind = TemplateKindOf(target);
  auto meta = [&] {
    MetaFile m;
    m.description = description;
    m.hd = m_bHD ? 1 : 0;
    m.flags = ComputeFeatureFlags(s.m_style);
    m.hasFlags = true;
    files->emplace_back(f.meta, Stored([&](Archive& ar) { StoreMetaFile(ar, m); }));
  };
  if (kind == TemplateKind::kTemplate) {
    files->emplace_back(f.paletteList, Stored([&](Archive& ar) { StorePaletteList(ar, palettes); }));
    meta();
    files->emplace_back(f.paletteRecord, Stored([&](Archive& ar) { StorePaletteRecord(ar, palettes); }));
    files->emplace_back(f.styleRecord, Stored([&](Archive& ar) { StoreStyleSettings(ar, s.m_style); }));
  } else if (kind == TemplateKind::kPalette) {
    // The palette's swatch picture, then its description file.
    const PaletteSwatch& sw = palettes[0].swatch;
    if (sw.present && sw.width > 0 && sw.height > 0 &&
        sw.rgb.size() == size_t(sw.width) * size_t(sw.height) * 3) {
      CISImageEx im;
      std::vector<uint8_t> jpg;
      if (im.CreateFromRGB(sw.rgb.data(), sw.width, sw.height) == kISOk && EncodeJpeg(im, 92, &jpg))
        files->emplace_back(f.thumbnail, std::move(jpg));
    }
    meta();
  }
  if (kind != TemplateKind::kProbe && m_bHasGraph)
    files->emplace_back(f.graph, Stored([&](Archive& ar) { StoreBrushGraph(ar, m_graph); }));
  // Brush angles and the main variation's layer and outline parts go with
  // every kind.
  if (m_angles.HasTable())
    files->emplace_back(f.angles, Stored([&](Archive& ar) { const_cast<CBrushAngles&>(m_angles).Serialize(ar); }));
  if (!m_mainLayerPart.empty())
    files->emplace_back(VariationLayerPart(StemPath(target), "000"), m_mainLayerPart);
  if (!m_mainOutlinePart.empty())
    files->emplace_back(VariationOutlinePart(StemPath(target), "000"), m_mainOutlinePart);
  if (kind != TemplateKind::kTemplate) return true;

  {
    CMakeZefModel main = s;
    main.m_sVariationDescription.clear();
    files->emplace_back(f.mainVariation, Stored([&](Archive& ar) { main.StoreVariation(ar); }));
  }
  if (m_bWritePreview) {
    std::vector<uint8_t> preview;
    // Maps that do not decode get no preview, as the editor's save does.
    if (MakeObjectsPreview(m_colourMap, m_alphaMap, s.m_nObjectCount, &preview))
      files->emplace_back(f.preview, std::move(preview));
  }
  if (!m_thumbnail.empty()) files->emplace_back(f.thumbnail, m_thumbnail);
  for (const TemplateVariation& v : m_variations) {
    const fs::path vp = VariationPath(target, v.number);
    files->emplace_back(vp, Stored([&](Archive& ar) { v.settings.StoreVariation(ar); }));
    if (v.hasGraph)
      files->emplace_back(vp.string() + ".grf", Stored([&](Archive& ar) { StoreBrushGraph(ar, v.graph); }));
  }
  return true;
}

bool CStyleTemplate::SaveAs(const fs::path& target, std::string* error, fs::path* failedFile) const {
  if (failedFile) failedFile->clear();
  std::vector<std::pair<fs::path, std::vector<uint8_t>>> files;
  if (!BuildFiles(target, &files, error)) return false;
  // The palette list goes first: when it cannot be written nothing else is.
  const fs::path paletteList = TemplateFilesFor(SavedContainerPath(target)).paletteList;
  std::stable_partition(files.begin(), files.end(), [&](const auto& f) { return f.first == paletteList; });
  auto cannotCreate = [&](const fs::path& path, const std::string& why) {
    if (failedFile) *failedFile = path;
    return Fail(error, "Error\nCannot create file (Permissions?):\n" + path.string() + (why.empty() ? "" : "\n" + why));
  };
  // A folder in a file's place would refuse the rename below, after the
  // files before it were replaced: refuse the save before anything moves.
  for (const auto& f : files) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(f.first, ec))) return cannotCreate(f.first, "A folder has that name.");
  }
  // Stage every file beside its target; only when all are written are they
  // renamed into place, so a failure leaves the previous template whole.
  std::vector<fs::path> staged;
  auto unstage = [&] {
    for (const fs::path& p : staged) DeleteFile(p);
  };
  for (const auto& [path, bytes] : files) {
    fs::path tmp = path.string() + ".wylnew";
    std::string why;
    if (!AtomicSave(tmp, bytes, &why)) {
      DeleteFile(tmp);
      unstage();
      return cannotCreate(path, why);
    }
    staged.push_back(tmp);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    fs::rename(staged[i], files[i].first, ec);
    if (ec) {
      for (size_t j = i; j < staged.size(); ++j) DeleteFile(staged[j]);
      if (failedFile) *failedFile = files[i].first;
      return Fail(error, "Error\nCannot replace file:\n" + files[i].first.string() + "\n" + ec.message());
    }
  }
  return true;
}

bool CStyleTemplate::Save(const fs::path& folder, const std::string& baseName, std::string* error) const {
  if (!IsSafeTemplateName(baseName))
    return Fail(error, "Error\nThe template name cannot be used as a file name:\n" + baseName);
  if (!CreateFolders(folder)) return Fail(error, "Error\nCannot create folder:\n" + folder.string());
  return SaveAs(folder / (baseName + "." + Extension()), error);
}

bool CStyleTemplate::Load(const fs::path& path, std::string* error) {
  CStyleTemplate t;
  ZefContainer c;
  if (!LoadZefContainer(path, &c, error)) return false;
  const std::string lower = ToLowerAscii(path.filename().string());
  t.m_bHD = lower.size() >= 5 && lower.compare(lower.size() - 5, 5, "hdzef") == 0;
  CMakeZefModel& s = t.m_settings;
  s.m_nCycles = 1;
  s.m_bBorder = 0;
  s.m_nGround = 0;
  s.m_nObjectCount = c.objectCount;
  s.m_nMinZoom = c.minSize;
  s.m_nMaxZoom = c.maxSize;
  s.m_nMirrored = c.mirrored;
  if (c.SettingsInterpreted()) {
    s.UnpackSettingsBlock(c.SettingsBlock().data());
    s.ApplyBlockZeroDefaults();
  }
  t.m_sDescription = c.description;
  SplitDescription(t.m_sDescription, t.m_sKeywords);
  t.m_colourMap = std::move(c.colourMap);
  t.m_alphaMap = std::move(c.alphaMap);

  const TemplateFileSet f = TemplateFilesFor(path);
  std::string e;
  if (s.LoadZE3File(f.styleRecord, &e) < 0) return Fail(error, e);
  if (!ReadCompanion(f.paletteRecord, error, [&](Archive& ar) { t.m_palettes = LoadPaletteRecord(ar); }))
    return false;
  t.m_bHasGraph = FileExists(f.graph);
  if (!ReadCompanion(f.graph, error, [&](Archive& ar) { LoadBrushGraph(ar, t.m_graph); })) return false;
  if (FileExists(f.angles) && !t.m_angles.LoadFile(f.angles, error)) return false;
  if (FileExists(f.thumbnail) && !ReadWholeFile(f.thumbnail, &t.m_thumbnail, error)) return false;
  t.m_bWritePreview = FileExists(f.preview);
  for (auto [part, bytes] : {std::pair{VariationLayerPart(StemPath(path), "000"), &t.m_mainLayerPart},
                             std::pair{VariationOutlinePart(StemPath(path), "000"), &t.m_mainOutlinePart}})
    if (FileExists(part) && !ReadWholeFile(part, bytes, error)) return false;

  // Numbered variations beside the container, in name order.
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string stem = path.stem().string();
  for (const fs::path& p : ListFolder(folder, stem + ".???")) {
    const int n = GetVariationNumber(p.filename().string());
    if (n < 1 || !EqualsNoCase(p.stem().string(), stem)) continue;
    TemplateVariation v;
    v.number = n;
    v.settings = s;
    if (v.settings.LoadVariationFile(p, &e) < 0) return Fail(error, e);
    v.settings.m_sVariationNumber = p.extension().string().substr(1);
    const fs::path g = p.string() + ".grf";
    v.hasGraph = FileExists(g);
    if (!ReadCompanion(g, error, [&](Archive& ar) { LoadBrushGraph(ar, v.graph); })) return false;
    t.m_variations.push_back(std::move(v));
  }
  // The main variation holds the template's own settings again; it is
  // rewritten by every save and not read back here.
  *this = std::move(t);
  return true;
}

}  // namespace wyl
