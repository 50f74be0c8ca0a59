#include "tools/signature_library.h"

#include "files/path_functions.h"
#include "platform/core/archive.h"
#include "platform/core/archive_file.h"

namespace wyl {

namespace {

void CheckRange(int32_t v, int32_t lo, int32_t hi, const char* what) {
  if (v < lo || v > hi) throw ArchiveError(std::string("signature file: ") + what + " out of range");
}

}  // namespace

bool SignatureFileRecord::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << kMagic;
    strokes.Serialize(ar);
    ar << size << brushSize << x << y << corner << blend << opacity << colour << model << int32_t{0};
    return true;
  }
  if (ar.ReadInt32() != kMagic) return false;
  SignatureFileRecord r;
  if (!r.strokes.Serialize(ar)) throw ArchiveError("signature file: the strokes are of another kind");
  ar >> r.size >> r.brushSize >> r.x >> r.y >> r.corner >> r.blend >> r.opacity >> r.colour >> r.model;
  ar.ReadInt32();  // reserved
  CheckRange(r.size, 0, 100, "signature size");
  CheckRange(r.brushSize, 0, 100, "brush size");
  CheckRange(r.x, 0, 100, "X");
  CheckRange(r.y, 0, 100, "Y");
  CheckRange(r.corner, 0, 1, "corner");
  CheckRange(r.blend, 0, 5, "blend mode");
  CheckRange(r.opacity, 0, 100, "opacity");
  *this = std::move(r);
  return true;
}

bool SignatureFileRecord::Load(const std::string& path, std::string* error) {
  bool known = true;
  if (!ReadArchiveFile(path, [&](Archive& ar) { known = Serialize(ar); }, error)) return false;
  if (!known && error) *error = path + ": not a signature file";
  return known;
}

bool SignatureFileRecord::Save(const std::string& path, std::string* error) {
  return WriteArchiveFile(path, [&](Archive& ar) { Serialize(ar); }, error);
}

size_t SignatureSelectionFor(const std::vector<std::string>& names, const std::string& path) {
  const std::string wanted = files::GetFileNameFromPath(path);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == wanted) return i;
  return 0;
}

bool IsLatestSignature(const std::string& fileName) { return fileName == std::string(kLatestSignature) + ".sig"; }

}  // namespace wyl
