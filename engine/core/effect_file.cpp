// Reading and writing effect files, and extracting their embedded textures
// into the user-data textures folder.
#include "engine/core/effect_file.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "engine/core/graph_master.h"
#include "engine/core/graph_parameter.h"
#include "engine/core/image_record.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"

namespace wyl::engine {

namespace fs = std::filesystem;

// --- scrambled text ------------------------------------------------------------

namespace {

// An involution of the bytes: printable ASCII 0x20..0x7E is reversed onto
// itself, the upper half is reversed onto itself, controls stay.
constexpr std::array<uint8_t, 256> MakeScrambleTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
  for (int i = 0x20; i <= 0x7E; ++i) t[i] = static_cast<uint8_t>(0x20 + 0x7E - i);
  for (int i = 0x80; i <= 0xFF; ++i) t[i] = static_cast<uint8_t>(0x80 + 0xFF - i);
  return t;
}
constexpr std::array<uint8_t, 256> kScramble = MakeScrambleTable();

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

bool SameFileContent(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> have;
  return ReadWholeFile(path, &have) && have == bytes;
}

}  // namespace

std::string ScrambleText(const std::string& text) {
  if (text.empty()) return text;
  std::string narrow = Utf8ToCp1252(text);
  for (char& c : narrow) c = static_cast<char>(kScramble[static_cast<uint8_t>(c)]);
  return Cp1252ToUtf8(narrow);
}

void RemoveDuplicates(std::vector<std::string>& list) {
  std::vector<std::string> kept;
  for (auto& s : list)
    if (std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
  list = std::move(kept);
}

// --- texture names ----------------------------------------------------------------

std::string TextureFileName(const std::string& stored_path) {
  const size_t cut = stored_path.find_last_of("\\/");
  std::string name = cut == std::string::npos ? stored_path : stored_path.substr(cut + 1);
  // Control characters never belong in a file name.
  std::string clean;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  name = clean;
  const bool is_jpg = name.size() >= 4 && ToLowerAscii(name.substr(name.size() - 4)) == ".jpg";
  if (!is_jpg) {
    std::string nodots;
    for (char c : name)
      if (c != '.') nodots += c;
    if (nodots.empty()) return "";
    name = nodots + ".jpg";
  } else if (name.size() == 4) {
    return "";
  }
  if (name.rfind("E_", 0) != 0) name = "E_" + name;
  if (name.size() > 200) name = name.substr(0, 196) + ".jpg";
  return name;
}

std::string TextureFileNameWithHash(const std::string& name, uint64_t hash) {
  char hex[20];
  std::snprintf(hex, sizeof hex, "_%08x", static_cast<unsigned>(hash ^ (hash >> 32)));
  const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
  return stem + hex + ".jpg";
}

// --- reading --------------------------------------------------------------------------

namespace {

void ReadHeaderTail(CRecord& ar, CVFBoxHeader* h) {
  h->Name = ar.ReadString();
  h->Description = ar.ReadString();
  h->NodeColor = static_cast<Colorref>(ar.ReadInt());
  h->TextColor = static_cast<Colorref>(ar.ReadInt());
  h->NodeWidth = ar.ReadInt();
  h->NodeHeight = ar.ReadInt();
  h->ScrambledText = ScrambleText(ar.ReadString());
}

void ReadTextures(CRecord& ar, CGraphMaster* graph, const TextureOptions& opt) {
  // A texture is at least its string, has-image and the closing int.
  const int count = ar.ReadCount(100000, 1 + 4 + 4);
  fs::path folder = opt.folder.empty() ? CUserData("Vortrel").GetFolder("Textures") : opt.folder;
  std::vector<std::string> old_paths, new_paths;
  for (int i = 0; i < count; ++i) {
    const std::string stored = ar.ReadString();
    const int has = ar.ReadInt();
    if (has) {
      CQuickBitmap pic;
      ReadImageRecord(ar, pic);
      const std::string name = TextureFileName(stored);
      if (pic.IsValid() && !name.empty()) {
        const std::vector<uint8_t> jpeg = EncodeJpeg(pic, 98);
        fs::path target = folder / name;
        std::error_code ec;
        bool ok = false;
        if (!jpeg.empty()) {
          // Never overwrite a different picture: an existing file of that
          // name is reused only when it holds the same bytes.
          if (fs::exists(target, ec) && !SameFileContent(target, jpeg)) {
            target = folder / TextureFileNameWithHash(name, Fnv1a(jpeg));
          }
          if (fs::exists(target, ec) && SameFileContent(target, jpeg))
            ok = true;
          else if (!fs::exists(target, ec))
            ok = AtomicSave(target, jpeg);
        }
        // A node keeps its old path when the picture could not be written.
        if (ok) {
          old_paths.push_back(stored);
          new_paths.push_back(target.string());
        }
      }
    }
    ar.ReadInt();
  }
  if (count > 0 && graph && !old_paths.empty()) graph->RenameInputFiles(old_paths, new_paths);
  ar.ReadInt();
}

}  // namespace

void ReadOldVEVev(CRecord& ar, CGraphMaster* graph, CGraphParameter* table, CVFBoxHeader* header) {
  ReadHeaderTail(ar, header);
  table->RemoveAll();
  table->SerializeBound(ar);
  graph->SerializeGraph(ar, 0);
  if (ar.ReadInt()) {
    CQuickBitmap pic;
    ReadImageRecord(ar, pic);
    header->Preview.Free();
    if (pic.IsValid()) header->Preview.CopyFrom(pic);
  }
  ar.ReadInt();
}

EffectFileResult SerializeVEVev(CRecord& ar, CGraphMaster* graph, CGraphParameter* table, CVFBoxHeader* header,
                                int embed_textures, const TextureOptions& textures) {
  if (ar.IsLoading()) {
    const int magic = ar.ReadInt();
    if (magic == kEffectMagicOld) {
      ReadOldVEVev(ar, graph, table, header);
      return EffectFileResult::kOk;
    }
    if (magic != kEffectMagic) return EffectFileResult::kNotEffectFile;
    if (ar.ReadInt()) {
      CQuickBitmap pic;
      ReadImageRecord(ar, pic);
      header->Preview.Free();
      if (pic.IsValid()) header->Preview.CopyFrom(pic);
    }
    ReadHeaderTail(ar, header);
    table->RemoveAll();
    table->SerializeBound(ar);
    graph->SerializeGraph(ar, 0);
    graph->SetGroupPreview(header->Preview);
    for (int i = 0; i < table->GetCount(); ++i) {
      CGraphParamEntry* e = table->GetEntry(i);
      CGraphNode* node = e ? graph->FindNode(e->bound_node_id) : nullptr;
      if (node) node->GetPublishedParam(e->param_index, e);
    }
    if (ar.ReadInt()) ReadTextures(ar, graph, textures);
    ar.ReadInt();
    return EffectFileResult::kOk;
  }

  ar.WriteInt(kEffectMagic);
  const bool has_preview = header->Preview.IsValid();
  ar.WriteInt(has_preview ? 1 : 0);
  if (has_preview) WriteImageRecord(ar, header->Preview);
  ar.WriteString(header->Name);
  ar.WriteString(header->Description);
  ar.WriteInt(static_cast<int>(header->NodeColor));
  ar.WriteInt(static_cast<int>(header->TextColor));
  ar.WriteInt(header->NodeWidth);
  ar.WriteInt(header->NodeHeight);
  ar.WriteString(ScrambleText(header->ScrambledText));
  table->SerializeBound(ar);
  graph->SerializeGraph(ar, 0);
  ar.WriteInt(embed_textures);
  if (embed_textures) {
    std::vector<std::string> paths;
    graph->GetInputFiles(paths);
    RemoveDuplicates(paths);
    ar.WriteInt(static_cast<int>(paths.size()));
    for (std::string p : paths) {
      if (p == "<file>") p.clear();
      ar.WriteString(p);
      fs::path located;
      std::error_code ec;
      if (!p.empty()) {
        std::string native = p;
        for (char& c : native)
          if (c == '\\') c = '/';
        const std::string file = fs::path(native).filename().string();
        if (fs::is_regular_file(native, ec))
          located = native;
        else if (fs::is_regular_file(StockTexturesFolder() / file, ec))
          located = StockTexturesFolder() / file;
        else
          located = CUserData("Vortrel").GetFilePath("Textures", file);
      }
      CQuickBitmap pic;
      if (!located.empty() && LoadPictureFile(located, pic)) {
        ar.WriteInt(1);
        WriteImageRecord(ar, pic);
      } else {
        ar.WriteInt(0);
      }
      ar.WriteInt(0);
    }
    ar.WriteInt(0);
  }
  ar.WriteInt(0);
  return EffectFileResult::kOk;
}

bool SaveEffectFile(const fs::path& path, CGraphMaster& graph, CGraphParameter& table, CVFBoxHeader& header,
                    int embed_textures, std::string* error) {
  Archive a = Archive::ForStoring();
  CRecord r(a);
  SerializeVEVev(r, &graph, &table, &header, embed_textures);
  return a.SaveToFile(path, error);
}

}  // namespace wyl::engine
