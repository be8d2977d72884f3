// The whole run of the tool, as the entry point performs it.
#pragma once

#include <cstdint>

// Joins the arguments after the program name, each followed by one blank,
// runs them and prints the exit-code line. Returns the exit code (32 bits;
// see processExitStatus for what the process hands to the system).
uint32_t vexaroMain(int argc, char** argv);
