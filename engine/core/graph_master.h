// CGraphMaster: the container and evaluator of one effect graph. It owns the
// nodes (in creation or record order, which is the order the evaluator visits
// and the canvas draws them) and the groups, gives node ids (the main image
// node is 1, the output node 2), wires nodes by id, runs the graph on its own
// worker thread or on the caller's thread, reports runs to a notification
// target, keeps control bindings and published parameters in step, and reads
// and writes the graph record. Links between nodes are ids, never pointers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/graph_group.h"
#include "engine/core/graph_node.h"
#include "engine/core/graph_parameter.h"
#include "engine/core/graph_thread.h"
#include "engine/core/mini_box_draw.h"
#include "imaging/quick_bitmap.h"

namespace wyl::engine {

class CRecord;

// Where a run reports: the start message (progress percent, node id) and the
// finish or abort command. Sends are synchronous: they return once the
// target has handled them, whichever thread it lives on.
class CNotifyWindow {
 public:
  virtual ~CNotifyWindow() = default;
  virtual void SendMessage(unsigned msg, uintptr_t wparam, intptr_t lparam) = 0;
  // A command with the low 16 bits of the id.
  virtual void SendCommand(unsigned id) = 0;
};

inline constexpr unsigned kDefaultFinishId = 32813;
inline constexpr unsigned kDefaultAbortId = 32817;
inline constexpr unsigned kDefaultStartMessage = 2049;

// The undo base as the engine keeps it: two snapshot lists that nothing in
// the engine fills, a limit and the record operation.
class CUndo {
 public:
  virtual ~CUndo() = default;
  virtual void Serialize(CRecord& ar, int no_images) = 0;
  // Takes a snapshot of the current state (the record's snapshot form).
  void Checkpoint();
  // Restores the last snapshot; false when there is none.
  bool Undo();
  bool Redo();
  void ClearUndo() { m_undo.clear(); m_redo.clear(); }
  size_t GetUndoCount() const { return m_undo.size(); }
  static constexpr size_t kLevels = 10;

 private:
  std::vector<std::vector<uint8_t>> m_undo;
  std::vector<std::vector<uint8_t>> m_redo;
};

class CGraphMaster : public CThread, public CUndo {
 public:
  CGraphMaster();
  ~CGraphMaster() override;

  // --- life ---------------------------------------------------------------------
  void Reset();
  void Clear();

  // --- nodes and ids ---------------------------------------------------------------
  CGraphNode* CreateNode(int type_id, bool initialize);
  int AddNode(int type_id, int x, int y, HostWindow host);
  CGraphNode* FindNode(int id) const;
  CGraphNode* FindSource(int id);
  int GetUpstreamId(CGraphNode* node, int pin);
  int FindConsumer(int id, int n, int& out_pin) const;
  CGraphNode* ResolveControlTarget(CGraphNode* node);
  void Connect(int source_id, int target_id, int pin);
  // Removes a node (and every link to it); false when there is none.
  bool DeleteNode(int id);
  int CountErrors() const;
  int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
  CGraphNode* GetNodeAt(int i) const { return i >= 0 && i < GetNodeCount() ? m_Nodes[i].get() : nullptr; }
  int GetMainImageId() const { return m_nMainId; }
  int GetOutputId() const { return m_nOutputId; }
  int GetNextId() const { return m_nNextId; }

  // --- groups -------------------------------------------------------------------------
  CGraphGroup* FindGroup(int id) const;
  int HasGroup(int id) const;
  CGraphGroup* AddGroup(int id);
  void SetGroupBypass(int group_id, int value);
  int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
  CGraphGroup* GetGroupAt(int i) const { return i >= 0 && i < GetGroupCount() ? m_Groups[i].get() : nullptr; }
  void RepairGroups();
  void RemoveEmptyGroup();
  void RemoveDuplicateGroup();

  // --- images in and out ------------------------------------------------------------------
  void SetInputImage(const uint8_t* pixels, int width, int height, bool thumbnail = true);
  uint8_t* GetOutputImage(int& width, int& height);
  void ReplaceInput(int n, const std::string& path);
  void GetInputFiles(std::vector<std::string>& list);
  void RenameInputFiles(const std::vector<std::string>& old_names, const std::vector<std::string>& new_names);
  void SetGroupPreview(const CQuickBitmap& img);
  void ResetMainImageParams();
  void SetDpi(int dpi, int copy_flag, int format) { m_nDpi = dpi; m_nDpiCopy = copy_flag; m_nDpiFormat = format; }
  int GetDpi() const { return m_nDpi; }
  int GetDpiCopyFlag() const { return m_nDpiCopy; }
  int GetDpiFormat() const { return m_nDpiFormat; }

  // --- runs (graph_master_run.cpp) ------------------------------------------------------------
  void StartFull(std::shared_ptr<CNotifyWindow> window);
  void RunFullNoMT(std::shared_ptr<CNotifyWindow> window);
  void StartQuick(std::shared_ptr<CNotifyWindow> window);
  void RunQuickNoMT(std::shared_ptr<CNotifyWindow> window);
  void RunTestNoMT();
  void Run() override;
  void PrepareFullRun();
  bool BeginRun(bool final, std::shared_ptr<CNotifyWindow> window);
  void PrepareQuickRun();
  int CanStart();
  void Abort();
  void AbortNodes();
  void StopAll();
  void SetRenderContext(int width, int height, double x0, double y0, double sx, double sy, double zoom);
  double GetQuickZoom(double zoom, int width, int height) const;
  void FreeOutputs();
  void SetBusy() { m_bBusy = 1; }
  void ClearBusy() { m_bBusy = 0; }
  int IsBusy() const { return m_bBusy; }
  int IsFinalRun() const { return m_bFinalRun; }
  void SetFinalRun(int on) { m_bFinalRun = on; }
  void SetMessages(unsigned finish, unsigned abort, unsigned start) {
    m_nFinishId = finish;
    m_nAbortId = abort;
    m_nStartMsg = start;
  }
  unsigned GetFinishId() const { return m_nFinishId; }
  unsigned GetAbortId() const { return m_nAbortId; }
  unsigned GetStartMessage() const { return m_nStartMsg; }
  static int ApplyGroupMask(CQuickBitmap* input, CQuickBitmap* output, CQuickBitmap* mask, int channel);
  static void FitStepPreview(CQuickBitmap& preview, const CQuickBitmap& image, int width, int height);
  CQuickBitmap& GetStepPreview() { return m_StepPreview; }
  // The output node produced its image in the last run (a placeholder or a
  // stale image does not count).
  bool OutputProducedThisRun() const { return m_bOutputProduced; }
  // Shows the grey placeholder in the output node while a run goes.
  void ShowPlaceholder(Colorref a = RGB(100, 100, 100), Colorref b = RGB(130, 130, 130));
  // Milliseconds of the steady clock (32-bit, as the 300 ms rule compares).
  static int TickCount();
  void SetLastStartTime(int t) { m_nLastStart = t; }

  // --- control bindings and published parameters (graph_master_bind.cpp) ---------------------
  int IsParamBound(int node_id, int control_id, int index);
  int FindBindableParam(int node_id, int control_id, bool is_switch);
  int SyncControl(int node_id);
  void SyncLinkedControls(CGraphNode* moved, int link_value, double position);
  void OnNodeParamChanged(CGraphNode* node, int index);
  void ApplyPublishedParam(CGraphParameter& table, int index);
  int PressParamButton(CGraphParameter& table, int index, int value, HostWindow host);
  void MarkPublished(CGraphParameter& table);
  void RefreshPublishedMarks();

  // The lock of what the UI thread writes into nodes while the evaluator may
  // run them (bypass switches, recall banks): the evaluator holds it while a
  // node processes, so a writer waits for the node in work to finish. It is
  // recursive because synchronous runs take it on the UI thread, where the
  // same writers may run from inside a node.
  std::recursive_mutex& StateLock() { return m_stateLock; }

  // --- record (graph_master_record.cpp) -------------------------------------------------------
  void SerializeGraph(CRecord& ar, int no_images);
  void Serialize(CRecord& ar, int no_images) override { SerializeGraph(ar, no_images); }
  // Largest node and group counts a stored graph may hold.
  static constexpr int kMaxNodes = 100000;
  static constexpr int kMaxGroups = 100000;

  // --- view state read by the canvas ----------------------------------------------------------
  CMiniBoxDraw& GetMessageBox() { return m_MessageBox; }
  CQuickBitmap& GetIconSheet() { return m_IconSheet; }
  int m_nSelectedId = 0;
  int m_nSelectedGroup = 0;
  int m_nOpenGroup = 0;
  int m_bDecorations = 1;
  uint8_t m_bBright = 0;
  Rect m_rcMultiSelection;
  Rect m_rcOpenGroupFrame;
  int m_nBadgeCount = 0;
  std::string m_sCurrentPath;
  // The picture the graph was made from, for plug-ins that work on it
  // instead of their input (empty: none).
  std::string m_sSourceImagePath;

 private:
  void SendStart(uintptr_t w, intptr_t l);
  void SendCommand(unsigned id);
  int GroupAt(Point p) const;
  bool MainImageReady();

  CQuickBitmap m_StepPreview;
  CMiniBoxDraw m_MessageBox;
  int m_nDpi = 300, m_nDpiCopy = 0, m_nDpiFormat = 0;
  std::atomic<int> m_bFinalRun{0};
  int m_nMainId = 1;
  int m_nOutputId = 2;
  std::vector<std::unique_ptr<CGraphNode>> m_Nodes;
  std::vector<std::unique_ptr<CGraphGroup>> m_Groups;
  std::shared_ptr<CNotifyWindow> m_pNotify;
  CQuickBitmap m_IconSheet;
  int m_nNextId = 0;
  std::atomic<int> m_bTestMode{0};
  int m_nLastStart = 0;
  std::atomic<int> m_bBusy{0};
  unsigned m_nFinishId = kDefaultFinishId;
  unsigned m_nAbortId = kDefaultAbortId;
  unsigned m_nStartMsg = kDefaultStartMessage;
  std::atomic<bool> m_bOutputProduced{false};
  std::recursive_mutex m_stateLock;
};

}  // namespace wyl::engine
