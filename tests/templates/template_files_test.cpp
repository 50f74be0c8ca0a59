// Companion records: palette record and list, brush graph, description file
// with its feature flags, variation names; hostile counts and sizes.
#include <gtest/gtest.h>

#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "templates/style_settings_record.h"
#include "templates/template_files.h"

namespace wyl {
namespace {

template <class F>
std::vector<uint8_t> Bytes(F&& f) {
  Archive ar = Archive::ForStoring();
  f(ar);
  return ar.TakeBuffer();
}

TEST(TemplateCompanions, DefaultPaletteOnly) {
  std::vector<TemplatePalette> p = {{"Default", {}, {}, {}}};
  Archive list = Archive::ForLoading(Bytes([&](Archive& a) { StorePaletteList(a, p); }));
  EXPECT_EQ(LoadPaletteList(list), std::vector<std::string>{""});
  Archive rec = Archive::ForLoading(Bytes([&](Archive& a) { StorePaletteRecord(a, p); }));
  rec.ReadString();
  EXPECT_EQ(rec.ReadInt32(), 1);
}

TEST(TemplateCompanions, PaletteEntriesRoundTripWithTheirStoredForms) {
  TemplatePalette def{"Default", {true, 2, 1, {1, 2, 3, 4, 5, 6}}, {}, {}};
  TemplatePalette ref{"Cool", {}, {}, "Portrait000.zek"};
  TemplatePalette emb{"Warm", {}, std::vector<uint8_t>(123456, 0x5A), {}};
  std::vector<TemplatePalette> p = {def, emb, ref, emb};
  const auto bytes = Bytes([&](Archive& a) { StorePaletteRecord(a, p); });
  std::vector<TemplatePalette> r;
  ASSERT_TRUE(ParsePaletteRecord(bytes, &r));
  EXPECT_EQ(r, p);
  EXPECT_EQ(r[3].colourMap.size(), 123456u);
  // The reference: data size 0, flag 1 and its name; the list carries the
  // same name at its place and an empty text for embedded palettes.
  Archive list = Archive::ForLoading(Bytes([&](Archive& a) { StorePaletteList(a, p); }));
  EXPECT_EQ(LoadPaletteList(list), (std::vector<std::string>{"", "", "Portrait000.zek", ""}));
}

TEST(TemplateCompanions, PaletteEntryEndingAtItemF) {
  // An entry whose item f reads 255 ends there (older writers).
  const auto bytes = Bytes([](Archive& a) {
    a << "Wylvora ZE2" << int32_t{1} << "Old" << int32_t{0} << int32_t{255} << int32_t{3};
    a.WriteBytes(std::vector<uint8_t>{7, 8, 9});
    a << int32_t{255};
  });
  std::vector<TemplatePalette> r;
  ASSERT_TRUE(ParsePaletteRecord(bytes, &r));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].colourMap, (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_FALSE(r[0].IsReference());
}

TEST(TemplateCompanions, HostilePaletteRecordsAreRefused) {
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"huge count", Bytes([](Archive& a) { a << "Wylvora ZE2" << int32_t{0x7FFFFFFF}; })},
      {"negative count", Bytes([](Archive& a) { a << "Wylvora ZE2" << int32_t{-1}; })},
      {"swatch product overflows",
       Bytes([](Archive& a) { a << "Wylvora ZE2" << int32_t{1} << "x" << int32_t{1} << int32_t{0x40000000} << int32_t{0x40000000}; })},
      {"swatch larger than the file",
       Bytes([](Archive& a) { a << "Wylvora ZE2" << int32_t{1} << "x" << int32_t{1} << int32_t{100} << int32_t{100}; })},
      {"data size beyond the file",
       Bytes([](Archive& a) { a << "Wylvora ZE2" << int32_t{1} << "x" << int32_t{0} << int32_t{255} << int32_t{0x7FFFFFF0}; })},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::vector<TemplatePalette> keep = {{"kept", {}, {}, {}}};
    EXPECT_FALSE(ParsePaletteRecord(bytes, &keep));
    EXPECT_EQ(keep[0].name, "kept");
  }
}

TEST(TemplateCompanions, BrushGraphRoundTripAndOlderLayout) {
  BrushGraph g;
  g.enabled = 1;
  g.points = {{0, 50}, {5000, 120}, {10000, 10}};
  for (int i = 0; i < 256; ++i) g.curve[i] = static_cast<uint8_t>(255 - i);
  g.mode = 2;
  g.smartSize = 1;
  BrushGraph r;
  ASSERT_TRUE(ParseBrushGraph(Bytes([&](Archive& a) { StoreBrushGraph(a, g); }), &r));
  EXPECT_EQ(r, g);
  // Without items 7 to 11: mode 0, smart size left as it was.
  auto old = Bytes([&](Archive& a) {
    a << "Graph ZE2" << int32_t{1} << int32_t{0} << int32_t{255};
    a.WriteBytes(g.curve.data(), 256);
  });
  BrushGraph o;
  o.mode = 5;
  o.smartSize = 1;
  ASSERT_TRUE(ParseBrushGraph(old, &o));
  EXPECT_EQ(o.mode, 0);
  EXPECT_EQ(o.smartSize, 1);
  EXPECT_TRUE(o.points.empty());
  BrushGraph h;
  EXPECT_FALSE(ParseBrushGraph(Bytes([](Archive& a) { a << "Graph ZE2" << int32_t{1} << int32_t{1 << 30}; }), &h));
}

TEST(TemplateCompanions, FeatureFlags) {
  struct Case {
    int tensor, sweep;
    const char* pellix;
    int sky, skyStrength;
    int32_t flags;
  } cases[] = {
      {0, 0, "", 0, 0, 0}, {1, 0, "", 0, 0, 1}, {0, 1, "", 0, 0, 3}, {1, 1, "", 0, 0, 3},
      {0, 1, "warm.pellix", 1, 40, 15}, {0, 0, "", 1, 0, 0},
  };
  for (const Case& k : cases) {
    StyleSettingsFields f;
    f.m_brushEngine.m_bTensorUse = k.tensor;
    f.m_brushEngine.m_bSweepEnable = k.sweep;
    f.m_sPellixRandomizer = k.pellix;
    f.m_advSwitches.m_bSky = k.sky;
    f.m_advSwitches.m_nSkyStrength = k.skyStrength;
    EXPECT_EQ(ComputeFeatureFlags(f), k.flags);
  }
}

TEST(TemplateCompanions, DescriptionFileAndItsOlderLayout) {
  MetaFile m{"Oil study|portrait", 1, 11, true};
  const auto bytes = Bytes([&](Archive& a) { StoreMetaFile(a, m); });
  EXPECT_EQ(bytes[bytes.size() - 10], 0);  // the byte 0 before the magic
  EXPECT_EQ(std::string(bytes.end() - 9, bytes.end() - 5), "WYLF");
  MetaFile r;
  ASSERT_TRUE(ParseMetaFile(bytes, &r));
  EXPECT_EQ(r, m);
  MetaFile old;
  ASSERT_TRUE(ParseMetaFile(Bytes([](Archive& a) { a << "Old text" << int32_t{0}; }), &old));
  EXPECT_EQ(old.description, "Old text");
  EXPECT_EQ(old.flags, 0);
  EXPECT_FALSE(old.hasFlags);
  EXPECT_EQ(MetaFilePath("/a/N.hdzef"), "/a/N.meta");
  EXPECT_EQ(MetaFilePath("/a/N.zef"), "/a/N.meta");
}

TEST(TemplateCompanions, VariationNamesAndParts) {
  struct Case {
    const char* path;
    int number;
  } cases[] = {{"/t/N.007", 7}, {"/t/N.zef", -1}, {"/t/N.0007", -1}, {"/t/N.000", 0},
               {"/t/N.999", 999}, {"/t/N.1a2", -1}, {"123", 123}};
  for (const Case& k : cases) EXPECT_EQ(GetVariationNumber(k.path), k.number) << k.path;
  EXPECT_EQ(VariationPath("/t/N.hdzef", 12), "/t/N.012");
  EXPECT_EQ(VariationPath("/t/N.zef", 0), "/t/N.000");
  EXPECT_EQ(VariationLayerPart("Portrait", "000"), "Portrait.000.lyr");
  EXPECT_EQ(VariationOutlinePart("Portrait", "000"), "Portrait.000.oln");
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(TemplateCompanions, ObjectsPreviewClaimingAHugePictureIsRefused) {
  // A record of a few bytes claiming 16000 x 16000 pixels is refused before
  // any pixel is allocated.
  Archive ar = Archive::ForStoring();
  ar << int32_t{12} << int32_t{1} << uint32_t{16000} << uint32_t{16000} << uint32_t{3} << int32_t{0}
     << int32_t{-1};
  Archive in = Archive::ForLoading(ar.TakeBuffer());
  CISImageEx colour, alpha;
  int32_t count = 0;
  EXPECT_THROW(LoadObjectsPreview(in, count, colour, alpha), ArchiveError);
  EXPECT_FALSE(colour.HasImage());
}

}  // namespace
}  // namespace wyl
