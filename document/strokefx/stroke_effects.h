// CStrokeEffects: the document's stroke effects: flow ink, the swirl and sky
// maps, the detail field, the pre-blend and the wobbly edge, with the state they
// keep between the steps of a run (document/strokefx/).
#pragma once

#include "document/doc_types.h"

namespace wyl {

class CWYLDoc;
struct DocTestAccess;

class CStrokeEffects : public DocTypes {
 public:
  explicit CStrokeEffects(CWYLDoc& doc) : m_doc(doc) {}
  CStrokeEffects(const CStrokeEffects&) = delete;
  CStrokeEffects& operator=(const CStrokeEffects&) = delete;

  // --- flow-ink step (doc_flowink.cpp) ---
  // The step on a 24-bit image (red first) and on a 32-bit slot buffer (blue
  // first); both do nothing unless m_advancedSwitches is active.
  void RunFlowInk(CISImageEx& image);
  void RunFlowInkOnBuffer(uint8_t* bgra, int32_t width, int32_t height);
  // --- swirl and sky step (doc_swirl_sky.cpp) ---
  void BuildSwirlAndSkyMaps(const CISImageEx* image, int32_t border);
  // --- detail field (doc_detail_field.cpp) ---
  // Builds m_detailFieldMap from slot 1100 at the working size (once a run).
  void BuildDetailField();
  // --- pre-blend (doc_preblend.cpp) ---
  // On the prepared input (24-bit, red first), when m_brushEngine.m_bPreBlend.
  void RunPreBlend(CISImageEx* image);
  // --- wobbly-edge warp (doc_wobble.cpp) ---
  // picture: packed 24-bit, red first; nothing in the 360 cube mode.
  void ApplyWobblyEdge(uint8_t* picture, int32_t width, int32_t height, int32_t knob);

  // --- what the other parts of the document read ---
  const CSwirlField& SwirlField() const { return m_swirlField; }
  const std::vector<uint8_t>& DetailFieldMap() const { return m_detailFieldMap; }
  int32_t DetailFieldW() const { return m_nDetailFieldW; }
  int32_t DetailFieldH() const { return m_nDetailFieldH; }
  // The advanced switches block of the current template (flow ink, sky).
  const CAdvancedSwitches& AdvancedSwitches() const { return m_advancedSwitches; }
  void SetAdvancedSwitches(const CAdvancedSwitches& s) { m_advancedSwitches = s; }
  // Swirl and sky maps at the working size (the swirl field is built over them).
  const std::vector<uint8_t>& SwirlFlatMask() const { return m_swirlFlatMask; }
  const std::vector<uint8_t>& SkyMask() const { return m_skyMask; }
  int32_t SwirlMapW() const { return m_nSwirlMapW; }
  int32_t SwirlMapH() const { return m_nSwirlMapH; }
  int32_t SwirlMapsValid() const { return m_bSwirlMapsValid; }

 private:
  friend struct DocTestAccess;  // tests that set up a state no run makes

  CSwirlField m_swirlField;
  std::vector<uint8_t> m_detailFieldMap;
  int32_t m_nDetailFieldW = 0, m_nDetailFieldH = 0;
  CAdvancedSwitches m_advancedSwitches;
  std::vector<uint8_t> m_swirlLumMap, m_swirlFlatMask, m_skyMask;
  int32_t m_nSwirlMapW = 0, m_nSwirlMapH = 0;
  int32_t m_bSwirlMapsValid = 0;

  // The stop request of the long passes (HostStopRequested).
  StopCheck StrokeStop() const;
  void ResetSwirlAndSkyMaps();
  bool IsSwirlNeeded() const;

  CWYLDoc& m_doc;
};

}  // namespace wyl
