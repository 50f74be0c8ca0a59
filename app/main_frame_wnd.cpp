#include "app/main_frame_wnd.h"
#include "app/panel_presets.h"
#include "ui/xtp_office2003_black_theme.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/about_dlg.h"
#include "app/frame_document_commands.h"
#include "app/matrix_text.h"
#include "app/measure_dialog_units.h"
#include "app/options_dialog.h"
#include "app/overlay_confirm.h"
#include "app/panel_favorites_add.h"
#include "app/panel_full_screen.h"
#include "app/panel_template_editor.h"
#include "app/splash_wnd.h"
#include "app/toolbar_icons.h"
#include "app/ui_text.h"
#include "document/run/paint_reporter.h"
#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "help/windows/guide_dlg.h"
#include "ui/black_double_panel.h"
#include "help/web_addresses.h"
#include "help/windows/help_commands.h"
#include "help/windows/help_window.h"
#include "effects_bridge/windows/vf_box_select_dlg.h"
#include "painting/windows/right_pane_knobs.h"
#include "templates/template_files.h"
#include "templates/windows/save_variation_dlg.h"
#include "templates/windows/zef_dialog.h"
#include "ui/simple_name_dlg.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/temp_folder.h"
#include "platform/core/text.h"
#include "platform/gui/application.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/graphics.h"
#include "platform/gui/message_box.h"
#include "platform/gui/metrics.h"
#include "platform/gui/resources.h"
#include "templates/pack_dialogs/install_prompts.h"
#include "templates/pack_dialogs/mix_zefs_dlg.h"
#include "templates/pack_dialogs/pack_template_dlg.h"
#include "tools/windows/draw_signature_dlg.h"
#include "tools/windows/video_export_dlg.h"
#include "tools/windows/mask_editor_run.h"
#include "tools/windows/pano360_wnd.h"
#include "ui/black_button.h"
#include "ui/dot_matrix_text.h"

namespace wyl {

namespace {

constexpr int kMsgRunOnUi = 0x8000 + 2101;   // l = const std::function<void()>*
constexpr int kMsgWakeup = 0x8000 + 2102;    // a handed-over path is queued
constexpr int kMsgLateReports = 0x8000 + 2103;  // the worker's reports that needed no wait
constexpr const char* kTitle = "Wylvora PRO";

constexpr Colorref kPaneBack = RGB(37, 37, 38);

std::pair<std::string, std::string> SplitTitle(const std::string& text) {
  const size_t nl = text.find('\n');
  if (nl == std::string::npos) return {kTitle, text};
  return {text.substr(0, nl), text.substr(nl + 1)};
}

// --- the panes' content ------------------------------------------------------

// A pane whose controls come later: its caption on a dark page.
class EmptyPane : public Window {
 public:
  explicit EmptyPane(std::string caption) : m_caption(std::move(caption)) {}

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& target) override {
    const Rect rc = GetClientRect();
    MemoryDc mem(target, rc);
    Dc& dc = mem.dc();
    dc.FillSolidRect(rc, kPaneBack);
    {
      Graphics g(dc);
      g.SetSmoothing(true);
      const int cy = rc.Height() / 2;
      g.DrawRectangle(Argb(255, 60, 60, 64), 1.5f, RectF(float(rc.Width() / 2 - 18), float(cy - 50), 36, 28));
      g.FillRectangle(Argb(255, 60, 60, 64), RectF(float(rc.Width() / 2 - 18), float(cy - 50), 36, 7));
      DrawTextGdiplus(g, Rect(10, cy - 14, rc.right - 10, cy + 6), m_caption, 13, 600, RGB(110, 110, 116),
                      uitext::kCenter | uitext::kVCenter | uitext::kEllipsis);
    }
    mem.Flush();
  }

 private:
  std::string m_caption;
};

}  // namespace

// The info pane: the template in use and the run's two status lines on
// dot-matrix displays.
class InfoPane : public Window {
 public:
  static constexpr int kDisplayHeight = 33;
  bool Build(Window& host) {
    if (!Create(&host, host.GetClientRect(), 130)) return false;
    const Rect rc = GetClientRect();
    if (!m_line1.CreateDisplay(this, Rect(8, 58, std::max(20, rc.right - 8), 58 + kDisplayHeight))) return false;
    if (!m_line2.CreateDisplay(this, Rect(8, 96, std::max(20, rc.right - 8), 96 + kDisplayHeight))) return false;
    m_browser.Create(this, Rect(8, 138, std::max(20, rc.right - 8), 162), kBrowserButtonId, "Show Image Browser");
    return true;
  }
  // The button opens and closes the image browser over the view: the frame's
  // command, with its state.
  std::function<void()> onToggleBrowser;
  void SetBrowserState(const CommandState& st) {
    if (!m_browser.IsCreated()) return;
    m_browser.EnableWindow(st.enabled);
    const char* text = st.checked ? "Hide Image Browser" : "Show Image Browser";
    if (m_browser.GetWindowText() != text) m_browser.SetWindowText(text);
  }
  Window& BrowserButton() { return m_browser; }
  void SetLines(const std::string& a, const std::string& b) {
    m_line1.SetText(a);
    m_line2.SetText(b);
  }
  std::string Line1() const { return m_line1.GetText(); }
  std::string Line2() const { return m_line2.GetText(); }
  // A name with a "|" after its first character shows the part before it.
  void SetTemplateName(const std::string& name) {
    const size_t bar = name.find('|');
    m_template = bar != std::string::npos && bar > 0 ? name.substr(0, bar) : name;
    Invalidate();
  }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnSize(int cx, int) override {
    if (!m_line1.IsCreated()) return;
    m_line1.MoveWindow(Rect(8, 58, std::max(20, cx - 8), 58 + kDisplayHeight));
    m_line2.MoveWindow(Rect(8, 96, std::max(20, cx - 8), 96 + kDisplayHeight));
    m_browser.MoveWindow(Rect(8, 138, std::max(20, cx - 8), 162));
    Invalidate();
  }
  void OnPaint(Dc& target) override {
    const Rect rc = GetClientRect();
    MemoryDc mem(target, rc);
    Dc& dc = mem.dc();
    dc.FillSolidRect(rc, kPaneBack);
    dc.FillSolidRect(Rect(0, 0, rc.right, 22), RGB(45, 45, 48));
    const Rect field(8, 28, rc.right - 8, 50);
    dc.FillSolidRect(field, RGB(30, 30, 30));
    dc.FrameRect(field, RGB(60, 60, 60));
    {
      Graphics g(dc);
      g.SetSmoothing(true);
      DrawTextGdiplus(g, Rect(8, 0, rc.right - 8, 22), "Current Template", 12, 600, RGB(212, 212, 212),
                      uitext::kVCenter);
      DrawTextGdiplus(g, field, m_template, 13, 600, RGB(255, 255, 255),
                      uitext::kCenter | uitext::kVCenter | uitext::kEllipsis);
    }
    mem.Flush();
  }

 private:
  bool OnCommand(int id, int code, Window* sender) override {
    if (id == kBrowserButtonId && onToggleBrowser) {
      onToggleBrowser();
      return true;
    }
    return Window::OnCommand(id, code, sender);
  }

  static constexpr int kBrowserButtonId = 1015;
  std::string m_template = "Wylvora";
  CMatrixTextDisp m_line1, m_line2;
  ui::CBlackButton m_browser;
};

// --- construction -----------------------------------------------------------------

namespace {

struct TabEntry {
  const char* caption;
  int command;
  int group;  // colour scheme; 100 or more opens a new cluster
};
const TabEntry kTabs[] = {{"Presets", 32885, 2},     {"Painter", 32774, 100}, {"Advanced", 32878, 0},
                          {"Panel", 32999, 0},       {"Grade", 32991, 0},     {"Follow", 33007, 0},
                          {"Inpaint", 32983, 0},     {"Retouch", 32952, 101}, {"Outline", 32946, 1},
                          {"Canvas", 32882, 1},      {"Material", 32879, 1},  {"Color Adjust", 32944, 1},
                          {"Layers", 32884, 1},      {"Sign", 33008, 1},      {"Final Output", 32945, 104}};

std::vector<MenuItem> MainMenu() {
  std::vector<MenuItem> panes;
  for (const PaneEntry& p : PaneTable())
    if (p.left) panes.push_back({p.command, "Show " + PaneCaption(p.title)});
  return {
      MenuItem::Popup("&File", [] {
        std::vector<MenuItem> m{{cmd::kOpen, "&Open...\tCtrl+O"}, {cmd::kSave, "&Save...\tCtrl+S"}};
        for (MenuItem& i : FileDocumentItems()) m.push_back(std::move(i));
        m.insert(m.end(), {MenuItem::Separator(), {cmd::kExit, "E&xit"}});
        return m;
      }()),
      EditMenu(),
      MenuItem::Popup("&View", {{cmd::kViewInput, "&Input Image"},
                                {cmd::kViewOutputFit, "&Output Image (Fit)"},
                                {cmd::kViewOutputZoom, "&Zoom in Output"},
                                {cmd::kViewOutputFull, "&Full Size Output"},
                                MenuItem::Separator(),
                                {cmd::kView100, "Show 100% &View"},
                                MenuItem::Separator(),
                                {cmd::kShowRelatedImpressions, "Show Related Impressions"},
                                {cmd::kShowAllImpressions, "Show All Impressions"},
                                {cmd::kAddImpression, "Add Impression..."},
                                {cmd::kDeleteImpression, "Delete Impression..."},
                                MenuItem::Separator(),
                                {cmd::kToolbar, "&Toolbar"},
                                {cmd::kResetLayout, "&Reset Layout"}}),
      MenuItem::Popup("&Image", [] {
        std::vector<MenuItem> m{{cmd::kRotateCw, "Rotate &CW"}, {cmd::kRotateCcw, "Rotate CC&W"}};
        for (MenuItem& i : ImageDocumentItems()) m.push_back(std::move(i));
        m.push_back({cmd::kCropInput, "Cr&op"});
        return m;
      }()),
      AdjustMenu(),
      PluginsMenu(),
      MenuItem::Popup("&Mask", MaskDocumentItems()),
      MenuItem::Popup("&Paint", [] {
        std::vector<MenuItem> m{{cmd::kStart, "&Start/Continue\tF5"}, {cmd::kPause, "&Pause"}, {cmd::kStop, "S&top"},
                                MenuItem::Separator()};
        for (MenuItem& i : PaintDocumentItems()) m.push_back(std::move(i));
        return m;
      }()),
      MenuItem::Popup("P&anes", [&] {
        std::vector<MenuItem> m = {{cmd::kShowInfo, "Show &Info"}, {cmd::kShowQuickHelp, "Show &Quick help"},
                                   MenuItem::Separator()};
        m.insert(m.end(), panes.begin(), panes.end());
        return m;
      }()),
      MenuItem::Popup("&Tools", {{cmd::kOptions, "&Options..."},
                                 {cmd::kReinstallStock, "Reinstall Stock VEVEV files..."},
                                 MenuItem::Separator(),
                                 {cmd::kTemplateRemix, "Template Remix..."},
                                 {cmd::kDistributeTemplate, "Distribute Template"},
                                 {cmd::kInstallTemplate, "Install Template..."},
                                 TemplateColorHelperItem(),
                                 TemplateAlphaHelperItem(),
                                 ToolsDocumentItems().front(),
                                 MenuItem::Separator(),
                                 {cmd::kGetMoreStyles, "Get More Styles"},
                                 MenuItem::Separator(),
                                 {cmd::kImageBrowser, "Image &Browser"},
                                 {cmd::kBrowserCollection, "Browser:  Collection Tab"},
                                 {cmd::kFavorites, "&Favorite Sheet..."}}),
      MenuItem::Popup("&Help", [] {
        std::vector<MenuItem> m{{cmd::kTutorial, "&Tutorial (help.pdf)"}};
        for (const MenuItem& i : help::HelpCommands::MenuItems()) m.push_back(i);
        m.insert(m.end(), {{cmd::kCheckUpdate, "Check for &Update"}, MenuItem::Separator(),
                           {cmd::kAbout, "&About Wylvora..."}});
        return m;
      }()),
  };
}

BarTheme DarkBars() {
  BarTheme t;
  t.bar_background = RGB(45, 45, 48);
  t.bar_text = RGB(241, 241, 241);
  t.item_hot = RGB(62, 62, 71);
  t.item_pressed = RGB(17, 119, 187);
  t.item_checked = RGB(14, 99, 156);
  t.separator = RGB(60, 60, 60);
  t.border = RGB(60, 60, 60);
  t.menu_background = RGB(27, 27, 28);
  t.menu_text = RGB(241, 241, 241);
  t.menu_highlight = RGB(62, 62, 71);
  t.disabled_text = RGB(101, 101, 101);
  t.pane_caption = RGB(45, 45, 48);
  t.pane_caption_text = RGB(241, 241, 241);
  t.status_background = RGB(14, 99, 156);
  t.status_text = RGB(255, 255, 255);
  return t;
}

}  // namespace

CMainFrame::CMainFrame(CWYLDoc& doc, Profile& profile) : m_doc(doc), m_profile(profile) {
  help::SetHelpWindowOwner(this);
  help::GuideHooks guide;
  guide.run_command = [this](int id) { SendCommand(id); };
  guide.select_preset = [this](const std::string& name) { SelectPreset(name, ""); };
  guide.on_screen_guide = [this](bool shown) { m_doc.Commands().SetOnScreenGuide(shown); };
  help::SetGuideHooks(std::move(guide));
  help::HelpCommands::SetGuideChangedHook([this](bool shown) { m_doc.Commands().SetOnScreenGuide(shown); });
}

CMainFrame::~CMainFrame() {
  help::DestroyHelpWindow();
  help::SetHelpWindowOwner(nullptr);
  help::SetGuideHooks({});
  help::HelpCommands::SetGuideChangedHook({});
  // The worker reports here: it ends before the frame goes.
  if (m_doc.IsPainting()) m_doc.StopPainting(3000);
  while (!m_doc.PaintThread().WaitForEnd(100)) Application::ProcessEvents();
  m_doc.SetHost(nullptr);
}

bool CMainFrame::Build() {
  FramePlacement place;
  place.Read(m_profile);
  if (m_profile.GetProfileInt("Settings", "ResetBars", 0) == 1) {
    // "Reset Layout" asked for the default layout at this start.
    place.layout.clear();
    m_profile.WriteProfileInt("Settings", "ResetBars", 0);
  }
  const Rect work = Metrics::WorkArea();
  const Rect r = place.HasRect() ? place.Resolve(work)
                                 : Rect(work.left + 40, work.top + 30, work.left + 40 + std::min(1400, work.Width() - 80),
                                        work.top + 30 + std::min(900, work.Height() - 60));
  if (!CreateFrame(kTitle, r)) return false;
  CSplashWnd::ShowSplashScreen(this);
  SetBarTheme(DarkBars());
  // The bars, menus, status bar and pane captions are drawn by the dark bar theme.
  ui::InstallDarkBarTheme(*this);
  SetMenu(MainMenu());
  // The pane buttons along the bottom, above the status bar.
  if (!m_wndTabBar.Create(this, 0x8208, kTabBarId)) return false;
  m_wndTabBar.m_bNotifyOwner = 1;  // clicks come here as commands
  for (const TabEntry& t : kTabs) m_wndTabBar.AddTab(t.caption, t.command, -1, t.group);
  m_wndTabBar.SetCurSel(0);
  if (!AddControlBar(kTabBarId, m_wndTabBar, ui::CTabBar::kHeight, DockSide::Bottom)) return false;
  if (!m_wndToolBar.Create(this, kToolbarBarId)) return false;
  if (!AddControlBar(kToolbarBarId, m_wndToolBar, m_wndToolBar.CalcHeight())) return false;
  SetStatusPanes({{0, 0, true, "Ready"}, {kPaneWorker, 100, false, ""}, {kPaneTemplateName, 160, false, ""}});
  m_sidePanes = std::make_unique<PainterPanes>(m_doc, m_profile, static_cast<PainterPaneHost&>(*this), *this);
  m_finishingPanes = std::make_unique<FinishingPanes>(m_doc, m_sidePanes->Painter());
  m_toolPanes = std::make_unique<PaintingToolPanes>(m_doc);
  // The signature pane's "Draw Signature": the drawing dialog, its strokes on OK.
  m_toolPanes->Signature().m_fnDrawSignature = [this](Window* parent, CSignatureStrokes* drawn) {
    CDrawSignatureDlg dlg(parent ? parent : this, m_profile);
    if (dlg.DoModal() != IDOK) return false;
    *drawn = dlg.m_Drawing.Strokes();
    return true;
  };
  m_helpPane.SetDocument(&m_doc);
  m_helpPane.m_fnCommand = [this](int id) { SendCommand(id); };
  m_helpPane.m_fnPaintNonStop = [this] {
    if (m_sidePanes) m_sidePanes->Painter().SetNonStop();
  };
  m_sidePanes->Painter().m_fnEditTemplate = [this](const std::filesystem::path& t, std::filesystem::path* saved) {
    const TemplateEditorOutcome r = RunTemplateEditor(this, t);
    if (saved) *saved = r.savedPath;
    return r.saved;
  };
  m_quickTool = std::make_unique<QuickToolPages>(m_helpPane);
  m_quickTool->SetDocument(&m_doc);
  m_quickTool->Painting().m_fnSaveToFavorites = [this](int flag) { AddChosenPresetToFavoriteSheet(*this, flag != 0); };
  m_quickTool->m_fnOpenPane = [this] {
    if (!Panes().IsPaneVisible(QuickToolPages::kPaneId)) Panes().ShowPane(QuickToolPages::kPaneId);
  };
  if (!m_view.Create(this, Rect(0, 0, 400, 300), kViewId)) return false;
  m_view.SetDocument(&m_doc);
  m_view.SetDropHandler([this](const std::vector<std::filesystem::path>& files) { OnDropFiles(files, Point()); });
  m_view.DragAcceptFiles(true);
  m_view.SetPauseHandler([this] { RefreshBars(); });
  // The on-screen guide: on as the settings say, switched by its Help command.
  m_doc.Commands().SetOnScreenGuideFlag(help::HelpCommands::IsOnScreenGuideShown() ? 1 : 0);
  help::HelpCommands::SetGuideChangedHook([this](bool shown) {
    m_doc.Commands().SetOnScreenGuideFlag(shown ? 1 : 0);
    m_view.Invalidate();
  });
  m_view.SetImpressionBadgeHandler([this] {
    if (const std::string title = TemplateTitle(); !title.empty()) ShowImpressionsFor(title);
  });
  m_view.SetLightSelectHandler([this](int index) {
    if (m_finishingPanes && !m_doc.IsPainting()) m_finishingPanes->Material().SelectLight(index);
  });
  m_view.SetOverlayTarget([this] { return FloatingWindow(); });
  m_view.SetKeyForward([this](int vk) { return m_browser && m_browser->IsCreated() && m_browser->HandleKey(vk); });
  m_view.SetHoverHooks(
      [this] {
        auto* presets = dynamic_cast<CPanelPresets*>(Panes().GetContent(4010));
        return presets && presets->IsMouseOverList();
      },
      [this](const std::string& name) {
        // The quick previews of the presets of a sub folder carry its name first.
        std::string prefix = m_doc.App().m_sTemplateRelativeFolder;
        const size_t lead = prefix.find_first_not_of("\\/");
        prefix = lead == std::string::npos ? std::string() : prefix.substr(lead);
        CUserDiffData previews(kUserDiffProduct, "Preview");
        return previews.ResolvePath(prefix.empty() ? name : prefix + "_" + name);
      });
  SetView(&m_view);
  // Pane sizes from dialog units, never below their minimums.
  int infoWidth = 200, paneWidth = 240;
  {
    CMeasureDialogUnits measure;
    if (measure.CreateHidden(this)) {
      infoWidth = std::max(200, measure.DluToPixelsX(133));
      paneWidth = std::max(240, measure.DluToPixelsX(159));
      m_nStripHeight = std::max(35, measure.DluToPixelsY(22));
      measure.DestroyWindow();
    }
  }
  // The info, painter and advanced panes carry icons of their own (16 x 16).
  const auto paneIcon = [](int paneId) {
    const char* key = paneId == 4000 ? "pane_info" : paneId == 4001 ? "pane_painter" : paneId == 4005 ? "pane_advanced" : nullptr;
    if (!key) return 0;
    const int iconId = kPaneIconBase + paneId;
    const std::filesystem::path file = GetTempFolder() / (std::string(key) + ".png");
    if (!DrawnToolbarIcon(key, 16).SavePng(file)) return 0;
    Resources::RegisterIcon(iconId, file);
    return iconId;
  };
  for (const PaneEntry& p : PaneTable()) {
    const Size size = p.left ? Size(paneWidth, 600) : Size(infoWidth, p.id == 4000 ? 100 : 300);
    Panes().CreatePane(p.id, PaneCaption(p.title), p.left ? DockSide::Left : DockSide::Right, size, paneIcon(p.id),
                       pane::kMovable);
  }
  for (const PaneEntry& p : PaneTable())
    if (p.left && p.id != 4010) Panes().AttachPane(p.id, 4010);
  m_doc.SetHost(this);
  bool restored = false;
  if (!place.layout.empty()) restored = Panes().RestoreLayout(place.layout);
  if (!restored) {
    ShowSidePane(4010);
    Panes().ShowPane(4000);
    Panes().ShowPane(4002);
  }
  DragAcceptFiles(true);
  if (place.status == FramePlacement::kShowMaximized || !place.HasRect()) ShowMaximized();
  UpdateTitle();
  if (!m_doc.App().m_sTemplatePath.empty()) SetPaneText(kPaneTemplateName, TemplateDisplayName(m_doc.App().m_sTemplatePath));
  return true;
}

FrameDocState CMainFrame::GetDocState() const {
  FrameDocState s;
  CWYLDoc& d = m_doc;
  s.running = d.IsPainting() || d.App().m_bIdle.load() == 0;
  s.paused = s.running && d.App().m_bPaused.load() != 0;
  // While the worker runs, the pictures are its own: only the flags are read.
  s.hasInput = d.HasInput();
  s.hasOutput = !s.running && d.Output().HasImage();
  s.hasWorkInput = !s.running && d.InputImage2().HasImage();
  s.tamsorPending = m_siblingPending.IsPending(SiblingWait::kTamsor, d);
  s.vortrelPending = m_siblingPending.IsPending(SiblingWait::kVortrel, d);
  s.hasTemplate = !d.App().m_sTemplatePath.empty();
  s.viewMode = m_view.GetViewMode();
  s.view100 = d.Is100PercentView() != 0;
  s.toolbarVisible = IsToolBarVisible(kToolbarBarId);
  s.browserOpen = m_browser != nullptr;
  s.favoritesOpen = m_favorites != nullptr;
  s.impressionsOpen = m_impressions != nullptr;
  s.cropMode = m_view.IsCropMode();
  s.clipboardImage = !s.running && Clipboard::HasImage();
  return s;
}

// --- threads ----------------------------------------------------------------------

void CMainFrame::RunOnUi(const std::function<void()>& fn) {
  if (Application::IsUiThread()) {
    fn();
    return;
  }
  Send(kMsgRunOnUi, 0, reinterpret_cast<intptr_t>(&fn));
}

bool CMainFrame::ReportLater(int code, const std::string* line2) {
  if (Application::IsUiThread()) return false;
  if (line2) {
    std::lock_guard<std::mutex> lock(m_lateLock);
    m_sLateLine2 = *line2;
    m_bLateLine2 = true;
  } else {
    // A repaint waits only while the view has a picture to copy (the worker
    // must hold it still) or a captured frame's caption to take.
    if (code != kWorkerRepaint || m_view.CopiedDisplayVersion() != m_doc.Panes().DisplayVersion() ||
        m_doc.PaintRun().AppCaptureVideo() != 0)
      return false;
    m_bLateRepaint = true;
  }
  if (!m_bLatePosted.exchange(true)) Post(kMsgLateReports);
  return true;
}

void CMainFrame::ServeLateReports() {
  m_bLatePosted = false;
  std::string line2;
  bool haveLine2 = false;
  {
    std::lock_guard<std::mutex> lock(m_lateLock);
    haveLine2 = m_bLateLine2;
    m_bLateLine2 = false;
    line2.swap(m_sLateLine2);
  }
  if (haveLine2) {
    m_sLine2 = line2;
    UpdateRunStatus();
  }
  if (m_bLateRepaint.exchange(false)) {
    // Nothing of the worker's is read here: a picture it refreshed since
    // comes with the report that waits.
    m_view.Invalidate();
    if (m_quickTool) m_quickTool->OnRunReport(kWorkerRepaint);
  }
}

intptr_t CMainFrame::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgRunOnUi) {
    (*reinterpret_cast<const std::function<void()>*>(l))();
    return 0;
  }
  if (message == kMsgLateReports) {
    ServeLateReports();
    return 0;
  }
  if (message == kMsgWakeup) {
    std::vector<std::string> paths;
    {
      std::lock_guard<std::mutex> lock(m_wakeLock);
      paths.swap(m_wakePaths);
    }
    if (IsMinimized()) ShowNormal();
    SetForeground();
    for (const std::string& p : paths) {
      if (p.empty()) continue;
      std::string why;
      if (!IsAcceptableOpenPath(p, &why)) {
        ShowMessage("Open\n" + p + ": " + why + ".", MB_OK | MB_ICONWARNING);
        continue;
      }
      SetPendingOpen(p, 200);
    }
    return 0;
  }
  return MainFrame::OnMessage(message, w, l);
}

void CMainFrame::OnWakeupPath(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(m_wakeLock);
    m_wakePaths.push_back(path);
  }
  Post(kMsgWakeup);
}

// --- DocumentHost -------------------------------------------------------------------

void CMainFrame::ShowMessage(const std::string& titleAndBody, unsigned flags) {
  const auto [title, body] = SplitTitle(titleAndBody);
  wyl::MessageBox(this, body, title, flags);
}

void CMainFrame::MessageBox(const std::string& text) {
  // The document's messages that report a failure carry the title "Error".
  const bool error = SplitTitle(text).first == "Error";
  RunOnUi([&] { ShowMessage(text, MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION)); });
}

bool CMainFrame::AskYesNo(const std::string& text) {
  bool yes = false;
  RunOnUi([&] {
    const auto [title, body] = SplitTitle(text);
    yes = wyl::MessageBox(this, body, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
  });
  return yes;
}

bool CMainFrame::SaveDialog(const SaveDialogRequest& request, std::filesystem::path& chosen) {
  bool ok = false;
  RunOnUi([&] {
    // The document names the extension as a pattern ("*.jpg"); the dialog
    // appends a bare extension to a name typed without one.
    std::string ext = request.defaultExtension;
    if (ext.rfind("*.", 0) == 0) ext.erase(0, 2);
    FileDialog dlg(false, ext, request.proposedName, FileDialog::kOverwritePrompt, request.filter, this);
    dlg.SetTitle(request.title);
    if (!request.startFolder.empty()) dlg.SetInitialFolder(request.startFolder);
    if (dlg.DoModal() == IDOK) chosen = dlg.GetPathName(), ok = true;
  });
  return ok;
}

bool CMainFrame::StateFileDialog(bool save, const std::filesystem::path& startFolder, std::filesystem::path& chosen) {
  bool ok = false;
  RunOnUi([&] {
    FileDialog dlg(!save, "wyl", {}, save ? FileDialog::kOverwritePrompt : FileDialog::kFileMustExist,
                   "WYL State Files|*.WYL||", this);
    dlg.SetInitialFolder(startFolder);
    if (dlg.DoModal() == IDOK) chosen = dlg.GetPathName(), ok = true;
  });
  return ok;
}

void CMainFrame::RedrawViews(bool redraw) {
  RunOnUi([&] {
    if (redraw)
      m_view.RedrawWindow();
    else
      m_view.Invalidate();
  });
}

bool CMainFrame::MaskEditorDialog(MaskEditRequest& request) {
  bool accepted = false;
  RunOnUi([&] {
    accepted = RunMaskEditor(this, request, m_profile, [this](const std::string& page) {
      if (m_helpPane.IsCreated()) m_helpPane.ShowPage(page);
    });
  });
  return accepted;
}

void CMainFrame::OpenPanoramaWindow() {
  RunOnUi([&] {
    if (m_pano || !m_view.IsCreated()) return;
    // The document's 360 picture, else the input read again from its file,
    // else the input in memory.
    CISImageEx picture;
    const CISImageEx& pano = m_doc.Panes().Panorama();
    if (pano.HasImage()) picture.Copy(pano);
    else if (m_doc.InputPath().empty() || picture.LoadFile(m_doc.InputPath()) != 0 || !picture.HasImage())
      picture.Copy(m_doc.InputFileImage().HasImage() ? m_doc.InputFileImage() : m_doc.InputImage());
    if (!picture.HasImage() || (picture.m_nBits != 24 && picture.ConvertToRGB() != 0)) return;
    const int w = int(picture.m_nWidth), h = int(picture.m_nHeight);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
      std::memcpy(&rgb[size_t(y) * w * 3], picture.GetPixels() + size_t(y) * picture.GetRowBytes(), size_t(w) * 3);
    m_pano = std::make_unique<CPano360Wnd>();
    m_pano->m_Panorama.SetFromRGB(rgb.data(), w, h);
    if (!m_pano->Create(m_view.GetClientRect(), &m_view)) m_pano.reset();
  });
}

void CMainFrame::ClosePanoramaWindow() {
  RunOnUi([&] {
    if (!m_pano) return;
    m_pano->DestroyWindow();
    m_pano.reset();
    m_view.Invalidate();
  });
}

void CMainFrame::ViewClientSize(int& width, int& height) {
  RunOnUi([&] {
    const Rect rc = m_view.GetClientRect();
    width = rc.Width(), height = rc.Height();
  });
}

void CMainFrame::ViewCentre(int& x, int& y) {
  RunOnUi([&] { m_view.GetImageCenterPoint(x, y); });
}

void CMainFrame::StatusLine1(const std::string& text) {
  RunOnUi([&] {
    m_sLine1 = text;
    UpdateRunStatus();
  });
}

void CMainFrame::StatusLine2(const std::string& text) {
  if (ReportLater(kWorkerRepaint, &text)) return;
  RunOnUi([&] {
    m_sLine2 = text;
    UpdateRunStatus();
  });
}

void CMainFrame::ShowOverlayText(const std::string& text) {
  RunOnUi([&] {
    SetPaneText(0, text.empty() ? (m_bPaintingRuns ? "Painting" : "Ready") : text);
  });
}

void CMainFrame::VideoExportDialog(bool cubeCross, const std::vector<std::filesystem::path>& frames, int markA,
                                   int markB) {
  RunOnUi([&] {
    CExportVideo dlg(this, &m_profile);
    for (const auto& f : frames) dlg.m_Frames.push_back(f.string());
    dlg.m_Values.m_b360 = cubeCross ? 1 : 0;
    dlg.m_nDryRevealStart = markA;
    dlg.m_nDryRevealEnd = markB;
    dlg.DoModal();
  });
}

void CMainFrame::SetOutputSizeText(const std::string& text) {
  // The final pane's text; until that pane is built the status bar shows it.
  RunOnUi([&] { SetPaneText(kPaneWorker, text); });
}

void CMainFrame::OnWorkerMessage(int code, int value, const std::string& text) {
  if (ReportLater(code, nullptr)) return;
  RunOnUi([&] { HandleWorkerMessage(code, value, text); });
}

void CMainFrame::OnRunStage(int stage) {
  static const char* const kStages[] = {"Ready", "Preparation", "Underpaint", "Detail", "Finish"};
  RunOnUi([&] {
    m_sStage = stage >= 0 && stage <= 4 ? kStages[stage] : "";
    SetPaneText(0, stage == 0 ? "Ready" : "Painting: " + m_sStage);
  });
}

bool CMainFrame::OnMouseWheel(unsigned keys, int delta, Point screen_pt) {
  // A wheel notch the panes left over: of two notches within 50 ms only the
  // first goes on.
  if (!m_wheel.Pass(GetTickCount())) return true;
  return MainFrame::OnMouseWheel(keys, delta, screen_pt);
}

void CMainFrame::OnEffectMessage(unsigned, uintptr_t wparam, intptr_t lparam) {
  RunOnUi([&] {
    static const char* const kSpinner[] = {" *---  ", " -*--  ", " --*-  ", " ---*  "};
    const int progress = std::clamp(int(wparam), 0, 100);
    m_view.OnEngineProgress(progress, int(lparam));
    m_sLine2 = " " + std::to_string(progress) + kSpinner[m_nSpinner & 3];
    if (m_pInfo) m_pInfo->SetLines(m_sLine1, m_sLine2);
  });
}

void CMainFrame::OnEffectCommand(unsigned) {
  // Finished or aborted: the band goes; the spinner moves on.
  RunOnUi([&] {
    m_nSpinner = (m_nSpinner + 1) & 3;
    m_view.OnEngineProgress(0, 0);
  });
}

void CMainFrame::OnBeep(unsigned) { RunOnUi([] { Application::Beep(); }); }

void CMainFrame::OnNotifyPause(int paused) {
  RunOnUi([&] {
    SetPaneText(0, paused ? "Paused" : "Painting: " + m_sStage);
    if (m_sidePanes) m_sidePanes->Painter().OnPauseChanged(paused);
    RefreshBars();
    m_view.Invalidate();
  });
}

void CMainFrame::ReportEffectFailure(const std::string& text) { MessageBox(text); }

void CMainFrame::HandleWorkerMessage(int code, int value, const std::string& text) {
  switch (code) {
    case kWorkerBars:
      m_nProgress = value;
      RefreshBars();
      UpdateRunStatus();
      break;
    case kWorkerPainterValues:
      if (m_sidePanes) m_sidePanes->Painter().ReloadSizes();
      break;
    case kWorkerQuickSaveName:
      if (m_sidePanes) m_sidePanes->Final().SetBaseName(std::string());
      break;
    case kWorkerSizeText:
      m_strWorkerText = text;
      SetPaneText(kPaneWorker, m_strWorkerText);
      break;
    case kWorkerPanelOn:
    case kWorkerPanelOff:
    case kWorkerStopPoints:
      if (m_quickTool) m_quickTool->OnRunReport(code);
      break;
    case kWorkerMessageText:
      m_strWorkerText = text;
      ShowMessage(m_strWorkerText, MB_OK | MB_ICONINFORMATION);
      break;
    case kWorkerStarted:
      m_bPaintingRuns = true;
      m_nProgress = 0;
      m_view.ResetFlashbacks();  // a new run takes its own snapshots
      m_view.ForgetRunSnapshot();
      RefreshBars();
      SetPaneText(0, "Painting");
      m_view.Invalidate();
      if (m_sidePanes) m_sidePanes->Painter().OnRunningChanged(1);
      if (m_finishingPanes) m_finishingPanes->OnRunStateChanged(1);
      if (m_toolPanes) m_toolPanes->OnRunStateChanged(1);
      if (m_quickTool) m_quickTool->OnRunStarted();
      m_doc.OnFullScreenRunChanged(true);
      // The Presets pane follows the run also while another pane is shown.
      if (auto* presets = dynamic_cast<CPanelPresets*>(Panes().GetContent(4010))) presets->EnableStartStop(true);
      break;
    case kWorkerStopped:
      m_bPaintingRuns = false;
      RefreshBars();
      SetPaneText(0, "Ready");
      m_view.ForgetRunSnapshot();
      m_view.OnWorkerRepaint();
      if (m_sidePanes) m_sidePanes->Painter().OnRunningChanged(0);
      if (m_finishingPanes) m_finishingPanes->OnRunStateChanged(0);
      if (m_toolPanes) m_toolPanes->OnRunStateChanged(0);
      if (m_quickTool) m_quickTool->OnRunStopped();
      m_doc.OnFullScreenRunChanged(false);
      if (auto* presets = dynamic_cast<CPanelPresets*>(Panes().GetContent(4010))) presets->EnableStartStop(false);
      break;
    case kWorkerRepaint:
    default:
      m_view.OnWorkerRepaint();
      m_doc.PushPreviewToFullScreen(true);
      if (m_quickTool) m_quickTool->OnRunReport(kWorkerRepaint);
      break;
  }
}

void CMainFrame::RefreshBars() {
  UpdateCommandUi();
  m_wndToolBar.UpdateButtonStates();
  if (m_pInfo)
    if (const auto st = CommandRule(cmd::kImageBrowser, GetDocState())) m_pInfo->SetBrowserState(*st);
}

std::string CMainFrame::InfoLine1() const { return m_pInfo ? m_pInfo->Line1() : std::string(); }
std::string CMainFrame::InfoLine2() const { return m_pInfo ? m_pInfo->Line2() : std::string(); }
Window* CMainFrame::InfoBrowserButton() { return m_pInfo ? &m_pInfo->BrowserButton() : nullptr; }

void CMainFrame::UpdateRunStatus() {
  if (m_pInfo) m_pInfo->SetLines(m_sLine1, m_sLine2);
  if (m_sidePanes) m_sidePanes->Painter().SetRunProgress(m_nProgress, m_sLine1, m_sLine2);
  m_view.SetRunStatus(m_sLine1, m_sLine2, m_nProgress);
}

void CMainFrame::UpdateTitle() {
  const std::string name = m_doc.HasInput() ? m_doc.InputPath().filename().string() : std::string();
  SetWindowText(name.empty() ? std::string(kTitle) : name + " - " + kTitle);
}

// --- opening --------------------------------------------------------------------------

bool CMainFrame::OpenImage(const std::filesystem::path& path) {
  if (m_doc.IsPainting()) {
    ShowMessage("Open\nStop the painting before opening another photo.", MB_OK | MB_ICONWARNING);
    return false;
  }
  const DocStatus loaded = m_doc.LoadInput(path);
  if (!loaded) {
    ShowMessage(loaded.HasMessage() ? loaded.Message() : "Open\nThe file could not be read.", MB_OK | MB_ICONWARNING);
    return false;
  }
  if (loaded.HasMessage()) ShowMessage(loaded.Message(), MB_OK | MB_ICONINFORMATION);
  ShowNewInput();
  return true;
}

void CMainFrame::ShowNewInput() {
  m_view.LeaveCropMode();  // the selection belonged to the previous picture
  m_doc.UpdateDisplayBitmap();
  m_doc.UpdateOutputSizeText();
  m_view.SetViewMode(0);
  m_view.Invalidate();
  UpdateTitle();
  SetPaneText(0, "Ready");
  RefreshBars();
}

void CMainFrame::ToggleImageBrowser() {
  if (m_browser) {
    CloseFloating({kWndImageBrowser});
    RefreshBars();
    return;
  }
  // One window over the view at a time.
  CloseFloating({kWndInlineGuide, kWndImpressions, kWndFavourites, kWndPanorama, kWndKnobPalette, kWndBrushFlow});
  m_browser = std::make_unique<CBrowserDlg>();
  // The browser's own handlers run when it reports: it is closed afterwards, from a timer.
  m_browser->onOpen = [this](const std::string& path) { SetPendingOpen(path, 1); };
  m_browser->onClose = [this] { SetTimer(kTimerCloseBrowser, 1); };
  if (!m_browser->CreateOver(&m_view, m_view.GetClientRect())) m_browser.reset();
  if (m_browser) m_helpPane.ShowPage("browser.htm");
  m_view.UpdateScrollBars();
  RefreshBars();
}

void CMainFrame::ToggleFavoriteSheet() {
  if (m_favorites) {
    CloseFloating({kWndFavourites});
    RefreshBars();
    return;
  }
  CloseFloating({kWndInlineGuide, kWndImpressions, kWndImageBrowser, kWndPanorama, kWndKnobPalette, kWndBrushFlow});
  m_favorites = std::make_unique<CFavoriteSheet>();
  m_favorites->onClose = [this] { SetTimer(kTimerCloseFavorites, 100); };
  if (!m_favorites->ShowOver(&m_view)) m_favorites.reset();
  if (m_favorites) m_helpPane.ShowPage("favorites.htm");
  m_view.UpdateScrollBars();
  RefreshBars();
}

Window* CMainFrame::FloatingWindow() const {
  if (m_browser) return m_browser.get();
  if (m_favorites) return m_favorites.get();
  if (m_impressions) return m_impressions.get();
  if (m_flowWnd) return m_flowWnd.get();
  return nullptr;
}

void CMainFrame::CloseFloating(std::initializer_list<int> windows) {
  bool helpBack = false;
  for (int w : windows) {
    switch (w) {
      case kWndImageBrowser:
        helpBack |= m_browser != nullptr;
        if (m_browser) m_browser.reset(), m_view.SetFocus();
        break;
      case kWndFavourites:
        helpBack |= m_favorites != nullptr;
        m_favorites.reset();  // writes the favourites file
        break;
      case kWndImpressions:
        helpBack |= m_impressions != nullptr;
        m_impressions.reset();
        break;
      case kWndBrushFlow:
        // The flag is cleared whether it was open or not.
        m_flowWnd.reset();
        m_doc.Panes().SetFlowWindowOpen(0);
        m_view.Invalidate();
        break;
      default: break;  // the inline guide, the knob palette and the panorama are not laid over the view here
    }
  }
  if (helpBack) m_helpPane.ShowPage("index.htm");
  m_view.UpdateScrollBars();
}

void CMainFrame::ShowImpressionsFor(const std::string& name) {
  CloseFloating({kWndImageBrowser, kWndInlineGuide, kWndFavourites, kWndPanorama, kWndKnobPalette, kWndBrushFlow});
  // Only while no run holds the document, or paused.
  const bool running = m_doc.IsPainting() || m_doc.App().m_bIdle.load() == 0;
  if (running && !m_doc.App().m_bPaused.load()) return;
  if (m_impressions) {
    m_impressions->FillList(name, m_doc.InputImage().HasImage() ? &m_doc.InputImage() : nullptr);
    return;
  }
  // The current impression of another template shows all of them.
  std::string current = ToLowerAscii(m_doc.App().m_sImpression), own = ToLowerAscii(name);
  std::string filter = "*";
  if (current.empty() || current == "_original_") filter = name;
  else if (const size_t at = current.find("." + own); !own.empty() && at != std::string::npos && at > 0)
    filter = name;
  m_impressions = std::make_unique<CProfileDlg>();
  m_impressions->current = &m_doc.App().m_sImpression;
  m_impressions->templateKey = TemplateTitle();
  m_impressions->onClose = [this] { SetTimer(kTimerCloseImpressions, 1); };
  m_impressions->onImpressionPicture = [this](const CISImageEx* picture) { m_view.SetImpressionPicture(picture); };
  m_impressions->ask = [this](const std::string& text) { return AskYesNo(text); };
  m_impressions->tell = [this](const std::string& text) { MessageBox(text); };
  m_impressions->pickPicture = [this](const ImpressionPicker& p) -> std::optional<std::filesystem::path> {
    FileDialog dlg(true, p.defaultExt, {}, FileDialog::kFileMustExist, p.filter, this);
    dlg.SetTitle(p.title);
    if (dlg.DoModal() != IDOK) return std::nullopt;
    return std::filesystem::path(dlg.GetPathName());
  };
  if (!m_impressions->CreateOverView(&m_view)) {
    m_impressions.reset();
    return;
  }
  m_impressions->FillList(filter, m_doc.InputImage().HasImage() ? &m_doc.InputImage() : nullptr);
  m_impressions->ShowWindow(true);
  m_helpPane.ShowPage("profile.htm");
  m_view.UpdateScrollBars();
  RefreshBars();
}

void CMainFrame::CloseImpressions() {
  CloseFloating({kWndImpressions});
  RefreshBars();
}

namespace {

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

// The template overlay set to the folder `folder` lies in below the stock or
// the user root; none for a folder outside both (a template opened from
// elsewhere keeps its own companions).
std::optional<CUserDiffData> TemplateOverlayFor(const std::filesystem::path& folder) {
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  if (folder.empty()) return overlay;
  for (const std::string& root : {overlay.GetStockDir(), overlay.GetUserDir()}) {
    std::error_code ec;
    const std::filesystem::path rel = std::filesystem::relative(folder, root, ec);
    if (ec || rel.empty()) continue;
    const std::string text = rel.generic_string();
    if (text == ".") return overlay;
    if (text.rfind("..", 0) == 0) continue;
    overlay.SetRelativeFolder(text, false);
    return overlay;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> CMainFrame::PreviewFilePath(const std::string& fileName) {
  // A plain file name only: nothing outside the user's preview folder.
  if (!IsPlainFileName(fileName)) return std::nullopt;
  CUserDiffData previews(kUserDiffProduct, "Preview");
  std::error_code ec;
  std::filesystem::create_directories(previews.GetUserDir(), ec);
  return std::filesystem::path(previews.GetUserFilePath(fileName));
}

std::optional<std::filesystem::path> CMainFrame::ResolveTemplatePath(const std::filesystem::path& nameOrPath) {
  const std::string name = nameOrPath.filename().string();
  if (!IsPlainFileName(name)) return std::nullopt;
  const std::filesystem::path folder =
      nameOrPath.has_parent_path() ? nameOrPath.parent_path() : m_doc.App().m_sTemplatePath.parent_path();
  std::optional<CUserDiffData> overlay = TemplateOverlayFor(folder);
  if (!overlay) return std::nullopt;
  const std::string found = overlay->ResolvePath(name);
  if (found.empty()) return std::nullopt;  // the caller's own path, when it exists
  return std::filesystem::path(found);
}

std::optional<std::filesystem::path> CMainFrame::UserTemplateFilePath(const std::string& fileName) {
  // A plain file name only: nothing outside the user's template folder.
  if (!IsPlainFileName(fileName)) return std::nullopt;
  std::optional<CUserDiffData> overlay = TemplateOverlayFor(m_doc.App().m_sTemplatePath.parent_path());
  if (!overlay) return std::nullopt;  // beside a template opened from elsewhere
  overlay->CreateUserFolders();
  return std::filesystem::path(overlay->GetUserFilePath(fileName));
}

std::string CMainFrame::TemplateTitle() const {
  // The current preset's file title, lower-cased.
  const std::string path = m_doc.App().m_sTemplatePath.string();
  if (path.size() <= 4) return {};
  std::string t = path.substr(0, path.size() - 4);
  const size_t slash = t.find_last_of("/\\");
  if (slash != std::string::npos) t = t.substr(slash + 1);
  return ToLowerAscii(t);
}

void CMainFrame::FillFlowSource() {
  CPanePreviews& pv = m_doc.Panes();
  m_flowSource.editMode = pv.CustomBrushFollow() != 0;
  m_flowSource.underpaint = &pv.FollowFlowUnderpaint();
  m_flowSource.detail = &pv.FollowFlowDetail();
  m_flowSource.automatic = &pv.FollowFlowBoth();
}

void CMainFrame::OpenBrushFlowView() {
  CloseFloating({kWndImageBrowser, kWndInlineGuide, kWndFavourites, kWndPanorama, kWndImpressions});
  if (m_flowWnd) return;  // an open one stays as it is
  CloseFloating({kWndKnobPalette});
  FillFlowSource();
  m_flowWnd = std::make_unique<CCustomFlowWnd>();
  m_flowWnd->m_pSource = &m_flowSource;
  if (!m_flowWnd->Open(m_view.GetClientRect(), &m_view)) {
    m_flowWnd.reset();
    return;
  }
  if (m_doc.InputImage().HasImage()) m_flowWnd->SetImage(m_doc.InputImage(), m_flowSource.editMode);
  m_doc.Panes().SetFlowWindowOpen(1);
  m_view.UpdateScrollBars();
}

void CMainFrame::CloseBrushFlowView() { CloseFloating({kWndBrushFlow}); }

// --- the document's floating-window requests --------------------------------------------------

void CMainFrame::OpenViewWindow(int window) {
  RunOnUi([&] {
    switch (window) {
      case kWndImageBrowser: if (!m_browser) ToggleImageBrowser(); break;
      case kWndFavourites: if (!m_favorites) ToggleFavoriteSheet(); break;
      case kWndImpressions: ShowImpressionsFor("*"); break;
      case kWndBrushFlow: OpenBrushFlowView(); break;
      case kWndPanorama: OpenPanoramaWindow(); break;
      default: break;
    }
  });
}

void CMainFrame::CloseViewWindow(int window) {
  if (window == kWndPanorama) return ClosePanoramaWindow();
  RunOnUi([&] {
    CloseFloating({window});
    RefreshBars();
  });
}

void CMainFrame::RepaintViewWindow(int window) {
  RunOnUi([&] {
    if (window == kWndBrushFlow && m_flowWnd) {
      FillFlowSource();
      m_flowWnd->Invalidate();
    }
  });
}

void CMainFrame::ShowImpressions(const std::string& filter, bool show) {
  RunOnUi([&] {
    if (show)
      ShowImpressionsFor(filter.empty() ? "*" : filter);
    else
      CloseImpressions();
  });
}

void CMainFrame::ReloadBrushFlow(bool customFollow) {
  RunOnUi([&] {
    if (!m_flowWnd) return;
    FillFlowSource();
    m_flowSource.editMode = customFollow;
    if (m_doc.InputImage().HasImage()) m_flowWnd->SetImage(m_doc.InputImage(), customFollow);
    m_flowWnd->Invalidate();
  });
}

void CMainFrame::SetBrushFlowTool(int tool) {
  RunOnUi([&] {
    m_flowSource.editTool = tool;
    if (m_flowWnd) m_flowWnd->Invalidate();
  });
}

bool CMainFrame::OpenPath(const std::filesystem::path& path) {
  // A template pack is installed after the install dialog's confirmation.
  if (IsTemplatePack(path)) {
    const bool installed = InstallTemplateArchiveWithWindows(this, path) == 1;
    if (installed) RescanPresets();
    return installed;
  }
  return OpenImage(path);
}

void CMainFrame::SetPendingOpen(const std::filesystem::path& path, int delayMs) {
  m_pendingOpen = path;
  SetTimer(kTimerPendingOpen, std::max(1, delayMs));
}

void CMainFrame::QuitAfterFirstPaint(int ms) {
  m_view.SetFirstPaintHandler([this, ms] {
    // The start-up benchmark waits for this line.
    std::fputs("wylvora: first paint\n", stdout);
    std::fflush(stdout);
    SetTimer(kTimerQuit, std::max(1, ms));
  });
}

void CMainFrame::OnTimer(int id) {
  if (id == kTimerBatch) {
    KillTimer(kTimerBatch);
    m_view.Invalidate();
    m_doc.BatchStep();
    return;
  }
  if (id == kTimerQuit) {
    KillTimer(kTimerQuit);
    OnClose();
    return;
  }
  if (id == kTimerCloseFavorites) {
    KillTimer(kTimerCloseFavorites);
    CloseFloating({kWndFavourites});
    RefreshBars();
    return;
  }
  if (id == kTimerCloseBrowser) {
    KillTimer(kTimerCloseBrowser);
    CloseFloating({kWndImageBrowser});
    RefreshBars();
    return;
  }
  if (id == kTimerCloseImpressions) {
    KillTimer(kTimerCloseImpressions);
    CloseImpressions();
    return;
  }
  if (id == kTimerPendingOpen) {
    KillTimer(kTimerPendingOpen);
    CloseFloating({kWndImageBrowser});  // a photo chosen in the browser closes it
    const std::filesystem::path p = std::move(m_pendingOpen);
    m_pendingOpen.clear();
    if (!p.empty()) OpenPath(p);
    return;
  }
  MainFrame::OnTimer(id);
}

bool CMainFrame::SelectTemplate(const std::filesystem::path& path, std::string* error, int variation) {
  if (const DocStatus selected = m_doc.SelectTemplateForRun(path, variation); !selected) {
    if (error) *error = selected.Message();
    return false;
  }
  if (m_sidePanes) m_sidePanes->Painter().OnTemplateSelected();
  if (m_quickTool) m_quickTool->OnTemplateLoaded(path.string(), m_doc.IsPainting());
  SetPaneText(kPaneTemplateName, TemplateDisplayName(path));
  if (m_pInfo) m_pInfo->SetTemplateName(TemplateDisplayName(path));
  m_doc.UpdateOutputSizeText();
  m_view.Invalidate();
  RefreshBars();
  return true;
}

void CMainFrame::OpenDialog() {
  FileDialog dlg(true, "jpg", {}, FileDialog::kFileMustExist,
                 "Image Files|*.jpg;*.jpeg;*.png;*.bmp;*.tif;*.tiff;*.tga;*.pcx|All Files (*.*)|*.*||", this);
  dlg.SetTitle("Open Image");
  if (dlg.DoModal() == IDOK) OpenPath(dlg.GetPathName());
}

void CMainFrame::OnDropFiles(const std::vector<std::filesystem::path>& files, Point) {
  // Images go into the list and the first one opens; environment images
  // open only when nothing else was dropped (the last one).
  std::vector<std::filesystem::path> images;
  std::filesystem::path environment;
  for (const auto& f : files) {
    if (IsEnvironmentImage(f))
      environment = f;
    else if (IsDropImage(f))
      images.push_back(f);
  }
  if (!images.empty())
    OpenImage(images.front());
  else if (!environment.empty())
    OpenImage(environment);
}

// --- stopping and closing ----------------------------------------------------------------

bool CMainFrame::IsStopWaitOpen() const { return m_stopWait && m_stopWait->IsCreated() && m_stopWait->IsWindowVisible(); }

bool CMainFrame::StopRun() {
  // A Stop during a batch ends the batch, also between two of its paintings.
  m_doc.Batch().StopBatch();
  KillTimer(kTimerBatch);
  if (!m_doc.IsPainting()) {
    m_doc.App().m_bIdle = 1;
    return true;
  }
  SetPaneText(0, "Stopping");
  // The dark "Wait" dialog over the frame; it closes itself when the worker
  // is gone. Its Terminate repeats the stop request with a longer wait: the
  // worker is never cut off.
  m_stopWait = std::make_unique<ui::CWaitProcessDlg>(this);
  m_stopWait->m_fnTerminate = [this] { m_doc.StopPainting(3000); };
  if (m_stopWait->Create(this)) {
    ++m_nStopWaitShown;
    m_stopWait->UpdateWindow();
  }
  // The worker is served while the UI waits. It is never cut off: one that
  // has not ended after the grace (it waits for an answer of the user, say)
  // keeps its stop request and ends by itself; the UI goes on meanwhile.
  const bool ended = m_doc.StopPainting(kStopGraceMs);
  m_stopWait->DestroyWindow();
  m_stopWait.reset();
  SetPaneText(0, ended ? "Stopped" : "Stopping");
  RefreshBars();
  m_view.Invalidate();
  return ended;
}

void CMainFrame::OnClose() {
  if (m_doc.IsPainting() || m_doc.App().m_bIdle.load() == 0) {
    // Closing during a run stops it; the window stays.
    StopRun();
    return;
  }
  StorePlacement();
  m_bClosing = true;
  MainFrame::OnClose();
  if (Application::Instance()) Application::Instance()->Quit(0);
}

void CMainFrame::StorePlacement() {
  FramePlacement p;
  p.Read(m_profile);
  if (IsMaximized()) {
    // The normal rectangle is kept from before.
    p.status = FramePlacement::kShowMaximized;
    if (!p.HasRect()) {
      const Rect w = Metrics::WorkArea();
      p.left = 40, p.top = 30, p.right = 40 + std::min(1400, w.Width() - 80), p.bottom = 30 + std::min(900, w.Height() - 60);
    }
  } else if (!IsMinimized()) {
    const Rect r = GetWindowRect();
    const Rect w = Metrics::WorkArea();
    p.status = FramePlacement::kShowNormal;
    p.left = r.left - w.left, p.top = r.top - w.top, p.right = r.right - w.left, p.bottom = r.bottom - w.top;
  }
  p.layout = Panes().SaveLayout();
  p.Write(m_profile);
}

// --- panes ---------------------------------------------------------------------------------

std::unique_ptr<Window> CMainFrame::OnCreatePaneContent(int pane_id, Window& host) {
  const PaneEntry* pane = FindPane(pane_id);
  if (!pane) return nullptr;
  if (m_sidePanes)
    if (auto content = m_sidePanes->CreateContent(pane_id, host, m_nStripHeight)) return content;
  if (m_finishingPanes)
    if (auto content = m_finishingPanes->CreateContent(pane_id, host, m_nStripHeight)) return content;
  if (m_toolPanes)
    if (auto content = m_toolPanes->CreateContent(pane_id, host, m_nStripHeight)) return content;
  if (pane_id == QuickToolPages::kPaneId) return m_quickTool->CreateContent(host);
  if (pane_id == 4000) {
    auto info = std::make_unique<InfoPane>();
    if (!info->Build(host)) return nullptr;
    m_pInfo = info.get();
    m_pInfo->onToggleBrowser = [this] { OnCommand(cmd::kImageBrowser, 0, nullptr); };
    if (const auto st = CommandRule(cmd::kImageBrowser, GetDocState())) m_pInfo->SetBrowserState(*st);
    if (!m_doc.App().m_sTemplatePath.empty()) m_pInfo->SetTemplateName(TemplateDisplayName(m_doc.App().m_sTemplatePath));
    m_pInfo->SetLines(m_sLine1, m_sLine2);
    return info;
  }
  if (pane_id == 4010) {
    auto presets = std::make_unique<CPanelPresets>(&host, m_profile);
    presets->m_fnOpenPreset = [this](const std::string& path, int variation, const std::string& file,
                                     const std::string& name) {
      std::string e;
      if (!SelectTemplate(path, &e, variation)) {
        if (!e.empty()) ShowMessage(e, MB_OK);
        return false;
      }
      m_doc.App().m_sPresetFileName = file;
      m_doc.App().m_sVariationName = variation > 0 ? name : std::string();
      return true;
    };
    presets->m_fnHoverPreview = [this](const std::string& file, const std::string& label) {
      m_view.PreviewPreset(file, label);
    };
    presets->m_fnEditPreset = [this](const std::string& path) { EditPresetInTemplateEditor(*this, path); };
    presets->m_fnCurrentImage = [this]() -> const CISImageEx* {
      return m_doc.Output().HasImage() ? &m_doc.Output() : nullptr;
    };
    presets->m_fnAddFavorite = [this](const std::string& path, int flag) {
      AddPresetToFavoriteSheet(*this, path, flag != 0);
    };
    presets->m_fnStart = [this] { PostCommand(cmd::kStart); };
    presets->m_fnStop = [this] { PostCommand(cmd::kStop); };
    presets->m_fnIsRunning = [this] { return m_doc.IsPainting(); };
    if (!presets->Build(host)) return nullptr;
    if (m_doc.App().m_sTemplatePath.empty()) presets->ClearChoice();
    else presets->SelectCurrentPreset(m_doc.App().m_sTemplatePath.filename().string());
    return presets;
  }
  if (pane_id == CRightPaneKnobs::kPaneId) {
    // The knobs pane: its window covers the view while the pane is shown.
    auto knobs = std::make_unique<CRightPaneKnobs>(&host);
    CRightPaneKnobs* k = knobs.get();
    knobs->SetDocument(&m_doc.m_paramCatalogue, &m_doc.m_knobPanel);
    knobs->m_pView = &m_view;
    knobs->m_fnIsIdle = [this] { return !m_doc.IsPainting(); };
    knobs->m_fnShowKnobPanel = [this, k] {
      k->SetPreset(m_doc.App().m_sTemplatePath.string(), m_doc.App().m_sPresetFileName);
      m_doc.m_knobPanel.m_pPreviewImage = &m_doc.InputImage();
      m_doc.EnterKnobsPane();
    };
    knobs->m_fnHideKnobPanel = [this] { m_doc.LeaveKnobsPane(); };
    knobs->m_fnCreateVariation = [this] { m_doc.CreateVariationFromKnobs(); };
    knobs->m_fnApplyChanged = [this](int id) { m_doc.ApplyKnobPanelToSettings(id); };
    // The finished painting; nothing while the worker draws into it.
    knobs->m_fnPreviewImage = [this]() -> const CISImageEx* {
      return !m_doc.IsPainting() && m_doc.Output().HasImage() ? &m_doc.Output() : nullptr;
    };
    knobs->m_fnChooseEffect = [this](KnobEffectChoice& c) {
      CVFBoxSelectDlg dlg(this, &m_profile);
      dlg.m_Choice.effectName = c.name;
      dlg.m_Choice.effectRadio = c.name.empty() ? 0 : 1;
      dlg.m_Choice.searchWord = c.filter;
      dlg.inputImage = c.preview;
      EffectSlotRecord r;
      std::copy(std::begin(c.slot.words), std::end(c.slot.words), std::begin(r.words));
      dlg.SetEffectParams(r);
      dlg.SetMainValue(c.main);
      if (dlg.DoModal() != IDOK) return false;
      c.name = dlg.m_Choice.effectName;
      c.main = dlg.GetMainValue();
      dlg.GetEffectParams(r);
      std::copy(std::begin(r.words), std::end(r.words), std::begin(c.slot.words));
      return true;
    };
    // The palette of the colour randomizer: "Assign" takes the chosen file,
    // any other end removes the palette.
    knobs->m_fnChoosePalette = [this](std::string& name) {
      return ChoosePellixPalette(this, name);
    };
    if (!knobs->CreatePane(&host)) return nullptr;
    return knobs;
  }
  auto w = std::make_unique<EmptyPane>(PaneCaption(pane->title));
  if (!w->Create(&host, host.GetClientRect(), pane_id)) return nullptr;
  return w;
}

bool CMainFrame::SaveVariationDialog(const std::filesystem::path& templatePath, const std::string& helpPage,
                                     std::string& fileName, std::string& description) {
  // The template's variations in the stock and user preset folders, the next
  // free number proposed, an existing one replaced only after a question.
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  CSaveVariationDlg dlg(this, overlay);
  dlg.m_sTemplatePath = templatePath;
  dlg.m_sHelpPage = helpPage;
  dlg.m_sDescription = description;
  if (dlg.DoModal() != IDOK || dlg.m_sVariationFile.empty()) return false;
  fileName = dlg.m_sVariationFile;
  description = dlg.m_sDescription;
  return true;
}

void CMainFrame::RescanPresets() {
  if (m_sidePanes) m_sidePanes->Painter().ListPresetAndVariations();
  // A template installed, remixed or saved shows in the Presets pane at once.
  if (auto* presets = dynamic_cast<CPanelPresets*>(Panes().GetContent(4010)))
    presets->RescanKeepSelection(m_doc.App().m_sTemplatePath.string());
}

void CMainFrame::ShowQuickHelp(const std::string& page) {
  RunOnUi([&] { m_helpPane.ShowPage(page); });
}

void CMainFrame::OpenPresetInPainter(const std::string& presetFile) {
  // The new variation lies beside the current template: select it there.
  const std::filesystem::path t = m_doc.App().m_sTemplatePath;
  const std::string ext = std::filesystem::path(presetFile).extension().string();
  int number = 0;
  if (ext.size() == 4 && std::isdigit(static_cast<unsigned char>(ext[1])) &&
      std::isdigit(static_cast<unsigned char>(ext[2])) && std::isdigit(static_cast<unsigned char>(ext[3])))
    number = std::stoi(ext.substr(1));
  auto* presets = dynamic_cast<CPanelPresets*>(Panes().GetContent(4010));
  if (number > 0) {
    if (t.empty()) return;
    std::string e;
    if (!SelectTemplate(t, &e, number) && !e.empty()) ShowMessage(e, MB_OK);
    if (m_sidePanes) m_sidePanes->Painter().ListPresetAndVariations();
    return;
  }
  // A main template: the full path the template editor saved, or a file
  // name of the template folders (the user copy first).
  std::filesystem::path p = presetFile;
  std::error_code ec;
  if (p.empty()) return;
  // A bare file name of the current template (a batch step names the one it
  // loaded) stays that template, wherever it lies.
  if (!p.has_parent_path() && !t.empty() && t.filename() == p.filename()) p = t;
  if (!p.is_absolute() || !std::filesystem::is_regular_file(p, ec)) {
    CUserDiffData overlay(kUserDiffProduct, "objectpacks");
    std::string resolved = presets ? presets->Overlay().ResolvePath(presetFile) : std::string();
    if (resolved.empty()) resolved = overlay.ResolvePath(presetFile);
    if (resolved.empty()) return;
    p = resolved;
  }
  // The current template (a batch step loads it itself) is not read again.
  if (!(t == p || std::filesystem::equivalent(t, p, ec))) {
    std::string e;
    if (!SelectTemplate(p, &e)) {
      if (!e.empty()) ShowMessage(e, MB_OK);
      return;
    }
  }
  m_doc.App().m_sPresetFileName = p.filename().string();
  m_doc.App().m_sVariationName.clear();
  if (presets) presets->SelectPresetByFileName(p.filename().string());
  if (m_sidePanes) m_sidePanes->Painter().ListPresetAndVariations();
}

bool CMainFrame::OnPaneAction(int pane_id, PaneAction action) {
  // The user closes no pane: the left side switches through the pane buttons.
  (void)pane_id;
  return action != PaneAction::Close || m_bClosing;
}

void CMainFrame::OnPaneShown(int pane_id) {
  // The painter pane's first showing ends with the Presets pane open (the
  // painter pane is made then, and chosen presets load into it).
  if (pane_id == 4001 && !m_bPainterShown) {
    m_bPainterShown = true;
    PostCommand(cmd::kShowPresets);
  }
  if (m_sidePanes) m_sidePanes->OnPaneShown(pane_id, Panes().IsPaneVisible(PainterPanes::kFinalPane));
  if (m_finishingPanes) m_finishingPanes->OnPaneShown(pane_id);
  // A pane of the left side replaces the one shown there: the tool panes
  // leave their previews unless it is theirs (the right side's info and
  // quick help change nothing).
  if (const PaneEntry* shown = FindPane(pane_id); m_toolPanes && shown && shown->left)
    m_toolPanes->OnPaneShown(pane_id);
  // The Follow pane edits its directions in the brush flow window over the
  // view; another pane of the left side puts the window away.
  if (const PaneEntry* shown = FindPane(pane_id); shown && shown->left) {
    const bool idle = !m_doc.IsPainting() && m_doc.App().m_bIdle.load() != 0;
    if (pane_id == kFollowPane && idle && m_doc.InputImage().HasImage())
      m_doc.ShowBrushFlowView();
    else if (pane_id != kFollowPane && m_flowWnd)
      m_doc.CloseBrushFlowView();
  }
}

// --- the Painter pane's requests -----------------------------------------------------------

void CMainFrame::ActivatePainterPane() {
  m_bPainterShown = true;  // a start shows the Painter pane itself
  ShowSidePane(PainterPanes::kPainterPane);
  RefreshBars();
}

void CMainFrame::StartPainting() {
  if (m_doc.App().m_bPaused.load()) {
    m_doc.Continue();
  } else if (const DocStatus started = m_doc.StartPainting(); !started && started.HasMessage()) {
    ShowMessage(started.Message(), MB_OK | MB_ICONWARNING);
  }
  m_view.SetViewMode(1);
  RefreshBars();
}

void CMainFrame::ShowTemplateText(const std::string& text) {
  SetPaneText(kPaneTemplateName, text);
  if (m_pInfo) m_pInfo->SetTemplateName(text);
  m_doc.UpdateOutputSizeText();
  m_view.Invalidate();
  RefreshBars();
}

void CMainFrame::ShowBrushSize(int32_t level, const std::string& label) {
  RunOnUi([&] {
    if (m_sidePanes) m_sidePanes->Painter().ShowBrushStage(level, label);
  });
}

void CMainFrame::RefreshPainterSizes() {
  RunOnUi([&] {
    if (m_sidePanes) m_sidePanes->Painter().RefreshBrushSizeLevel();
    if (auto* tablet = dynamic_cast<FullScreenEditor*>(m_doc.Panes().FullScreenWnd()))
      tablet->Dialog().ShowAutoBrushSize();
  });
}

void CMainFrame::RefreshPanesFromSettings() {
  RunOnUi([&] {
    if (m_sidePanes) m_sidePanes->Painter().ReloadValues();
  });
}

void CMainFrame::BroadcastToPanes(int event, int code, int value) {
  RunOnUi([&] {
    if (m_quickTool) m_quickTool->OnDocEvent(event, code, value);
    if (m_sidePanes) m_sidePanes->Painter().OnDocumentEvent(event, code, value);
    if (m_finishingPanes) m_finishingPanes->OnDocumentEvent(event, code);
    if (m_toolPanes) m_toolPanes->OnDocumentEvent(event, code, value);
  });
}

std::unique_ptr<IFullScreenEditor> CMainFrame::MakeFullScreenEditor() { return MakeFrameFullScreenEditor(*this); }

void CMainFrame::TemplateEditorDialog(TemplateEditorRequest& request) {
  const TemplateEditorOutcome r = RunTemplateEditor(this, {});
  request.saved = r.saved;
  request.savedPath = r.savedPath;
}

void CMainFrame::ShowPanelPage(int page) {
  RunOnUi([&] {
    if (m_quickTool) m_quickTool->ShowPage(page, m_bPaintingRuns);
  });
}

// The finish of a run loads the template's outline and layers through their
// panes, on the UI thread, while the run waits.
bool CMainFrame::ApplyOutlinePreset(const std::string& name) {
  bool ok = false;
  RunOnUi([&] { ok = m_toolPanes && m_toolPanes->Outline().LoadPresetByName(name) == 1; });
  return ok;
}

bool CMainFrame::ApplyOutlineData() {
  std::filesystem::path file = m_doc.App().m_sTemplatePath;
  if (file.empty()) return false;
  file.replace_extension(".oln");
  bool ok = false;
  RunOnUi([&] { ok = m_toolPanes && m_toolPanes->Outline().LoadOutlineFile(file.string()) == 1; });
  return ok;
}

bool CMainFrame::ApplyLayerPreset(const std::string& name) {
  bool ok = false;
  RunOnUi([&] { ok = m_toolPanes && m_toolPanes->Layers().LoadPresetByName(name) == 1; });
  return ok;
}

bool CMainFrame::ApplyLayerData() {
  RunOnUi([&] {
    if (m_toolPanes) m_toolPanes->Layers().ShowLoadedStack();
  });
  return true;
}

void CMainFrame::OnQuickSaveName(const std::string& name) {
  RunOnUi([&] {
    if (m_sidePanes) m_sidePanes->Final().SetBaseName(name);
  });
}

void CMainFrame::ShowSidePane(int id) {
  for (const PaneEntry& p : PaneTable()) {
    if (!p.left) continue;
    if (p.id == id)
      Panes().ShowPane(p.id);
    else if (Panes().IsPaneVisible(p.id))
      Panes().ClosePane(p.id);
  }
  // The pane's button is the selected one (a pane without a button keeps the selection).
  for (int i = 0; i < int(std::size(kTabs)); ++i)
    if (const PaneEntry* p = FindPaneByCommand(kTabs[i].command); p && p->id == id && m_wndTabBar.IsCreated()) {
      m_wndTabBar.SetCurSel(i);
      break;
    }
  if (m_view.IsCreated()) m_view.SetFocus();
}

// --- commands --------------------------------------------------------------------------------

bool CMainFrame::OnUpdateCommand(CommandUi& ui) {
  const int id = ui.id();
  if (const PaneEntry* p = FindPaneByCommand(id)) {
    ui.Enable(true);
    ui.SetCheck(Panes().IsPaneVisible(p->id) ? 1 : 0);
    return true;
  }
  if (id == help::helpcmd::kOnScreenGuide) {
    // Checked while the document shows the guide (a click in the guide's
    // corner switches it off there).
    ui.Enable(true);
    ui.SetCheck(m_doc.Commands().OnScreenGuideShown() != 0 ? 1 : 0);
    return true;
  }
  if (help::HelpCommands::OnUpdate(ui)) return true;
  if (const auto st = CommandRule(id, GetDocState())) {
    ui.Enable(st->enabled);
    ui.SetCheck(st->checked ? 1 : 0);
    return true;
  }
  if (UpdateDocumentCommand(m_doc, ui)) return true;
  return MainFrame::OnUpdateCommand(ui);
}

bool CMainFrame::OnCommand(int id, int code, Window* sender) {
  if (const PaneEntry* p = FindPaneByCommand(id)) {
    if (p->left)
      ShowSidePane(p->id);
    else
      Panes().ShowPane(p->id);
    RefreshBars();
    return true;
  }
  if (help::HelpCommands::Handles(id)) return help::HelpCommands::OnCommand(id, this);
  if (id == kTabletModeCommand) {
    m_doc.OpenFullScreenEditor();
    return true;
  }
  const auto st = CommandRule(id, GetDocState());
  if (st && !st->enabled) return true;  // a disabled command does nothing
  if (HandleToolCommand(*this, m_profile, m_siblingPending, id)) return true;
  switch (id) {
    case cmd::kOpen: OpenDialog(); return true;
    case cmd::kImageBrowser: ToggleImageBrowser(); return true;
    case cmd::kFavorites: ToggleFavoriteSheet(); return true;
    case cmd::kBrowserCollection:
      if (!m_browser) ToggleImageBrowser();
      if (m_browser) m_browser->ShowCollection();
      return true;
    case cmd::kGetMoreStyles: {
      // Only an http or https address of the settings is opened.
      if (m_doc.IsPainting() || m_doc.App().m_bIdle.load() == 0) return true;
      std::string url = m_profile.GetProfileString("Web", "StyleShop", kStyleShopPage);
      if (!help::IsWebAddress(url)) url = kStyleShopPage;
      std::string why;
      if (!ShellOpen(url, &why)) ShowMessage("Get More Styles\nThe web page could not be opened. " + why, MB_OK);
      return true;
    }
    case cmd::kCropInput:
      m_view.ToggleCropMode();
      RefreshBars();
      return true;
    case cmd::kShowRelatedImpressions:
      if (m_impressions)
        CloseImpressions();
      else
        ShowImpressionsFor(TemplateTitle());
      return true;
    case cmd::kShowAllImpressions: ShowImpressionsFor("*"); return true;
    case cmd::kAddImpression:
      m_helpPane.ShowPage("profile1.htm");
      if (m_impressions) m_impressions->AddImpression();
      m_helpPane.ShowPage("profile.htm");
      return true;
    case cmd::kDeleteImpression:
      if (m_impressions) m_impressions->DeleteImpression();
      return true;
    case cmd::kExit: OnClose(); return true;
    case cmd::kAbout: ShowAbout(); return true;
    case cmd::kOptions: ShowOptions(); return true;
    case cmd::kSave: {
      SaveDialogRequest req;
      req.proposedName = m_doc.MakeProposedName("_painted");
      std::filesystem::path out;
      if (SaveDialog(req, out)) {
        if (const DocStatus saved = m_doc.WriteOutputFile(out, 0); !saved)
          ShowMessage(saved.HasMessage() ? saved.Message() : "Save\nThe picture could not be saved.",
                      MB_OK | MB_ICONWARNING);
      }
      return true;
    }
    case cmd::kStart:
      // Through the Painter pane: its values are committed first.
      m_sidePanes->Painter().Start();
      return true;
    case cmd::kPause:
      m_doc.Pause();
      RefreshBars();
      m_view.Invalidate();
      return true;
    case cmd::kStop: m_sidePanes->Painter().Stop(); return true;
    case cmd::kViewInput:
      m_doc.UpdateDisplayBitmap();
      m_view.SetViewMode(0);
      return true;
    case cmd::kViewOutputFit:
    case cmd::kViewOutputFull:
    case cmd::kViewOutputZoom:
      m_doc.RestoreOutputDisplay();
      m_view.SetViewMode(id == cmd::kViewOutputFit ? 1 : id == cmd::kViewOutputFull ? 2 : 3);
      return true;
    case cmd::kView100:
      m_doc.Set100PercentView(m_doc.Is100PercentView() ? 0 : 1);
      m_view.ResetScrollRange();
      m_view.Invalidate();
      return true;
    case cmd::kToolbar: ShowToolBar(kToolbarBarId, !IsToolBarVisible(kToolbarBarId)); return true;
    case cmd::kResetLayout:
      m_profile.WriteProfileInt("Settings", "ResetBars", 1);
      ShowMessage(std::string(kTitle) + "\nRestart the application to get the default layout back.", MB_OK);
      return true;
    case cmd::kTutorial: {
      ShowMessage("Tutorial\nThe user manual (help.pdf) is not installed with this version.", MB_OK | MB_ICONINFORMATION);
      return true;
    }
    case cmd::kReinstallStock: {
      if (wyl::MessageBox(this, "Your changed copies of the stock effect files are removed and the factory files are "
                                "used again.\nDo you want to go on?",
                          "Reinstall Stock VEVEV files", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;
      CUserDiffData vortrel("WYL", "Vortrel");
      std::vector<std::string> failed;
      if (RemoveUserOverrides(vortrel, &failed)) {
        ShowMessage("Reinstall Stock VEVEV files\nThe factory effect files are in use again.", MB_OK | MB_ICONINFORMATION);
      } else {
        std::string list;
        for (const std::string& f : failed) list += "\n" + f;
        ShowMessage("Reinstall Stock VEVEV files\nThese copies could not be removed:" + list, MB_OK | MB_ICONWARNING);
      }
      return true;
    }
    case cmd::kTemplateRemix: {
      CMixZefsDlg dlg(this, static_cast<uint32_t>(std::time(nullptr)));
      dlg.DoModal();
      RescanPresets();
      return true;
    }
    case cmd::kDistributeTemplate: {
      CPackTemplateDlg dlg(this, &m_doc.Output(), &m_profile);
      dlg.DoModal();
      return true;
    }
    case cmd::kInstallTemplate:
      InstallTemplateArchiveWithWindows(this, {});
      RescanPresets();
      return true;
    case cmd::kCheckUpdate: return help::HelpCommands::OnCommand(id, this);
    default: break;
  }
  // The document's own commands: the save variants, the input roads and
  // transforms, the run options.
  std::string error;
  if (RouteDocumentCommand(m_doc, id, &error)) {
    if (!error.empty()) ShowMessage(std::string(kTitle) + "\n" + error, MB_OK | MB_ICONWARNING);
    return true;
  }
  return MainFrame::OnCommand(id, code, sender);
}

void CMainFrame::ShowAbout() {
  CAboutDlg dlg(this);
  dlg.m_nTemplateCount = CountTemplatesAndVariations();
  dlg.DoModal();
}

void CMainFrame::ShowOptions() {
  COptionsDlg dlg(this);
  dlg.m_values.Read(m_doc);
  if (dlg.DoModal() == IDOK) dlg.m_values.Write(m_doc, m_profile);
}

}  // namespace wyl
