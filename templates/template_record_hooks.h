// Byte-exact stand-ins for records that the template settings record embeds
// and whose owning classes live elsewhere (hue stretch, colour matching and
// colour transfers, the image record of a thumbnail). Each block walks the
// record's shape on loading, checking every length against what remains, and
// keeps the bytes so that storing writes them back unchanged.
//
// HOOK: when CHueStretch, CColorMatch and the image object's PNG record are
// in place, these blocks are replaced by calls to their Serialize functions
// at the same places (CColorMatchRef and the style settings record are the
// only users). The colour-transfer walkers serve tests that build records.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class Archive;

// The hue stretch record: enabled, centre, factor, width, reserved (28 bytes).
struct HueStretchRecord {
  int32_t enabled = 1;
  int32_t centre = 45;
  double factor = 1.0;
  double width = 0.15;
  void Reset() { enabled = 0; factor = 1.0; centre = 45; width = 0.15; }
  void Serialize(Archive& ar);
  friend bool operator==(const HueStretchRecord&, const HueStretchRecord&) = default;
};

// A stored record kept as its bytes; empty means "the owner's reset state",
// which Store writes in the record's reset form.
struct OpaqueRecord {
  std::vector<uint8_t> bytes;
  friend bool operator==(const OpaqueRecord&, const OpaqueRecord&) = default;
};

// The colour-match tables: 768 doubles and an int (6,148 bytes).
void SerializeColorMatchTables(Archive& ar, OpaqueRecord& rec);
// Colour-transfer statistics: six doubles and an int (52 bytes).
void SerializeColorTransferStats(Archive& ar, OpaqueRecord& rec);
// Colour-transfer tables: enabled [, n, bin scale, n float triples], 0.
void SerializeColorTransferTables(Archive& ar, OpaqueRecord& rec);
// Covariance colour transfer: version [, enabled, 12 doubles, tag [, mode, 0]].
void SerializeColorTransferCovariance(Archive& ar, OpaqueRecord& rec);
// An image's PNG record: has-image flag [, w, h, bytes per pixel, length,
// stream], end mark.
void SerializeImagePngRecord(Archive& ar, OpaqueRecord& rec);

}  // namespace wyl
