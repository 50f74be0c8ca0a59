// What the window classes of the program build on: senders of posted
// notifications, idle update of a pane's buttons, dialog units, tool tips
// per region, the modal-dialog driver of tests, docking panes shown by the
// user and refused actions, and the command route through the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/command_target.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/dialog.h"
#include "platform/gui/main_frame.h"
#include "platform/gui/metrics.h"
#include "platform/gui/testing/gui_test.h"

namespace wyl {
namespace {

// ---- Nothing above the layer reaches under it -----------------------------------------------

template <class T, class = void>
struct ReachesUnder : std::false_type {};
template <class T>
struct ReachesUnder<T, std::void_t<decltype(std::declval<const T&>().impl())>> : std::true_type {};

TEST(LayerBoundary, NoPublicClassHandsOutItsToolkitObject) {
  EXPECT_FALSE(ReachesUnder<Window>::value);
  EXPECT_FALSE(ReachesUnder<Dialog>::value);
  EXPECT_FALSE(ReachesUnder<Bitmap>::value);
  EXPECT_FALSE(ReachesUnder<Cursor>::value);
  EXPECT_FALSE(ReachesUnder<Dc>::value);
  EXPECT_FALSE(ReachesUnder<GraphicsPath>::value);
}

// ---- Posted notifications ---------------------------------------------------------------

class Listener : public Window {
 public:
  struct Note {
    int id, code;
    Window* sender;
  };
  std::vector<Note> commands, scrolls;

 protected:
  bool OnCommand(int id, int code, Window* sender) override {
    commands.push_back({id, code, sender});
    return true;
  }
  void OnScroll(Orientation, int code, int pos, Window* sender) override {
    scrolls.push_back({code, pos, sender});
    scroll_handles.push_back(GetMessageSender());
  }

 public:
  std::vector<NativeHandle> scroll_handles;
};

TEST(PostedNotification, ASenderDestroyedBeforeServingArrivesAsNull) {
  Listener parent;
  ASSERT_TRUE(parent.Create(nullptr, Rect(0, 0, 100, 100), 0, "p", ws::kPopup));
  auto gone = std::make_unique<Button>();
  ASSERT_TRUE(gone->Create(&parent, Rect(0, 0, 20, 20), 1201, "gone"));
  Button stays;
  ASSERT_TRUE(stays.Create(&parent, Rect(30, 0, 50, 20), 1202, "stays"));
  const NativeHandle gone_handle = gone->GetHandle();
  ASSERT_TRUE(parent.PostCommand(1201, BN_CLICKED, gone.get()));
  ASSERT_TRUE(parent.PostScroll(Orientation::Horizontal, SB_THUMBPOSITION, 7, gone.get()));
  ASSERT_TRUE(parent.PostCommand(1202, BN_CLICKED, &stays));
  gone.reset();
  ASSERT_TRUE(Application::PumpingWait([&] { return parent.commands.size() == 2 && parent.scrolls.size() == 1; }, 5000));
  EXPECT_EQ(parent.commands[0].id, 1201);
  EXPECT_EQ(parent.commands[0].sender, nullptr);
  EXPECT_EQ(parent.scrolls[0].sender, nullptr);
  EXPECT_EQ(parent.scrolls[0].id, SB_THUMBPOSITION);  // the scroll code
  EXPECT_EQ(parent.scrolls[0].code, 7);                // the position
  EXPECT_EQ(parent.scroll_handles[0], gone_handle);    // the handle as it was carried
  EXPECT_EQ(parent.GetMessageSender(), nullptr);       // outside a handler
  EXPECT_EQ(parent.commands[1].sender, &stays);
  // A message carrying a handle of no window of this layer names no sender.
  parent.commands.clear();
  parent.Send(msg::kCommand, msg::PackWParam(1203, 0), 12345);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0].sender, nullptr);
}

// ---- Idle update --------------------------------------------------------------------------

constexpr int kCmdStartRun = 32901, kCmdApply = 32902, kCmdUnknown = 32903;

// A strip of buttons whose states follow the command rules on idle.
class Strip : public Window {
 public:
  Window* route = nullptr;
  int idle_updates = 0;

 protected:
  void OnIdleUpdate() override {
    ++idle_updates;
    UpdateDialogControls(route);
  }
};

class Rules : public Window {
 public:
  bool running = false;

 protected:
  bool OnUpdateCommand(CommandUi& ui) override {
    if (ui.id() == kCmdStartRun) {
      ui.Enable(!running);
      ui.SetText(running ? "Running" : "Start");
      return true;
    }
    if (ui.id() == kCmdApply) {
      ui.SetCheck(running ? 1 : 0);
      return true;
    }
    return false;
  }
};

TEST(IdleUpdate, VisiblePanesRunTheCommandRulesOverTheirButtons) {
  Rules rules;
  ASSERT_TRUE(rules.Create(nullptr, Rect(0, 0, 300, 100), 0, "rules", ws::kPopup | ws::kVisible));
  Strip strip;
  ASSERT_TRUE(strip.Create(&rules, Rect(0, 0, 300, 40), 0));
  strip.route = &strip;  // its own rules, then its parents'
  Button start, unknown;
  CheckBox apply;
  ASSERT_TRUE(start.Create(&strip, Rect(0, 0, 60, 20), kCmdStartRun, "?"));
  ASSERT_TRUE(apply.Create(&strip, Rect(70, 0, 130, 20), kCmdApply, "Apply"));
  ASSERT_TRUE(unknown.Create(&strip, Rect(140, 0, 200, 20), kCmdUnknown, "x"));
  Strip hidden;
  ASSERT_TRUE(hidden.Create(&rules, Rect(0, 50, 300, 90), 0, {}, ws::kChild));
  ASSERT_TRUE(guitest::ShowAndWait(rules));
  Application::Instance()->RunIdleNow();
  EXPECT_GE(strip.idle_updates, 1);
  EXPECT_EQ(hidden.idle_updates, 0);  // not visible
  EXPECT_TRUE(start.IsWindowEnabled());
  EXPECT_EQ(start.GetWindowText(), "Start");
  EXPECT_EQ(apply.GetCheck(), 0);
  EXPECT_TRUE(unknown.IsWindowEnabled());  // no rule: left alone
  rules.running = true;
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(start.IsWindowEnabled());
  EXPECT_EQ(start.GetWindowText(), "Running");
  EXPECT_EQ(apply.GetCheck(), 1);
  // Asked to, a button no rule knows is disabled.
  EXPECT_EQ(strip.UpdateDialogControls(&strip, true), 2);
  EXPECT_FALSE(unknown.IsWindowEnabled());
}

// ---- Dialog units ---------------------------------------------------------------------------

TEST(DialogUnits, ATemplateHasTheSizeItWasDrawnFor) {
  DialogTemplate t;
  t.size = Size(200, 120);
  t.controls = {{ControlKind::PushButton, IDOK, Rect(143, 99, 193, 113), "OK"}};
  Dialog d(t);
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  EXPECT_EQ(d.GetBaseUnits(), Size(6, 13));
  EXPECT_EQ(d.GetClientRect().GetSize(), Size(300, 195));
  EXPECT_EQ(d.GetControl(IDOK)->GetRectInParent(), Rect(215, 161, 290, 184));
  // The classic faces agree; a larger size scales the units.
  EXPECT_EQ(Metrics::DialogBaseUnits(Font::FromPoints("MS Shell Dlg", 8)), Size(6, 13));
  EXPECT_EQ(Metrics::DialogBaseUnits(Font::FromPoints("Tahoma", 8)), Size(6, 13));
  const Font big_font = Font::FromPoints("MS Sans Serif", 16);
  const int px = big_font.PixelSize();
  EXPECT_EQ(Metrics::DialogBaseUnits(big_font), Size((6 * px + 5) / 11, (13 * px + 5) / 11));
}

// ---- Tool tips per region -------------------------------------------------------------------

TEST(ToolTips, EachRegionShowsItsOwnTextAndTitle) {
  Window w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 200, 100), 0, "tips", ws::kPopup | ws::kVisible));
  ASSERT_TRUE(guitest::ShowAndWait(w));
  int asked = 0;
  const int brush = w.AddToolTip(Rect(0, 0, 100, 50), [&] { return "Brush " + std::to_string(++asked); }, "Brushes");
  const int colour = w.AddToolTip(Rect(100, 0, 200, 50), "Colour", "");
  w.AddToolTip(Rect(0, 50, 200, 100), [] { return std::string(); });  // no tip here
  std::string text, title;
  ASSERT_TRUE(w.GetToolTipAt(Point(10, 10), &text, &title));
  EXPECT_EQ(text, "Brush 1");
  EXPECT_EQ(title, "Brushes");
  ASSERT_TRUE(w.GetToolTipAt(Point(150, 10), &text, &title));
  EXPECT_EQ(text, "Colour");
  EXPECT_EQ(title, "");
  EXPECT_FALSE(w.GetToolTipAt(Point(10, 70), &text));
  // The toolkit's tip shows what the region's callback says now.
  std::string shown = guitest::ShowToolTipAt(w, Point(20, 20));
  EXPECT_NE(shown.find("Brushes"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Brush 2"), std::string::npos) << shown;
  shown = guitest::ShowToolTipAt(w, Point(120, 20));
  EXPECT_NE(shown.find("Colour"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Brush"), std::string::npos) << shown;
  EXPECT_EQ(guitest::ShowToolTipAt(w, Point(20, 70)), "");
  // Tools move and go.
  ASSERT_TRUE(w.SetToolTipRect(colour, Rect(0, 0, 10, 10)));
  ASSERT_TRUE(w.GetToolTipAt(Point(150, 10), &text) == false);
  ASSERT_TRUE(w.RemoveToolTip(brush));
  ASSERT_TRUE(w.GetToolTipAt(Point(5, 5), &text));
  EXPECT_EQ(text, "Colour");
  EXPECT_FALSE(w.RemoveToolTip(brush));
}

// ---- The modal-dialog driver ---------------------------------------------------------------

class NameDialog : public Dialog {
 public:
  NameDialog() : Dialog(Template()) {
    BindText(1301, &name);
    BindInt(1302, &count, 1, 9);
  }
  std::string name = "old";
  int count = 3;

  static DialogTemplate Template() {
    DialogTemplate t;
    t.caption = "Name";
    t.size = Size(150, 60);
    t.controls = {{ControlKind::Edit, 1301, Rect(7, 7, 140, 19), "", ws::kClientEdge | ws::kTabStop},
                  {ControlKind::Edit, 1302, Rect(7, 22, 40, 34), "", ws::kClientEdge},
                  {ControlKind::PushButton, IDOK, Rect(40, 40, 90, 54), "OK", ws::kDefaultButton},
                  {ControlKind::PushButton, IDCANCEL, Rect(95, 40, 145, 54), "Cancel"}};
    return t;
  }
};

TEST(ModalDriver, DrivesARealDialogInsideItsLoop) {
  NameDialog d;
  bool ran = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    ran = true;
    EXPECT_TRUE(dlg.IsModal());
    EXPECT_EQ(dlg.GetControl(1301)->GetWindowText(), "old");  // after OnInitDialog
    Window* edit = dlg.GetControl(1301);
    static_cast<Edit*>(edit)->SetSel(0, -1);
    guitest::TypeText(*edit, "new name");
    dlg.GetControl(1302)->SetWindowText("5");
    EXPECT_TRUE(guitest::ClickControl(dlg, IDOK));
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(ran);
  EXPECT_EQ(d.name, "new name");
  EXPECT_EQ(d.count, 5);
  // Once only: the next dialog is not driven (this one ends itself).
  struct SelfEnding : NameDialog {
    bool OnInitDialog() override {
      NameDialog::OnInitDialog();
      Post(2090);
      return true;
    }
    intptr_t OnMessage(int m, intptr_t, intptr_t) override {
      if (m == 2090) EndDialog(IDCANCEL);
      return 0;
    }
  } again;
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(again.name, "old");
}

// A quit asked for while no event loop runs (a main frame closed in a test,
// or before the program's loop starts) must not end the next modal loop.
TEST(ModalDriver, AQuitOutsideTheLoopLeavesLaterDialogsWorking) {
  ASSERT_NE(Application::Instance(), nullptr);
  Application::Instance()->Quit(0);
  NameDialog d;
  bool ran = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    ran = true;
    EXPECT_TRUE(guitest::ClickControl(dlg, IDOK));
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(ran);
}

// ---- Docking panes --------------------------------------------------------------------------

constexpr int kPaneA = 201, kPaneB = 202, kPaneFixed = 203;

class PaneFrame : public MainFrame {
 public:
  std::vector<int> shown;
  std::map<int, int> made;
  std::vector<int> refuse_close;
  bool Build() {
    if (!CreateFrame("Panes", Rect(0, 0, 700, 500))) return false;
    Panes().CreatePane(kPaneA, "Alpha", DockSide::Left, Size(200, 300));
    Panes().CreatePane(kPaneB, "Beta", DockSide::Left, Size(200, 300));
    Panes().CreatePane(kPaneFixed, "Fixed", DockSide::Right, Size(150, 300), 0, pane::kClosable);
    return true;
  }

 protected:
  void OnPaneShown(int id) override { shown.push_back(id); }
  bool OnPaneAction(int id, PaneAction a) override {
    return !(a == PaneAction::Close && std::find(refuse_close.begin(), refuse_close.end(), id) != refuse_close.end());
  }
  std::unique_ptr<Window> OnCreatePaneContent(int id, Window& host) override {
    made[id]++;
    auto w = std::make_unique<Window>();
    w->Create(&host, host.GetClientRect(), id);
    return w;
  }
};

TEST(DockingPanes, APaneTheUserShowsByATabSwitchSaysSo) {
  PaneFrame f;
  ASSERT_TRUE(f.Build());
  ASSERT_TRUE(guitest::ShowAndWait(f));
  f.Panes().ShowPane(kPaneA);
  Application::ProcessEvents();
  EXPECT_EQ(f.shown, std::vector<int>{kPaneA});
  f.Panes().AttachPane(kPaneB, kPaneA);
  f.Panes().ShowPane(kPaneB);
  Application::ProcessEvents();
  ASSERT_FALSE(f.shown.empty());
  EXPECT_EQ(f.shown.back(), kPaneB);
  EXPECT_EQ(f.made[kPaneB], 1);
  // The user picks the first tab again: told once, content kept.
  f.shown.clear();
  ASSERT_TRUE(guitest::SelectPaneTab(f, kPaneA));
  EXPECT_EQ(f.shown, std::vector<int>{kPaneA});
  EXPECT_EQ(f.made[kPaneA], 1);
  // A restored layout that shows a pane says so too.
  const std::string layout = f.Panes().SaveLayout();
  f.Panes().ClosePane(kPaneA);
  f.Panes().ClosePane(kPaneB);
  Application::ProcessEvents();
  f.shown.clear();
  ASSERT_TRUE(f.Panes().RestoreLayout(layout));
  Application::ProcessEvents();
  EXPECT_NE(std::find(f.shown.begin(), f.shown.end(), kPaneA), f.shown.end());
}

TEST(DockingPanes, AnActionAPaneLacksIsRefusedBeforeItHappens) {
  PaneFrame f;
  ASSERT_TRUE(f.Build());
  ASSERT_TRUE(guitest::ShowAndWait(f));
  f.Panes().ShowPane(kPaneFixed);
  EXPECT_EQ(f.Panes().GetPaneFeatures(kPaneFixed), pane::kClosable);
  EXPECT_EQ(f.Panes().GetPaneFeatures(kPaneA), pane::kAllFeatures);
  EXPECT_FALSE(f.Panes().FloatPane(kPaneFixed, Rect(100, 100, 300, 300)));
  EXPECT_FALSE(f.Panes().IsPaneFloating(kPaneFixed));
  f.Panes().ShowPane(kPaneA);
  EXPECT_TRUE(f.Panes().FloatPane(kPaneA, Rect(100, 100, 300, 300)));
  EXPECT_TRUE(f.Panes().IsPaneFloating(kPaneA));
  f.Panes().SetPaneFeatures(kPaneA, pane::kClosable | pane::kMovable);
  EXPECT_EQ(f.Panes().GetPaneFeatures(kPaneA), pane::kClosable | pane::kMovable);
  // The frame refuses a close before it happens; another pane closes.
  f.refuse_close = {kPaneFixed};
  ASSERT_TRUE(guitest::ClosePaneAsUser(f, kPaneFixed));
  EXPECT_TRUE(f.Panes().IsPaneVisible(kPaneFixed));
  ASSERT_TRUE(guitest::ClosePaneAsUser(f, kPaneA));
  EXPECT_FALSE(f.Panes().IsPaneVisible(kPaneA));
}

// ---- The command route through the document ----------------------------------------------------

constexpr int kCmdSave = 57603, kCmdView = 32950, kCmdFrame = 32951;

struct Document : CommandTarget {
  std::vector<int> handled;
  bool dirty = false;
  bool HandleCommand(int id) override {
    if (id != kCmdSave && id != kCmdView) return false;
    handled.push_back(id);
    return true;
  }
  bool UpdateCommand(CommandUi& ui) override {
    if (ui.id() != kCmdSave) return false;
    ui.Enable(dirty);
    return true;
  }
};

class RouteView : public Window {
 public:
  std::vector<int> handled;

 protected:
  bool OnCommand(int id, int, Window*) override {
    if (id != kCmdView) return false;
    handled.push_back(id);
    return true;
  }
};

class RouteFrame : public MainFrame {
 public:
  std::vector<int> handled;

 protected:
  bool OnCommand(int id, int, Window*) override {
    handled.push_back(id);
    return true;
  }
  bool OnUpdateCommand(CommandUi& ui) override {
    if (ui.id() == kCmdSave) {  // never reached while the document answers
      ui.Enable(true);
      ui.SetText("frame");
      return true;
    }
    return false;
  }
};

TEST(CommandRoute, ViewThenDocumentThenFrame) {
  RouteFrame f;
  ASSERT_TRUE(f.CreateFrame("Route", Rect(0, 0, 400, 300)));
  f.SetMenu({MenuItem::Popup("&File", {{kCmdSave, "&Save"}, {kCmdView, "View"}, {kCmdFrame, "Frame"}})});
  RouteView view;
  ASSERT_TRUE(view.Create(&f, Rect(0, 0, 100, 100), 59648));
  f.SetView(&view);
  Document doc;
  f.SetDocument(&doc);
  EXPECT_TRUE(f.RouteCommand(kCmdView));
  EXPECT_TRUE(f.RouteCommand(kCmdSave));
  EXPECT_TRUE(f.RouteCommand(kCmdFrame));
  EXPECT_EQ(view.handled, std::vector<int>{kCmdView});
  EXPECT_EQ(doc.handled, std::vector<int>{kCmdSave});
  EXPECT_EQ(f.handled, std::vector<int>{kCmdFrame});
  f.UpdateCommandUi();
  EXPECT_FALSE(f.GetMenuItemState(kCmdSave).enabled);
  EXPECT_EQ(f.GetMenuItemState(kCmdSave).text, "&Save");
  doc.dirty = true;
  guitest::AboutToShowMenu(f, 0);
  EXPECT_TRUE(f.GetMenuItemState(kCmdSave).enabled);
  // Off the route, the frame's rule answers.
  f.SetDocument(nullptr);
  EXPECT_TRUE(f.RouteCommand(kCmdSave));
  EXPECT_EQ(f.handled.back(), kCmdSave);
  f.UpdateCommandUi();
  EXPECT_EQ(f.GetMenuItemState(kCmdSave).text, "frame");
}

}  // namespace
}  // namespace wyl
