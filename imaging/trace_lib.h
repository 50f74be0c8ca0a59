// CTraceLib: the tracing library the outline tracer calls, our own small
// adapter over potrace with the four operations of the tracer's plug-in
// interface: set the bitmap, count the path records, get one, clean up.
// One object per tracer, so tracers on different threads never share data.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class CTraceLib {
 public:
  CTraceLib() = default;
  virtual ~CTraceLib() = default;

  // Traces a top-down, red-first 3-byte picture (rows of width * 3 bytes):
  // dark pixels (mean below 128) are ink. `reserved` is 0 at every call site;
  // `option` non-zero keeps corners (no curve optimisation); `speckle` is the
  // area in pixels of the largest blob ignored as noise (callers pass 2.0).
  void SetBitmap(const uint8_t* rgb, int width, int height, int reserved, int option, double speckle);
  int GetDataCount() const { return static_cast<int>(m_Records.size()); }
  // Fills x and y in pixels of the picture (y from the top) and returns the
  // record's point code: 6 move to, 2 line to, 3 line to and close, 4 Bezier
  // point, 5 last Bezier point closing the figure; 0 for an index outside.
  int GetData(int index, double* x, double* y) const;
  void CleanUp() { m_Records.clear(); }

 private:
  struct Record {
    double x, y;
    int code;
  };
  std::vector<Record> m_Records;
};

}  // namespace wyl
