// Byte-exact keepers of records that the template settings record embeds
// inside copyable blocks: each walks the record's shape on loading, checking
// every length against what remains, and keeps the bytes so that storing
// writes them back unchanged.
//
// The colour-match reference keeps its thumbnail and tables this way and
// decodes them through the image object and the colour-match class.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class Archive;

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
