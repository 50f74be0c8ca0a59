// CGraphGroup: a named set of nodes of one graph with one frame on the
// canvas; it may be minimised to a black box, enclosed in a device box with
// a face plate, and, as a mask group, make the evaluator mask its nodes.
// Nodes name their group by its id; the graph owns the groups.
#pragma once

#include <string>

#include "engine/core/graph_parameter.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl::engine {

class CRecord;

class CGraphGroup {
 public:
  CGraphGroup();
  virtual ~CGraphGroup() = default;
  CGraphGroup(const CGraphGroup&) = delete;
  CGraphGroup& operator=(const CGraphGroup&) = delete;

  void SetName(const std::string& name);
  std::string GetName() const { return m_sName; }
  int GetId() const { return m_nId; }
  void SetId(int id) { m_nId = id; }
  int GetMaskNodeId() const { return m_nMaskNodeId; }
  void ApplyParams();
  void LoadFacePlate();
  void Serialize(CRecord& ar, int no_images);
  Point GetBottomCenter() const { return {m_rcFrame.left + (m_rcFrame.right - m_rcFrame.left) / 2, m_rcFrame.bottom}; }
  Colorref GetColor(bool highlight) const;
  static Colorref PaletteEntry(int n);
  bool HasMask() const { return m_nKind == 1; }

  int m_nId = 0;
  std::string m_sName;
  uint8_t m_nKind = 0;  // 0 plain, 1 mask group
  int m_nMaskNodeId = 0;
  int m_bMinimized = 0;
  int m_bEnclosed = 0;
  Colorref m_crSolid = 0x463E35;
  CQuickBitmap m_FacePlate;
  int m_nLoadedPlate = 0;
  int m_nCustomPlate = 8;
  CGraphParameter m_Params;
  uint8_t m_nMaskChannel = 0;
  int m_nMaskStatus = 0;
  Rect m_rcFrame;
  Rect m_rcTitle;
  int m_nReserved = 0;
  int m_nExtension = 0;
  int m_bErrorBadgeDrawn = 0;
  Colorref m_crText = 0;  // title text colour
};

// Per-channel mix of two colours: weight is a percentage below 100 and a
// per-mille value from 100 on.
Colorref MixColors(Colorref a, Colorref b, int weight);

}  // namespace wyl::engine
