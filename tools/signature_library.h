// The signature library: named signature files (".sig", the strokes and the
// signature pane's settings) with their ".ppg" thumbnails in the "Signature"
// folders of the stock-versus-user overlay, kept by the same preset scheme as
// the finishing panes' libraries: entries are written and deleted only in the
// user folder, and the user copy of a name hides the stock one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panes/pane_preset_folder.h"
#include "tools/signature_strokes.h"

namespace wyl {

class Archive;

inline constexpr PanePresetKind kSignatureLibrary{"Signature", "sig", ".ppg", "_default_.ppg", "", true};
// The entry of the last drawn signature, written without asking.
inline constexpr const char* kLatestSignature = "_latest";

// One signature file: the drawing and every setting of the signature pane,
// as the pane's sliders and combos hold them.
struct SignatureFileRecord {
  static constexpr int32_t kMagic = 334411;

  CSignatureStrokes strokes;
  int32_t size = 30;       // signature size, 0..100
  int32_t brushSize = 50;  // pen width or brush scale, 0..100
  int32_t x = 15, y = 10;  // offsets from the corner in hundredths, 0..100
  int32_t corner = 0;      // 0 right corner, 1 left corner
  int32_t blend = 0;       // blend mode index 0..5
  int32_t opacity = 50;    // percent
  uint32_t colour = 255;   // COLORREF
  std::string model = "Basic";

  // Storing writes magic, stroke record, the eight integers, the model and a
  // reserved 0. Loading returns false, changing nothing, for a file of
  // another magic; a damaged record (ends early, strokes of another kind, a
  // value outside its range) raises ArchiveError and changes nothing either.
  bool Serialize(Archive& ar);

  // Reads a signature file. False with *error for a file that cannot be
  // read, is of another kind or is damaged; the record is unchanged then.
  bool Load(const std::string& path, std::string* error = nullptr);
  // Writes the file atomically.
  bool Save(const std::string& path, std::string* error = nullptr);
};

// The position in the library listing of the file name of `path`, else 0.
size_t SignatureSelectionFor(const std::vector<std::string>& names, const std::string& path);
bool IsLatestSignature(const std::string& fileName);  // "_latest.sig"

}  // namespace wyl
