// The roads of a new input: next and previous in a folder of mixed files,
// what a new input keeps and resets, the pending files, and the rotations and
// flips of the input with the file the run reads again.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

// A picture whose width tells which one it is.
void WritePicture(const std::filesystem::path& path, int32_t width, int32_t height = 20) {
  CISImageEx image;
  ASSERT_EQ(image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24), 0u);
  for (size_t i = 0; i < static_cast<size_t>(image.GetRowBytes()) * height; ++i)
    image.GetPixels()[i] = static_cast<uint8_t>(i * 31 + width);
  ASSERT_EQ(image.SaveFile(path), 0u) << path;
}

struct InputDoc {
  explicit InputDoc(const std::string& name) : root(test::ScratchDir(name)) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("input test");
    doc.SetProfile(profile.get());
    RecordingHost& h = test::HostOf(doc);
    const std::filesystem::path temp = root / "temp";
    std::filesystem::create_directories(temp);
    h.tempFolder = [temp] { return temp; };
  }
  ~InputDoc() { Profile::SetProfileRootForTests({}); }
  RecordingHost& Host() { return test::HostOf(doc); }
  std::filesystem::path root;
  std::unique_ptr<Profile> profile;
  CWYLDoc doc;
};

TEST(InputFolderWalk, NextAndPreviousFollowTheFolderOrderAndSkipWhatIsNoImage) {
  InputDoc t("input_folder_walk");
  const std::filesystem::path dir = t.root / "photos";
  std::filesystem::create_directories(dir / "z.jpg");  // a folder, never listed
  WritePicture(dir / "a.jpg", 31);
  WritePicture(dir / "B.png", 32);
  WritePicture(dir / "c.tif", 33);
  WritePicture(dir / "photo_16x9.jpg", 34);
  WritePicture(dir / "photo_4x3.png", 35);
  WritePicture(dir / "photo_16X9.jpg", 36);
  WritePicture(dir / "d.jpeg", 37);  // only the last four characters count
  WritePicture(dir / "e.tiff", 38);
  { std::ofstream(dir / "notes.txt") << "not a picture"; }
  { std::ofstream(dir / "broken.bmp") << "not a picture either"; }
  const auto p = [&](const char* n) { return dir / n; };
  EXPECT_EQ(CDocCommands::ListFolderImages(p("a.jpg")),
            (std::vector<std::filesystem::path>{p("B.png"), p("a.jpg"), p("broken.bmp"), p("c.tif"),
                                                p("photo_16X9.jpg")}));
  // A ratio crop is listed when it is the current file.
  EXPECT_EQ(CDocCommands::ListFolderImages(p("photo_4x3.png")).size(), 6u);

  RecordingHost& host = t.Host();
  ASSERT_TRUE(t.doc.LoadInput(p("B.png")));
  struct Step {
    bool next;
    const char* expectName;   // the document's file afterwards
    uint32_t expectWidth;     // the picture loaded (0: as before)
    const char* message;      // a message box, or null
  } steps[] = {
      {false, "B.png", 32, "First File\nThis is already the first file in the directory"},
      {true, "a.jpg", 31, nullptr},
      {true, "broken.bmp", 31, "Error\nCan't read"},  // not loaded, yet the walk goes on from it
      {true, "c.tif", 33, nullptr},
      {true, "photo_16X9.jpg", 36, nullptr},
      {true, "photo_16X9.jpg", 36, "Last File.\nThis is already the last file in the directory"},
      {false, "c.tif", 33, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.expectName);
    host.ClearCalls();
    EXPECT_TRUE(t.doc.OnCommand(s.next ? 32791 : 32792));
    EXPECT_EQ(t.doc.OpenedPath(), p(s.expectName));
    EXPECT_EQ(t.doc.InputFileImage().m_nWidth, s.expectWidth);
    const auto boxes = host.CallsOf("MessageBox");
    if (s.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].rfind(std::string("MessageBox ") + s.message, 0), 0u) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
  // The current file is found whatever the case of its spelling; a ".jpeg"
  // file never is, and then nothing happens.
  t.doc.SetOpenedPath(p("A.JPG"));
  t.doc.Commands().OnLoadNextImage();
  EXPECT_EQ(t.doc.OpenedPath(), p("broken.bmp"));
  host.ClearCalls();
  t.doc.SetOpenedPath(p("d.jpeg"));
  t.doc.Commands().OnLoadNextImage();
  EXPECT_EQ(t.doc.OpenedPath(), p("d.jpeg"));
  EXPECT_TRUE(host.CallsOf("MessageBox").empty());
  // Without a document file both commands are disabled.
  t.doc.SetOpenedPath({});
  t.doc.SetInputPath({});
  EXPECT_FALSE(t.doc.UpdateCommand(32791).enabled);
}

TEST(InputRoads, WhatANewInputKeepsAndResets) {
  InputDoc t("input_roads");
  // A PNG with alpha gives its alpha channel to the document.
  std::vector<uint8_t> rgba(40 * 30 * 4, 200);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 64;
  ASSERT_TRUE(CDocCommands::WritePNG32(t.root / "alpha.png", rgba.data(), 40, 30));
  WritePicture(t.root / "plain.png", 50);
  WritePicture(t.root / "plain.jpg", 60);
  ASSERT_TRUE(t.doc.LoadInput(t.root / "alpha.png"));
  ASSERT_TRUE(t.doc.InputAlpha().IsValid());
  EXPECT_EQ(t.doc.InputAlpha().GetWidth(), 40);
  EXPECT_EQ(DocTestAccess::InputAlpha(t.doc).GetData()[5], 64);
  EXPECT_EQ(t.doc.InputFileImage().m_nBits, 24u);
  EXPECT_TRUE(t.doc.UpdateCommand(33002).enabled == false);  // no output yet
  // The painting and what belongs to the picture, and the state a pasted
  // picture keeps.
  auto dirty = [&] {
    ASSERT_EQ(t.doc.Output().Create(10, 10, 24), 0u);
    ASSERT_EQ(t.doc.Composer().FinalCanvasRGB().Create(10, 10, 24), 0u);
    t.doc.PaintRun().DefocusMask().assign(4, 1);
    t.doc.PaintRun().PortraitMask().assign(4, 1);
    t.doc.SetCropSelection(Rect{1, 1, 5, 5}, 10, 10);
    t.doc.m_bAppliedCanvas = 1;
    t.doc.App().m_bClearCanvas = 0;
    t.doc.Commands().SetTamsorPending(1);
    ASSERT_EQ(t.doc.Panes().Panorama().Create(8, 4, 24), 0u);
    t.profile->WriteProfileInt("Tonemap", "Guide3", 0);
  };
  dirty();
  // A paste: the alpha, the exchange and the 360 result stay.
  CISImageEx pasted;
  ASSERT_EQ(pasted.Create(30, 30, 24), 0u);
  ASSERT_TRUE(t.doc.SetInputFromImage(pasted, "pasted"));
  EXPECT_TRUE(t.doc.InputAlpha().IsValid());
  EXPECT_EQ(t.doc.Commands().TamsorPending(), 1);
  EXPECT_TRUE(t.doc.Panes().Panorama().HasImage());
  for (const char* road : {"paste", "file"}) {
    SCOPED_TRACE(road);
    EXPECT_FALSE(t.doc.Output().HasImage());
    EXPECT_FALSE(t.doc.Composer().FinalCanvasRGB().HasImage());
    EXPECT_TRUE(t.doc.PaintRun().DefocusMask().empty() && t.doc.PaintRun().PortraitMask().empty());
    double f[4];
    EXPECT_FALSE(t.doc.GetCropFractions(f));
    EXPECT_EQ(t.doc.m_bAppliedCanvas, 0);
    EXPECT_EQ(t.doc.App().m_bClearCanvas, 1);
    EXPECT_EQ(t.profile->GetProfileInt("Tonemap", "Guide3", 0), 1);
    EXPECT_EQ(t.profile->GetProfileInt("paint", "opacity", 0), 255);
    if (std::string(road) == "file") break;
    dirty();
    // A file: everything goes, the alpha of the last file too.
    ASSERT_TRUE(t.doc.LoadInput(t.root / "plain.png"));
    EXPECT_FALSE(t.doc.InputAlpha().IsValid());
    EXPECT_EQ(t.doc.Commands().TamsorPending(), 0);
    EXPECT_FALSE(t.doc.Panes().Panorama().HasImage());
  }
  // A file that does not load keeps the input and the painting.
  ASSERT_EQ(t.doc.Output().Create(10, 10, 24), 0u);
  EXPECT_FALSE(t.doc.LoadInput(t.root / "missing.png"));
  EXPECT_TRUE(t.doc.Output().HasImage());
  EXPECT_EQ(t.doc.InputFileImage().m_nWidth, 50u);
  // Dropped files: the first is loaded, the list emptied.
  t.doc.Commands().m_PendingFiles = {t.root / "plain.jpg", t.root / "plain.png"};
  EXPECT_TRUE(t.doc.Commands().OpenFirstPendingFile());
  EXPECT_TRUE(t.doc.Commands().m_PendingFiles.empty());
  EXPECT_EQ(t.doc.InputFileImage().m_nWidth, 60u);
  EXPECT_EQ(t.Host().CallsOf("AddToRecentFiles").back(), "AddToRecentFiles " + (t.root / "plain.jpg").string());
  // The handed-over path: only the five endings as written.
  EXPECT_TRUE(t.doc.Commands().OpenPendingPath(t.root / "plain.png"));
  EXPECT_EQ(t.doc.InputFileImage().m_nWidth, 50u);
  std::filesystem::copy_file(t.root / "plain.jpg", t.root / "upper.JPG");
  std::filesystem::copy_file(t.root / "plain.jpg", t.root / "long.jpeg");
  EXPECT_FALSE(t.doc.Commands().OpenPendingPath(t.root / "upper.JPG"));
  EXPECT_FALSE(t.doc.Commands().OpenPendingPath(t.root / "long.jpeg"));
  EXPECT_EQ(t.doc.InputFileImage().m_nWidth, 50u);
  // Reload reads the document's file again.
  WritePicture(t.root / "plain.png", 70);
  EXPECT_TRUE(t.doc.OnCommand(32784));
  EXPECT_EQ(t.doc.InputFileImage().m_nWidth, 70u);
}

TEST(InputTransforms, RotationsAndFlipsTurnTheInputItsFileAndItsMasks) {
  InputDoc t("input_transforms");
  WritePicture(t.root / "photo.png", 1600, 1200);
  ASSERT_TRUE(t.doc.LoadInput(t.root / "photo.png"));
  CISImageEx original;
  ASSERT_EQ(original.Copy(t.doc.InputImage()), 0u);
  t.doc.SetCropSelection(Rect{1, 1, 5, 5}, 10, 10);
  // A defocus mask of 4 x 2 with one marked corner (top right).
  t.doc.PaintRun().DefocusMask() = {0, 0, 0, 9, 0, 0, 0, 0};
  t.doc.PaintRun().SetDefocusMaskSize(4, 2);
  ASSERT_TRUE(t.doc.OnCommand(32867));  // CW (Right)
  EXPECT_EQ(t.doc.InputImage().m_nWidth, 600u);
  EXPECT_EQ(t.doc.InputImage2().m_nWidth, 1200u);
  EXPECT_EQ(t.doc.InputImage2().m_nHeight, 1600u);
  double f[4];
  EXPECT_FALSE(t.doc.GetCropFractions(f));
  // The run reads the turned picture: the new-input file.
  EXPECT_EQ(t.doc.InputPath(), t.root / "temp" / "wyl_newinput.bmp");
  CISImageEx file;
  ASSERT_EQ(file.LoadFile(t.doc.InputPath()), 0u);
  EXPECT_EQ(file.m_nWidth, 1200u);
  EXPECT_EQ(file.m_nHeight, 1600u);
  // The top-right corner of the mask is the bottom-right one after a right turn.
  EXPECT_EQ(t.doc.PaintRun().DefocusMaskW(), 2);
  EXPECT_EQ(t.doc.PaintRun().DefocusMask()[3 * 2 + 1], 9);
  // The document keeps its name.
  EXPECT_EQ(t.doc.OpenedPath(), t.root / "photo.png");
  // Three more right turns, or a right and a left turn, give the start back.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.doc.OnCommand(32867));
  EXPECT_TRUE(test::SamePixels(t.doc.InputImage(), original));
  ASSERT_TRUE(t.doc.OnCommand(32867));
  ASSERT_TRUE(t.doc.OnCommand(32868));
  EXPECT_TRUE(test::SamePixels(t.doc.InputImage(), original));
  EXPECT_EQ(t.doc.PaintRun().DefocusMask()[3], 9);
  // Flips mirror.
  const uint8_t* o = original.GetPixels();
  const size_t lastX = 3 * (original.m_nWidth - 1);
  ASSERT_TRUE(t.doc.OnCommand(32870));  // horizontal
  EXPECT_EQ(std::vector<uint8_t>(t.doc.InputImage().GetPixels(), t.doc.InputImage().GetPixels() + 3),
            std::vector<uint8_t>(o + lastX, o + lastX + 3));
  ASSERT_TRUE(t.doc.OnCommand(32869));  // vertical
  ASSERT_TRUE(t.doc.OnCommand(32870));
  ASSERT_TRUE(t.doc.OnCommand(32869));
  EXPECT_TRUE(test::SamePixels(t.doc.InputImage(), original));
  // A picture only in memory turns in memory; no file is written for it.
  CISImageEx pasted;
  ASSERT_EQ(pasted.Create(40, 20, 24), 0u);
  ASSERT_TRUE(t.doc.SetInputFromImage(pasted, "pasted"));
  std::filesystem::remove(t.root / "temp" / "wyl_newinput.bmp");
  ASSERT_TRUE(t.doc.OnCommand(32867));
  EXPECT_TRUE(t.doc.InputPath().empty());
  EXPECT_FALSE(std::filesystem::exists(t.root / "temp" / "wyl_newinput.bmp"));
  EXPECT_EQ(t.doc.InputFileImage().m_nWidth, 20u);
  // Nothing while a run goes, or without an input.
  t.doc.App().m_bIdle = 0;
  EXPECT_FALSE(t.doc.Commands().OnRotateRight());
  t.doc.App().m_bIdle = 1;
  CWYLDoc empty;
  EXPECT_FALSE(empty.Commands().OnFlipVertical());
  empty.Commands().OnTurbulenceTest();  // no input: nothing
  EXPECT_FALSE(empty.Panes().DisplayBitmap().IsValid());
}

}  // namespace
}  // namespace wyl
