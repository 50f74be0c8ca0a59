// The portrait smudge mask: the command over the input, and the step before
// a start that asks a portrait template for its mask (the guide shown until
// the user declines it, the editor, a cancel that aborts the start).
#include <gtest/gtest.h>

#include "document/wyl_doc.h"
#include "platform/core/profile.h"
#include "tests/document/run_template.h"
#include "tests/support/doc_host.h"
#include "tests/support/test_data.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

struct PortraitDoc {
  explicit PortraitDoc(const std::string& name) : root(test::ScratchDir(name)) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("portrait test");
    doc.SetProfile(profile.get());
  }
  ~PortraitDoc() { Profile::SetProfileRootForTests({}); }
  void Input() {
    CISImageEx pic;
    ASSERT_EQ(pic.Create(40, 30, 24), 0u);
    ASSERT_TRUE(doc.SetInputFromImage(pic, "face"));
    w = int(doc.InputImage().m_nWidth), h = int(doc.InputImage().m_nHeight);
  }
  RecordingHost& Host() { return test::HostOf(doc); }
  std::filesystem::path root;
  std::unique_ptr<Profile> profile;
  CWYLDoc doc;
  int w = 0, h = 0;
};

TEST(PortraitMask, TheCommandKeepsAMaskOfTheInputsSizeOnly) {
  PortraitDoc t("portrait_command");
  t.doc.OnCommand(doccmd::kPortraitMask).Ignore();
  EXPECT_TRUE(t.Host().CallsOf("MaskEditorDialog").empty());  // no input, no editor
  t.Input();
  t.doc.App().m_bProtectPortrait = 1;
  const struct {
    const char* name;
    bool accept, cleared;
    int mw, mh;
    bool kept;  // a mask afterwards
  } cases[] = {
      {"accepted at the input's size", true, false, 0, 0, true},
      {"cancelled keeps it", false, false, 0, 0, true},
      {"accepted at another size drops it", true, false, 7, 7, false},
      {"accepted again", true, false, 0, 0, true},
      {"cancelled after clearing drops it", false, true, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.Host().maskEditorDialog = [&](MaskEditRequest& r) {
      EXPECT_EQ(r.mode, 3);
      EXPECT_EQ(r.helpPage, "portraitmask.htm");
      EXPECT_EQ(r.picture, &t.doc.InputImage());
      EXPECT_EQ(r.value2, 1);
      r.maskWidth = c.mw ? c.mw : t.w;
      r.maskHeight = c.mh ? c.mh : t.h;
      r.mask.assign(size_t(r.maskWidth) * size_t(r.maskHeight), 200);
      r.value = 45;
      r.cleared = c.cleared;
      return c.accept;
    };
    t.doc.OnCommand(doccmd::kPortraitMask).Ignore();
    EXPECT_EQ(!t.doc.PaintRun().PortraitMask().empty(), c.kept);
    if (c.kept) {
      EXPECT_EQ(t.doc.PaintRun().PortraitMask().size(), size_t(t.w) * size_t(t.h));
    }
  }
  EXPECT_EQ(t.doc.PaintRun().PortraitMaskValue(), 45);
  EXPECT_TRUE(t.doc.UpdateCommand(doccmd::kPortraitMask).enabled);
}

TEST(PortraitMask, APortraitTemplateAsksForTheMaskBeforeItsStart) {
  PortraitDoc t("portrait_start");
  t.Input();
  CDocCommands& c = t.doc.Commands();
  // Not a portrait template, the dry reveal off, or a mask already there: nothing is asked.
  t.doc.App().m_bDryReveal = 1;
  EXPECT_TRUE(c.PortraitStepBeforeStart());
  t.doc.App().m_nTemplatePortraitMode = 1;
  t.doc.App().m_bDryReveal = 0;
  EXPECT_TRUE(c.PortraitStepBeforeStart());
  EXPECT_TRUE(t.Host().Calls().empty());
  t.doc.App().m_bDryReveal = 1;
  // The guide first; the user ticks "Do not Show until next image".
  bool giveMask = true;
  t.Host().guideDialog = [](const std::string& page, const std::string& caption, bool& checked) {
    EXPECT_EQ(page, "guide_portrait.htm");
    EXPECT_EQ(caption, "Do not Show until next image");
    EXPECT_FALSE(checked);
    checked = true;
  };
  t.Host().maskEditorDialog = [&](MaskEditRequest& r) {
    r.maskWidth = t.w, r.maskHeight = t.h;
    r.mask.assign(size_t(t.w) * size_t(t.h), 255);
    return giveMask;
  };
  EXPECT_TRUE(c.PortraitStepBeforeStart());
  EXPECT_EQ(t.Host().CallsOf("GuideDialog").size(), 1u);
  EXPECT_EQ(t.profile->GetProfileInt("Tonemap", "Guide3", 1), 0);
  ASSERT_FALSE(t.doc.PaintRun().PortraitMask().empty());
  // With a mask nothing is asked again.
  t.Host().ClearCalls();
  EXPECT_TRUE(c.PortraitStepBeforeStart());
  EXPECT_TRUE(t.Host().CallsOf("MaskEditorDialog").empty());
  // Without one: the guide stays away, the editor opens, its cancel aborts.
  t.doc.PaintRun().PortraitMask().clear();
  giveMask = false;
  t.doc.App().m_bIdle = 1;
  std::string error;
  EXPECT_FALSE(StatusCode(c.PortraitStepBeforeStart(), &error));
  EXPECT_EQ(error, "Aborting\nThe process had been canceled by user.");
  EXPECT_TRUE(t.Host().CallsOf("GuideDialog").empty());
  EXPECT_EQ(t.Host().CallsOf("MaskEditorDialog").size(), 1u);
  EXPECT_EQ(t.doc.App().m_bIdle.load(), 1);
  // A new picture shows the guide again.
  t.Input();
  t.Host().ClearCalls();
  c.PortraitStepBeforeStart().Ignore();
  EXPECT_EQ(t.Host().CallsOf("GuideDialog").size(), 1u);
}

// Choosing a template tells whether it paints with a portrait mask: its
// "Make Portrait Mask" switch; the next template without it clears that.
TEST(PortraitMask, TheChosenTemplateSaysWhetherItPaintsWithOne) {
  const std::filesystem::path dir = test::ScratchDir("portrait_template");
  const std::filesystem::path plain = test::GeneratedTemplate(dir);
  ASSERT_FALSE(plain.empty());
  CStyleTemplate t;
  std::string error;
  ASSERT_TRUE(t.Load(plain, &error)) << error;
  t.m_settings.m_style.m_bMakePortraitMask = 1;
  ASSERT_TRUE(t.Save(dir, "Face", &error)) << error;
  PortraitDoc d("portrait_template_doc");
  for (const auto& [path, mode] : {std::pair{dir / "Face.zef", 1}, std::pair{plain, 0}, std::pair{dir / "Face.zef", 1}}) {
    ASSERT_TRUE(StatusCode(d.doc.SelectTemplateForRun(path, 0), &error)) << error;
    EXPECT_EQ(d.doc.App().m_nTemplatePortraitMode, mode) << path;
  }
}

}  // namespace
}  // namespace wyl
