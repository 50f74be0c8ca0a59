// CGraphNode: the base of every node of an effect graph. It holds the node's
// identity and place on the canvas, its texts and behaviour flags, up to two
// input links (by source node id), one output image, its own parameter table,
// a ten-point curve with a lookup table, colours and run statistics. Classes
// override the virtual operations they need; every operation has a harmless
// default. The graph owns its nodes; a node keeps a pointer back to it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/graph_parameter.h"
#include "engine/core/node_type.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl::engine {

class CGraphMaster;
class CRecord;
class GraphPainter;
struct Font;

// Error status of a node after a run.
enum NodeError : int {
  kErrorNone = 0,
  kErrorInput = 1,    // missing or unfound source
  kErrorLoop = 2,     // visited too often in one run
  kErrorSize = 3,     // size mismatch (processing went on)
  kErrorAborted = 4,
};

// Node type ids the engine itself looks for.
enum NodeTypeId : int {
  kTypeMainImage = 0,
  kTypeOutput = 1,
  kTypeImage = 7,
  kTypeBridgePin = 8,
  kTypeVirtualEffect = 72,
  kTypeMask = 78,
  kTypeScaleIf = 94,
  kTypeParamsGroup = 100,
  kTypePlugin = 0xFFFFFF,
};

using HostWindow = void*;  // an opaque window handle of the host

class CGraphNode {
 public:
  CGraphNode();
  // Applies a type declaration: names, size, pins, flags, colours, parameters.
  explicit CGraphNode(const NodeTypeInfo& info);
  CGraphNode(const std::string& name, const std::string& description, const std::string& keyword);
  CGraphNode(const CGraphNode&) = delete;
  CGraphNode& operator=(const CGraphNode&) = delete;
  virtual ~CGraphNode();

  // --- virtual operations --------------------------------------------------
  virtual void Initialize() {}
  virtual void AbortProcessing() {}
  virtual void OnPassThrough() {}
  virtual void OnBypassed() { m_fBypassedMark = 1.0f; }
  virtual void SerializeExtra(CRecord& ar, int no_images) {}
  virtual void OnGraphLoaded() {}
  virtual void GetPublishedParam(int index, CGraphParamEntry* entry) {}
  virtual std::string GetParamSaveText(int index, const std::string& text) { return text; }
  virtual void ResetParams() {}
  virtual int Process2(CQuickBitmap* in1, CQuickBitmap* in2) { return 0; }
  virtual int Process(CQuickBitmap* in);
  virtual int TestProcess2(CQuickBitmap* in1, CQuickBitmap* in2);
  virtual int TestProcess(CQuickBitmap* in);
  virtual void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom);
  virtual void GetModuleIcon(uint8_t* rgb, int width, int height);
  virtual int OnLButtonUp() { return 0; }
  virtual int OnMouseMove(Point p) { return 0; }
  virtual int OnLButtonDown(Point p) { return 0; }
  virtual int OnLButtonDblClk() { return 0; }
  virtual int OnMouseWheel(unsigned flags, short delta) { return 0; }
  virtual int OnParamChanged(int index, int value) { return 0; }
  virtual int BeginHostEdit(int flag, int value, HostWindow host) { return 0; }
  virtual void UpdateParams(int index) {}
  virtual Point GetOutputPinPoint() const;
  virtual Point GetInputPinPoint(int pin) const;
  virtual int SetRenderContext(int width, int height, int main_width, int main_height, double x0,
                               double y0, double sx, double sy, double zoom) {
    return 0;
  }
  virtual int ApplyEditorResult(HostWindow editor) { return 0; }
  virtual void LoadPlugin(const std::string& path) {}
  // The inner graph of a node that holds one (the Virtual Effect node).
  virtual CGraphMaster* GetInnerGraph() { return nullptr; }

  // --- parameters ------------------------------------------------------------
  void AddParam(const std::string& label, double value, double min, double max, int kind, double aux = 0);
  void AppendParamLabel(int i, const std::string& text) { m_Params.AppendLabel(i, text); }
  // A parameter's value held inside the node's own range for it: the node
  // type's declared range, or the range the node itself gave the parameter
  // at run time (SetParamRange, SetParamEntry). Records and published
  // entries can carry any range, and nodes turn values into ints, sizes and
  // loop counts. A parameter without a range of its own (text rows, rows the
  // node adds at run time) is held at +-1e9; not a number gives the lower
  // end (0 without a range).
  double GetParam(int i) const;
  // Sets the range of a parameter as the node's own (see GetParam).
  void SetParamRange(int i, double min, double max);
  // A colour parameter as a COLORREF; a stored value below 0 gives 0 (records
  // can hold any number, and a negative one has no unsigned form).
  Colorref GetParamColor(int i) const {
    const double v = GetParam(i);
    return v > 0 ? static_cast<Colorref>(v < 4294967295.0 ? v : 4294967295.0) : 0;
  }
  void SetParam(int i, double v) { m_Params.SetValue(i, v); }
  double GetParam01(int i) const { return m_Params.GetValue01(i); }
  void SetParam01(int i, double t) { m_Params.SetValue01(i, t); }
  double GetParamAux(int i) const { return m_Params.GetAux(i); }
  int GetParamKind(int i) const { return m_Params.GetKind(i); }
  std::string GetParamLabel(int i) const { return m_Params.GetLabel(i); }
  std::string GetParamLabelItem(int i, int n) const { return m_Params.GetLabelItem(i, n); }
  int IsParamOn(int i) const { return m_Params.IsAtMax(i); }
  CGraphParamEntry* GetParamEntry(int i) { return m_Params.GetEntry(i); }
  int GetParamCount() const { return m_Params.GetCount(); }
  std::string GetParamLayoutString() const { return m_Params.GetLayoutString(); }
  void SetParamEntry(int i, const std::string& label, double value, double min, double max, int kind) {
    m_Params.Set(i, label, value, min, max, kind, 0, 0);
    SetParamRange(i, min, max);
  }
  void MarkParamChanged(int i) { m_Params.MarkChanged(i, 1); }
  void ClearParamMarks();
  int FireButtons();
  CGraphParameter& Params() { return m_Params; }
  const CGraphParameter& Params() const { return m_Params; }

  // --- identity, links and state ----------------------------------------------
  int GetId() const { return m_nId; }
  void SetId(int id) { m_nId = id; }
  int GetTypeId() const { return m_nTypeId; }
  void SetTypeId(int type_id);
  CGraphMaster* GetMaster() const { return m_pGraph; }
  void SetMaster(CGraphMaster* g) { m_pGraph = g; }
  int GetNumInputs() const { return m_nInputs; }
  void SetNumInputs(int n) { m_nInputs = n; }
  int GetNumOutputs() const { return m_nOutputs; }
  void SetNumOutputs(int n) { m_nOutputs = n; }
  int GetSourceId(int pin) const;
  int ReplaceSource(int new_id, int pin);
  int IsControl() const { return m_bControl; }
  int IsPreviewOnly() const { return m_bPreviewOnly; }
  int IsUtilityOrEditor() const { return m_bUtility || m_bInCanvasEditor; }
  int IsBridgePin() const { return m_bBridgePin; }
  int IsPassThrough() const { return m_bPassThrough; }
  int IsPassive() const { return m_bPassive; }
  int IsSlow() const { return m_bSlow; }
  int IsKeepOutput() const { return m_bKeepOutput; }
  int IsAnyInputSize() const { return m_bAnyInputSize; }
  int GetUseCount() const { return m_nConsumersThisRun; }
  int GetPositionParamIndex() const { return m_nPositionParam; }
  int GetLinkParamIndex() const { return m_nLinkParam; }
  int HasOutput();
  int CountUse(bool free_when_done);
  void SetDone() { m_bHasOutput = 1; m_bNeedsProcessing = 0; }
  void ClearNeedsProcessing() { m_bNeedsProcessing = 0; }
  void SetInputError() { m_nErrorStatus = kErrorInput; m_bHasOutput = 0; }
  void SetLoopError() { m_nErrorStatus = kErrorLoop; m_bHasOutput = 0; }
  void SetSizeMismatch() { m_nErrorStatus = kErrorSize; }
  int GetErrorStatus() const { return m_nErrorStatus; }
  void SetErrorStatus(int s) { m_nErrorStatus = s; }
  const std::string& GetStatusText() const { return m_sStatus; }
  void SetStatusText(const std::string& s) { m_sStatus = s; }
  CQuickBitmap& GetOutputImage() { return m_Output; }
  CQuickBitmap& GetIconImage() { return m_Icon; }
  uint8_t* GetOutputData(int& width, int& height);
  void SetOutputPixels(const uint8_t* pixels, int width, int height);
  int GetOutputColorModel() const { return m_Output.GetTag1(); }
  void SetOutputColorModel(int model) { m_Output.SetTag1(model); }
  int GetOutputChannel() const { return m_Output.GetTag2(); }
  void SetEditorWnd(HostWindow w) { m_pEditor = w; }
  HostWindow GetEditorWnd() const { return m_pEditor; }

  // --- curve -------------------------------------------------------------------
  void SetCurvePoint(int i, int x, int y);
  Point GetCurvePoint(int i) const;
  void SetLookupTable(const uint8_t* table256);
  const uint8_t* GetLookupTable() const { return m_LookupTable.data(); }
  void SetHasCurve(int n) { m_nHasCurve = n; }

  // --- flags set by node classes -----------------------------------------------
  void SetControlNode(int on = 1) { m_bControl = on; }
  void SetBridgePin(int on = 1) { m_bBridgePin = on; }
  void SetCategory(int c) { m_nCategory = static_cast<uint8_t>(c); }
  int GetCategory() const { return m_nCategory; }
  void SetPassive(int on = 1) { m_bPassive = on; }
  void SetUtility(int on = 1) { m_bUtility = on; }
  void SetKeepOutput(int on = 1) { m_bKeepOutput = static_cast<uint8_t>(on); }
  void SetSlow(int on = 1) { m_bSlow = static_cast<uint8_t>(on); }
  void SetMemoryHeavy(int on = 1) { m_bMemoryHeavy = static_cast<uint8_t>(on); }
  void SetAnyInputSize(int on = 1) { m_bAnyInputSize = static_cast<uint8_t>(on); }
  void SetPassThrough(int on = 1) { m_bPassThrough = static_cast<uint8_t>(on); }
  void HideCaption() { m_bShowCaption = 0; }
  void SetPreviewOnly(int on = 1) { m_bPreviewOnly = on; }
  void SetStoredMark(int on = 1) { m_nStoredMark = on; }
  void SetRangeParamIndex(int i) { m_nPositionParam = i; }
  void SetLinkParamIndex(int i) { m_nLinkParam = i; }

  // --- control position ----------------------------------------------------------
  double GetControlPos() const { return m_dControlPos; }
  void SetControlPos(double x);
  void StoreControlDefault() { m_dStoredControlPos = m_dControlPos; }
  double GetStoredControlPos() const { return m_dStoredControlPos; }

  // --- geometry ----------------------------------------------------------------------
  Point GetCenter() const { return {m_nX + m_nWidth / 2, m_nY + m_nHeight / 2}; }
  Rect GetRect() const { return {m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight}; }
  Rect GetCanvasRect(int ox, int oy, float zoom) const;
  static Rect ScaleRect(const Rect& r, int ox, int oy, float zoom);
  bool IsSecondPinAtBottom() const;

  // --- colours --------------------------------------------------------------------------
  static Colorref LightenColor(Colorref c);
  static Colorref GetColorModelColor(int model, bool same_group);
  static std::string GetChannelNames(int model, bool with_model_name, bool with_alpha);
  static std::string GetChannelShortName(int model, int channel);
  static Colorref GetPaletteColor(int index);

  // Resamples a 32-bit image in place to width x height (bicubic); nothing
  // when the size is unchanged, a side is not positive or the image is empty.
  static void ResizeBitmap(CQuickBitmap& image, int width, int height);

  // --- record -------------------------------------------------------------------------------
  void SerializeNode(CRecord& ar, int no_images);
  void FinishLoad();

  // --- drawing (node_drawing.cpp) ---------------------------------------------------------
  void DrawStandard(GraphPainter& dc, int ox, int oy, int selected_id, float zoom);
  void DrawWithIcon(GraphPainter& dc, int ox, int oy, int selected_id, float zoom);
  // Body (lightened and framed when selected), the node's own picture
  // stretched below the caption (DrawIcon), pins and status badge: the
  // histogram and curve nodes.
  void DrawWithPicture(GraphPainter& dc, int ox, int oy, int selected_id, float zoom);
  void DrawBody(GraphPainter& dc, int ox, int oy, Colorref fill, Colorref text, float zoom, bool header = true);
  void DrawBodyAlt(GraphPainter& dc, int ox, int oy, Colorref fill, Colorref text, float zoom) {
    DrawBody(dc, ox, oy, fill, text, zoom, false);
  }
  void FillBelowHeader(GraphPainter& dc, int ox, int oy, Colorref c, float zoom);
  void DrawCaptionText(GraphPainter& dc, const std::string& text, int ox, int oy, Colorref c, float zoom);
  void DrawModuleIcon(GraphPainter& dc, int ox, int oy, Colorref background, float zoom);
  void DrawIcon(GraphPainter& dc, int ox, int oy, float zoom);
  void DrawPins(GraphPainter& dc, int ox, int oy, float zoom, Colorref border = 0x202020);
  void DrawSelectionFrame(GraphPainter& dc, int ox, int oy, Colorref c, float zoom);
  void DrawStatusBadge(GraphPainter& dc, int ox, int oy, float zoom);
  void DrawLabelTag(GraphPainter& dc, const std::string& text, int ox, int oy, Colorref fill, Colorref tc, float zoom);
  void DrawErrorTag(GraphPainter& dc, const std::string& text, int ox, int oy, float zoom);
  void DrawBypassed(GraphPainter& dc, int ox, int oy, int selected_id, float zoom, bool no_bypass_text);
  void DrawSimplified(GraphPainter& dc, int ox, int oy, int selected_id, float zoom, bool wires, bool chip);
  // The icon image := the histogram picture (width x height) of every fourth
  // pixel of every fourth row of `image`, with the node's histogram marks
  // (black, white, mid and the view in m_HistoMarks). Nothing for an empty image.
  void DrawHistogramIcon(const CQuickBitmap& image, int width, int height);
  // The module icon file of the keyword (Modules/<keyword>.png).
  std::string GetModulePath() const;

  // Public fields the graph, the canvas and the records read and write.
  int m_nX = 0, m_nY = 0;
  int m_nWidth = 100, m_nHeight = 50;
  int m_bShowCaption = 1;
  std::string m_sName = "default";
  std::string m_sSearchWords;
  std::string m_sDescription = "none";
  std::string m_sKeyword = "default";
  int m_bUtility = 0;
  int m_bNeedsProcessing = 1;
  int m_bHasOutput = 0;
  int m_bControl = 0;
  int m_nReserved0 = -1;
  // Run results the evaluator writes and the canvas reads while it runs.
  std::atomic<int> m_nErrorStatus{0};
  int m_nStoredMark = 0;
  int m_nVisitCount = 0;
  int m_nInputs = 1;
  int m_nOutputs = 1;
  int m_nCollapsedBoxW = 50, m_nCollapsedBoxH = 50;
  int m_nHasCurve = 0;
  int m_nSource1 = 0, m_nSource2 = 0;
  Colorref m_crBody = kDefaultBodyColor;
  Colorref m_crCaption = kDefaultCaptionColor;
  int m_nConsumersThisRun = 0;
  int m_nConsumersLastRun = 0;
  int m_nBadge = 0;
  int m_nGroupId = 0;
  int m_bCollapsed = 0;
  int m_bHidden = 0;
  int m_nHiddenPins = 0;
  int m_bNoSelectionGlow = 0;
  int m_nReserved1 = 0, m_nReserved2 = 0;
  int m_bGroupFrameMember = 0;
  int m_nReserved3 = 0, m_nReserved4 = 0;
  int m_bPreviewOnly = 0;
  int m_bBridgePin = 0;
  int m_bPassive = 0;
  int m_bPinOnOutputSide = 0;
  uint8_t m_nCategory = 0;
  int m_bStoreIcon = 0;
  int m_bInCanvasEditor = 0;
  uint8_t m_bHistogramIcon = 0;
  int m_HistoMarks[4] = {0, 255, 0, 0};
  uint8_t m_nMaskMode = 0;
  std::atomic<int> m_nLastRunTime{0};
  uint8_t m_bSlow = 0;
  uint8_t m_bMemoryHeavy = 0;
  uint8_t m_bKeepOutput = 0;
  uint8_t m_bAnyInputSize = 0;
  uint8_t m_bPinsHiddenWhileDrawing = 0;
  uint8_t m_bDrawWhenBypassed = 0;
  uint8_t m_bPassThrough = 0;
  int m_nRunOrder = 0;
  // Written by bypass switches on either thread, read by the evaluator.
  std::atomic<int> m_bBypass{0};
  float m_fBypassedMark = 0;
  int m_nColorCorrMark = 0;
  uint8_t m_bPerRunFlag = 0;
  uint8_t m_bMarked = 0;
  int m_nWireStyle = 0;

 protected:
  void ApplyDefaults();
  void ApplyType(const NodeTypeInfo& info);

  CQuickBitmap m_Icon;
  CQuickBitmap m_Output;
  std::string m_sStatus;
  int m_nId = -1;
  int m_nTypeId = 0;
  CGraphParameter m_Params;
  // The node type's parameter declarations (static tables) and the ranges
  // the node set itself at run time (min > max: none set).
  std::span<const NodeParamDecl> m_paramDecls;
  std::vector<std::array<double, 2>> m_ownRanges;
  double m_dControlPos = 0.5;
  double m_dStoredControlPos = 0.5;
  int m_nPositionParam = 0;
  int m_nLinkParam = -1;
  std::array<uint8_t, 10> m_CurveX{};
  std::array<uint8_t, 10> m_CurveY{};
  std::array<uint8_t, 256> m_LookupTable{};
  HostWindow m_pEditor = nullptr;
  CGraphMaster* m_pGraph = nullptr;
};

// Copies image `src` (pixels, size and tags) into `dst`; an invalid source
// frees `dst`.
void CopyImage(CQuickBitmap& dst, const CQuickBitmap& src);

}  // namespace wyl::engine
