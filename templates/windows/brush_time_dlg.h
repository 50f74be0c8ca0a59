// CBrushTimeDlg: "Realtive Brush Size/Strokes" (dialog 246): the curve that
// scales the relative brush size over the strokes of a painting, or over its
// underpaint and detail cycles. It edits the application's BrushGraph; the
// template editor also lets it save the graph for one variation alone.
#pragma once

#include <filesystem>
#include <string>

#include "templates/template_files.h"
#include "ui/black_dlg.h"
#include "ui/black_profile.h"

namespace wyl {

class CUserDiffData;

class CBrushTimeDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 246, kCurve = 1242, kEnable = 1006, kRelative = 1007, kReset = 1015, kSaveVariation = 1405,
         kLabel1 = 1269, kLabel2 = 1270, kLabel3 = 1271, kLabel4 = 1272 };
  CBrushTimeDlg(Window* parent, BrushGraph& graph);
  static DialogTemplate MakeTemplate();

  // The template editor's: the variation being edited ("000" for the main
  // template), the variation's path without extension, its SMART value and
  // the overlay whose user folder receives the variation's graph.
  int m_bVariationMode = 0;
  std::string m_sVariationNumber;
  std::filesystem::path m_sVariationBase;
  int32_t m_nSmart = 0;
  CUserDiffData* m_pOverlay = nullptr;

  ui::CBlackProfile& Curve() { return m_curve; }
  std::filesystem::path LastSaved() const { return m_lastSaved; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void RefreshMode(bool rebuild);
  void Transfer();
  BrushGraph& m_graph;
  int32_t m_bEnabled = 0, m_bRelative = 0;
  ui::CBlackProfile m_curve;
  std::filesystem::path m_lastSaved;
};

}  // namespace wyl
