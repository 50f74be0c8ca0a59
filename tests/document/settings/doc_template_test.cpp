// The document's template settings record reader, its resets, palettes, the
// outline record, preset names and metadata, resets and snapshots.
#include <gtest/gtest.h>

#include <fstream>

#include "document/settings/preset_meta.h"
#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const Archive& a) { return {a.GetBytes().begin(), a.GetBytes().end()}; }

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A record holding only the fixed part, ended by the given marker.
std::vector<uint8_t> FixedPartOnly(int32_t marker) {
  StyleSettingsFields f;
  f.m_sFaithfullVEVEV = "a.vfx";
  Archive a = Archive::ForStoring();
  StoreStyleSettings(a, f);
  auto all = Bytes(a);
  // Walk the fixed part to find its end.
  Archive w = Archive::ForLoading(all);
  w.ReadString();
  for (int i = 0; i < 6; ++i) { w.ReadString(); w.ReadInt32(); }
  w.ReadInt32(); w.ReadInt32();
  w.ReadString(); w.Skip(12);
  w.ReadString(); w.Skip(8);
  w.ReadString(); w.Skip(4);
  w.ReadString(); w.Skip(4);
  w.ReadString(); w.Skip(32);
  w.Skip(12);
  w.ReadString(); w.ReadString();
  w.Skip(24);
  std::vector<uint8_t> out(all.begin(), all.begin() + static_cast<ptrdiff_t>(w.GetPosition()));
  Archive m = Archive::ForStoring();
  m.WriteInt32(marker);
  auto mb = Bytes(m);
  out.insert(out.end(), mb.begin(), mb.end());
  return out;
}

TEST(ReadTemplateSettings, FirstMarker255FillsOnlyTheFixedPart) {
  CWYLDoc doc;
  doc.m_nValueMaskingEffValue = 3;
  doc.m_nBrushLimitAngle = 5;
  doc.m_slots[2].words[4] = 8;
  doc.m_bSREDetail = 1;
  Archive a = Archive::ForLoading(FixedPartOnly(255));
  doc.ReadTemplateSettings(a);
  EXPECT_EQ(doc.m_sFaithfullVEVEV, "a.vfx");
  EXPECT_EQ(doc.m_bValueMaskingInDetails, 1);
  EXPECT_EQ(doc.m_nValueMaskingEffValue, 128);
  EXPECT_EQ(doc.m_nBrushLimitAngle, 360);
  EXPECT_EQ(doc.m_nDetailFieldThresh, 77);
  EXPECT_EQ(doc.m_slots[2].words[4], -1);
  EXPECT_EQ(doc.m_bSREDetail, 1);  // not among the reader's defaults
}

TEST(ReadTemplateSettings, ClampsTheDetailThresholdAndKeepsATemplateCopy) {
  for (int32_t thresh : {300, -4}) {
    StyleSettingsFields f;
    f.m_nDetailFieldThresh = thresh;
    f.m_brushEngine.m_nSweepMinLen = 61;
    Archive a = Archive::ForStoring();
    StoreStyleSettings(a, f);
    Archive r = Archive::ForLoading(a.GetBytes());
    CWYLDoc doc;
    doc.ReadTemplateSettings(r);
    EXPECT_EQ(doc.m_nDetailFieldThresh, thresh > 0 ? 255 : 0);
    doc.m_brushEngine.m_nSweepMinLen = 1;
    EXPECT_EQ(doc.m_brushEngineTemplate.m_nSweepMinLen, 61);
  }
}

TEST(ReadTemplateSettings, TruncatedFileChangesNothing) {
  auto dir = test::ScratchDir("doc_ze3_cut");
  StyleSettingsFields f;
  f.m_nOpacityMin = 1;
  f.m_nEnableMosaic = 3;
  Archive a = Archive::ForStoring();
  StoreStyleSettings(a, f);
  auto bytes = Bytes(a);
  WriteBytes(dir / "x.ze3", std::vector<uint8_t>(bytes.begin(), bytes.end() - 9));
  CWYLDoc doc;
  doc.m_nOpacityMin = 99;
  doc.m_nEnableMosaic = 2;
  const DocStatus damaged = doc.LoadTemplateSettings(dir / "x.ze3");
  EXPECT_TRUE(damaged.IsDamaged());
  EXPECT_NE(damaged.Message().find("x.ze3"), std::string::npos);
  EXPECT_EQ(doc.m_nOpacityMin, 99);
  EXPECT_EQ(doc.m_nEnableMosaic, 2);
  EXPECT_TRUE(doc.LoadTemplateSettings(dir / "missing.ze3").IsRefused());
  WriteBytes(dir / "x.ze3", bytes);
  EXPECT_EQ(StatusCode(doc.LoadTemplateSettings(dir / "x.ze3")), 1);
  EXPECT_EQ(doc.m_nOpacityMin, 1);
}

TEST(ResetTemplateFields, DefaultsAndWhatItLeavesAlone) {
  CWYLDoc doc;
  doc.m_nAdditionalUnderpaint = 1;
  doc.m_nPauseDetailStrokes = 1;
  doc.m_slots[0].words[0] = 5;
  doc.m_nEnableMosaic = 4;
  doc.m_brushAngles.Allocate();
  doc.m_brushAngles.SetAngle(50, 7.0f);
  doc.ResetTemplateFields();
  EXPECT_EQ(doc.m_nAdditionalUnderpaint, 128);
  EXPECT_EQ(doc.m_nPauseDetailStrokes, 2000);
  EXPECT_EQ(doc.m_nLevelsMax, 255);
  EXPECT_EQ(doc.m_slots[0].words[0], 5);
  EXPECT_EQ(doc.m_nEnableMosaic, 4);
  EXPECT_EQ(doc.m_brushAngles.GetAngle(50), 0.0f);
  doc.ResetEffectParamValues();
  EXPECT_EQ(doc.m_slots[12].words[9], -1);
}

TEST(UpdateFollowPreview, LoadsTheRecordOnlyWhenTheTemplateChanged) {
  auto dir = test::ScratchDir("doc_follow");
  StyleSettingsFields f;
  f.m_nOpacityMin = 12;
  Archive a = Archive::ForStoring();
  StoreStyleSettings(a, f);
  WriteBytes(dir / "T.ze3", Bytes(a));
  CWYLDoc doc;
  doc.App().m_sTemplatePath = dir / "T.zef";
  doc.UpdateFollowPreview();
  EXPECT_EQ(doc.m_nOpacityMin, 12);
  EXPECT_EQ(doc.Panes().PaneMode(), 9);
  doc.m_nOpacityMin = 50;
  doc.UpdateFollowPreview();
  EXPECT_EQ(doc.m_nOpacityMin, 50);
  DocTestAccess::HasInput(doc) = DocTestAccess::HasOutput(doc) = true;
  doc.App().m_bIdle = 0;  // a painting runs: the live fields stay untouched
  doc.m_sLastFollowTemplate.clear();
  doc.UpdateFollowPreview();
  EXPECT_EQ(doc.m_nOpacityMin, 50);
  doc.App().m_bIdle = 1;
  doc.UpdateFollowPreview();
  EXPECT_EQ(doc.Panes().PaneMode(), 11);
}

// --- palettes and the outline record ----------------------------------------

TEST(Palettes, PaletteListEntries) {
  auto dir = test::ScratchDir("doc_pal");
  Archive a = Archive::ForStoring();
  a << "Wylvora ZEK" << int32_t{4} << "" << "Blue.zek" << "..\\..\\evil.zef" << "sub/x.zek";
  WriteBytes(dir / "t.pal", Bytes(a));
  CWYLDoc doc;
  EXPECT_EQ(doc.ReadPaletteFile(dir / "t.pal", 0), "");
  EXPECT_EQ(doc.ReadPaletteFile(dir / "t.pal", 1), "Blue.zek");
  EXPECT_EQ(doc.ReadPaletteFile(dir / "t.pal", 2), "");  // not a bare name
  EXPECT_EQ(doc.ReadPaletteFile(dir / "t.pal", 3), "");
  EXPECT_EQ(doc.ReadPaletteFile(dir / "t.pal", 4), "");
  EXPECT_EQ(doc.ReadPaletteFile(dir / "none.pal", 1), "");
  auto cut = Bytes(a);
  cut.resize(cut.size() - 10);
  WriteBytes(dir / "cut.pal", cut);
  EXPECT_EQ(doc.ReadPaletteFile(dir / "cut.pal", 3), "");
}

std::vector<uint8_t> Ze2Record() {
  Archive a = Archive::ForStoring();
  a << "Wylvora ZE2" << int32_t{5};
  // 0: default palette, no data, tail
  a << "Default" << int32_t{0} << int32_t{255} << int32_t{0} << int32_t{0} << int32_t{0} << int32_t{255};
  // 1: swatch 2 x 1 and data, tail marker 255
  a << "Warm" << int32_t{1} << int32_t{2} << int32_t{1};
  for (int i = 0; i < 6; ++i) a << uint8_t(i);
  a << int32_t{255} << int32_t{3} << uint8_t{7} << uint8_t{8} << uint8_t{9} << int32_t{255};
  // 2: swatch flag 2 (no swatch), reference tail with a name
  a << "Ref" << int32_t{2} << int32_t{255} << int32_t{0} << int32_t{0} << int32_t{1} << "Ref.zek"
    << int32_t{255};
  // 3: no data
  a << "Empty" << int32_t{0} << int32_t{255} << int32_t{0} << int32_t{255};
  // 4: data of 5 bytes
  a << "Cold" << int32_t{0} << int32_t{255} << int32_t{5};
  for (int i = 0; i < 5; ++i) a << uint8_t(0xC0 + i);
  a << int32_t{0} << int32_t{0} << int32_t{255};
  return Bytes(a);
}

TEST(Palettes, Ze2ExtractionOfOneEntry) {
  auto dir = test::ScratchDir("doc_ze2");
  WriteBytes(dir / "t.ze2", Ze2Record());
  CWYLDoc doc;
  test::HostOf(doc).tempFolder = [&] { return dir; };
  fs::path p4 = doc.ExtractTemplateData(dir / "t.ze2", 4);
  EXPECT_EQ(p4, dir / "zeftmpp4.tmp");
  std::ifstream in(p4, std::ios::binary);
  std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, (std::vector<uint8_t>{0xC0, 0xC1, 0xC2, 0xC3, 0xC4}));
  EXPECT_EQ(doc.ExtractTemplateData(dir / "t.ze2", 1), dir / "zeftmpp1.tmp");
  EXPECT_EQ(doc.ExtractTemplateData(dir / "t.ze2", 3), fs::path());
  EXPECT_EQ(doc.ExtractTemplateData(dir / "t.ze2", 0), fs::path());
  EXPECT_EQ(doc.ExtractTemplateData(dir / "none.ze2", 1), fs::path());
}

TEST(Palettes, Ze2WithHostileSizesIsRefused) {
  auto dir = test::ScratchDir("doc_ze2_bad");
  CWYLDoc doc;
  test::HostOf(doc).tempFolder = [&] { return dir; };
  Archive a = Archive::ForStoring();
  a << "Wylvora ZE2" << int32_t{1} << "Huge" << int32_t{1} << int32_t{0x40000000} << int32_t{0x40000000};
  WriteBytes(dir / "swatch.ze2", Bytes(a));
  EXPECT_EQ(doc.ExtractTemplateData(dir / "swatch.ze2", 0), fs::path());
  Archive b = Archive::ForStoring();
  b << "Wylvora ZE2" << int32_t{1} << "Long" << int32_t{0} << int32_t{255} << int32_t{0x7FFFFFFF};
  WriteBytes(dir / "data.ze2", Bytes(b));
  EXPECT_EQ(doc.ExtractTemplateData(dir / "data.ze2", 0), fs::path());
  EXPECT_FALSE(fs::exists(dir / "zeftmpp0.tmp"));
}

TEST(OutlineRecord, FieldsPositionsAndBrushName) {
  CWYLDoc doc;
  doc.m_outline.method = 1;
  doc.m_outline.source = 1;
  doc.m_outline.simplify = 3.7;
  doc.m_outline.density = 25.0;
  doc.m_outline.style = 2;
  doc.m_outline.brushSize = 1.5;
  doc.m_outline.colour = RGB(1, 2, 3);
  doc.m_outline.pressure = 127;
  doc.m_outline.brushPath = "C:\\Brushes\\Outline\\pen.png";
  doc.m_outline.mixMode = 6;
  doc.m_outline.strength = 200;
  doc.m_outline.sharpness = 4;
  Archive a = Archive::ForStoring();
  doc.WriteOutlineSettings(a);
  Archive r = Archive::ForLoading(a.GetBytes());
  int32_t want[] = {1, 1, 37, 150, 2, 150, 0, 127};
  for (int32_t w : want) EXPECT_EQ(r.ReadInt32(), w);
  EXPECT_EQ(r.ReadString(), "pen.png");
  for (int32_t w : {6, 200, 4, 0}) EXPECT_EQ(r.ReadInt32(), w);
  EXPECT_EQ(r.GetRemaining(), 0u);

  struct Case { const char* path; const char* stored; } cases[] = {
      {"pen.png", "pen.png"}, {"\\pen.png", "\\pen.png"}, {"/home/u/brushes/b.png", "b.png"}};
  for (const auto& c : cases) {
    doc.m_outline.brushPath = c.path;
    doc.m_outline.style = 0;
    Archive s = Archive::ForStoring();
    doc.WriteOutlineSettings(s);
    Archive t = Archive::ForLoading(s.GetBytes());
    t.Skip(24);
    EXPECT_EQ(t.ReadInt32(), static_cast<int32_t>(RGB(1, 2, 3)));
    t.ReadInt32();
    EXPECT_EQ(t.ReadString(), c.stored);
  }
}

// --- presets ------------------------------------------------------------------

TEST(PresetNames, OutputNamePart) {
  struct Case { const char* file; const char* variation; const char* want; } cases[] = {
      {"My Oil.zef", "", "_My_Oil"},
      {"Landscape.hdzef", "Ignored", "_Landscape"},
      {"Portrait.003", "Warm Tones", "_Portrait(Warm_Tones)"},
      {"Portrait.003", "", "_Portrait"},
      {"Portrait.003", "A/B: C", "_Portrait(A B _C)"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    CWYLDoc doc;
    doc.App().m_sPresetFileName = c.file;
    doc.App().m_sVariationName = c.variation;
    EXPECT_EQ(doc.GetPresetNameForOutput(), c.want) << c.file;
  }
}

TEST(PresetMeta, RecordBytesAndRebuild) {
  auto dir = test::ScratchDir("doc_meta");
  Archive a = Archive::ForStoring();
  StorePresetMeta(a, {"Oil", 1, 11});
  auto b = Bytes(a);
  ASSERT_EQ(b.size(), 4u + 6u + 4u + 1u + 4u + 1u + 4u);
  EXPECT_EQ(std::string(b.begin() + 15, b.begin() + 19), "WYLF");
  EXPECT_EQ(b[14], 0);
  EXPECT_EQ(b[19], 1);

  // Two presets: curved strokes, and a palette with flow ink at strength 0.
  StyleSettingsFields curved;
  curved.m_brushEngine.m_bSweepEnable = 1;
  StyleSettingsFields pal;
  pal.m_sPellixRandomizer = "p.pellix";
  pal.m_advSwitches.m_bEdgeOn = 1;
  pal.m_advSwitches.m_nEdgeStrength = 0;
  for (auto& [name, f] : {std::pair<const char*, StyleSettingsFields&>{"Curved", curved}, {"Pal", pal}}) {
    Archive s = Archive::ForStoring();
    StoreStyleSettings(s, f);
    WriteBytes(dir / (std::string(name) + ".ze3"), Bytes(s));
    WriteBytes(dir / (std::string(name) + ".zef"), {'Z'});
  }
  WriteBytes(dir / "NoRecord.hdzef", {'Z'});
  CWYLDoc doc;
  std::string shown;
  test::HostOf(doc).messageBox = [&](const std::string& t) { shown = t; };
  int scanned = 0;
  int written = doc.RebuildPresetMetadata(
      {dir / "Curved.zef", dir / "Pal.zef", dir / "NoRecord.hdzef", dir / "curved.zef"}, &scanned);
  EXPECT_EQ(scanned, 3);
  EXPECT_EQ(written, 3);
  auto badges = [&](const char* n) {
    auto ar = Archive::OpenForLoading(dir / n);
    return ar ? LoadPresetMeta(*ar) : PresetMeta{"missing", -1, -1};
  };
  EXPECT_EQ(badges("Curved.meta").badges, 3);
  EXPECT_EQ(badges("Pal.meta").badges, 4);
  EXPECT_EQ(badges("NoRecord.meta").badges, 0);
  EXPECT_EQ(badges("NoRecord.meta").hd, 1);
  EXPECT_NE(shown.find("Scanned: 3\nWritten: 3"), std::string::npos);
}

// --- resets -------------------------------------------------------------------

TEST(Resets, PostColourTableAndNeutralValues) {
  CWYLDoc doc;
  doc.BuildPostColorSteps();
  doc.BuildPostColorSteps();
  ASSERT_EQ(doc.m_postColorSteps.GetCount(), 10);
  EXPECT_EQ(doc.m_postColorSteps.GetLabel(9), "Radius");
  EXPECT_EQ(doc.m_postColorSteps.GetAux(9), 19.733);
  doc.m_postColorSteps.SetValue(9, 300);
  EXPECT_EQ(doc.m_postColorSteps.GetValue(9), 250);
  doc.m_gradeCurve[3] = 99;
  doc.m_nLevelPoints[4] = 7;
  doc.ResetColorAdjustments();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(doc.m_gradeCurve[i], i);
  EXPECT_EQ(doc.m_nLevelPoints[0], 0);
  EXPECT_EQ(doc.m_nLevelPoints[4], 255);
  EXPECT_EQ(doc.m_nLevelPoints[7], 0);
  EXPECT_EQ(doc.m_nLevelPoints[11], 255);
  doc.m_bBrushBanned[5] = 1;
  doc.m_nBrushProbability[5] = 3;
  doc.ResetBrushBans();
  EXPECT_EQ(doc.m_nBrushProbability[5], 3);
  doc.ResetBrushSelection();
  EXPECT_EQ(doc.m_nBrushProbability[5], 0);
  doc.FreePreviewBuffers();
}

// --- snapshots ------------------------------------------------------------------

TEST(SettingsSnapshot, NamesLayoutAndRoundTrip) {
  auto dir = test::ScratchDir("doc_snapshot");
  CWYLDoc doc;
  doc.App().m_nMinZoom = 111;
  doc.App().m_bBorder = 1;
  doc.App().m_sImpression = "Sunset";
  doc.App().m_bProtectPortrait = 1;
  doc.m_bBrushBanned[2] = 1;
  doc.m_nBrushProbability[2] = 3;
  doc.m_nPanelOpacity = 200;
  doc.m_nPanelBrush = 9;
  fs::path p1 = doc.WriteSettingsSnapshot(dir);
  EXPECT_EQ(p1.filename(), "cst00001.f01");
  EXPECT_EQ(doc.WriteSettingsSnapshot(dir).filename(), "cst00002.f01");
  EXPECT_EQ(doc.WriteSettingsSnapshot(dir).filename(), "cst00003.f01");
  fs::remove(dir / "cst00001.f01");
  EXPECT_EQ(doc.WriteSettingsSnapshot(dir).filename(), "cst00001.f01");
  EXPECT_EQ(fs::file_size(p1), 96u + (4 + 12) + 500 + 12);  // 24 ints, the string, brushes, 3 ints
  auto ar = Archive::OpenForLoading(p1);
  EXPECT_EQ(ar->ReadInt32(), 111);
  ar->Skip(4 * 22);
  EXPECT_EQ(ar->ReadString(), "Sunset");
  EXPECT_EQ(ar->ReadInt32(), 1);
  ar->Skip(10);
  EXPECT_EQ(ar->ReadInt32(), 1);  // slot 2 banned
  EXPECT_EQ(ar->ReadByte(), 3);

  CWYLDoc back;
  ASSERT_TRUE(back.ApplySettingsSnapshot(p1));
  EXPECT_EQ(back.App().m_nMinZoom, 111);
  EXPECT_EQ(back.App().m_bBorder, 1);
  EXPECT_EQ(back.App().m_sImpression, "Sunset");
  EXPECT_EQ(back.m_bBrushBanned[2], 1);
  EXPECT_EQ(back.m_nBrushProbability[2], 3);
  EXPECT_EQ(back.m_nPanelOpacity, 200);
  EXPECT_EQ(back.m_nPanelBrush, 9);

  std::ifstream in(p1, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  WriteBytes(dir / "cut.f01", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 300));
  CWYLDoc keep;
  keep.App().m_nMinZoom = 5;
  EXPECT_FALSE(keep.ApplySettingsSnapshot(dir / "cut.f01"));
  EXPECT_EQ(keep.App().m_nMinZoom, 5);
  EXPECT_EQ(doc.WriteSettingsSnapshot(dir / "no" / "such" / "folder"), fs::path());
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(QuickPreview, FittedSharpenedJpegUnderThePrefixedName) {
  auto dir = test::ScratchDir("doc_quickpreview");
  CWYLDoc doc;
  EXPECT_FALSE(doc.UpdateQuickPreviewImage());  // no output yet
  ASSERT_EQ(doc.Output().Create(1000, 500, 24), 0u);
  uint8_t* px = doc.Output().GetPixels();
  for (uint32_t i = 0; i < 1000u * 500u * 3u; ++i) px[i] = static_cast<uint8_t>(i * 7);
  doc.App().m_sTemplateRelativeFolder = "\\Portraits";
  doc.App().m_sTemplatePath = "/stock/Portraits/Quick Oil.zef";
  test::HostOf(doc).previewFilePath = [&](const std::string& n) { return dir / n; };
  ASSERT_TRUE(doc.UpdateQuickPreviewImage());
  fs::path out = dir / "Portraits_Quick Oil.zef.jpg";
  ASSERT_TRUE(fs::exists(out));
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(out, 27, 0), 0u);
  EXPECT_EQ(back.m_nWidth, 512u);
  EXPECT_EQ(back.m_nHeight, 256u);
}

}  // namespace
}  // namespace wyl
