// The clipboard's image round trip, and the HTML view with links.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/html_view.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(Clipboard, ImageComesBackWithTheSamePixels) {
  Bitmap img(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) img.SetPixel(x, y, 0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 50) << 8 | 7u);
  ASSERT_TRUE(Clipboard::SetImage(img));
  EXPECT_TRUE(Clipboard::HasImage());
  Bitmap back;
  ASSERT_TRUE(Clipboard::GetImage(&back));
  ASSERT_EQ(back.GetSize(), img.GetSize());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.GetPixel(x, y), img.GetPixel(x, y)) << x << "," << y;
  // Through the program's bottom-up rows and back.
  std::vector<uint8_t> rows(size_t(7 * 4 * 5));
  ASSERT_TRUE(back.ToBottomUpRows(rows.data(), 7 * 4));
  EXPECT_EQ(rows[0 * 28 + 2], uint8_t(0));        // bottom-left pixel: red of (0, 4)
  EXPECT_EQ(rows[0 * 28 + 1], uint8_t(4 * 50));   // its green
  Bitmap again;
  ASSERT_TRUE(again.FromBottomUpRows(rows.data(), 7, 5, 7 * 4));
  EXPECT_EQ(again.GetPixel(3, 1), img.GetPixel(3, 1));
}

TEST(Clipboard, TextRoundTripAndNoImage) {
  Clipboard::SetText("Wylvora \xC3\xA9");
  EXPECT_EQ(Clipboard::GetText(), "Wylvora \xC3\xA9");
  EXPECT_FALSE(Clipboard::HasImage());
  Bitmap untouched(2, 2);
  untouched.Fill(0xFF112233u);
  EXPECT_FALSE(Clipboard::GetImage(&untouched));
  EXPECT_EQ(untouched.GetPixel(1, 1), 0xFF112233u);
}

TEST(Bitmap, RowConversionsRefuseBadSizes) {
  Bitmap b(2, 2);
  b.Fill(0xFF010203u);
  uint8_t rows[16] = {};
  EXPECT_FALSE(b.FromBottomUpRows(rows, 2, 2, 7));  // stride below width * 4
  EXPECT_FALSE(b.FromBottomUpRows(nullptr, 2, 2, 8));
  EXPECT_FALSE(b.FromBottomUpRows(rows, 0, 2, 8));
  EXPECT_EQ(b.GetPixel(0, 0), 0xFF010203u);
  EXPECT_FALSE(b.ToBottomUpRows(rows, 4));
}

class LinkView : public HtmlView {
 public:
  std::vector<std::string> reported;

 protected:
  void OnLinkClicked(const std::string& href) override { reported.push_back(href); }
};

TEST(HtmlView, ShowsALocalPageFollowsHelpLinksAndReportsOthers) {
  auto dir = test::ScratchDir("htmlview");
  std::ofstream(dir / "index.htm") << "<html><body><h1>Help</h1>"
                                      "<p><a href=\"page2.htm\">Next page</a></p>"
                                      "<p><a href=\"https://example.org/styles\">More styles</a></p>"
                                      "</body></html>";
  std::ofstream(dir / "page2.htm") << "<html><body><p>Second page</p></body></html>";
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 400, 300), 0, "help", ws::kPopup | ws::kVisible));
  LinkView view;
  ASSERT_TRUE(view.Create(&top, Rect(0, 0, 400, 300), 7));
  view.SetRootFolder(dir);
  ASSERT_TRUE(guitest::ShowAndWait(top));
  ASSERT_TRUE(view.Navigate(dir / "index.htm"));
  Application::ProcessEvents();
  EXPECT_NE(view.GetPlainText().find("Help"), std::string::npos);
  top.Render().SavePng(test::ArtefactDir() / "html_view.png");

  ASSERT_TRUE(guitest::ClickLink(view, "https://example.org/styles"));
  EXPECT_EQ(view.reported, std::vector<std::string>{"https://example.org/styles"});
  EXPECT_EQ(view.GetCurrentFile(), dir / "index.htm");

  ASSERT_TRUE(guitest::ClickLink(view, "page2.htm"));
  EXPECT_EQ(view.reported.size(), 1u);  // followed, not reported
  EXPECT_NE(view.GetPlainText().find("Second page"), std::string::npos);
  EXPECT_EQ(view.GetCurrentFile(), dir / "page2.htm");
  EXPECT_FALSE(view.Navigate(dir / "missing.htm"));
}

TEST(HtmlView, LinksLeavingTheRootFolderAreReported) {
  auto dir = test::ScratchDir("htmlview_root");
  std::filesystem::create_directories(dir / "help");
  std::ofstream(dir / "help" / "index.htm") << "<a href=\"../secret.htm\">out</a>";
  std::ofstream(dir / "secret.htm") << "secret";
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 300, 200), 0, {}, ws::kPopup | ws::kVisible));
  LinkView view;
  ASSERT_TRUE(view.Create(&top, Rect(0, 0, 300, 200), 7));
  view.SetRootFolder(dir / "help");
  ASSERT_TRUE(guitest::ShowAndWait(top));
  ASSERT_TRUE(view.Navigate(dir / "help" / "index.htm"));
  ASSERT_TRUE(guitest::ClickLink(view, "../secret.htm"));
  EXPECT_EQ(view.reported, std::vector<std::string>{"../secret.htm"});
  EXPECT_EQ(view.GetCurrentFile(), dir / "help" / "index.htm");
}

TEST(HtmlView, ReportsAndSetsItsVerticalScrollPosition) {
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 300, 200), 0, {}, ws::kPopup | ws::kVisible));
  HtmlView view;
  ASSERT_TRUE(view.Create(&top, Rect(0, 0, 300, 200), 7));
  ASSERT_TRUE(guitest::ShowAndWait(top));
  view.SetHtml("<p>short</p>");
  Application::ProcessEvents();
  HtmlView::ScrollInfo fits = view.GetVScrollInfo();
  EXPECT_GT(fits.page, 0);
  EXPECT_LT(fits.max, fits.page);  // nothing to scroll
  EXPECT_EQ(view.ScrollLines(3), 0);

  std::string html;
  for (int i = 0; i < 80; ++i) html += "<p>line " + std::to_string(i) + "</p>";
  view.SetHtml(html);
  Application::ProcessEvents();
  HtmlView::ScrollInfo tall = view.GetVScrollInfo();
  EXPECT_EQ(tall.min, 0);
  EXPECT_EQ(tall.pos, 0);
  EXPECT_GT(tall.max, 2 * tall.page);
  const int last = tall.max - tall.page + 1;
  EXPECT_EQ(view.SetVScrollPos(50), 50);
  EXPECT_EQ(view.GetVScrollInfo().pos, 50);
  const int down = view.ScrollLines(3);
  EXPECT_GT(down, 50);
  EXPECT_EQ(view.ScrollLines(-3), 50);
  EXPECT_EQ(view.ScrollPages(1), 50 + tall.page);
  EXPECT_EQ(view.SetVScrollPos(1 << 20), last);  // held inside the range
  EXPECT_EQ(view.SetVScrollPos(-10), 0);
}

}  // namespace
}  // namespace wyl
