// Tests of the script node: scripts run on a photograph, the script types'
// worked numbers, and scripts that fail (syntax error, endless loop, index out
// of range, stop request) failing the node with a status text.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/algo/gaussian_rec_blur.h"
#include "engine/core/image_record.h"
#include "engine/core/node_type.h"
#include "engine/core/record.h"
#include "engine/nodes/node_types.h"
#include "engine/nodes/script_node.h"
#include "engine/nodes/script_types.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "platform/core/text.h"
#include "platform/gui/bitmap.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<CGraphScript> MakeScriptNode(const std::string& source) {
  RegisterNodeTypes();
  const NodeTypeInfo* info = CNodeTypeTable::Find(kTypeScript);
  EXPECT_NE(info, nullptr);
  std::unique_ptr<CGraphNode> n(info->create(*info));
  n->SetTypeId(kTypeScript);
  n->Initialize();
  auto* s = dynamic_cast<CGraphScript*>(n.release());
  s->SetSource(source);
  return std::unique_ptr<CGraphScript>(s);
}

const CQuickBitmap& Photo() {
  static CQuickBitmap photo;
  if (!photo.IsValid()) {
    EXPECT_TRUE(LoadPictureFile(test::TestDataFile("photos/coffee.png"), photo));
  }
  return photo;
}

// Byte c of pixel (x, y) of a bottom-up bitmap, y counted from the top.
uint8_t At(const CQuickBitmap& b, int x, int y, int c) {
  return b.GetData()[(static_cast<size_t>(b.GetHeight() - 1 - y) * b.GetWidth() + x) * 4 + c];
}

TEST(ScriptNode, TypeIsRegisteredWithHiddenVariablesAndTheEditButton) {
  auto n = MakeScriptNode("");
  EXPECT_EQ(n->m_sName, "Vortrel Script");
  ASSERT_EQ(n->GetParamCount(), 7);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(n->GetParamLabel(i), "Variable " + std::to_string(i + 1));
    EXPECT_EQ(n->GetParamKind(i), kKindSlider + kKindDisabledOffset);
  }
  EXPECT_EQ(n->GetParamLabel(6), "Edit Script");
  EXPECT_EQ(n->GetParamKind(6), kKindButton);
  EXPECT_TRUE(n->GetEngine().HasEngine());
}

// Scripts of the kinds users write, on a real photograph.
TEST(ScriptNode, ExampleScriptsGiveTheExpectedPixels) {
  const CQuickBitmap& photo = Photo();
  ASSERT_TRUE(photo.IsValid());
  const int w = photo.GetWidth(), h = photo.GetHeight();

  {  // invert through the channel accessors, top-down coordinates
    auto n = MakeScriptNode(
        "void main() {\n"
        "  image img(INPUT);\n"
        "  for (uint y = 0; y < img.height; y++)\n"
        "    for (uint x = 0; x < img.width; x++) {\n"
        "      img.Red(x, y) = 255 - img.Red(x, y);\n"
        "      img.Green(x, y) = 255 - img.Green(x, y);\n"
        "      img.Blue(x, y) = 255 - img.Blue(x, y);\n"
        "    }\n"
        "  img.SetOutput();\n"
        "}\n");
    CQuickBitmap in;
    in.CopyFrom(photo);
    ASSERT_EQ(n->Process(&in), 1) << n->GetStatusText();
    const CQuickBitmap& out = n->GetOutputImage();
    ASSERT_EQ(out.GetWidth(), w);
    ASSERT_EQ(out.GetHeight(), h);
    for (int i : {0, 1234, w * h - 1})
      for (int c = 0; c < 3; ++c) EXPECT_EQ(out.GetData()[i * 4 + c], 255 - photo.GetData()[i * 4 + c]);
  }
  {  // luma through a float image and VAR1 as a gain
    auto n = MakeScriptNode(
        "void main() {\n"
        "  fimage f(INPUT1);\n"
        "  for (uint y = 0; y < f.height; y++)\n"
        "    for (uint x = 0; x < f.width; x++) {\n"
        "      float l = f.Luma(x, y) * VAR1 / 100.0;\n"
        "      f.SetRGB(x, y, l, l, l);\n"
        "    }\n"
        "  f.SetOutput();\n"
        "}\n");
    n->SetParam(0, 50);
    CQuickBitmap in;
    in.CopyFrom(photo);
    ASSERT_EQ(n->Process(&in), 1) << n->GetStatusText();
    const CQuickBitmap& out = n->GetOutputImage();
    for (auto [x, y] : {std::pair{0, 0}, {w / 2, h / 3}, {w - 1, h - 1}}) {
      const double l = (0.2126 * At(photo, x, y, 2) + 0.7152 * At(photo, x, y, 1) + 0.0722 * At(photo, x, y, 0)) / 255.0;
      const int expect = static_cast<int>(static_cast<float>(l) * 0.5f * 255.0f);
      EXPECT_NEAR(At(out, x, y, 0), expect, 1);
      EXPECT_EQ(At(out, x, y, 0), At(out, x, y, 2));
    }
  }
  {  // a half-size picture through Resize; pixel (0, 0) is the top-left one
    auto n = MakeScriptNode(
        "void main() {\n"
        "  image img(INPUT);\n"
        "  img.Resize(img.width / 2, img.height / 2);\n"
        "  img.SetRGB(0, 0, 300, -5, 128);\n"
        "  img.SetOutput();\n"
        "}\n");
    CQuickBitmap in;
    in.CopyFrom(photo);
    ASSERT_EQ(n->Process(&in), 1) << n->GetStatusText();
    const CQuickBitmap& out = n->GetOutputImage();
    EXPECT_EQ(out.GetWidth(), w / 2);
    EXPECT_EQ(out.GetHeight(), h / 2);
    EXPECT_EQ(At(out, 0, 0, 2), 255);
    EXPECT_EQ(At(out, 0, 0, 1), 0);
    EXPECT_EQ(At(out, 0, 0, 0), 128);
  }
  {  // a script that never calls SetOutput leaves the input
    auto n = MakeScriptNode("void main() { image img(INPUT); img.Fill(1, 2, 3, 4); }\n");
    CQuickBitmap in;
    in.CopyFrom(photo);
    ASSERT_EQ(n->Process(&in), 1) << n->GetStatusText();
    EXPECT_EQ(std::memcmp(n->GetOutputImage().GetData(), photo.GetData(), static_cast<size_t>(w) * h * 4), 0);
  }
}

// Worked numbers of the script types, checked from inside a script: a failed
// check raises an exception whose text names the case.
TEST(ScriptNode, ScriptTypesKeepTheirWorkedNumbers) {
  auto n = MakeScriptNode(
      "void check(bool ok, int id) { if (!ok) { array<int> a(1); a[id + 5]; } }\n"
      "void main() {\n"
      "  image r(1, 1); r.SetRGB(0, 0, 255, 0, 0); r.RGB2YUV();\n"
      "  check(r.Red(0, 0) == 76, 1); check(r.Green(0, 0) == 90, 2); check(r.Blue(0, 0) == 255, 3);\n"
      "  rndgen g; g.SetSeed(0);\n"
      "  check(g.GetFloat() == 1.0 / 32768, 4); check(g.GetSeed() == 1, 5);\n"
      "  check(g.GetFloat() == 3534.0 / 32768, 6); check(g.GetSeed() == 69070, 7);\n"
      "  image z(5, 0); check(z.width == 5 && z.height == 1, 8);\n"
      "  fimage f(3, 1); f.SetRGB(0, 0, 1, 1, 1); f.SetRGB(1, 0, 2, 2, 2); f.SetRGB(2, 0, 4, 4, 4);\n"
      "  f.Resize(2, 1);\n"
      "  check(abs(f.Red(0, 0) - (1 + 0.5 * 2) / 1.5) < 1e-4, 9);\n"
      "  check(abs(f.Red(1, 0) - (0.5 * 2 + 4) / 1.5) < 1e-4, 10);\n"
      "  check(clamp255(300) == 255 && clamp(-1, 0, 1) == 0 && max(2, 3) == 3, 11);\n"
      "  pixel p(10, 20, 30); check(p.r == 10 && p.g == 20 && p.b == 30 && p.a == 255, 12);\n"
      "  image q(2, 2); q.Pixel(1, 1) = p; check(q.RGBQUAD(1, 1).rgbRed == 10 && q[(1 * 2 + 1) * 4 + 2] == 10, 13);\n"
      "  image c(q); q.Resize(8, 8); check(c.width == 2 && q.width == 8 && c.Red(1, 1) == 10, 14);\n"
      "}\n");
  CQuickBitmap in;
  in.Create(4, 4);
  ASSERT_EQ(n->Process(&in), 1) << n->GetStatusText();
}

struct FailCase {
  const char* name;
  const char* source;
  const char* status_part;
  int time_limit = 1;
};

// Every script that does not finish fails the node: status text, "Aborted"
// badge, and the abort picture at the input's size instead of the input.
TEST(ScriptNode, FailingScriptsFailTheNodeWithAStatusText) {
  const FailCase cases[] = {
      {"syntax error", "void main() { int x = ; }\n", "line 1"},
      {"no void main", "int main() { return 1; }\n", "Cannot find void main()"},
      {"no main at all", "void other() {}\n", "Missing correct declaration of main"},
      {"endless loop", "void main() { int i = 0; while (true) { i++; } }\n", "Infinite Loop Protection Engaged"},
      {"x out of range", "void main() { image img(INPUT); img.Red(img.width, 0) = 1; }\n", "X Out of range"},
      {"channel out of range", "void main() { image img(INPUT); img.Channel(4, img.width, img.height) = 1; }\n",
       "Channel Out of range"},
      {"index out of range", "void main() { image img(INPUT); img[img.width * img.height * 4] = 1; }\n",
       "Index out of bounds"},
      {"second input absent", "void main() { image img(INPUT2); img.Blue(0, 0) = 1; }\n", "Out of range"},
      {"huge image", "void main() { image img(100000, 100000); }\n", "Image too large"},
      // The library's compiler aborts on these instead of reporting an error.
      {"void calls as operands", "void main() { image img(INPUT); img.Fill(1, 2, 3, 4) & img.Fill(4, 3, 2, 1); }\n",
       "cannot take this script"},
      {"copies in a loop", "void main() { image a(4000, 4000); image b(4000, 4000); while (true) a.Copy(b); }\n",
       "Too many image copies", 20},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = MakeScriptNode(c.source);
    n->GetEngine().m_nTimeLimit = c.time_limit;
    CQuickBitmap in;
    in.Create(32, 16);
    std::memset(in.GetData(), 200, 32 * 16 * 4);
    EXPECT_EQ(n->Process(&in), 0);
    EXPECT_EQ(n->GetErrorStatus(), kErrorAborted);
    EXPECT_NE(n->GetStatusText().find("'Vortrel Script' was Aborted"), std::string::npos) << n->GetStatusText();
    EXPECT_NE(n->GetStatusText().find(c.status_part), std::string::npos) << n->GetStatusText();
    const CQuickBitmap& out = n->GetOutputImage();
    ASSERT_EQ(out.GetWidth(), 32);
    ASSERT_EQ(out.GetHeight(), 16);
    // Red text on black: the corners black, some pixels red.
    EXPECT_EQ(out.GetData()[2], 0);
    EXPECT_EQ(out.GetData()[3], 255);
    int red = 0;
    for (int i = 0; i < 32 * 16; ++i) red = std::max<int>(red, out.GetData()[i * 4 + 2] - out.GetData()[i * 4 + 1]);
    EXPECT_GT(red, 100);
  }
}

TEST(ScriptNode, AbortPictureIsTheMessageInRedOnBlack) {
  auto n = MakeScriptNode("void main() { while (true) {} }\n");
  n->GetEngine().m_nTimeLimit = 1;
  CQuickBitmap in;
  in.Create(480, 120);
  std::memset(in.GetData(), 200, 480 * 120 * 4);
  EXPECT_EQ(n->Process(&in), 0);
  const CQuickBitmap& out = n->GetOutputImage();
  ASSERT_EQ(out.GetWidth(), 480);
  ASSERT_EQ(out.GetHeight(), 120);
  // The line is centred: red pixels only in a band around the middle row,
  // none in the top and bottom quarters; green and blue stay 0.
  int red_rows_mid = 0, red_rows_edge = 0, green = 0;
  for (int y = 0; y < 120; ++y) {
    bool red = false;
    for (int x = 0; x < 480; ++x) {
      red = red || At(out, x, y, 2) > 128;
      green = std::max<int>(green, std::max(At(out, x, y, 1), At(out, x, y, 0)));
    }
    (y > 40 && y < 80 ? red_rows_mid : red_rows_edge) += red;
  }
  EXPECT_GT(red_rows_mid, 6);
  EXPECT_EQ(red_rows_edge, 0);
  EXPECT_EQ(green, 0);
  Bitmap shot;
  shot.FromBottomUpRows(out.GetData(), 480, 120, 480 * 4);
  EXPECT_TRUE(shot.SavePng(test::ArtefactDir() / "engine_script_abort.png"));
}

TEST(ScriptNode, ImageSharpenIsTheEnginesThreeByThreeSharpen) {
  auto n = MakeScriptNode("void main() { image img(INPUT); img.Sharpen(50); img.SetOutput(); }\n");
  const CQuickBitmap& photo = Photo();
  ASSERT_TRUE(photo.IsValid());
  ASSERT_EQ(n->Process(const_cast<CQuickBitmap*>(&photo)), 1) << n->GetStatusText();
  CQuickBitmap expected;
  expected.CopyFrom(photo);
  CGaussianRecBlur().Sharpen(expected.GetData(), expected.GetWidth(), expected.GetHeight(), 4, 50);
  const CQuickBitmap& out = n->GetOutputImage();
  ASSERT_EQ(out.GetWidth(), expected.GetWidth());
  ASSERT_EQ(out.GetHeight(), expected.GetHeight());
  EXPECT_EQ(std::memcmp(out.GetData(), expected.GetData(), size_t(out.GetWidth()) * out.GetHeight() * 4), 0);
  EXPECT_NE(std::memcmp(out.GetData(), photo.GetData(), size_t(out.GetWidth()) * out.GetHeight() * 4), 0);
}

TEST(ScriptNode, StopRequestEndsARunningScript) {
  auto n = MakeScriptNode("void main() { while (true) {} }\n");
  n->GetEngine().m_nTimeLimit = 600;
  CQuickBitmap in;
  in.Create(8, 8);
  std::atomic<int> result{-1};
  std::thread t([&] { result = n->Process(&in); });
  while (!n->GetEngine().IsRunning() && result == -1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  n->AbortProcessing();
  t.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(n->GetErrorStatus(), kErrorAborted);
  EXPECT_NE(n->GetStatusText().find("Stopped"), std::string::npos);
}

// The time limit counts the script's own processor time: a sound script
// whose core is shared with busy threads takes longer than its limit on the
// wall clock and still finishes.
TEST(ScriptNode, TimeLimitCountsTheScriptsOwnWorkNotTheBusyMachine) {
  const auto script = [](int64_t loops) {
    return "void main() { int s = 0; for (int i = 0; i < " + std::to_string(loops) +
           "; i++) s += i & 7; image img(INPUT); img.Red(0, 0) = s & 255; img.SetOutput(); }\n";
  };
  CQuickBitmap in;
  in.Create(4, 4);
  // The loop count that costs this machine about a quarter of a second of
  // processor time (a sanitizer build is several times slower).
  int64_t loops = 200000;
  {
    auto probe = MakeScriptNode(script(loops));
    probe->GetEngine().m_nTimeLimit = 600;
    const uint64_t before = GetThreadCpuTimeMs();
    ASSERT_EQ(probe->Process(&in), 1) << probe->GetStatusText();
    const uint64_t used = std::max<uint64_t>(1, GetThreadCpuTimeMs() - before);
    loops = std::clamp<int64_t>(loops * 250 / static_cast<int64_t>(used), 1000, 200000000);
  }
  // This thread and eight spinning ones on one core: the script gets about
  // a ninth of it, so its quarter second of work takes over two seconds.
  cpu_set_t saved, one;
  ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof saved, &saved), 0);
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0) GTEST_SKIP() << "no thread affinity here";
  std::atomic<bool> spin{true};
  std::vector<std::thread> busy;
  for (int i = 0; i < 8; ++i)
    busy.emplace_back([&] {
      pthread_setaffinity_np(pthread_self(), sizeof one, &one);
      while (spin.load(std::memory_order_relaxed)) {
      }
    });
  auto n = MakeScriptNode(script(loops));
  n->GetEngine().m_nTimeLimit = 1;
  const int result = n->Process(&in);
  spin = false;
  for (auto& t : busy) t.join();
  pthread_setaffinity_np(pthread_self(), sizeof saved, &saved);
  EXPECT_EQ(result, 1) << n->GetStatusText();
}

TEST(ScriptNode, TwoInputsOfDifferentSizeAreRefusedAndEqualOnesReachTheScript) {
  auto n = MakeScriptNode(
      "void main() { image a(INPUT1); image b(INPUT2);\n"
      "  a.SetRGB(0, 0, a.Red(0, 0) + b.Red(0, 0), 0, 0); a.SetOutput(); }\n");
  CQuickBitmap a, b, c;
  a.Create(4, 4);
  b.Create(4, 4);
  c.Create(4, 5);
  std::memset(a.GetData(), 100, 64);
  std::memset(b.GetData(), 50, 64);
  EXPECT_EQ(n->Process2(&a, &c), 0);
  EXPECT_EQ(n->GetStatusText(), "");
  ASSERT_EQ(n->Process2(&a, &b), 1) << n->GetStatusText();
  EXPECT_EQ(At(n->GetOutputImage(), 0, 0, 2), 150);
}

// The record keeps source and time limit; stored byte code is skipped and
// never run, so a record whose byte code is garbage still runs its source.
TEST(ScriptNode, RecordSkipsStoredByteCodeAndCompilesTheSource) {
  Archive out = Archive::ForStoring();
  {
    CRecord rec(out);
    rec.WriteString("void main() { image i(INPUT); i.Fill(9, 8, 7, 6); i.SetOutput(); }");
    rec.WriteInt(6);
    rec.WriteBytes("\xde\xad\xbe\xef\x01\x02", 6);
    rec.WriteInt(7);
    rec.WriteInt(0);
  }
  const auto bytes = std::vector<uint8_t>(out.GetBytes().begin(), out.GetBytes().end());
  auto n = MakeScriptNode("");
  {
    Archive in = Archive::ForLoading(bytes);
    CRecord rec(in);
    n->SerializeExtra(rec, 0);
  }
  EXPECT_EQ(n->GetEngine().m_nTimeLimit, 7);
  CQuickBitmap img;
  img.Create(2, 2);
  ASSERT_EQ(n->Process(&img), 1) << n->GetStatusText();
  EXPECT_EQ(n->GetOutputImage().GetData()[0], 7);
  EXPECT_EQ(n->GetOutputImage().GetData()[3], 6);

  // Written back: the source, no byte code, the limit.
  Archive again = Archive::ForStoring();
  {
    CRecord rec(again);
    n->SerializeExtra(rec, 0);
  }
  auto m = MakeScriptNode("");
  Archive in = Archive::ForLoading(std::vector<uint8_t>(again.GetBytes().begin(), again.GetBytes().end()));
  CRecord rec(in);
  m->SerializeExtra(rec, 0);
  EXPECT_EQ(m->GetEngine().m_sSource, n->GetEngine().m_sSource);
  EXPECT_EQ(m->GetEngine().m_nTimeLimit, 7);

  // A byte-code length past the end of the record is refused.
  Archive bad = Archive::ForStoring();
  {
    CRecord w(bad);
    w.WriteString("void main() {}");
    w.WriteInt(1 << 30);
  }
  Archive bin = Archive::ForLoading(std::vector<uint8_t>(bad.GetBytes().begin(), bad.GetBytes().end()));
  CRecord br(bin);
  auto k = MakeScriptNode("keep");
  EXPECT_ANY_THROW(k->SerializeExtra(br, 0));
  EXPECT_EQ(k->GetEngine().m_sSource, "keep");
}

TEST(ScriptNode, EngineIsCreatedWithTheInstalledLibraryVersion) {
  CAngelScriptEngine e;
  ASSERT_TRUE(e.Create());
  EXPECT_GE(e.BuildFromSource("void main() { float v = VAR1 + ZOOM + FULLWIDTH; traceint(1); tracefloat(v); }"), 0);
  EXPECT_TRUE(e.IsBuilt());
  EXPECT_EQ(e.Run(), 0);
  // A warning lands in the console with its colour prefix and line.
  e.BuildFromSource("void main() {\n\n\n\n\n\n  int x = 1.5f; }");
  ASSERT_FALSE(e.GetWarningLines().empty());
  EXPECT_EQ(e.GetWarningLines()[0], 7u);
  bool found = false;
  for (const std::string& l : e.GetConsole())
    found |= l.rfind("\x03" "02,00>line 7 : WARNING : ", 0) == 0;
  EXPECT_TRUE(found);
}

// A new node with no source takes the stock default script (shipped as
// UTF-16 from content/modules), compiles it once and runs it: it passes the
// picture through at its defaults and sharpens by "Variable 2".
TEST(ScriptNode, NewNodeRunsTheStockDefaultScript) {
  std::string utf8;
  ASSERT_TRUE(ReadWholeFile(test::FixtureDir() / ".." / ".." / "content" / "modules" / "default.vtscript", &utf8));
  const std::u16string wide = Utf8ToUtf16(utf8);
  std::vector<uint8_t> bytes;
  for (char16_t c : wide) {
    bytes.push_back(uint8_t(c & 0xFF));
    bytes.push_back(uint8_t(c >> 8));
  }
  const fs::path modules = test::ScratchDir("script_default_modules");
  ASSERT_TRUE(AtomicSave(modules / "default.vtscript", bytes));
  setenv("VORTREL_MODULES_DIR", modules.c_str(), 1);

  CQuickBitmap in;
  in.CopyFrom(Photo());
  const size_t size = size_t(in.GetWidth()) * in.GetHeight() * 4;
  {
    auto n = MakeScriptNode("");
    ASSERT_EQ(n->Process(&in), 1) << n->GetStatusText();
    EXPECT_TRUE(n->GetEngine().IsBuilt());
    EXPECT_NE(n->GetEngine().m_sSource.find("void main()"), std::string::npos);
    EXPECT_EQ(std::memcmp(n->GetOutputImage().GetData(), in.GetData(), size), 0);
  }
  {
    auto n = MakeScriptNode("");
    n->SetParam(1, 50);
    ASSERT_EQ(n->Process(&in), 1) << n->GetStatusText();
    CQuickBitmap expected;
    expected.CopyFrom(in);
    CGaussianRecBlur().Sharpen(expected.GetData(), expected.GetWidth(), expected.GetHeight(), 4, 50);
    EXPECT_EQ(std::memcmp(n->GetOutputImage().GetData(), expected.GetData(), size), 0);
  }
  unsetenv("VORTREL_MODULES_DIR");
}

}  // namespace
}  // namespace wyl::engine
