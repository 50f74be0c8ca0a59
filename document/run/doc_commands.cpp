// Run commands outside the worker: the choice of a template as the Painter
// pane makes it (its own painter values, then its panel file), and the
// update rules of the run-control commands.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "document/settings/settings_keys.h"
#include "document/wyl_doc.h"
#include "painting/knobs_pane_model.h"
#include "painting/param_catalogue.h"
#include "platform/core/saturate.h"

namespace wyl {

namespace {

// Why `path` cannot serve as a template, as a "title\nbody" message, or
// empty when it opens and starts with the template signature "ZEF".
std::string TemplateFileProblem(const std::filesystem::path& path) {
  const std::string cant = "Error\nCan't load the Template File " + path.string() + ": ";
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) return cant + "the file does not exist.";
  if (std::filesystem::is_directory(st)) return cant + "it is a folder, not a file.";
  std::ifstream in(path, std::ios::binary);
  if (!in) return cant + "the file cannot be opened (" + std::strerror(errno) + ").";
  char head[3] = {};
  in.read(head, sizeof head);
  if (in.gcount() != sizeof head || std::memcmp(head, "ZEF", 3) != 0)
    return "Error!\nWrong template file Format: " + path.string() + " is not a template (.zef) file.";
  return {};
}

}  // namespace

DocStatus CWYLDoc::SelectTemplateForRun(const std::filesystem::path& templatePath, int variation) {
  PainterSettings& a = App();
  std::filesystem::path V;
  if (variation > 0) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", variation % 1000);
    V = CompanionPath(templatePath, number);
    if (!FileExists(V)) return DocStatus::Refused("Error\nThe template has no variation " + std::string(number) + ".");
  }
  // The file itself is checked here, with its name and the reason, so that
  // a run is never started on something that is not a template.
  if (std::string why = TemplateFileProblem(templatePath); !why.empty()) return DocStatus::Refused(std::move(why));
  CMakeZefModel model;
  std::string why;
  if (!model.LoadTemplateSettings(templatePath, V, &why)) {
    return DocStatus::Damaged(why.empty() ? "Error\nCan't load the Template File " + templatePath.string() : why);
  }
  // The previous style's panel values leave with it (a real canvas or a
  // quality that style alone asked for), unless the user has changed them.
  for (const StylePanelValue& v : m_stylePanelValues)
    if (a.*v.key->field == v.styleValue) a.*v.key->field = v.before;
  m_stylePanelValues.clear();
  {
    std::lock_guard<SettingsLock> lock(a.m_changeLock);
    a.m_sTemplatePath = templatePath;
    a.m_sVariationPath = V;
  }
  // The template's (or its variation's) brush size-over-time graph.
  a.m_bSizeGraph = model.m_bHasGraph ? model.m_graph.enabled : 0;
  a.m_bBrushSmartSize = model.m_bHasGraph ? model.m_graph.smartSize : 0;
  std::copy(model.m_graph.curve.begin(), model.m_graph.curve.end(), a.m_pSizeGraph);
  // A template that makes a portrait mask asks for it before a start.
  a.m_nTemplatePortraitMode = model.m_style.m_bMakePortraitMask ? 1 : 0;
  a.m_sPresetFileName = templatePath.filename().string();
  a.m_sVariationName = variation > 0 ? std::to_string(variation) : std::string();
  // The template's own painter values.
  for (const TemplateSettingKey& k : VariationApplicationKeys())
    if (const int32_t* v = model.IntField(k.key))
      for (const AppSettingKey& app : ApplicationSettingKeys())
        if (std::string(app.key) == k.key) {
          // As far as the knob reaches (object sizes 65535 and the like).
          int32_t x = *v;
          BoundToCatalogue(k.key, x);
          a.*app.field = x;
        }
  // The style's panel: the items whose value differs from the catalogue's
  // default are the style's own. Painter values among them go to the
  // settings, the rest become the active knob panel of the run.
  m_knobPanel.RemoveAll();
  // The panel is the template's companion ("X.zef" -> "X.pnl", "X.hdzef" ->
  // "X.hdpnl", as the knob pane saves it), the user's copy first.
  std::filesystem::path panelPath;
  if (const std::string name = KnobPanelFileName(templatePath.string()); !name.empty()) {
    panelPath = templatePath.parent_path() / name;
    if (std::optional<std::filesystem::path> user = Host().ResolveTemplatePath(panelPath); user && FileExists(*user))
      panelPath = *user;
  }
  CKnobPanel panel;
  std::string panelError;
  if (FileExists(panelPath) && !panel.LoadFile(panelPath, &panelError))
    PaintRun().ReportWorker(kWorkerMessageText, 0,
                 "Error\nThe template's knob panel file is damaged and was not used:\n" + panelPath.string() +
                     (panelError.empty() ? "" : "\n" + panelError));
  else if (FileExists(panelPath)) {
    CKnobPanel defaults;
    wyl::BuildParamCatalogue(defaults);
    int kept = 0;
    for (int i = 0; i < panel.GetCount(); ++i) {
      const CKnobItem* item = panel.GetItem(i);
      if (!item || item->m_sKey.empty()) continue;
      const CKnobItem* d = defaults.FindByKey(item->m_sKey);
      if (d && d->m_fValue == item->m_fValue && d->m_sChoice == item->m_sChoice) continue;
      bool painter = false;
      for (const AppSettingKey& app : ApplicationSettingKeys())
        if (item->m_sKey == app.key) {
          const int32_t before = a.*app.field;
          a.*app.field = SaturateCast<int32_t>(item->m_fValue);
          BoundToCatalogue(app.key, a.*app.field);
          auto known = std::find_if(m_stylePanelValues.begin(), m_stylePanelValues.end(),
                                    [&](const StylePanelValue& v) { return v.key == &app; });
          if (known == m_stylePanelValues.end()) m_stylePanelValues.push_back({&app, a.*app.field, before});
          else known->styleValue = a.*app.field;
          painter = true;
        }
      if (!painter) {
        m_knobPanel.AddItemCopy(item, 0, 0);
        ++kept;
      }
    }
    if (kept > 0) {
      CKnobPanel none;
      m_knobPanel.CopyValuesFrom(none);  // marks the panel active
    }
  }
  // The object sizes, the smaller one as the minimum.
  if (a.m_nMinZoom > a.m_nMaxZoom) std::swap(a.m_nMinZoom, a.m_nMaxZoom);
  return DocStatus::Ok();
}

}  // namespace wyl

namespace wyl {

CWYLDoc::CommandUpdate CWYLDoc::CommandUpdateRule(int id, const CommandState& s) {
  CommandUpdate u;
  const bool running = !s.idle;
  auto enable = [&](bool e) { u.enabled = e; };
  auto check = [&](bool c) {
    u.hasCheck = true;
    u.checked = c;
  };
  switch (id) {
    case 57603: case 57604: case 32784: case 32854: case 32855: case 32857: case 32875: case 32876:
    case 32877: case 32929: case 32932: case 32959: case 32966: case 32975: case 33003: case 33006:
      enable(s.idle);
      break;
    case 32791: case 32792: enable(s.path); break;
    case 32837: enable(!s.input); break;
    case 32839: enable(running && s.input); break;
    case 32840: enable((s.idle || s.paused) && s.input); break;
    case 32841: enable(s.idle), check(s.defocusMask); break;
    case 32842: enable(s.idle), check(s.detailMask); break;
    case 32848: enable(s.idle), check(s.portraitMask); break;
    case 32843: case 32844: case 32846: case 32880: case 32947: case 32953: case 32965: case 32977:
      enable(s.output && s.idle);
      break;
    // Both read or replace the finished painting that a run rewrites at its
    // finish: only while no run goes.
    case 32845: case 32883: enable(s.output && s.idle); break;
    case 32856: case 32863: case 32864: case 32865: case 32867: case 32868: case 32869: case 32870:
    case 32950: case 32961: case 32967: case 32976: case 32992: case 33001: case 33004:
      enable(s.idle && s.input);
      break;
    case 32859: enable(running && s.paused); break;
    case 32860: enable(running && s.strokesStarted && !s.simplifyRunning), check(s.paused); break;
    case 32930: check(s.nonStop); break;
    case 32931: enable(s.idle), check(s.clearCanvas); break;
    case 32935: case 32936: enable(s.idle && s.kept); break;
    case 32937: enable(s.idle), check(s.keepTransparency); break;
    case 32938: enable(s.underpaintLayer && ((running && s.paused) || (s.idle && s.kept))); break;
    case 32939: enable(((running && s.paused) || s.idle) && s.kept && s.detailLayer); break;
    case 32940: enable(s.idle && s.kept && s.output); break;
    case 32941: enable(running && s.paused && s.detailLayer && !s.kept); break;
    case 32942: enable(running && s.paused && s.detailLayer && s.kept); break;
    case 32943: check(s.autoReset); break;
    case 32949: check(s.onScreenGuide); break;
    case 32951: enable(s.idle && s.input && s.tamsorPending); break;
    case 32962: enable(s.idle && s.input && s.vortrelPending); break;
    case 32995: enable(s.idle && (s.workInput || s.output)); break;
    case 33002: enable(s.output && s.idle && s.inputAlpha); break;
    default: break;  // no rule: enabled, no check mark
  }
  return u;
}

CWYLDoc::CommandState CWYLDoc::GetCommandState() const {
  CWYLDoc& d = const_cast<CWYLDoc&>(*this);
  const PainterSettings& a = d.App();
  CommandState s;
  s.idle = a.m_bIdle.load() != 0 && !IsPainting();
  s.paused = a.m_bPaused.load() != 0;
  s.input = m_imgInput.HasImage();
  s.output = m_output.HasImage();
  s.workInput = m_imgInput2.HasImage();
  s.path = !m_sOpenedPath.empty() || !m_sInputPath.empty();
  s.strokesStarted = PaintRun().RunStage() == kStageUnderpaint || PaintRun().RunStage() == kStageDetail;
  s.nonStop = a.m_bNonStop.load() != 0;
  s.clearCanvas = a.m_bClearCanvas != 0;
  s.simplifyRunning = PaintRun().SimplifyRunning() != 0;
  const CPaintingRun& run = PaintRun();
  s.kept = run.TransparencyLayersKept() != 0;
  s.underpaintLayer = !run.UnderpaintLayer32().empty();
  s.detailLayer = !Canvas().TransparencyMap().empty();
  s.defocusMask = !run.DefocusMask().empty();
  s.detailMask = !run.DetailMask().empty();
  s.portraitMask = !run.PortraitMask().empty();
  s.keepTransparency = run.KeepTransparencyLayers() != 0;
  s.autoReset = Commands().AutoResetAfterSave32();
  s.onScreenGuide = Commands().OnScreenGuideShown();
  s.tamsorPending = Commands().TamsorPending();
  s.vortrelPending = Commands().VortrelPending();
  s.inputAlpha = m_bmpInputAlpha.IsValid();
  return s;
}

DocStatus CWYLDoc::OnStartContinue() {
  if (!IsPainting()) {
    // A painting the user starts is no part of a batch.
    if (m_bBatchMode) Batch().StopBatch();
    m_bBatchMode = m_bBatchKeepAdjustments = 0;
    Batch().SetModulationBatch(0);
    // The Painter pane's Start takes its values and ends in StartPainting.
    if (Host().StartFromPainterPane()) return DocStatus::Ok();
    return PaintRun().StartPainting();
  }
  if (App().m_bPaused.load()) Commands().OnPause();  // resumes
  return DocStatus::Ok();
}

}  // namespace wyl
