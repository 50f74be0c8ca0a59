// CInpainting: exemplar-based inpainting (Criminisi, Perez and Toyama) of a
// 32-bit image in place. Pixels whose alpha byte is below 190 are filled,
// front pixels in order of priority (confidence x data term), each from the
// best-matching 3 x 3 patch that was fully known at the start.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

// What a run reports to the window that called it; every member may be
// empty.
struct InpaintingCallbacks {
  std::function<void()> redraw;        // after every patch
  std::function<void()> pumpMessages;  // while a stop flag is attached and clear
  std::function<void(int64_t lo, int64_t hi)> setProgressRange;
  std::function<void(int64_t pos)> setProgressPos;
};

class CInpainting {
 public:
  CInpainting() = default;
  virtual ~CInpainting() = default;

  // buffer: width x height pixels of 4 bytes (bytes 0..2 colour, 3 alpha),
  // owned by the caller. The search rectangle's rows count from the other
  // end of the buffer; an empty one means the whole image.
  void Init(uint8_t* buffer, int width, int height, const Rect& search);
  // A caller that wants to stop a run attaches a flag before Run; a
  // non-zero value ends the run after the current patch.
  void SetStopFlag(const std::atomic<int>* flag) { m_pStop = flag; }
  bool Run(const InpaintingCallbacks& cb = {});

  int GetAlpha(int x, int y) const;
  uint32_t GetPackedColor(int x, int y) const;  // byte0 << 16 | byte1 << 8 | byte2
  void SetPixel(int x, int y, uint32_t packed, int alpha);
  const Rect& GetSearchRect() const { return m_search; }

  void ComputeGrey();
  void InitMask();
  void BuildSourceMap();
  double ConfidenceTerm(int x, int y) const;
  void Gradient(int x, int y, double& gx, double& gy) const;
  void FrontDirection(int x, int y, double& nx, double& ny) const;
  double DataTerm(int x, int y) const;
  double Priority(int x, int y) const { return ConfidenceTerm(x, y) * DataTerm(x, y); }
  int64_t CountUnknown() const;
  bool HasUnknown() const;
  void FindBestPatch(int x, int y, int& sx, int& sy);
  void CopyPatch(int x, int y, int sx, int sy, double c);
  void UpdateMaskAround(int x, int y);
  void UpdatePrioritiesAround(int x, int y);

  static constexpr int kAlphaThreshold = 190;

 private:
  size_t Idx(int x, int y) const { return static_cast<size_t>(y) * m_nWidth + x; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
  bool IsFront(int x, int y) const;
  // The next pixel to fill: the front pixel of highest priority, else (a
  // flat hole, every priority 0) the first front pixel, else the first
  // unknown one. False when nothing is left.
  bool ChooseTarget(int& x, int& y) const;

  uint8_t* m_pBuffer = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nAlphaThreshold = kAlphaThreshold;
  Rect m_search;
  const std::atomic<int>* m_pStop = nullptr;
  std::vector<uint32_t> m_packed;
  std::vector<double> m_plane[3];  // bytes 2, 1 and 0 of every pixel
  int m_nFirstRow = 0, m_nLastRow = 0, m_nFirstCol = 0, m_nLastCol = 0;
  std::vector<int> m_state;  // 0 known, -1 unknown, -2 unknown on the front
  std::vector<double> m_confidence;
  std::vector<double> m_priority;
  std::vector<double> m_grey;
  std::vector<uint8_t> m_source;
  int m_nLastSx = 0, m_nLastSy = 0;
};

}  // namespace wyl
