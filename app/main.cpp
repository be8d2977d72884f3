// Entry point of the tool.
#include "cli/ExitCode.h"
#include "app/VexaroMain.h"

int main(int argc, char** argv) { return processExitStatus(vexaroMain(argc, argv)); }
