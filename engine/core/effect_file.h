// Effect files (".vevev"): one effect graph with its published parameter
// table, a preview picture, the look the effect takes as a single node, a
// scrambled text and, optionally, the picture files its Image nodes read
// (textures). The current form is led by 333888; the older form (333555) is
// read only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/quick_bitmap.h"
#include "platform/core/colorref.h"

namespace wyl::engine {

class CGraphMaster;
class CGraphParameter;
class CRecord;

inline constexpr int kEffectMagic = 333888;
inline constexpr int kEffectMagicOld = 333555;

struct CVFBoxHeader {
  std::string Name;
  std::string Description;
  Colorref NodeColor = 0;
  Colorref TextColor = 0;
  int NodeWidth = 0;
  int NodeHeight = 0;
  CQuickBitmap Preview;
  std::string ScrambledText;
};

enum class EffectFileResult { kOk, kNotEffectFile };

// Where textures embedded in an effect file are written when it is read;
// empty means the user-data folder "Textures" of "Vortrel".
struct TextureOptions {
  std::filesystem::path folder;
};

// Reads (loading archive) or writes (storing archive) one effect file.
// Reading fills header, table and graph; damaged data raises ArchiveError
// with whatever was read left in place (callers clear it).
EffectFileResult SerializeVEVev(CRecord& ar, CGraphMaster* graph, CGraphParameter* table, CVFBoxHeader* header,
                                int embed_textures, const TextureOptions& textures = {});
void ReadOldVEVev(CRecord& ar, CGraphMaster* graph, CGraphParameter* table, CVFBoxHeader* header);

// The text's scrambled form; the table is its own inverse, so scrambling
// twice gives the text back.
std::string ScrambleText(const std::string& text);
// Keeps the first of equal strings, in order.
void RemoveDuplicates(std::vector<std::string>& list);

// The file name an embedded texture is written under: one safe component,
// "E_" + the stored path's last component (either separator), its dots
// removed unless it ends in ".jpg", then ".jpg". Empty when nothing usable
// remains.
std::string TextureFileName(const std::string& stored_path);
// The same name with a content hash before ".jpg", used when a different
// picture already has the plain name.
std::string TextureFileNameWithHash(const std::string& name, uint64_t hash);

// Writes an effect file (atomically).
bool SaveEffectFile(const std::filesystem::path& path, CGraphMaster& graph, CGraphParameter& table,
                    CVFBoxHeader& header, int embed_textures, std::string* error = nullptr);

}  // namespace wyl::engine
