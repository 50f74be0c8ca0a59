// The template remix: which parent each result cell comes from, the header
// and settings taken from the first underpaint template, the container and
// palette list written, the checks before anything is written, and a remix
// of two stock templates that paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "imglib/io.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/packs/template_remix.h"
#include "templates/zef_container.h"
#include "tests/document/run_fixture.h"
#include "tests/support/scratch_folders.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

constexpr int kCell = 16;  // cells on the JPEG's 16 x 16 blocks keep their flat colour

std::vector<uint8_t> Jpeg(const CISImageEx& im) {
  CISImageEx copy;
  copy.Copy(im);
  copy.m_nJPGQuality = 95;
  std::vector<uint8_t> bytes;
  auto dst = img::OpenVectorDest(bytes);
  EXPECT_TRUE(dst && copy.WriteToDest(*dst, 0) == 0);
  return bytes;
}

void FillCell(CISImageEx& im, int cell, uint8_t r, uint8_t g, uint8_t b) {
  const int side = static_cast<int>(im.m_nWidth) / 10;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t* p = im.GetPixels() + static_cast<size_t>((cell / 10) * side + y) * im.GetRowBytes() +
                   ((cell % 10) * side + x) * 3;
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
}

// A template whose cell k is flat: first byte `tag`, second 20 + 20 x (k mod
// 10); its alpha is 60 + 15 x (k div 10) where `brush(k)` holds, else 0 (steps
// wide enough to survive two JPEG encodings).
template <class Brush>
void WriteTemplate(const fs::path& path, uint8_t tag, int objects, Brush brush, int alphaSide = 10 * kCell) {
  CISImageEx colour, alpha;
  ASSERT_EQ(colour.Create(10 * kCell, 10 * kCell, 24), 0u);
  ASSERT_EQ(alpha.Create(alphaSide, alphaSide, 24), 0u);
  for (int k = 0; k < 100; ++k) {
    FillCell(colour, k, tag, static_cast<uint8_t>(20 + 20 * (k % 10)), 100);
    const uint8_t a = brush(k) ? static_cast<uint8_t>(60 + 15 * (k / 10)) : 0;
    FillCell(alpha, k, a, a, a);
  }
  ZefContainer c;
  c.objectCount = static_cast<uint8_t>(objects);
  c.minSize = 250;
  c.maxSize = 1500;
  c.mirrored = tag == 60 ? 1 : 0;
  c.settings[0] = tag;
  c.settings[3] = 0;
  c.description = "parent";
  c.colourMap = Jpeg(colour);
  c.alphaMap = Jpeg(alpha);
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(SaveZefContainer(path, c));
}

void WriteFull(const fs::path& path, uint8_t tag) {
  WriteTemplate(path, tag, 100, [](int) { return true; });
}

// The source of a result cell: the parent's tag and its cell number (from
// the cell's mean colour), and whether it holds a brush.
struct Source {
  int tag, cell;
  bool brush;
};

std::vector<Source> ResultCells(const fs::path& zef, ZefContainer* out = nullptr) {
  ZefContainer c;
  EXPECT_TRUE(LoadZefContainer(zef, &c));
  CISImageEx colour, alpha;
  EXPECT_EQ(colour.LoadJPGFromMemory(c.colourMap.data(), c.colourMap.size()), 0u);
  EXPECT_EQ(alpha.LoadJPGFromMemory(c.alphaMap.data(), c.alphaMap.size()), 0u);
  if (colour.m_nBits != 24) colour.ConvertToRGB();
  if (alpha.m_nBits != 24) alpha.ConvertToRGB();
  std::vector<Source> cells;
  for (int k = 0; k < 100; ++k) {
    double r = 0, g = 0, a = 0;
    for (int y = 2; y < kCell - 2; ++y)
      for (int x = 2; x < kCell - 2; ++x) {
        const size_t o = static_cast<size_t>((k / 10) * kCell + y) * colour.GetRowBytes() + ((k % 10) * kCell + x) * 3;
        const size_t oa = static_cast<size_t>((k / 10) * kCell + y) * alpha.GetRowBytes() + ((k % 10) * kCell + x) * 3;
        r += colour.GetPixels()[o];
        g += colour.GetPixels()[o + 1];
        a += alpha.GetPixels()[oa];
      }
    const double n = (kCell - 4) * (kCell - 4);
    const int unit = static_cast<int>((g / n - 20) / 20 + 0.5), ten = static_cast<int>((a / n - 60) / 15 + 0.5);
    cells.push_back({static_cast<int>(r / n / 60 + 0.5) * 60, unit + 10 * ten, a / n > 30});
  }
  if (out) *out = std::move(c);
  return cells;
}

class RemixTest : public test::ScratchContentFolders {
 protected:
  fs::path T(const std::string& name) const { return stock / "objectpacks" / name; }
  TemplateRemix::Prompts Prompts() {
    TemplateRemix::Prompts p;
    p.tell = [this](const std::string& m) { messages.push_back(m); };
    p.askYesNo = [this](const std::string& q) {
      messages.push_back(q);
      return yes;
    };
    p.progress = [this](int v) { progress.push_back(v); };
    p.status = [this](const std::string& s) { statuses.push_back(s); };
    return p;
  }
  // A remix of the listed rows (by name) into "X_" + name.
  void Slots(TemplateRemix& r, const std::vector<std::string>& under, const std::vector<std::string>& detail) {
    r.SetKind(0);
    auto row = [&](const std::string& n) {
      return static_cast<int>(std::find(r.m_listNames.begin(), r.m_listNames.end(), n) - r.m_listNames.begin());
    };
    for (const auto& n : under) ASSERT_TRUE(r.AddUnderpaint(row(n))) << n;
    for (const auto& n : detail) ASSERT_TRUE(r.AddDetail(row(n))) << n;
    r.m_sFileName = "Mix";
  }
  std::vector<std::string> messages, statuses;
  std::vector<int> progress;
  bool yes = false;
};

TEST_F(RemixTest, OneUnderpaintAndOneDetailTemplateKeepTheirCells) {
  WriteFull(T("Alpha.zef"), 60);
  WriteFull(T("Beta.zef"), 180);
  TemplateRemix r(7);
  Slots(r, {"Alpha"}, {"Beta"});
  EXPECT_EQ(r.StatusText(), "Ready ... (or add more to the Mix)");
  ASSERT_TRUE(r.Generate(Prompts()));
  const fs::path out = User("objectpacks") / "X_Mix.zef";
  EXPECT_EQ(messages.back(), "Remix Finished\nThe new remix was saved under the name: 'X_Mix'\nGood luck with it!");
  EXPECT_EQ(statuses, (std::vector<std::string>{"Generating Remix...", "Saving...", "Finished..."}));
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 0);
  ZefContainer c;
  const std::vector<Source> cells = ResultCells(out, &c);
  for (int k = 0; k < 100; ++k) {
    EXPECT_EQ(cells[k].tag, k < 50 ? 60 : 180) << k;
    EXPECT_EQ(cells[k].cell, k) << k;
  }
  // Header and settings of the first underpaint template, a hundred objects, cycle layout 1.
  EXPECT_EQ(c.version, 21);
  EXPECT_EQ(c.objectCount, 100);
  EXPECT_EQ(c.minSize, 250);
  EXPECT_EQ(c.maxSize, 1500);
  EXPECT_EQ(c.mirrored, 1);
  ASSERT_EQ(c.settings.size(), 1600u);
  EXPECT_EQ(c.settings[0], 60);
  EXPECT_EQ(c.settings[3], 1);
  EXPECT_EQ(c.description, "My awesome Remix template");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(out, &bytes));
  auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "ZEF21");
  EXPECT_EQ(u32(5), bytes.size());
  EXPECT_EQ(u32(1615), 1624u + c.description.size());
  EXPECT_EQ(u32(1619), u32(1615) + c.colourMap.size());
  // The palette list beside it: the default palette only.
  std::optional<Archive> pal = Archive::OpenForLoading(User("objectpacks") / "X_Mix.pal");
  ASSERT_TRUE(pal);
  EXPECT_EQ(pal->ReadString(), "Wylvora ZEK");
  EXPECT_EQ(pal->ReadInt32(), 1);
  EXPECT_EQ(pal->ReadString(), "");
  EXPECT_EQ(pal->GetRemaining(), 0u);
}

TEST_F(RemixTest, SeveralTemplatesShareTheHalves) {
  WriteFull(T("Alpha.zef"), 60);
  WriteFull(T("Beta.zef"), 180);
  WriteFull(T("Gamma.zef"), 120);
  WriteFull(T("Delta.zef"), 240);
  struct Case {
    std::vector<std::string> under;
    std::vector<int> counts;  // result cells 0..49 per tag, in slot order
  } cases[] = {
      {{"Alpha", "Gamma"}, {25, 25}},
      {{"Alpha", "Gamma", "Delta"}, {18, 16, 16}},
  };
  const int tags[] = {60, 120, 240};
  const fs::path temp = test::ScratchDir("remix_temp");
  for (const Case& c : cases) {
    TemplateRemix r(11);
    r.m_tempFolder = temp;
    Slots(r, c.under, {"Beta", "Gamma"});
    yes = true;
    ASSERT_TRUE(r.Generate(Prompts()));
    // The maps went through the temporary folder: the first slot's copies
    // stay there, the others' and the result's are gone.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(temp)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"1_zeftmp1.tmp", "1_zeftmp2.tmp"}));
    const std::vector<Source> cells = ResultCells(User("objectpacks") / "X_Mix.zef");
    int at = 0;
    for (size_t s = 0; s < c.counts.size(); ++s) {
      std::set<int> seen;
      for (int k = at; k < at + c.counts[s]; ++k) {
        EXPECT_EQ(cells[k].tag, tags[s]) << k;
        EXPECT_LT(cells[k].cell, 50) << k;
        seen.insert(cells[k].cell);
      }
      EXPECT_EQ(seen.size(), size_t(c.counts[s]));  // distinct cells of that parent
      at += c.counts[s];
    }
    // Detail: 25 distinct detail cells of each detail template.
    std::set<int> beta, gamma;
    for (int k = 50; k < 100; ++k) {
      EXPECT_GE(cells[k].cell, 50) << k;
      (k < 75 ? beta : gamma).insert(cells[k].cell);
      EXPECT_EQ(cells[k].tag, k < 75 ? 180 : 120) << k;
    }
    EXPECT_EQ(beta.size(), 25u);
    EXPECT_EQ(gamma.size(), 25u);
  }
}

TEST_F(RemixTest, EmptyCellsAndUnreadableMapsLeaveTheFirstTemplatesCells) {
  WriteFull(T("Alpha.zef"), 60);
  WriteFull(T("Beta.zef"), 180);
  // No brush in any underpaint cell.
  WriteTemplate(T("Empty.zef"), 120, 100, [](int k) { return k >= 50; });
  // Colour and alpha maps of two sizes.
  WriteTemplate(T("Odd.zef"), 240, 100, [](int) { return true; }, 80);
  TemplateRemix r(3);
  Slots(r, {"Alpha", "Odd", "Empty"}, {"Beta"});
  ASSERT_TRUE(r.Generate(Prompts()));
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Error\nColor and Alpha maps are not the same size!"),
            messages.end());
  const std::vector<Source> cells = ResultCells(User("objectpacks") / "X_Mix.zef");
  std::set<int> fromAlpha;
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(cells[k].tag, 60);
    fromAlpha.insert(cells[k].cell);
  }
  EXPECT_EQ(fromAlpha.size(), 18u);
  // "Odd" gave nothing, "Empty" cells 18 to 33 held no brush: cells 18 to 49
  // are the first template's own.
  for (int k = 18; k < 50; ++k) {
    EXPECT_EQ(cells[k].tag, 60) << k;
    EXPECT_EQ(cells[k].cell, k) << k;
  }
}

TEST_F(RemixTest, ChecksBeforeAnythingIsWritten) {
  WriteFull(T("Alpha.zef"), 60);
  WriteFull(T("Beta.zef"), 180);
  struct Case {
    const char* what;
    std::function<void(TemplateRemix&)> change;
    const char* message;
  } cases[] = {
      {"no name", [](TemplateRemix& r) { r.m_sFileName.clear(); }, "Remix Error\nYou need to set a name of new template"},
      {"a name with a folder", [](TemplateRemix& r) { r.m_sFileName = "../Mix"; }, "Remix Error\nThe name of the new template"},
      {"underpaint slot 1 cleared",
       [](TemplateRemix& r) {
         r.AddUnderpaint(0);
         r.ClearUnderpaint(0);
       },
       "Remix Error\nYou need to have added at least the first ZEF for Underpainting and first for Detail brushes"},
      {"detail slot 1 cleared", [](TemplateRemix& r) { r.ClearDetail(0); },
       "Remix Error\nYou need to have defined at least the first ZEF for Underpainting and first for Detail brushes"},
      {"no description", [](TemplateRemix& r) { r.m_sDescription.clear(); }, "Remix Error\nYou need to put a description"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateRemix r(1);
    Slots(r, {"Alpha"}, {"Beta"});
    c.change(r);
    messages.clear();
    EXPECT_FALSE(r.Generate(Prompts()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
    EXPECT_FALSE(fs::exists(User("objectpacks") / "X_Mix.zef"));
    EXPECT_FALSE(fs::exists(User("objectpacks") / "X_Mix.pal"));
  }
  // An existing target answered No: nothing changes.
  fs::create_directories(User("objectpacks"));
  ASSERT_TRUE(AtomicSave(User("objectpacks") / "X_Mix.zef", std::string_view("mine")));
  TemplateRemix r(1);
  Slots(r, {"Alpha"}, {"Beta"});
  messages.clear();
  yes = false;
  EXPECT_FALSE(r.Generate(Prompts()));
  EXPECT_EQ(messages, (std::vector<std::string>{"File Exists\nThe ZEF with the name 'X_Mix.zef' already exist.\nOverwrite?"}));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(User("objectpacks") / "X_Mix.zef", &text));
  EXPECT_EQ(text, "mine");
  EXPECT_FALSE(fs::exists(User("objectpacks") / "X_Mix.pal"));
}

TEST_F(RemixTest, ListSlotsAndStatus) {
  WriteFull(T("alpha.zef"), 60);
  WriteFull(User("objectpacks") / "Beta.zef", 180);
  WriteFull(User("objectpacks") / "alpha.zef", 120);  // the user copy wins
  WriteFull(T("Wide.hdzef"), 60);
  TemplateRemix r(1);
  r.SetKind(0);
  EXPECT_EQ(r.m_listNames, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(r.m_listPaths[0], User("objectpacks") / "alpha.zef");
  EXPECT_EQ(r.StatusText(), "Add at least one Underpaint+Detail");
  EXPECT_FALSE(r.AddUnderpaint(-1));
  EXPECT_TRUE(r.AddDetail(1));
  EXPECT_EQ(r.StatusText(), "Add at least one Underpaint");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(r.AddUnderpaint(0));
  EXPECT_FALSE(r.AddUnderpaint(1));  // all five taken
  EXPECT_EQ(r.m_underpaint[4].name, "Alpha");
  r.ClearDetail(0);
  EXPECT_EQ(r.StatusText(), "Add at least one Detail");
  r.SetKind(1);
  EXPECT_EQ(r.m_listNames, (std::vector<std::string>{"Wide"}));
  EXPECT_TRUE(r.m_underpaint[0].IsFree());
  r.AddUnderpaint(0);
  r.m_sFileName = "Big";
  EXPECT_EQ(r.TargetPath(), User("objectpacks") / "X_Big.hdzef");
}

// Two stock templates remixed: each cell is its parent's (within the JPEG's
// re-encoding), and the remix paints.
TEST(StockRemix, RemixOfTwoStockTemplatesPaints) {
  const fs::path share = test::BuildShareDir();
  if (!fs::exists(share / "objectpacks" / "Pastel.zef") || !fs::exists(share / "objectpacks" / "Classic Oil.zef"))
    GTEST_SKIP() << "no stock content in " << share;
  (void)test::TestDataFile("photos/coffee.png");
  const fs::path docs = test::ScratchDir("remix_docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, share);
  SetKnownFolderForTests(KnownFolder::kDocuments, docs);
  TemplateRemix r(5);
  r.SetKind(0);
  auto row = [&](const std::string& n) {
    return static_cast<int>(std::find(r.m_listNames.begin(), r.m_listNames.end(), n) - r.m_listNames.begin());
  };
  ASSERT_TRUE(r.AddUnderpaint(row("Pastel")));
  ASSERT_TRUE(r.AddDetail(row("Classic Oil")));
  r.m_sFileName = "PastelOil";
  std::vector<std::string> messages;
  TemplateRemix::Prompts p;
  p.tell = [&](const std::string& m) { messages.push_back(m); };
  ASSERT_TRUE(r.Generate(p));
  ASSERT_EQ(messages.size(), 1u) << messages[0];
  const fs::path out = docs / "WYL" / "objectpacks" / "X_PastelOil.zef";

  // Cell by cell, a 10 x 10 signature of the colour and alpha map.
  auto signatures = [](const fs::path& zef, std::vector<std::vector<double>>& sig, std::vector<bool>& brush) {
    ZefContainer c;
    ASSERT_TRUE(LoadZefContainer(zef, &c));
    CISImageEx colour, alpha;
    ASSERT_EQ(colour.LoadJPGFromMemory(c.colourMap.data(), c.colourMap.size()), 0u);
    ASSERT_EQ(alpha.LoadJPGFromMemory(c.alphaMap.data(), c.alphaMap.size()), 0u);
    if (colour.m_nBits != 24) colour.ConvertToRGB();
    if (alpha.m_nBits != 24) alpha.ConvertToRGB();
    const int t = static_cast<int>(colour.m_nWidth) / 10, b = t / 10;
    sig.assign(100, {});
    brush.assign(100, false);
    for (int k = 0; k < 100; ++k)
      for (int by = 0; by < 10; ++by)
        for (int bx = 0; bx < 10; ++bx) {
          double s = 0, a = 0;
          for (int y = 0; y < b; ++y)
            for (int x = 0; x < b; ++x) {
              const int px = (k % 10) * t + bx * b + x, py = (k / 10) * t + by * b + y;
              s += colour.GetPixels()[static_cast<size_t>(py) * colour.GetRowBytes() + px * 3 + 1];
              a += alpha.GetPixels()[static_cast<size_t>(py) * alpha.GetRowBytes() + px * 3];
            }
          sig[k].push_back(s / (b * b));
          sig[k].push_back(a / (b * b));
          if (a > 0) brush[k] = true;
        }
  };
  std::vector<std::vector<double>> mix, pastel, oil;
  std::vector<bool> mixBrush, pastelBrush, oilBrush;
  signatures(out, mix, mixBrush);
  signatures(share / "objectpacks" / "Pastel.zef", pastel, pastelBrush);
  signatures(share / "objectpacks" / "Classic Oil.zef", oil, oilBrush);
  auto diff = [](const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i) s += std::abs(a[i] - b[i]);
    return s / a.size();
  };
  int fromOil = 0;
  for (int k = 0; k < 100; ++k) {
    // One template gives all fifty cells of its half in order; an empty
    // detail cell of the oil keeps the pastel's.
    const bool oilCell = k >= 50 && oilBrush[k];
    const double d = diff(mix[k], oilCell ? oil[k] : pastel[k]);
    EXPECT_LT(d, 3.0) << "cell " << k << (oilCell ? " (oil)" : " (pastel)");
    fromOil += oilCell;
  }
  EXPECT_GT(fromOil, 0);

  test::RunDoc run;
  std::string error;
  ASSERT_TRUE(StatusCode(run.doc->SelectTemplateForRun(out, 0), &error)) << error;
  run.settings.m_nNumStrokes = 300;
  ASSERT_TRUE(run.Load("coffee.png"));
  ASSERT_TRUE(run.PaintToEnd());
  EXPECT_TRUE(run.recorder.Messages().empty()) << run.recorder.Messages().front();
  ASSERT_TRUE(run.doc->Output().HasImage());
  EXPECT_GT(run.doc->PaintRun().StrokesLaid(), 0);

  SetKnownFolderForTests(KnownFolder::kStockContent, {});
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
}

}  // namespace
}  // namespace wyl
