// The embedded HTML view: hidden whatever the host asks until its first page
// has loaded, then a notification to the host and showable.
#include <gtest/gtest.h>

#include "platform/gui/testing/gui_test.h"
#include "tests/ui/ui_test_host.h"
#include "ui/my_html.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

TEST(MyHtml, HiddenUntilTheFirstLoadThenNotifies) {
  Host host({300, 200});
  CMyHtml html;
  html.m_pNotifyWnd = &host;
  ASSERT_TRUE(html.Create(&host, Rect(5, 5, 295, 195), 1357, {}, ws::kChild));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  html.ShowWindow(true);
  uitest::Pump();
  EXPECT_FALSE(html.IsWindowVisible());
  static_cast<Window&>(html).ShowWindow(true);  // through the base: undone
  uitest::Pump();
  EXPECT_FALSE(html.IsWindowVisible());
  EXPECT_TRUE(host.notes.empty());
  html.SetHtml("<html><body><p>Guide</p></body></html>");
  uitest::Pump();
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_EQ(host.notes[0].kind, uitest::Note::HScroll);
  EXPECT_EQ(host.notes[0].id_or_code, 8);
  EXPECT_EQ(host.notes[0].sender, &html);
  html.ShowWindow(true);
  uitest::Pump();
  EXPECT_TRUE(html.IsWindowVisible());
}

TEST(MyHtml, WithoutAHostTheLoadIsSilent) {
  Host host({200, 100});
  CMyHtml html;
  ASSERT_TRUE(html.Create(&host, Rect(0, 0, 200, 100), 1357, {}, ws::kChild));
  html.SetHtml("<p>x</p>");
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
  EXPECT_EQ(html.m_bNavigated, 1);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  html.ShowWindow(true);
  uitest::Pump();
  EXPECT_TRUE(html.IsWindowVisible());
}
