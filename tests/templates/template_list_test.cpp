// The template and variation list: thumbnail lookup with its fallbacks,
// variations of the user and stock folders merged in name order, names and
// info texts from their descriptions, and the selected item.
#include <gtest/gtest.h>

#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/make_zef_model.h"
#include "templates/template_list.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void WriteVariation(const fs::path& p, const std::string& description) {
  CMakeZefModel m;
  m.m_sVariationDescription = description;
  ASSERT_TRUE(m.SaveVariationFile(p));
}

struct Folders {
  TemplateFolders f;
  explicit Folders(const std::string& name) {
    const fs::path root = test::ScratchDir(name);
    f.user = root / "user";
    f.stockRoot = root / "stock";
    f.stock = f.stockRoot / "objectpacks";
    CreateFolders(f.user);
    CreateFolders(f.stock);
  }
};

TEST(TemplateList, NoTemplateGivesTheNewTemplateItem) {
  TemplateList l = FillTemplateList(TemplateFolders{}, "", "");
  ASSERT_EQ(l.items.size(), 1u);
  EXPECT_EQ(l.items[0].name, "New Template");
  EXPECT_EQ(l.items[0].info, "A clever description");
  EXPECT_EQ(l.selectedValue, 0);
}

TEST(TemplateList, VariationsOfBothFoldersMergedInOrder) {
  Folders d("template_list_merge");
  WriteVariation(d.f.stock / "portrait.000", "Main");        // never listed
  WriteVariation(d.f.stock / "portrait.005", "Stock five\nold");
  WriteVariation(d.f.user / "portrait.005", "Five\nBolder strokes\nand more");
  WriteVariation(d.f.stock / "portrait.001", "One");
  WriteVariation(d.f.user / ".portrait.002", "hidden");
  WriteVariation(d.f.user / "other.003", "another template");
  ASSERT_TRUE(AtomicSave(d.f.user / "portrait.007", std::string("not a variation")));
  TemplateList l = FillTemplateList(d.f, "portrait.zef", "portrait.005");
  ASSERT_EQ(l.items.size(), 4u);
  EXPECT_EQ(l.items[0].name, "Portrait");
  EXPECT_FALSE(l.items[0].isVariation);
  struct Want {
    const char* path;
    const char* name;
    const char* info;
    int value;
  } want[] = {{"portrait.001", "One", "", 1},
              {"portrait.005", "Five", "Bolder strokes\nand more", 2},  // the user copy wins
              {"portrait.007", "", "", 3}};                             // no magic: empty name
  for (int i = 0; i < 3; ++i) {
    const TemplateListItem& it = l.items[size_t(i) + 1];
    EXPECT_EQ(it.path, want[i].path);
    EXPECT_EQ(it.name, want[i].name);
    EXPECT_EQ(it.info, want[i].info);
    EXPECT_EQ(it.value, want[i].value);
    EXPECT_TRUE(it.isVariation);
  }
  EXPECT_EQ(l.selectedValue, 2);
  EXPECT_EQ(FillTemplateList(d.f, "portrait.zef", "").selectedValue, 0);
}

// A file whose name holds "_deleted_" hides the variation of its name
// without the marker: a user marker hides the stock file, a stock marker
// never hides a user copy, and markers themselves are never items.
TEST(TemplateList, DeletionMarkersHideVariations) {
  Folders d("template_list_markers");
  WriteVariation(d.f.stock / "portrait.001", "One");
  WriteVariation(d.f.stock / "portrait.002", "Two");
  WriteVariation(d.f.stock / "portrait.003", "Three");
  WriteVariation(d.f.user / "portrait.003", "Own three");
  WriteVariation(d.f.stock / "portrait.004", "Four");
  ASSERT_TRUE(AtomicSave(d.f.user / "portrait_deleted_.001", std::string()));
  ASSERT_TRUE(AtomicSave(d.f.stock / "portrait_deleted_.003", std::string()));  // the user copy stays
  ASSERT_TRUE(AtomicSave(d.f.user / "PORTRAIT.0_deleted_04", std::string()));   // names compare without case
  ASSERT_TRUE(AtomicSave(d.f.user / "other_deleted_.002", std::string()));      // another template's name
  std::vector<std::string> names = ListVariationFiles(d.f, "portrait.zef");
  EXPECT_EQ(names, (std::vector<std::string>{"portrait.002", "portrait.003"}));
  TemplateList l = FillTemplateList(d.f, "portrait.zef", "");
  ASSERT_EQ(l.items.size(), 3u);
  EXPECT_EQ(l.items[2].name, "Own three");
}

TEST(TemplateList, ThumbnailLookupAndFallbacks) {
  Folders d("template_list_thumbs");
  // Nothing: the stock root's default picture.
  ASSERT_TRUE(AtomicSave(d.f.stockRoot / "default.jpg", std::string("jpg")));
  EXPECT_EQ(FillTemplateList(d.f, "n.hdzef", "").items[0].thumbnailPath, d.f.stockRoot / "default.jpg");
  // An HD template with only N.jpg shows N.jpg; with N.hdjpg, that one.
  ASSERT_TRUE(AtomicSave(d.f.stock / "n.jpg", std::string("jpg")));
  EXPECT_EQ(FillTemplateList(d.f, "n.hdzef", "").items[0].thumbnailPath, d.f.stock / "n.jpg");
  ASSERT_TRUE(AtomicSave(d.f.user / "n.hdjpg", std::string("jpg")));
  EXPECT_EQ(FillTemplateList(d.f, "n.hdzef", "").items[0].thumbnailPath, d.f.user / "n.hdjpg");
}

TEST(TemplateList, ThumbnailSizes) {
  struct Case {
    int w, h, ow, oh;
  } cases[] = {{300, 200, 54, 36}, {100, 400, 54, 54}, {0, 10, 54, 54}, {5000, 10, 54, 1}, {54, 54, 54, 54}};
  for (const Case& k : cases) {
    int w = 0, h = 0;
    ListThumbnailSize(k.w, k.h, &w, &h);
    EXPECT_EQ(w, k.ow);
    EXPECT_EQ(h, k.oh) << k.w << "x" << k.h;
  }
  const fs::path dir = test::ScratchDir("template_list_thumb_load");
  CISImageEx im;
  ASSERT_EQ(im.Create(300, 200, 24), kISOk);
  ASSERT_EQ(im.SaveFile(dir / "t.jpg", 0), kISOk);
  CISImageEx out;
  ASSERT_TRUE(LoadListThumbnail(dir / "t.jpg", out));
  EXPECT_EQ(out.m_nWidth, 54u);
  EXPECT_EQ(out.m_nHeight, 36u);
}

}  // namespace
}  // namespace wyl
