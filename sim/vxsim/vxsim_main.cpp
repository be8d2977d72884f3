// vxsim: prepares and inspects the simulated host's state.
#include <iostream>
#include <string>
#include <vector>

#include "sim/vxsim/VxSimTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::runVxSim(args, std::cout, std::cerr);
}
