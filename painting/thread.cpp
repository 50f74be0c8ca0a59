// The program's build of the thread class.
#include "painting/thread.h"

namespace wyl {

template class BasicThread<kProgramThreadOptions>;

}  // namespace wyl
