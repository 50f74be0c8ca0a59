// The control and annotation nodes of an effect graph: the bound controls
// (slider, knob, logarithmic knob, switch) that steer a parameter of the node
// wired into them, the bypass switch, the recall node with its six parameter
// banks, the monitor and scope monitor previews, the label and the text note.
//
// Threads: drawing, pointer handling and parameter changes run on the UI
// thread; Process runs on the evaluator's thread. What both touch is guarded:
// the bypass flags are atomic and the bypass switch applies its state under
// the graph's state lock; the recall node reads and writes the linked node's
// entries under that lock, which the evaluator holds while a node processes;
// the monitors build their pictures aside and swap them in under their own
// lock, which drawing takes too.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/graph_node.h"

namespace wyl::engine {

// The caption of a bound control: item b of the binding selector's label;
// an on/off item loses its "(On/Off)" prefix and, for sliders and knobs,
// gets " (On)" at position 1.0 and " (Off)" otherwise; for the switch it
// loses trailing blanks and a trailing run of ':' instead.
std::string BoundControlCaption(const CGraphNode& control, bool switch_style);

// Body colour, knob face colour and caption colour of a link group 0..4.
Colorref LinkGroupColor(int group, bool knob_face);
Colorref LinkGroupCaptionColor(int group);

// Adds `add` to every channel; a channel that would pass 255 - add becomes 255.
Colorref LightenBy(Colorref c, int add);

// The common part of the bound controls: press offsets and the drag flag.
class CGraphBoundControl : public CGraphNode {
 public:
  explicit CGraphBoundControl(const NodeTypeInfo& info) : CGraphNode(info) {}
  int Process(CQuickBitmap*) override { return 1; }
  // Shared release: the drag flag, cleared.
  int OnLButtonUp() override {
    const int was = m_bDragging;
    m_bDragging = 0;
    return was;
  }
  int IsDragging() const { return m_bDragging; }

 protected:
  // Position and range parameter := fraction f.
  void MoveTo(double f);
  int m_nPressX = 0, m_nPressY = 0;
  int m_bDragging = 0;
};

class CGraphSlider : public CGraphBoundControl {
 public:
  explicit CGraphSlider(const NodeTypeInfo& info) : CGraphBoundControl(info) {}
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnLButtonDown(Point p) override;
  int OnMouseMove(Point p) override;
  int OnMouseWheel(unsigned flags, short delta) override;
  void ResetParams() override;
  // The caption (custom text or the bound name) and the value text.
  std::string Caption() const;
  std::string ValueText() const;

 private:
  CQuickBitmap m_HueStrip;
};

class CGraphRotary : public CGraphBoundControl {
 public:
  explicit CGraphRotary(const NodeTypeInfo& info) : CGraphBoundControl(info) {}
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnLButtonDown(Point p) override;
  int OnMouseMove(Point p) override;
  int OnMouseWheel(unsigned flags, short delta) override;
  virtual std::string ValueText() const;

 protected:
  // The dial position the gauge shows and the pointer turns.
  virtual double DialPosition() const { return GetControlPos(); }
  virtual void SetDialPosition(double p) { SetControlPos(p); }
  double m_dDragPos = 0;
};

class CGraphRotaryLog : public CGraphRotary {
 public:
  explicit CGraphRotaryLog(const NodeTypeInfo& info) : CGraphRotary(info) {}
  // Dial p = (log10(9.9 v + 0.1) + 1) / 2 of the linear position v.
  double GetLogPosition() const;
  // v := (R(100 x 10^(2p - 1)) / 100 - 0.1) / 9.9, clamped; returns it.
  double SetLogPosition(double p);
  std::string ValueText() const override;

 protected:
  double DialPosition() const override { return GetLogPosition(); }
  void SetDialPosition(double p) override { SetLogPosition(p); }
};

class CGraphSwitch : public CGraphBoundControl {
 public:
  explicit CGraphSwitch(const NodeTypeInfo& info) : CGraphBoundControl(info) {}
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnLButtonDown(Point p) override;
  int OnMouseMove(Point) override { return m_bDragging; }
  int OnMouseWheel(unsigned flags, short delta) override;
  void ResetParams() override;
  std::string Caption() const;
  bool IsOn() const { return GetControlPos() == 1.0; }
};

// Draws the pill look shared by both switches.
void DrawSwitchLook(CGraphNode& node, GraphPainter& dc, int ox, int oy, bool selected, bool on, Colorref on_color,
                    float z);

class CGraphSwitchBypass : public CGraphNode {
 public:
  explicit CGraphSwitchBypass(const NodeTypeInfo& info) : CGraphNode(info) {}
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int Process(CQuickBitmap* in) override;
  void OnGraphLoaded() override { ApplyBypassAndLinks(); }
  void UpdateParams(int index) override {
    if (index == 1) ApplyBypassAndLinks();
  }
  int OnLButtonDown(Point p) override;
  int OnMouseMove(Point) override { return m_bDragging; }
  int OnLButtonUp() override {
    const int was = m_bDragging;
    m_bDragging = 0;
    return was;
  }
  // The linked node's bypass flag (or its group's) := the switch state.
  void ApplyBypass();
  // ApplyBypass, then every other bypass switch of the same bypass group
  // takes this state and applies it (one level).
  void ApplyBypassAndLinks();
  bool LookOn() const;

 private:
  int m_nPressX = 0, m_nPressY = 0;
  int m_bDragging = 0;
};

class CGraphRecall : public CGraphNode {
 public:
  explicit CGraphRecall(const NodeTypeInfo& info) : CGraphNode(info) {}
  int Process(CQuickBitmap* in) override;
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnParamChanged(int index, int value) override;
  void UpdateParams(int index) override;
  int OnLButtonDown(Point p) override {
    m_nPressX = p.x - m_nX;
    m_nPressY = p.y - m_nY;
    return 0;
  }
  int OnMouseMove(Point) override { return m_bDragging; }
  int OnLButtonUp() override {
    const int was = m_bDragging;
    m_bDragging = 0;
    return was;
  }
  int OnLButtonDblClk() override;
  void StoreBank(int bank);
  void RecallBank(int bank);
  // Appends `mark` to item n (from 1) of parameter `index`'s label unless
  // the item holds it already.
  void MarkBankButton(int index, int n, const std::string& mark);
  // The bank text of a node's parameters.
  static std::string BuildBankText(const CGraphNode& node);
  // The next "##X" token of `text` (from `pos`, which moves on) and its value.
  static std::string NextToken(const std::string& text, size_t& pos, std::string& value);

 private:
  CGraphNode* LinkedNode() const;
  int m_nPressX = 0, m_nPressY = 0;
  int m_bDragging = 0;
  int m_bLargeView = 1;
};

class CGraphMonitor : public CGraphNode {
 public:
  explicit CGraphMonitor(const NodeTypeInfo& info) : CGraphNode(info) {}
  int Process(CQuickBitmap* in) override;
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  void UpdateParams(int index) override;
  int OnLButtonDblClk() override;
  std::string Caption() const;
  // A copy of the thumbnail (taken under the picture lock).
  void CopyThumbnail(CQuickBitmap& out);

 private:
  std::mutex m_pictureLock;
  std::unique_ptr<CQuickBitmap> m_Thumb;
  int m_bLarge = 0;
};

class CGraphMonitorVect : public CGraphNode {
 public:
  explicit CGraphMonitorVect(const NodeTypeInfo& info);
  int Process(CQuickBitmap* in) override;
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnLButtonDblClk() override;
  void CopyScope(CQuickBitmap& out);
  // The three scopes over `scope` (the resampled input), W x H.
  void DrawVectorscope(CQuickBitmap& scope, const CQuickBitmap& graticule) const;
  void DrawWaveform(CQuickBitmap& scope, const CQuickBitmap& graticule) const;
  void DrawRgbParade(CQuickBitmap& scope, const CQuickBitmap& graticule) const;

 private:
  std::mutex m_pictureLock;
  std::unique_ptr<CQuickBitmap> m_Scope;
  CQuickBitmap m_Graticule;  // evaluator thread only
  int m_nGraticuleType = -1;
  int m_bMinimized = 0;
  int m_nLumaOffset = 16;
  uint32_t m_VecY[3][256];
  int m_U[511], m_V[511];
  uint32_t m_WaveY[3][256];
};

class CGraphLabel : public CGraphNode {
 public:
  explicit CGraphLabel(const NodeTypeInfo& info) : CGraphNode(info) {}
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  std::string Text() const;
  int m_nMeasuredW = 0, m_nMeasuredH = 0;
};

class CGraphTextNote : public CGraphNode {
 public:
  explicit CGraphTextNote(const NodeTypeInfo& info) : CGraphNode(info) {}
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnLButtonDown(Point p) override;
  int OnMouseMove(Point p) override;
  int OnLButtonUp() override {
    const int was = m_bResizing;
    m_bResizing = 0;
    return was;
  }
  int ApplyEditorResult(HostWindow) override { return 1; }
  Rect GetHandleRect() const { return m_rcHandle; }

 private:
  int m_nOriginX = 0, m_nOriginY = 0;
  Rect m_rcHandle;
  int m_nPressX = 0, m_nPressY = 0;
  int m_bResizing = 0;
};

}  // namespace wyl::engine
