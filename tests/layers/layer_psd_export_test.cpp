// Layered PSD export: the records handed to the writer, the merged image
// against the compositing, and the file as ImageMagick reads it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "imaging/quick_bitmap8.h"
#include "layers/layer_master.h"
#include "tests/layers/layer_fixtures.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::string RunCommand(const std::string& cmd) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return out;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p.get())) out += buf.data();
  return out;
}

void BuildStack(CLayerMaster& m) {
  m.ResetToDefault();
  CLayer* s = m.AddLayer(31);
  s->SetParamValue(0, RGB(200, 120, 40));
  s->m_nOpacity = 50;
  s->m_nBlendMode = 1;
  m.AddLayer(10);
  CLayer* mask = m.AddLayer(17);  // a vignette drawn as a mask
  mask->m_nBlendMode = 26;
  m.AddLayer(12)->m_nBlendMode = 2;
  m.AddLayer(19)->m_bVisible = 0;
}

TEST(LayerPSDExport, MergedImageEqualsTheCompositeAndTheFileReadsBack) {
  CISImageEx painted;
  test::MakePainted(painted, 64, 40);
  CLayerMaster m, r;
  BuildStack(m);
  BuildStack(r);
  CQuickBitmap dest, ref;
  dest.Create(64, 40);
  ref.Create(64, 40);
  const auto path = test::ScratchDir("layers_psd") / "stack_LAYERS.psd";
  std::string err;
  ASSERT_EQ(m.ExportPSD(&painted, nullptr, nullptr, dest, 1.0, path, &err), 1) << err;
  r.Render(&painted, nullptr, nullptr, ref, 1.0, 0);
  // The merged image is the composite (the invert is applied once).
  for (size_t i = 0; i < dest.PixelCount() * 4; ++i)
    if (i % 4 != 3) {
      ASSERT_EQ(dest.GetData()[i], ref.GetData()[i]) << i;
    }

  // ImageMagick lists the merged image first, then one frame per layer.
  const std::string out =
      RunCommand("identify -format '%[label]|%[compose]|%[psd:layer.opacity]\\n' '" + path.string() + "' 2>/dev/null");
  SCOPED_TRACE(out);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < out.size()) {
    const size_t nl = out.find('\n', pos);
    lines.push_back(out.substr(pos, nl - pos));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  ASSERT_EQ(lines.size(), 5u);  // merged + base, solid, invert, blur (the mask and the hidden layer add none)
  // Names, blend modes and opacities (50 % is the byte 127, read as 127 x 257).
  EXPECT_EQ(lines[1], "Painted Image (Main)|Over|65535");
  EXPECT_EQ(lines[2], "Solid Color|Multiply|32639");
  EXPECT_EQ(lines[3], "Invert|Over|65535");
  EXPECT_EQ(lines[4], "Gaussian Blur+mask|Screen|65535");
}

TEST(LayerPSDExport, AFailedWriteIsReported) {
  CISImageEx painted;
  test::MakePainted(painted, 16, 16);
  CLayerMaster m;
  BuildStack(m);
  CQuickBitmap dest;
  dest.Create(16, 16);
  std::string err;
  EXPECT_EQ(m.ExportPSD(&painted, nullptr, nullptr, dest, 1.0, "/nonexistent-folder/x.psd", &err), -1);
  EXPECT_NE(err.find("could not be written"), std::string::npos);
}

}  // namespace
}  // namespace wyl
