// The pre-passes that some painting types run between the canvas and the
// stroke cycles. The standard painting types have none.
#include "document/wyl_doc.h"

namespace wyl {

void CWYLDoc::RunPrePasses() {}

}  // namespace wyl
