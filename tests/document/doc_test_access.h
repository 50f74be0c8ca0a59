// Test access to the document's private state, for fixtures that set up a
// state no command makes (an input without a file, an output flag alone).
#pragma once

#include <string>

#include "document/wyl_doc.h"

namespace wyl {

struct DocTestAccess {
  static bool& HasInput(CWYLDoc& d) { return d.m_bHasInput; }
  static bool& HasOutput(CWYLDoc& d) { return d.m_bHasOutput; }
  static std::string& DocTitle(CWYLDoc& d) { return d.m_sDocTitle; }
  static CISImageEx& InputFileImage(CWYLDoc& d) { return d.m_imgInputFile; }
  static CISImageEx& InputImage(CWYLDoc& d) { return d.m_imgInput; }
  static CISImageEx& InputImage2(CWYLDoc& d) { return d.m_imgInput2; }
  static CQuickBitmap8& InputAlpha(CWYLDoc& d) { return d.m_bmpInputAlpha; }
  static std::string& RunError(CWYLDoc& d) { return d.m_sRunError; }
  static int32_t& OutputWidth(CWYLDoc& d) { return d.m_nOutputWidth; }
  static int32_t& OutputHeight(CWYLDoc& d) { return d.m_nOutputHeight; }
};

}  // namespace wyl
