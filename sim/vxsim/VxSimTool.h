// The commands of the vxsim tool, which prepares and inspects the simulated
// host's state file. vxsim_main.cpp only forwards its arguments here.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sim {

// Runs one vxsim command line (without the program name). Returns the exit
// status: 0 on success, 1 on any error (with a message on `err`).
int runVxSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
