// Shape walkers of the embedded records: each reads exactly the bytes its
// record occupies (refusing lengths that do not fit) and keeps them.
#include "templates/template_record_hooks.h"

#include "platform/core/archive.h"

namespace wyl {

namespace {

// Copies the bytes from `start` to the archive's position into rec.
void Capture(Archive& ar, uint64_t start, OpaqueRecord& rec) {
  auto all = ar.GetBytes();
  rec.bytes.assign(all.begin() + static_cast<ptrdiff_t>(start),
                   all.begin() + static_cast<ptrdiff_t>(ar.GetPosition()));
}

void StoreOr(Archive& ar, const OpaqueRecord& rec, void (*writeReset)(Archive&)) {
  if (rec.bytes.empty())
    writeReset(ar);
  else
    ar.WriteBytes(rec.bytes);
}

}  // namespace

void SerializeColorMatchTables(Archive& ar, OpaqueRecord& rec) {
  if (ar.IsStoring()) {
    StoreOr(ar, rec, [](Archive& a) {
      for (int i = 0; i < 768; ++i) a.WriteDouble(0.0);
      a.WriteInt32(0);
    });
    return;
  }
  uint64_t start = ar.GetPosition();
  ar.Skip(768 * 8 + 4);
  Capture(ar, start, rec);
}

void SerializeColorTransferStats(Archive& ar, OpaqueRecord& rec) {
  if (ar.IsStoring()) {
    StoreOr(ar, rec, [](Archive& a) {
      for (int i = 0; i < 6; ++i) a.WriteDouble(0.0);
      a.WriteInt32(0);
    });
    return;
  }
  uint64_t start = ar.GetPosition();
  ar.Skip(6 * 8 + 4);
  Capture(ar, start, rec);
}

void SerializeColorTransferTables(Archive& ar, OpaqueRecord& rec) {
  if (ar.IsStoring()) {
    StoreOr(ar, rec, [](Archive& a) {
      a.WriteInt32(0);
      a.WriteInt32(0);
    });
    return;
  }
  uint64_t start = ar.GetPosition();
  int32_t enabled = ar.ReadInt32();
  if (enabled != 0) {
    int32_t n = ar.ReadInt32();
    ar.ReadInt32();  // bin scale
    if (n < 0) throw ArchiveError("Colour transfer record: negative table length");
    ar.RequireRemaining(static_cast<uint64_t>(n), 12);
    ar.Skip(static_cast<uint64_t>(n) * 12);
  }
  ar.ReadInt32();
  Capture(ar, start, rec);
}

void SerializeColorTransferCovariance(Archive& ar, OpaqueRecord& rec) {
  if (ar.IsStoring()) {
    StoreOr(ar, rec, [](Archive& a) {
      a.WriteInt32(2);
      a.WriteInt32(0);
      for (int i = 0; i < 12; ++i) a.WriteDouble(0.0);
      a.WriteInt32(1);
      a.WriteInt32(1);
      a.WriteInt32(0);
    });
    return;
  }
  uint64_t start = ar.GetPosition();
  int32_t version = ar.ReadInt32();
  if (version > 0) {
    ar.ReadInt32();  // enabled
    ar.Skip(12 * 8);
    if (ar.ReadInt32() == 1) {
      ar.ReadInt32();  // Lab mode
      ar.ReadInt32();
    }
  }
  Capture(ar, start, rec);
}

void SerializeImagePngRecord(Archive& ar, OpaqueRecord& rec) {
  if (ar.IsStoring()) {
    StoreOr(ar, rec, [](Archive& a) {
      a.WriteInt32(0);
      a.WriteInt32(-1);
    });
    return;
  }
  uint64_t start = ar.GetPosition();
  if (ar.ReadInt32() == 1) {
    ar.ReadUInt32();  // width
    ar.ReadUInt32();  // height
    ar.ReadUInt32();  // bytes per pixel
    int32_t length = ar.ReadInt32();
    if (length < 0) throw ArchiveError("Image record: negative stream length");
    ar.Skip(static_cast<uint64_t>(length));
  }
  ar.ReadInt32();  // end mark
  Capture(ar, start, rec);
}

}  // namespace wyl
