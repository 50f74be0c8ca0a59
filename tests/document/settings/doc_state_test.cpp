// State files ".wyl" and settings snapshots ".f01": byte-for-byte round
// trips, the stored layout, "Paint Non-Stop" forced on by a state load only,
// values brought into their ranges, and damaged files refused unchanged.
#include <gtest/gtest.h>

#include <fstream>

#include "document/settings/state_fields.h"
#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Settings unlike the defaults, all inside their ranges.
void SetPainter(PainterSettings& a) {
  a.m_sTemplatePath = "/presets/Oil Portrait.zef";
  int32_t v = 2;
  for (const StateField& f : PainterStateFields(a)) *f = v++ % 2;  // switches and small values
  a.m_nMinZoom = 250;
  a.m_nMaxZoom = 900;
  a.m_nDetails = 5;
  a.m_nResolution = 3;
  a.m_nNumStrokes = 4200;
  a.m_nColorShift = -12;
  a.m_nPaletteIndex = 101;
  a.m_bNonStop = 1;
  a.m_sImpression = "Monet";
  a.m_bProtectPortrait = 1;
}

TEST(StateFile, SavesLoadsAndSavesTheSameBytes) {
  const std::filesystem::path dir = test::ScratchDir("state_roundtrip");
  CWYLDoc a;
  SetPainter(a.App());
  ASSERT_TRUE(a.LoadSaveState(dir / "one.wyl", false));
  const std::vector<uint8_t> one = ReadAll(dir / "one.wyl");
  // Two strings with their three marker bytes and one-byte count, 24 ints.
  const size_t n = a.App().m_sTemplatePath.string().size();
  EXPECT_EQ(one.size(), 2 * n + 4 + (2 * 5 + 4) + 24 * 4);
  CWYLDoc b;
  std::string selected;
  test::HostOf(b).selectPreset = [&](const std::string& name, const std::string& variation) {
    selected = name;
    EXPECT_TRUE(variation.empty());
    b.App().m_nNumStrokes = 1;  // what the preset sets is overridden by the file
  };
  ASSERT_TRUE(b.LoadSaveState(dir / "one.wyl", true));
  EXPECT_EQ(selected, "Oil Portrait");
  EXPECT_EQ(b.App().m_nNumStrokes, 4200);
  EXPECT_EQ(b.App().m_sTemplatePath, a.App().m_sTemplatePath);
  ASSERT_TRUE(b.LoadSaveState(dir / "two.wyl", false));
  EXPECT_EQ(ReadAll(dir / "two.wyl"), one);
}

TEST(StateFile, LoadSwitchesNonStopOnAndKeepsValuesInRange) {
  const std::filesystem::path dir = test::ScratchDir("state_ranges");
  PainterSettings s;
  SetPainter(s);
  s.m_bNonStop = 0;
  Archive ar = Archive::ForStoring();
  ar.WriteString("/gone/Missing.zef");
  for (const StateField& v : PainterStateFields(s)) ar.WriteInt32(*v);
  ar.WriteString("");
  ar.WriteInt32(0);
  std::vector<uint8_t> bytes(ar.GetBytes().begin(), ar.GetBytes().end());
  // Hostile values: resolution 99, no detail brushes, a huge strokes count,
  // a switch holding 7.
  auto put = [&](int field, int32_t v) {
    const size_t at = 3 + 1 + 2 * 17 + 4 * static_cast<size_t>(field);
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  put(16, 99);
  put(6, 0);
  put(18, 2000000000);
  put(20, 7);
  WriteAll(dir / "odd.wyl", bytes);
  CWYLDoc d;
  ASSERT_TRUE(d.LoadSaveState(dir / "odd.wyl", true));
  EXPECT_EQ(d.App().m_bNonStop.load(), 1);
  EXPECT_EQ(d.App().m_nResolution, 6);
  EXPECT_EQ(d.App().m_nDetails, 1);
  EXPECT_EQ(d.App().m_nNumStrokes, 10000000);
  EXPECT_EQ(d.App().m_bClearCanvas, 1);
  EXPECT_EQ(d.App().m_sTemplatePath, "/gone/Missing.zef");
  EXPECT_EQ(d.App().m_nMaxZoom, 900);
}

TEST(StateFile, DamagedFilesAreRefusedAndChangeNothing) {
  const std::filesystem::path dir = test::ScratchDir("state_damaged");
  CWYLDoc a;
  SetPainter(a.App());
  ASSERT_TRUE(a.LoadSaveState(dir / "good.wyl", false));
  const std::vector<uint8_t> good = ReadAll(dir / "good.wyl");
  CWYLDoc d;
  d.App().m_nNumStrokes = 77;
  d.App().m_sTemplatePath = "/keep.zef";
  int refreshed = 0, selected = 0;
  test::HostOf(d).refreshPanesFromSettings = [&] { ++refreshed; };
  test::HostOf(d).selectPreset = [&](const std::string&, const std::string&) { ++selected; };
  for (size_t cut : {size_t{0}, size_t{2}, size_t{20}, good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(cut);
    WriteAll(dir / "bad.wyl", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)});
    std::string error;
    EXPECT_FALSE(StatusCode(d.LoadSaveState(dir / "bad.wyl", true), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(d.App().m_nNumStrokes, 77);
    EXPECT_EQ(d.App().m_sTemplatePath, "/keep.zef");
  }
  EXPECT_FALSE(d.LoadSaveState(dir / "missing.wyl", true));
  EXPECT_EQ(refreshed, 0);
  EXPECT_EQ(selected, 0);
  // Saving into a folder that does not exist fails and leaves nothing.
  EXPECT_FALSE(a.LoadSaveState(dir / "no" / "such.wyl", false));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(StateFile, CommandsStartInTheRememberedFolderAndRememberTheChosenOne) {
  const std::filesystem::path dir = test::ScratchDir("state_commands");
  Profile::SetProfileRootForTests(dir / "config");
  Profile profile("state test");
  CWYLDoc d;
  d.SetProfile(&profile);
  profile.WriteProfileString("Document", "WYLPath", "/states");
  std::vector<std::filesystem::path> starts;
  std::filesystem::path answer = dir / "mine" / "one.wyl";
  test::HostOf(d).stateFileDialog = [&](bool, const std::filesystem::path& start, std::filesystem::path& chosen) {
    starts.push_back(start);
    chosen = answer;
    return !answer.empty();
  };
  std::filesystem::create_directories(dir / "mine");
  SetPainter(d.App());
  d.OnSaveState();
  ASSERT_TRUE(std::filesystem::exists(answer));
  d.App().m_nNumStrokes = 3;
  d.OnLoadState();
  EXPECT_EQ(d.App().m_nNumStrokes, 4200);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], "/states");
  EXPECT_EQ(starts[1], dir / "mine");
  // Cancel changes nothing, the remembered folder included.
  answer.clear();
  d.App().m_nNumStrokes = 3;
  d.OnLoadState();
  EXPECT_EQ(d.App().m_nNumStrokes, 3);
  EXPECT_EQ(profile.GetProfileString("Document", "WYLPath", ""), (dir / "mine").string());
  Profile::SetProfileRootForTests({});
}

TEST(SettingsSnapshot, RoundTripsBrushFlagsAndKeepsNonStopAsStored) {
  const std::filesystem::path dir = test::ScratchDir("snapshot_roundtrip");
  CWYLDoc a;
  SetPainter(a.App());
  a.App().m_bNonStop = 0;
  a.App().m_sImpression.clear();
  a.m_bBrushBanned[3] = 1;
  a.m_nBrushProbability[4] = 200;
  a.m_nPanelOpacity = 130;
  a.m_nPanelBrush = 42;
  const std::filesystem::path one = a.WriteSettingsSnapshot(dir);
  ASSERT_EQ(one, dir / "cst00001.f01");
  std::vector<uint8_t> bytes = ReadAll(one);
  EXPECT_EQ(bytes.size(), 612u);
  // Brush 7's banned int holds 5: it reads as banned.
  const size_t brushes = 23 * 4 + 4 + 4;
  bytes[brushes + 7 * 5] = 5;
  WriteAll(dir / "five.f01", bytes);
  CWYLDoc b;
  ASSERT_TRUE(b.ApplySettingsSnapshot(one));
  EXPECT_EQ(b.App().m_bNonStop.load(), 0);
  EXPECT_EQ(b.m_bBrushBanned[3], 1);
  EXPECT_EQ(b.m_nBrushProbability[4], 200);
  EXPECT_EQ(b.m_nPanelOpacity, 130);
  EXPECT_EQ(b.m_nPanelBrush, 42);
  const std::filesystem::path two = b.WriteSettingsSnapshot(dir);
  EXPECT_EQ(ReadAll(two), ReadAll(one));
  ASSERT_TRUE(b.ApplySettingsSnapshot(dir / "five.f01"));
  EXPECT_EQ(b.m_bBrushBanned[7], 1);
  // A short snapshot changes nothing.
  WriteAll(dir / "short.f01", {bytes.begin(), bytes.end() - 3});
  b.m_nPanelBrush = 9;
  b.App().m_nNumStrokes = 5;
  EXPECT_FALSE(b.ApplySettingsSnapshot(dir / "short.f01"));
  EXPECT_EQ(b.m_nPanelBrush, 9);
  EXPECT_EQ(b.App().m_nNumStrokes, 5);
}

}  // namespace
}  // namespace wyl
