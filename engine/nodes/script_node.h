// CGraphScript, the script node (type 102): runs the user's script over its
// input image(s) and publishes the result. Six hidden parameters "Variable 1"
// to "Variable 6" reach the script as VAR1 to VAR6. The script text travels in
// the node record and is compiled when the node first runs; a run that does
// not finish (build error, exception, time limit, stop) fails the node with a
// status text and the abort picture.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/graph_node.h"
#include "engine/nodes/script_engine.h"

namespace wyl::engine {

inline constexpr int kTypeScript = 102;

class CGraphScript : public CGraphNode {
 public:
  explicit CGraphScript(const NodeTypeInfo& info);

  void Initialize() override;
  void AbortProcessing() override;
  void SerializeExtra(CRecord& ar, int no_images) override;
  void ResetParams() override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  int Process(CQuickBitmap* in) override;
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnLButtonDblClk() override;
  int OnParamChanged(int, int) override { return 1; }
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0, double sx,
                       double sy, double zoom) override;

  // Reads a UTF-16LE script file (a leading byte-order mark is dropped).
  void LoadScriptFile(const std::filesystem::path& path);
  // The output becomes `text` in red on black at w x h.
  void DrawMessageImage(int w, int h, const std::string& text);
  void SetSource(const std::string& utf8) {
    m_Engine.m_sSource = utf8;
    m_Engine.ClearBuilt();
  }
  CAngelScriptEngine& GetEngine() { return m_Engine; }

 private:
  void StoreGlobals();
  int RunScript(CQuickBitmap* in1, CQuickBitmap* in2);
  void Fail(CQuickBitmap* in, const std::string& why);

  CAngelScriptEngine m_Engine;
  double m_dZoom = 1.0;
  double m_dX0 = 0, m_dY0 = 0, m_dSx = 1.0, m_dSy = 1.0;
  int m_nFullWidth = 1, m_nFullHeight = 1;
};

}  // namespace wyl::engine
