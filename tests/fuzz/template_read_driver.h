// The template readers driven over one input, shared by the libFuzzer target
// and the replay test of kept inputs. The first byte picks the reader, the
// rest is the file. A reader must refuse cleanly (its error) or read; what it
// read, once stored, must read back and store to the same bytes (the first
// store may normalise: texts that were not valid UTF-16, forms the writers
// never write). Any other outcome aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "templates/brush_angles.h"
#include "templates/make_zef_model.h"
#include "templates/style_settings_record.h"
#include "templates/template_files.h"
#include "templates/zef_container.h"

namespace wyl::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

template <class Store>
std::vector<uint8_t> StoredBytes(Store&& store) {
  Archive ar = Archive::ForStoring();
  store(ar);
  return ar.TakeBuffer();
}

inline void RunTemplateReaders(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const uint8_t which = data[0] % 9;
  std::span<const uint8_t> body(data + 1, size - 1);
  Archive ar = Archive::BorrowForLoading(body.data(), body.size());
  try {
    switch (which) {
      case 0: {  // container
        ZefContainer c;
        if (!ParseZefContainer(body, &c)) return;
        ZefContainer again;
        Check(ParseZefContainer(BuildZefContainer(c), &again));
        Check(BuildZefContainer(again) == BuildZefContainer(c));
        return;
      }
      case 1: {  // style settings record
        StyleSettingsFields f;
        LoadStyleSettings(ar, f);
        auto once = StoredBytes([&](Archive& a) { StoreStyleSettings(a, f); });
        StyleSettingsFields g;
        Archive back = Archive::ForLoading(once);
        LoadStyleSettings(back, g);
        Check(StoredBytes([&](Archive& a) { StoreStyleSettings(a, g); }) == once);
        return;
      }
      case 2: {  // variation
        CMakeZefModel m;
        m.SerializeVariation(ar);
        auto once = StoredBytes([&](Archive& a) { m.StoreVariation(a); });
        CMakeZefModel n;
        Archive back = Archive::ForLoading(once);
        n.SerializeVariation(back);
        Check(StoredBytes([&](Archive& a) { n.StoreVariation(a); }) == once);
        return;
      }
      case 3: {  // palette record
        auto p = LoadPaletteRecord(ar);
        auto once = StoredBytes([&](Archive& a) { StorePaletteRecord(a, p); });
        Archive back = Archive::ForLoading(once);
        auto q = LoadPaletteRecord(back);
        Check(StoredBytes([&](Archive& a) { StorePaletteRecord(a, q); }) == once);
        return;
      }
      case 4: {  // palette list
        LoadPaletteList(ar);
        return;
      }
      case 5: {  // brush graph
        BrushGraph g;
        LoadBrushGraph(ar, g);
        auto once = StoredBytes([&](Archive& a) { StoreBrushGraph(a, g); });
        BrushGraph h;
        Archive back = Archive::ForLoading(once);
        LoadBrushGraph(back, h);
        Check(StoredBytes([&](Archive& a) { StoreBrushGraph(a, h); }) == once);
        return;
      }
      case 6: {  // brush angles
        CBrushAngles b;
        b.Serialize(ar);
        Check(b.HasTable());
        auto once = StoredBytes([&](Archive& a) { b.Serialize(a); });
        Check(once.size() == 448);
        return;
      }
      case 7: {  // description file
        MetaFile m = LoadMetaFile(ar);
        auto once = StoredBytes([&](Archive& a) { StoreMetaFile(a, m); });
        Archive back = Archive::ForLoading(once);
        MetaFile n = LoadMetaFile(back);
        Check(StoredBytes([&](Archive& a) { StoreMetaFile(a, n); }) == once);
        return;
      }
      case 8: {  // objects preview
        CISImageEx colour, alpha;
        int32_t count = 0;
        LoadObjectsPreview(ar, count, colour, alpha);
        return;
      }
    }
  } catch (const ArchiveError&) {
    // A clean refusal.
  }
}

}  // namespace wyl::fuzz
