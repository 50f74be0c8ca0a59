// The save variants: each writes the picture its row says (size, resolution,
// depth), and each refuses a read-only file and fails on a folder it cannot
// write to, saying so and leaving the file that was there as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Fill(CISImageEx& image, int32_t w, int32_t h, uint32_t bits, uint8_t seed) {
  ASSERT_EQ(image.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), bits), 0u);
  const size_t n = static_cast<size_t>(image.GetRowBytes()) * h;
  for (size_t i = 0; i < n; ++i) image.GetPixels()[i] = static_cast<uint8_t>(seed + i * 7);
}

// A folder nobody can add a file to: read-only, and (for a process that
// ignores permissions) marked immutable. Undone when it goes.
struct LockedFolder {
  explicit LockedFolder(const std::filesystem::path& d) : dir(d) {
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (Writable()) SetImmutable(true);
    locked = !Writable();
  }
  ~LockedFolder() {
    SetImmutable(false);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  }
  bool Writable() const {
    const std::filesystem::path probe = dir / "probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
  }
  void SetImmutable(bool on) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      (void)::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }
  std::filesystem::path dir;
  bool locked = false;
};

struct SaveDoc {
  SaveDoc() : root(test::ScratchDir("save_variants")) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("save variants test");
    doc.SetProfile(profile.get());
    // The input as a file of its own, 200 x 100, cropped to its left half.
    CISImageEx input;
    Fill(input, 200, 100, 24, 17);
    EXPECT_EQ(input.SaveFile(root / "input.png"), 0u);
    EXPECT_TRUE(doc.LoadInput(root / "input.png"));
    profile->WriteProfileInt("Settings", "CustomDPI", 150);
    Fill(doc.Output(), 101, 75, 24, 3);
    Fill(doc.Composer().FinalCanvasRGB(), 101, 75, 24, 40);
    Fill(doc.Composer().FinalThickness(), 101, 75, 8, 9);
    Fill(doc.Panes().Panorama(), 64, 32, 24, 90);
    DocTestAccess::InputAlpha(doc).Create(10, 10);
    std::fill(DocTestAccess::InputAlpha(doc).GetData(), DocTestAccess::InputAlpha(doc).GetData() + 100, uint8_t{77});
    doc.SetCropSelection(Rect{0, 0, 50, 100}, 100, 100);
  }
  ~SaveDoc() { Profile::SetProfileRootForTests({}); }
  std::filesystem::path root;
  std::unique_ptr<Profile> profile;
  CWYLDoc doc;
};

using Writer = std::function<int(CWYLDoc&, const std::filesystem::path&, std::string*)>;

struct Variant {
  const char* name;
  const char* file;
  Writer write;
  int32_t width, height, dpi, bits;
};

std::vector<Variant> Variants() {
  return {
      {"plain", "plain.png", [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.WriteOutputFile(p, 0), e); }, 101, 75, 150, 24},
      {"double", "double.png", [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.WriteDoubleSizeOutput(p), e); }, 202, 150,
       150, 24},
      {"half", "half.png", [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.Commands().WriteHalfSize(p), e); }, 50, 37, 72,
       24},
      // PNG data whatever the name says.
      {"input alpha", "alpha.jpg", [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.Commands().WriteWithInputAlpha(p), e); },
       101, 75, 72, 32},
      {"no canvas", "nocanvas.png",
       [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.Commands().WriteWithoutCanvas(p), e); }, 101, 75, -1, 24},
      {"360", "pano.png", [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.Commands().Write360Image(p), e); }, 64, 32, -1,
       24},
      {"input crop", "input.bmp", [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.Commands().WriteInputCrop(p), e); }, 100,
       100, -1, 24},
      {"enhancer", "enhance.png",
       [](CWYLDoc& d, auto& p, auto* e) {
         std::string name;
         return StatusCode(d.Commands().ExportOutputForEnhancer(p, name), e) == 1 && !name.empty() ? 1 : 0;
       },
       101,
       75, 150, 24},
      {"transparent", "transparent.png",
       [](CWYLDoc& d, auto& p, auto* e) { return StatusCode(d.Commands().WriteTransparentPNG(p), e) ? 1 : 0; }, 101, 75, -1, 32},
  };
}

TEST(SaveVariants, EachWritesItsPictureAndAFailedWriteKeepsTheOldFile) {
  SaveDoc s;
  const std::filesystem::path good = s.root / "good", locked = s.root / "locked";
  std::filesystem::create_directories(good);
  std::filesystem::create_directories(locked);
  for (const Variant& v : Variants()) {
    SCOPED_TRACE(v.name);
    std::string error;
    ASSERT_EQ(v.write(s.doc, good / v.file, &error), 1) << error;
    CISImageEx back;
    back.m_bWantRGBA = v.bits == 32 ? 1 : 0;
    ASSERT_EQ(back.LoadFile(good / v.file), 0u);
    EXPECT_EQ(back.m_nWidth, static_cast<uint32_t>(v.width));
    EXPECT_EQ(back.m_nHeight, static_cast<uint32_t>(v.height));
    EXPECT_EQ(back.m_nBits, static_cast<uint32_t>(v.bits));
    if (v.dpi > 0) {
      int32_t x = 0, y = 0;
      back.GetFileDPI(x, y);
      EXPECT_NEAR(x, v.dpi, 1);  // a PNG keeps pixels per metre
    }
    // The user's file where the save goes, in a folder that takes no new file.
    const std::filesystem::path old = locked / v.file;
    { std::ofstream(old, std::ios::binary) << "the user's own " << v.name; }
    const std::vector<uint8_t> before = ReadAll(old);
    {
      LockedFolder lock(locked);
      if (!lock.locked) GTEST_SKIP() << "this file system lets the test write into a read-only folder";
      error.clear();
      EXPECT_EQ(v.write(s.doc, old, &error), 0);
      EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadAll(old), before);
    // A read-only file is refused.
    std::filesystem::permissions(old, std::filesystem::perms::owner_read);
    error.clear();
    EXPECT_EQ(v.write(s.doc, old, &error), 0);
    EXPECT_EQ(error, "Read-Only file!\nThe existing file is read only and it can't be overwritten.");
    EXPECT_EQ(ReadAll(old), before);
    std::filesystem::permissions(old, std::filesystem::perms::owner_all);
  }
  // Nothing but the pictures is left in the folders (no temporary files).
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(good)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, Variants().size());
}

TEST(SaveVariants, PixelsOfTheAlphaTransparentAndCroppedSaves) {
  SaveDoc s;
  ASSERT_EQ(StatusCode(s.doc.Commands().WriteWithInputAlpha(s.root / "a.png")), 1);
  CISImageEx a;
  a.m_bWantRGBA = 1;
  ASSERT_EQ(a.LoadFile(s.root / "a.png"), 0u);
  ASSERT_EQ(a.m_nBits, 32u);
  // The input's alpha stretched over the painting; the colours are the painting's.
  EXPECT_EQ(a.GetPixels()[3], 77);
  EXPECT_EQ(a.GetPixels()[a.GetRowBytes() * 74 + 4 * 100 + 3], 77);
  EXPECT_EQ(a.GetPixels()[0], s.doc.Output().GetPixels()[0]);
  ASSERT_TRUE(s.doc.Commands().WriteTransparentPNG(s.root / "t.png"));
  CISImageEx t;
  t.m_bWantRGBA = 1;
  ASSERT_EQ(t.LoadFile(s.root / "t.png"), 0u);
  const CISImageEx& thick = s.doc.Composer().FinalThickness();
  EXPECT_EQ(t.GetPixels()[t.GetRowBytes() * 10 + 4 * 20 + 3], thick.GetPixels()[thick.GetRowBytes() * 10 + 20]);
  EXPECT_EQ(t.GetPixels()[t.GetRowBytes() * 10 + 4 * 20 + 1],
            s.doc.Output().GetPixels()[s.doc.Output().GetRowBytes() * 10 + 3 * 20 + 1]);
  // The input file is read again: its left half, not the fitted copy.
  ASSERT_EQ(StatusCode(s.doc.Commands().WriteInputCrop(s.root / "in.bmp")), 1);
  CISImageEx in, src;
  ASSERT_EQ(in.LoadFile(s.root / "in.bmp"), 0u);
  ASSERT_EQ(src.LoadFile(s.root / "input.png"), 0u);
  EXPECT_EQ(in.GetPixels()[in.GetRowBytes() * 50 + 3 * 60], src.GetPixels()[src.GetRowBytes() * 50 + 3 * 60]);
  // A crop of the whole picture is none; a file that is gone gives the
  // input in memory and the path is forgotten.
  s.doc.SetCropSelection(Rect{0, 0, 100, 100}, 100, 100);
  std::filesystem::remove(s.root / "input.png");
  ASSERT_EQ(StatusCode(s.doc.Commands().WriteInputCrop(s.root / "in2.bmp")), 1);
  ASSERT_EQ(in.LoadFile(s.root / "in2.bmp"), 0u);
  EXPECT_EQ(in.m_nWidth, s.doc.InputImage().m_nWidth);
  EXPECT_TRUE(s.doc.InputPath().empty());
}

TEST(SaveVariants, DialogsNamesAndFolders) {
  SaveDoc s;
  RecordingHost& host = test::HostOf(s.doc);
  s.doc.App().m_sPresetFileName = "Oil.zef";
  s.doc.App().m_nSaveType = 1;
  s.doc.App().m_sSavePath = s.root / "fixed";
  s.profile->WriteProfileString("Document", "outPath", (s.root / "remembered").string());
  std::vector<SaveDialogRequest> seen;
  std::filesystem::path answer;
  host.saveDialog = [&](const SaveDialogRequest& r, std::filesystem::path& chosen) {
    seen.push_back(r);
    chosen = answer;
    return !answer.empty();
  };
  std::filesystem::create_directories(s.root / "out");
  answer = s.root / "out" / "half.jpg";
  EXPECT_TRUE(s.doc.OnCommand(32947));
  EXPECT_EQ(seen.back().proposedName, "input_WYL_HALF_Oil");
  EXPECT_EQ(seen.back().startFolder, s.root / "fixed");
  // The input save starts in the remembered folder even with a fixed one
  // and does not remember its own.
  answer = s.root / "out" / "in.jpg";
  EXPECT_TRUE(s.doc.OnCommand(32967));
  EXPECT_EQ(seen.back().title, "Save input image");
  EXPECT_EQ(seen.back().proposedName, "input_Input");
  EXPECT_EQ(seen.back().startFolder, s.root / "remembered");
  EXPECT_EQ(s.profile->GetProfileString("Document", "outPath", ""), (s.root / "remembered").string());
  // The 360 save remembers its folder always.
  answer = s.root / "out" / "pano.jpg";
  EXPECT_TRUE(s.doc.Commands().Save360Image());
  EXPECT_EQ(seen.back().title, "Save 360 image");
  EXPECT_EQ(s.profile->GetProfileString("Document", "outPath", ""), (s.root / "out").string());
  // The alpha save's dialog offers PNG only.
  answer = s.root / "out" / "alpha.png";
  EXPECT_TRUE(s.doc.OnCommand(33002));
  EXPECT_EQ(seen.back().filter, "Portable Graphics (*.png)|*.png||");
  EXPECT_EQ(seen.back().defaultExtension, "*.png");
  // Save asks about the input's alpha; Yes is the alpha save, No the plain one.
  bool yes = true;
  host.askYesNo = [&](const std::string&) { return yes; };
  answer = s.root / "out" / "saved.png";
  EXPECT_TRUE(s.doc.OnCommand(57603));
  EXPECT_EQ(seen.back().defaultExtension, "*.png");
  EXPECT_EQ(host.CallsOf("AskYesNo").back(),
            "AskYesNo Alpha Channel exist\r\nThe input image had Alpha channel.\r\nDo you want to copy the input "
            "alpha channel to the output image?");
  yes = false;
  EXPECT_TRUE(s.doc.OnCommand(57603));
  EXPECT_EQ(seen.back().proposedName, "input_WYL_Oil");
  // Cancel writes nothing; without the no-canvas copy the save says why.
  answer.clear();
  EXPECT_FALSE(s.doc.OnCommand(32880));
  s.doc.Composer().FinalCanvasRGB().Free();
  host.ClearCalls();
  EXPECT_FALSE(s.doc.OnCommand(32880));
  EXPECT_EQ(host.CallsOf("MessageBox"),
            std::vector<std::string>{
                "MessageBox Oops, lil' problem\nWYL can't find the No-canvas backup for some reason."});
  // The enhancer's base name.
  s.doc.SetOpenedPath("/x/old photo.jpg");
  std::string name;
  EXPECT_TRUE(s.doc.Commands().ExportOutputForEnhancer(s.root / "e.jpg", name));
  EXPECT_EQ(name, "old_photo_WYL_Oil");
  s.doc.App().m_bIdle = 0;
  EXPECT_FALSE(s.doc.Commands().ExportOutputForEnhancer(s.root / "busy.jpg", name));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(std::filesystem::exists(s.root / "busy.jpg"));
  s.doc.App().m_bIdle = 1;
  // Save Video without frames explains; with frames the dialog gets them.
  host.ClearCalls();
  s.doc.Commands().OpenVideoExport();
  ASSERT_EQ(host.CallsOf("MessageBox").size(), 1u);
  DocTestAccess::CapturedFrames(s.doc.PaintRun()) = {"a.jpg", "b.jpg"};
  s.doc.Commands().OpenVideoExport();
  EXPECT_EQ(host.CallsOf("VideoExportDialog"), std::vector<std::string>{"VideoExportDialog 0 2 0 0"});
}

}  // namespace
}  // namespace wyl
