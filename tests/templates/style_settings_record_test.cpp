// The style settings record: its byte layout, round trips, older and
// shorter records, and damaged records.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/archive.h"
#include "imaging/color_match.h"
#include "imaging/is_image_ex.h"
#include "templates/style_settings_record.h"

namespace wyl {
namespace {

std::vector<uint8_t> Store(const StyleSettingsFields& f) {
  Archive a = Archive::ForStoring();
  StoreStyleSettings(a, f);
  return a.TakeBuffer();
}

StyleSettingsFields SampleFields() {
  StyleSettingsFields f;
  f.m_sFaithfullVEVEV = "impress.vfx";
  f.m_nFaithfull = 11;
  f.m_sAddonDetail = "Détail";
  f.m_nOpacityMin = 40;
  f.m_nPauseDetailStrokes = 12345;
  f.m_sOutlinePreset = "_CUSTOM_";
  f.m_dHueShift = 0.5f;
  f.m_nLevelsMax = 200;
  f.m_bMakePortraitMask = 1;
  f.m_dValueMaskingCutOff = 1.25;
  for (int s = 0; s < kEffectSlotCount; ++s)
    for (int w = 0; w < 10; ++w) f.m_slots[s].words[w] = 100 * s + w;
  f.m_colorMatch.m_nForceColor = 3;
  f.m_hueStretch.m_bEnabled = 1;
  f.m_hueStretch.m_nCentre = 90;
  f.m_hueStretch.m_dFactor = 1.5;
  f.m_hueStretch.m_dWidth = 0.2;
  f.m_sPellixRandomizer = "warm.pellix";
  f.m_brushEngine.m_bSweepEnable = 1;
  f.m_brushEngine.m_nSwirlCount = 9;
  f.m_sVrelInsChangeInputVEVEV = "change.vfx";
  f.m_nColorJitter = 25;
  f.m_bColorJitterHUE = 1;
  f.m_bSREDetail = 1;
  f.m_nEnableMosaic = 2;
  f.m_nBrushLimitAngle = 90;
  f.m_advSwitches.m_bSky = 1;
  f.m_advSwitches.m_nSkyStrength = 40;
  f.m_nDetailFieldThresh = 99;
  f.m_bUseInputPalette = 1;
  return f;
}

TEST(StyleSettingsRecord, RoundTripIsByteExact) {
  StyleSettingsFields f = SampleFields();
  auto bytes = Store(f);
  Archive r = Archive::ForLoading(bytes);
  StyleSettingsFields g;
  StyleRecordRead read = LoadStyleSettings(r, g);
  EXPECT_EQ(r.GetRemaining(), 0u);
  EXPECT_EQ(read.sections, 22);
  EXPECT_TRUE(read.brushEngineRead);
  EXPECT_EQ(g.m_sAddonDetail, "Détail");
  EXPECT_EQ(g.m_nColorJitter, 25);
  EXPECT_EQ(g.m_bColorJitterHUE, 1);
  EXPECT_EQ(g.m_slots[kSlotValueMask].words[9], 1109);
  EXPECT_EQ(g.m_slots[kSlotVrelInsChangeInput].words[0], 1200);
  EXPECT_EQ(g.m_hueStretch.m_nCentre, 90);
  EXPECT_EQ(g.m_hueStretch.m_dWidth, 0.2);
  EXPECT_EQ(g.m_advSwitches, f.m_advSwitches);
  EXPECT_EQ(Store(g), bytes);
}

TEST(StyleSettingsRecord, LayoutOfTheFixedPartAndTheMarkers) {
  StyleSettingsFields f = SampleFields();
  auto bytes = Store(f);
  Archive r = Archive::ForLoading(bytes);
  EXPECT_EQ(r.ReadString(), "Wylvora ZE3V7");
  EXPECT_EQ(r.ReadString(), "impress.vfx");
  EXPECT_EQ(r.ReadInt32(), 11);
  // Walk the fixed part by hand up to the post-colour floats.
  for (int i = 0; i < 5; ++i) { r.ReadString(); r.ReadInt32(); }
  EXPECT_EQ(r.ReadInt32(), 40);  // m_nOpacityMin
  r.ReadInt32();
  r.ReadString(); r.ReadInt32(); r.ReadInt32(); r.ReadInt32();
  r.ReadString(); r.ReadInt32(); r.ReadInt32();
  r.ReadString(); r.ReadInt32();
  r.ReadString(); r.ReadInt32();
  r.ReadString();
  for (int i = 0; i < 6; ++i) r.ReadInt32();
  EXPECT_EQ(r.ReadInt32(), 12345);  // m_nPauseDetailStrokes
  for (int i = 0; i < 4; ++i) r.ReadInt32();
  EXPECT_EQ(r.ReadString(), "_CUSTOM_");
  r.ReadString();
  EXPECT_EQ(r.ReadFloat(), 0.5f);  // a 4-byte float, not a double
  r.ReadFloat(); r.ReadFloat();
  r.ReadInt32(); r.ReadInt32();
  EXPECT_EQ(r.ReadInt32(), 200);
  EXPECT_EQ(r.ReadInt32(), 0);  // first marker
  for (int i = 0; i < 4; ++i) r.ReadInt32();
  EXPECT_EQ(r.ReadInt32(), 0);
  EXPECT_EQ(r.ReadInt32(), 1);  // m_bMakePortraitMask
  EXPECT_EQ(r.ReadInt32(), 0);
  r.ReadInt32(); r.ReadString(); r.ReadInt32(); r.ReadInt32();
  EXPECT_EQ(r.ReadDouble(), 1.25);
  EXPECT_EQ(r.ReadInt32(), 0);
  r.ReadInt32(); r.ReadInt32();
  EXPECT_EQ(r.ReadInt32(), 0);
  // Interleaved slots: int number 12 i + s (from 1) is word i of slot s.
  std::vector<int32_t> e(120);
  for (auto& v : e) v = r.ReadInt32();
  for (int i = 0; i < 10; ++i)
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(e[12 * i + s - 1], 100 * (s - 1) + i);
  EXPECT_EQ(r.ReadInt32(), 0);
  r.ReadInt32();
  EXPECT_EQ(r.ReadInt32(), 6);  // the format number before the colour-match block
  EXPECT_EQ(bytes.back(), 0);
  Archive tail = Archive::BorrowForLoading(bytes.data() + bytes.size() - 4, 4);
  EXPECT_EQ(tail.ReadInt32(), 255);
}

TEST(StyleSettingsRecord, ShortRecordsKeepTheDefaultsOfMissingSections) {
  StyleSettingsFields f = SampleFields();
  auto bytes = Store(f);
  // Cut the record after its fixed part and end it with the marker 255.
  std::vector<uint8_t> cut;
  {
    Archive w = Archive::ForLoading(bytes);
    w.ReadString();
    for (int i = 0; i < 6; ++i) { w.ReadString(); w.ReadInt32(); }
    w.ReadInt32(); w.ReadInt32();
    w.ReadString(); w.ReadInt32(); w.ReadInt32(); w.ReadInt32();
    w.ReadString(); w.ReadInt32(); w.ReadInt32();
    w.ReadString(); w.ReadInt32();
    w.ReadString(); w.ReadInt32();
    w.ReadString();
    for (int i = 0; i < 8; ++i) w.ReadInt32();
    for (int i = 0; i < 3; ++i) w.ReadInt32();
    w.ReadString(); w.ReadString();
    for (int i = 0; i < 3; ++i) w.ReadFloat();
    for (int i = 0; i < 3; ++i) w.ReadInt32();
    cut.assign(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(w.GetPosition()));
  }
  Archive end = Archive::ForStoring();
  end.WriteInt32(255);
  cut.insert(cut.end(), end.GetBytes().begin(), end.GetBytes().end());
  Archive r = Archive::ForLoading(cut);
  StyleSettingsFields g;
  g.m_nEnableMosaic = 4;  // the caller's default survives
  StyleRecordRead read = LoadStyleSettings(r, g);
  EXPECT_EQ(read.sections, 0);
  EXPECT_EQ(r.GetRemaining(), 0u);
  EXPECT_EQ(g.m_sFaithfullVEVEV, "impress.vfx");
  EXPECT_EQ(g.m_nEnableMosaic, 4);
  EXPECT_EQ(g.m_bMakePortraitMask, 0);
}

TEST(StyleSettingsRecord, FormatNumberOtherThanSixEndsBeforeTheColourMatch) {
  StyleSettingsFields f = SampleFields();
  auto bytes = Store(f);
  // The format number is the first int 6 after the interleaved block; find it
  // by storing a record whose colour match differs and comparing.
  StyleSettingsFields other = f;
  other.m_bValueMaskingInDetails = 0x5A5A5A5A;
  auto b2 = Store(other);
  size_t at = 0;
  for (size_t i = 0; i + 4 <= bytes.size(); ++i)
    if (bytes[i] != b2[i]) { at = i; break; }
  ASSERT_GT(at, 0u);
  // bytes[at..at+3] is m_bValueMaskingInDetails; the format number follows.
  std::vector<uint8_t> old(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(at + 4));
  const uint8_t five[] = {5, 0, 0, 0};
  old.insert(old.end(), five, five + 4);
  Archive r = Archive::ForLoading(old);
  StyleSettingsFields g;
  g.m_sPellixRandomizer = "kept";
  StyleRecordRead read = LoadStyleSettings(r, g);
  EXPECT_EQ(read.sections, 6);
  EXPECT_EQ(g.m_bValueMaskingInDetails, f.m_bValueMaskingInDetails);
  EXPECT_EQ(g.m_sPellixRandomizer, "kept");
  EXPECT_EQ(g.m_colorMatch.m_nForceColor, 0);
}

TEST(StyleSettingsRecord, JitterEncoding) {
  struct Case { int32_t jitter, hue, stored, backJitter, backHue; } cases[] = {
      {25, 1, 1025, 25, 1}, {1200, 0, 1200, 200, 1}, {999, 0, 999, 999, 0}, {37, 1, 1037, 37, 1}};
  for (const auto& c : cases) {
    StyleSettingsFields f;
    f.m_nColorJitter = c.jitter;
    f.m_bColorJitterHUE = c.hue;
    Archive r = Archive::ForLoading(Store(f));
    StyleSettingsFields g;
    LoadStyleSettings(r, g);
    EXPECT_EQ(g.m_nColorJitter, c.backJitter) << c.stored;
    EXPECT_EQ(g.m_bColorJitterHUE, c.backHue) << c.stored;
  }
}

TEST(StyleSettingsRecord, TruncatedRecordsThrowAtEveryCut) {
  auto bytes = Store(SampleFields());
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut));
    Archive r = Archive::ForLoading(part);
    StyleSettingsFields g;
    EXPECT_THROW(LoadStyleSettings(r, g), ArchiveError) << "cut at " << cut;
  }
}

TEST(StyleSettingsRecord, HostileLengthsInsideEmbeddedBlocksAreRefused) {
  // A colour-match reference whose thumbnail or transfer table claims more
  // bytes than the record holds.
  auto build = [](int32_t pngLength, int32_t tableLength) {
    Archive a = Archive::ForStoring();
    a << int32_t{2} << int32_t{100} << int32_t{1} << int32_t{1};
    a << int32_t{1} << uint32_t{4} << uint32_t{4} << uint32_t{3} << pngLength;
    for (int i = 0; i < 8; ++i) a << uint8_t{0};
    a << int32_t{-1};
    for (int i = 0; i < 768; ++i) a << 0.0;
    a << int32_t{0};
    for (int k = 0; k < 2; ++k) {
      for (int i = 0; i < 6; ++i) a << 0.0;
      a << int32_t{0};
    }
    a << int32_t{1} << tableLength << int32_t{10};
    for (int i = 0; i < 3 * std::min(tableLength, 2560); ++i) a << 0.0f;
    a << int32_t{0} << int32_t{0};
    return a.TakeBuffer();
  };
  {
    auto ok = build(8, 2560);  // bin scale 10: 2560 entries
    Archive r = Archive::ForLoading(ok);
    CColorMatchRef m;
    m.Serialize(r);
    EXPECT_EQ(r.GetRemaining(), 0u);
    EXPECT_EQ(m.m_nForceColor, 2);
    EXPECT_TRUE(m.HasReference());
  }
  for (auto bytes : {build(0x7FFFFFF0, 2560), build(-8, 2560), build(8, 0x7FFFFFFF), build(8, 1)}) {
    Archive r = Archive::ForLoading(bytes);
    CColorMatchRef m;
    EXPECT_THROW(m.Serialize(r), ArchiveError);
  }
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(ColorMatchRef, ThumbnailRecordIsKeptByteExactAndDecodes) {
  CISImageEx img;
  ASSERT_EQ(img.Create(5, 3, 24), 0u);
  for (int i = 0; i < 45; ++i) img.GetPixels()[i] = static_cast<uint8_t>(i * 5);
  Archive png = Archive::ForStoring();
  img.SerializeAsPNG(png);
  CColorMatchRef ref;
  ref.m_thumbnail.bytes = png.TakeBuffer();
  ref.m_nForceColor = 4;
  Archive a = Archive::ForStoring();
  ref.Serialize(a);
  ref.SerializeDeep(a);
  auto bytes = a.TakeBuffer();
  Archive r = Archive::ForLoading(bytes);
  CColorMatchRef back;
  back.Serialize(r);
  back.SerializeDeep(r);
  EXPECT_EQ(r.GetRemaining(), 0u);
  EXPECT_EQ(back.m_thumbnail, ref.m_thumbnail);
  CISImageEx thumb;
  ASSERT_TRUE(back.GetThumbnail(thumb));
  EXPECT_EQ(thumb.m_nWidth, 5u);
  EXPECT_EQ(thumb.GetPixels()[44], 44 * 5);
  Archive again = Archive::ForStoring();
  back.Serialize(again);
  back.SerializeDeep(again);
  EXPECT_EQ(again.TakeBuffer(), bytes);
  CColorMatch tables;
  back.GetHistogramMatch(tables);  // 768 zero doubles were stored
  uint8_t grey[3] = {100, 100, 100};
  tables.MatchImage(grey, 1, 1, 1.0f, 0);
  back.Reset();
  EXPECT_FALSE(back.HasReference());
  // A reset block stores the identity tables of a reset colour match.
  Archive reset = Archive::ForStoring();
  back.Serialize(reset);
  Archive rr = Archive::ForLoading(reset.GetBytes());
  rr.Skip(16 + 8);  // four ints, empty image record
  rr.Skip(8 * 3 * 200);
  EXPECT_EQ(rr.ReadDouble(), 200.0);
  EXPECT_EQ(back.m_nCMStrength, 100);
}

}  // namespace
}  // namespace wyl
