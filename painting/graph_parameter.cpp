// The program's build of the parameter table.
#include "painting/graph_parameter.h"

namespace wyl {

template class BasicGraphParameter<kProgramGraphParameterOptions>;

}  // namespace wyl
