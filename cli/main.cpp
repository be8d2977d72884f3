// Entry point of the tool.
#include "cli/ExitCode.h"
#include "cli/VexaroMain.h"

int main(int argc, char** argv) { return processExitStatus(vexaroMain(argc, argv)); }
