// The signature drawing model: strokes from mouse input, Relax, the paint
// box, and the traced-image and SVG inputs with the SVG screening.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "tools/signature_drawing.h"
#include "tools/signature_library.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Types(const CSignatureStrokes& s) {
  std::vector<uint8_t> out;
  for (const SignaturePoint& p : s.Points()) out.push_back(p.type);
  return out;
}

SignatureDrawing Surface(int w = 400, int h = 200, bool smoothing = true) {
  SignatureDrawing d;
  d.SetClientSize(w, h);
  d.ClearStrokes();
  d.smoothingEnabled = smoothing ? 1 : 0;
  return d;
}

void Draw(SignatureDrawing& d, const std::vector<Point>& pts) {
  d.Press(pts.front());
  for (size_t i = 1; i < pts.size(); ++i) d.Move(pts[i]);
  d.Release();
}

TEST(SignatureDrawing, MouseStrokesTable) {
  struct Case {
    const char* label;
    std::vector<Point> pts;
    std::vector<uint8_t> types;
  } cases[] = {
      {"a click leaves its move point", {{10, 10}}, {6}},
      {"one move makes one line", {{10, 10}, {50, 20}}, {6, 2}},
      {"two moves fit to a line to the second", {{10, 10}, {50, 20}, {90, 40}}, {6, 2}},
  };
  for (const Case& c : cases) {
    SignatureDrawing d = Surface();
    Draw(d, c.pts);
    EXPECT_EQ(Types(d.strokes), c.types) << c.label;
    const SignaturePoint& last = d.strokes.Points().back();
    EXPECT_DOUBLE_EQ(last.x, c.pts.back().x / 400.0) << c.label;
    EXPECT_DOUBLE_EQ(last.y, c.pts.back().y / 200.0) << c.label;
    EXPECT_EQ(d.capturing, 0);
  }
}

TEST(SignatureDrawing, ACurvedStrokeBecomesCubicsAndOutsidePointsStay) {
  SignatureDrawing d = Surface();
  std::vector<Point> arc;
  for (int i = 0; i <= 40; ++i) arc.push_back({20 + i * 8, int(100 - 60 * std::sin(i * 3.14159 / 40))});
  Draw(d, arc);
  const std::vector<uint8_t> t = Types(d.strokes);
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(t[0], 6);
  EXPECT_EQ(t[1], 4);
  EXPECT_EQ(t[2], 0);
  EXPECT_EQ(t[3], 0);
  EXPECT_LT(t.size(), arc.size());  // thinned and fitted
  // Dragged past the left edge: a coordinate below 0 is kept.
  Draw(d, {{10, 10}, {-40, 10}});
  EXPECT_LT(d.strokes.Points().back().x, 0.0);
  // Without the drawing switch nothing is recorded.
  d.drawingEnabled = 0;
  const int before = d.strokes.GetCount();
  EXPECT_FALSE(d.Press({5, 5}));
  EXPECT_EQ(d.strokes.GetCount(), before);
}

TEST(SignatureDrawing, RelaxRefitsEveryStrokeAndEmptiesASinglePoint) {
  SignatureDrawing d = Surface(400, 200, false);
  std::vector<Point> zig;
  for (int i = 0; i <= 30; ++i) zig.push_back({20 + i * 10, 100 + (i % 2 ? 3 : -3)});
  Draw(d, zig);
  Draw(d, {{50, 150}, {200, 150}, {350, 160}});
  const size_t rough = d.strokes.Points().size();
  d.fitTolerance = 100;
  d.RelaxAll();
  const std::vector<uint8_t> t = Types(d.strokes);
  EXPECT_EQ(std::count(t.begin(), t.end(), uint8_t(6)), 2);
  EXPECT_LT(t.size(), rough);
  EXPECT_EQ(t[0], 6);

  SignatureDrawing one = Surface();
  Draw(one, {{10, 10}});
  one.RelaxAll();
  EXPECT_FALSE(one.strokes.HasPoints());
}

TEST(SignatureDrawing, PaintBoxKeepsTheDrawingsShape) {
  struct Case {
    double ratio;
    int W, H;
    int w, h, ox, oy;
  } cases[] = {{1.0, 200, 100, 100, 100, 50, 0}, {0.25, 200, 100, 200, 50, 0, 25}, {0.5, 200, 100, 200, 100, 0, 0}};
  for (const Case& c : cases) {
    const SignatureBox b = FitSignatureBox(c.ratio, c.W, c.H);
    EXPECT_EQ(b.w, c.w) << c.ratio;
    EXPECT_EQ(b.h, c.h) << c.ratio;
    EXPECT_EQ(b.ox, c.ox) << c.ratio;
    EXPECT_EQ(b.oy, c.oy) << c.ratio;
  }
  CSignatureStrokes s;
  s.AddPoint(0, 0, 6);
  s.AddPoint(1, 1, 2);
  const auto figures = SignatureFigures(s, FitSignatureBox(1.0, 200, 100));
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].front(), Point(50, 0));
  EXPECT_EQ(figures[0].back(), Point(150, 100));
}

TEST(SignatureDrawing, InputExtension) {
  EXPECT_EQ(SignatureInputExtension("/a/Name.SVG"), "svg");
  EXPECT_EQ(SignatureInputExtension("/a/b.png"), "png");
  EXPECT_EQ(SignatureInputExtension("a.sv"), "");
  EXPECT_EQ(SignatureInputExtension(".svg"), "");
}

struct SignatureFiles : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("wyl_sigfiles_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static void ExpectInside(const CSignatureStrokes& s, double margin) {
    ASSERT_TRUE(s.HasPoints());
    EXPECT_EQ(s.GetType(0), 6);
    for (const SignaturePoint& p : s.Points()) {
      EXPECT_GE(p.x, margin - 0.01);
      EXPECT_LE(p.x, 1.0 - margin + 0.01);
      EXPECT_GE(p.y, margin - 0.01);
      EXPECT_LE(p.y, 1.0 - margin + 0.01);
    }
  }
};

TEST_F(SignatureFiles, AnSvgBecomesStrokesInTheFittedBox) {
  const std::string path = Write("sig.svg",
                                 "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='100'>"
                                 "<path d='M20 70 C 60 10, 100 10, 140 60 S 220 90, 280 30' fill='none' "
                                 "stroke='black' stroke-width='6'/></svg>");
  SignatureDrawing d = Surface(400, 200);
  std::string error;
  ASSERT_TRUE(ReadSignatureSvg(path, d, &error)) << error;
  ExpectInside(d.strokes, 0.03);
  // 300 x 100 in a 400 x 200 surface: the box is 400 x 133, so nothing lies
  // below 0.03 + 0.94 x 133 / 200.
  for (const SignaturePoint& p : d.strokes.Points()) EXPECT_LE(p.y, 0.03 + 0.94 * 133 / 200 + 0.01);
  // The strokes are the signature library's: they keep through its file.
  SignatureFileRecord rec;
  rec.strokes = d.strokes;
  const std::string sig = (dir / "svg.sig").string();
  ASSERT_TRUE(rec.Save(sig, &error)) << error;
  SignatureFileRecord back;
  ASSERT_TRUE(back.Load(sig, &error)) << error;
  ASSERT_EQ(back.strokes.GetCount(), d.strokes.GetCount());
  for (int i = 0; i < d.strokes.GetCount(); ++i) {
    EXPECT_EQ(back.strokes.GetType(i), d.strokes.GetType(i));
    EXPECT_DOUBLE_EQ(back.strokes.GetPoint(i)->x, d.strokes.GetPoint(i)->x);
  }
}

TEST_F(SignatureFiles, HostileOrBrokenSvgIsRefusedAndChangesNothing) {
  std::string deep = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
  for (int i = 0; i < 100; ++i) deep += "<g>";
  for (int i = 0; i < 100; ++i) deep += "</g>";
  deep += "</svg>";
  const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                           "width='10' height='10'>";
  struct Case {
    const char* label;
    std::string text;
    const char* reason;  // part of the message after the first line, or "" for the plain one
  } cases[] = {
      {"nested too deeply", deep, "nested too deeply"},
      {"an image of another file", head + "<image href='/etc/hostname' width='5' height='5'/></svg>", "other files"},
      {"a use of another file", head + "<use xlink:href='other.svg#a'/></svg>", "other files"},
      {"a style sheet import", head + "<style>@import url(x.css);</style></svg>", "other files"},
      {"a fill from another file", head + "<rect width='5' height='5' fill='url(pat.svg#p)'/></svg>", "other files"},
      {"an entity", "<!DOCTYPE svg [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>" + head + "&e;</svg>", "entities"},
      {"not XML", "this is no svg", ""},
      {"no size", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>", ""},
  };
  for (const Case& c : cases) {
    const std::string path = Write("bad.svg", c.text);
    SignatureDrawing d = Surface();
    d.strokes.AddPoint(0.5, 0.5, 6);
    std::string error;
    EXPECT_FALSE(ReadSignatureSvg(path, d, &error)) << c.label;
    EXPECT_EQ(error.rfind(kSvgReadError, 0), 0u) << c.label << ": " << error;
    if (*c.reason) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
    }
    EXPECT_EQ(d.strokes.GetCount(), 1) << c.label;
  }
  // A file past the size limit is refused before it is parsed.
  const std::string big = Write("big.svg", head + std::string(9 << 20, ' ') + "</svg>");
  SignatureDrawing d = Surface();
  std::string error;
  EXPECT_FALSE(ReadSignatureSvg(big, d, &error));
  EXPECT_NE(error.find("larger"), std::string::npos);
}

TEST_F(SignatureFiles, ATracedLineDrawingBecomesStrokes) {
  const int w = 200, h = 100;
  std::vector<uint8_t> bgra(size_t(w) * h * 4, 255);
  for (int y = 40; y < 60; ++y)
    for (int x = 20; x < 180; ++x) {
      uint8_t* p = bgra.data() + (size_t(y) * w + x) * 4;
      p[0] = p[1] = p[2] = 0;
    }
  const fs::path png = dir / "line.png";
  ASSERT_TRUE(CISImageEx::SaveBGRAAsPNG(png, bgra.data(), w, h));
  SignatureDrawing d = Surface(400, 200);
  std::string error;
  ASSERT_TRUE(TraceSignatureImage(png.string(), d, &error)) << error;
  ExpectInside(d.strokes, 0.05);
  // The bar's outline spans most of the picture's width.
  double lo = 1, hi = 0;
  for (const SignaturePoint& p : d.strokes.Points()) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  EXPECT_NEAR(lo, 0.05 + 0.9 * 20 / 200, 0.02);
  EXPECT_NEAR(hi, 0.05 + 0.9 * 180 / 200, 0.02);
  // An unreadable file changes nothing.
  const std::string junk = (dir / "junk.png").string();
  std::ofstream(junk) << "not a picture";
  EXPECT_FALSE(TraceSignatureImage(junk, d, &error));
  EXPECT_TRUE(d.strokes.HasPoints());
}

}  // namespace
}  // namespace wyl
