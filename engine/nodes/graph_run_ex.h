// The command-line rules of the Run External App node (the node itself lives
// in graph_run_ex.cpp and is created through the type table).
#pragma once

#include <string>
#include <vector>

namespace wyl::engine {

// The node's "Additional arguments" split into arguments: blanks separate,
// double quotes group (and are dropped).
std::vector<std::string> SplitArguments(const std::string& text);
// program, the additional arguments, then the connection file as one argument.
std::vector<std::string> BuildRunArguments(const std::string& program, const std::string& extra,
                                           const std::string& connection);

}  // namespace wyl::engine
