// CGraphVirtualDevice, the Virtual Effect node (type 72): a whole effect file
// placed into another graph as one node with one input and one output. It
// owns an inner graph and a parameter table that, once an effect is loaded,
// holds the effect's published parameters; processing runs the inner graph
// synchronously on the input and takes the inner output.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/graph_master.h"
#include "engine/core/graph_node.h"

namespace wyl::engine {

class CGraphVirtualDevice : public CGraphNode {
 public:
  explicit CGraphVirtualDevice(const NodeTypeInfo& info);
  ~CGraphVirtualDevice() override;

  // Reads an effect file into the inner graph and the node; false (nothing
  // changed) when it cannot be opened, is not an effect file (*not_effect set)
  // or is damaged.
  bool LoadEffectFile(const std::filesystem::path& path, bool* not_effect = nullptr);
  // Asks the host for an effect file (its open-file dialog, starting in the
  // user's "VEVEV" folder) and loads it; false on a cancel or a failed load,
  // which the host hears of through its message box.
  bool ChooseEffectFile();
  CGraphMaster* GetInnerGraph() override { return m_pInner.get(); }
  const std::string& GetScrambledText() const { return m_sScrambledText; }
  int GetInnerErrorCount() const { return m_nInnerErrors; }

  void SerializeExtra(CRecord& ar, int no_images) override;
  void OnGraphLoaded() override;
  int Process(CQuickBitmap* in) override;
  void AbortProcessing() override;
  int OnParamChanged(int index, int value) override;
  void UpdateParams(int index) override;
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0, double sx,
                       double sy, double zoom) override;

  // Deepest nesting of Virtual Effect nodes a stored graph may hold.
  static constexpr int kMaxNesting = 8;

 private:
  std::unique_ptr<CGraphMaster> m_pInner;
  std::string m_sScrambledText;
  int m_nTargetW = 0, m_nTargetH = 0;
  double m_dX0 = 0, m_dY0 = 0, m_dSx = 1.0, m_dSy = 1.0, m_dZoom = 1.0;
  int m_nInnerErrors = 0;
};

}  // namespace wyl::engine
